// modules.cpp: the test modules and renders (modules.h).
#include "modules.h"

#include <quillon/xm.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numbers>

// The module's bytes are defined elsewhere; builtin() copies them into a new vector on each call,
// so a test may alter its copy freely.
extern const unsigned char builtin_module[];
extern const unsigned int builtin_module_size;

namespace tests {

std::vector<uint8_t> builtin() { return std::vector<uint8_t>(builtin_module, builtin_module + builtin_module_size); }

// The built-in song always comes first; corpus songs follow only when QUILLON_XM_CORPUS is defined
// and its songs directory exists.
std::vector<Song> songs() {
    std::vector<Song> out{{"built-in", builtin()}};
#ifdef QUILLON_XM_CORPUS
    namespace fs = std::filesystem;
    const fs::path dir = fs::path(QUILLON_XM_CORPUS) / "songs";
    if (!fs::is_directory(dir)) return out;
    std::vector<fs::path> paths;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().extension() == ".xm") paths.push_back(e.path());
    // Sorting the paths gives the same song order on every run, whatever order the directory lists
    // them in.
    std::sort(paths.begin(), paths.end());
    for (const fs::path& p : paths) {
        std::ifstream f(p, std::ios::binary);
        out.push_back({p.filename().string(), std::vector<uint8_t>(std::istreambuf_iterator<char>(f), {})});
    }
#endif
    return out;
}

xmw::Module tone() {
    xmw::Module m;
    m.title = "Tone";
    m.channels = 1;
    m.orders = {0, 1};
    m.patterns.resize(2);
    for (xmw::Pattern& p : m.patterns) p.rows = 16;
    xmw::Instrument& ins = m.instruments.emplace_back();
    ins.name = "sine";
    xmw::Sample& s = ins.samples.emplace_back();
    // One sine period in 32 frames at amplitude 12,000; for example, i = 8 gives sin(π/2), so
    // 12,000.
    for (int i = 0; i < 32; ++i) s.data.push_back(int16_t(std::lround(12000 * std::sin(2 * std::numbers::pi * i / 32))));
    s.sixteen_bit = true;
    s.loop_type = 1;
    s.loop_length = 32;
    for (int p = 0; p < 2; ++p)
        for (int r = 0; r < 16; r += 8) {
            xmw::cell(m, p, r, 0) = {61, 1, 0, 0, 0};
            // Effect 0x0E with parameter 0xC0 is the cut the header calls EC0, four rows after
            // each strike.
            xmw::cell(m, p, r + 6, 0) = {0, 0, 0, 0x0E, 0xC0};
        }
    return m;
}

xmw::Module duet() {
    xmw::Module m;
    m.title = "Duet";
    m.channels = 2;
    m.orders = {0, 1, 0};
    m.patterns.resize(2);
    for (xmw::Pattern& p : m.patterns) p.rows = 32;
    for (int k = 0; k < 2; ++k) {
        xmw::Instrument& ins = m.instruments.emplace_back();
        xmw::Sample& s = ins.samples.emplace_back();
        const int period = k == 0 ? 40 : 24;
        for (int i = 0; i < period; ++i)
            s.data.push_back(int16_t(k == 0 ? (i < period / 2 ? 7000 : -7000) : (i * 14000 / period - 7000)));
        s.sixteen_bit = true;
        s.loop_type = 1;
        s.loop_length = uint32_t(period);
        s.panning = k == 0 ? 64 : 192;
    }
    for (int p = 0; p < 2; ++p)
        for (int r = 0; r < 32; ++r) {
            // Channel 0 skips rows where r % 3 == 2; for example, r = 4, p = 1 gives note 49 + 21
            // = 70 with volume 0x24.
            if (r % 3 != 2) xmw::cell(m, p, r, 0) = {uint8_t(49 + (r * 5 + p) % 24), 1, uint8_t(0x20 + r), 0, 0};
            if (r % 4 != 3) xmw::cell(m, p, r, 1) = {uint8_t(37 + (r * 7) % 24), 2, 0, 0x0A, 0x02};
        }
    return m;
}

std::vector<int16_t> render_all(int64_t limit) {
    std::vector<int16_t> out;
    std::vector<short> piece(2 * 1500);
    // Rotating through these sizes puts block boundaries at uneven places; 1,500, the largest,
    // fills the piece buffer.
    const long sizes[] = {1, 777, 1024, 1500, 333};
    for (size_t k = 0; int64_t(out.size()) < 2 * limit; ++k) {
        // out counts shorts, so halving gives frames; for example, limit 1,000 with 777 frames
        // done asks for min(1024, 223) = 223.
        const long want = long(std::min<int64_t>(sizes[k % 5], limit - int64_t(out.size()) / 2));
        const long n = qxm_render(piece.data(), want);
        // A zero or negative return ends the loop: the last pass is over or nothing is open.
        if (n <= 0) break;
        out.insert(out.end(), piece.begin(), piece.begin() + 2 * n);
    }
    return out;
}

}  // namespace tests
