// icon: draws the program icon at build time: the Q of the cover's title
// lettering (logo.glyphs), leaning forward and shaded like the cover's
// polished metal, on a dark blue tile. Two outputs:
//
//   icon LOGO.glyphs OUT.ico       the Windows icon: 16, 24, 32, 48 and 64
//                                  pixels in one .ico (32-bit, with alpha)
//   icon LOGO.glyphs OUT.png N     one N x N PNG (8-bit RGBA, N 8..1024), for
//                                  the Linux desktop's icon theme
//
// The PNG is written by hand: its zlib stream uses stored (uncompressed)
// deflate blocks, which every reader takes, so no image library is needed.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tools/glyph_file/glyph_file.h"

namespace {

struct RGBA {
    float r, g, b, a;
};

RGBA hex(uint32_t c, float a = 1.f) { return {((c >> 16) & 255) / 255.f, ((c >> 8) & 255) / 255.f, (c & 255) / 255.f, a}; }
RGBA mix(RGBA p, RGBA q, float t) {
    return {p.r + (q.r - p.r) * t, p.g + (q.g - p.g) * t, p.b + (q.b - p.b) * t, p.a + (q.a - p.a) * t};
}

// One image of size n: every pixel sampled 4 x 4 times.
std::vector<RGBA> draw(const glyphfile::GlyphSet& logo, int code, int n) {
    int used = 0;
    for (int r = 0; r < logo.height; ++r)
        for (int k = 0; k < logo.width; ++k)
            if (logo.ink(code, k, r)) used = std::max(used, k + 1);
    const float lean = 0.18f;
    const float margin = n * 0.1f;
    const float cell = (n - 2 * margin) / float(std::max(logo.height, int(used + logo.height * lean)));
    const float x0 = (n - (used + logo.height * lean) * cell) / 2, y0 = (n - logo.height * cell) / 2;
    const float height = logo.height * cell;
    auto letter = [&](float fx, float fy) {
        const float v = fy - y0, u = fx - x0 - (height - v) * lean;
        const int c = int(std::floor(u / cell)), r = int(std::floor(v / cell));
        return logo.ink(code, c, r);
    };
    auto tile = [&](float fx, float fy) {
        const float rad = n * 0.18f, lo = rad, hi = n - rad;
        const float cx = std::clamp(fx, lo, hi), cy = std::clamp(fy, lo, hi);
        return std::hypot(fx - cx, fy - cy) <= rad;
    };
    const RGBA sky_hi = hex(0xFFF9E0), sky_lo = hex(0xFFB43A), horizon = hex(0x7A2200), ground = hex(0xFF7F1A);
    std::vector<RGBA> out(size_t(n) * n);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            RGBA sum{0, 0, 0, 0};
            for (int sy = 0; sy < 4; ++sy)
                for (int sx = 0; sx < 4; ++sx) {
                    const float fx = x + (sx + 0.5f) / 4, fy = y + (sy + 0.5f) / 4;
                    RGBA p{0, 0, 0, 0};
                    if (tile(fx, fy)) p = mix(hex(0x1B2A6B), hex(0x05081C), fy / n);
                    if (letter(fx, fy)) {
                        const float t = std::clamp((fy - y0) / height, 0.f, 1.f);
                        p = t < 0.5f ? mix(sky_hi, sky_lo, t / 0.5f) : mix(horizon, ground, (t - 0.5f) / 0.5f);
                    } else if (letter(fx - n * 0.04f, fy - n * 0.04f)) {
                        p = hex(0x020108);
                    }
                    sum = {sum.r + p.r * p.a, sum.g + p.g * p.a, sum.b + p.b * p.a, sum.a + p.a};
                }
            const float a = sum.a / 16;
            out[size_t(y) * n + x] = a > 0 ? RGBA{sum.r / sum.a, sum.g / sum.a, sum.b / sum.a, a} : RGBA{0, 0, 0, 0};
        }
    return out;
}

void put16(std::vector<uint8_t>& b, uint32_t v) {
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}
void put32(std::vector<uint8_t>& b, uint32_t v) {
    put16(b, v & 0xFFFF);
    put16(b, v >> 16);
}
uint8_t byte(float v) { return uint8_t(std::lround(std::clamp(v, 0.f, 1.f) * 255)); }

// A .ico image: BITMAPINFOHEADER (height doubled for the mask), BGRA rows
// bottom first, then the 1-bit AND mask, rows padded to 32 bits.
std::vector<uint8_t> entry(const std::vector<RGBA>& px, int n) {
    std::vector<uint8_t> b;
    put32(b, 40);
    put32(b, uint32_t(n));
    put32(b, uint32_t(2 * n));
    put16(b, 1);
    put16(b, 32);
    for (int i = 0; i < 6; ++i) put32(b, 0);
    for (int y = n - 1; y >= 0; --y)
        for (int x = 0; x < n; ++x) {
            const RGBA& p = px[size_t(y) * n + x];
            b.insert(b.end(), {byte(p.b), byte(p.g), byte(p.r), byte(p.a)});
        }
    const int mask_row = (n + 31) / 32 * 4;
    for (int y = n - 1; y >= 0; --y) {
        std::vector<uint8_t> row(size_t(mask_row), 0);
        for (int x = 0; x < n; ++x)
            if (px[size_t(y) * n + x].a <= 0) row[size_t(x / 8)] |= uint8_t(0x80 >> (x % 8));
        b.insert(b.end(), row.begin(), row.end());
    }
    return b;
}

uint32_t crc32(const uint8_t* p, size_t n, uint32_t crc = 0) {
    static uint32_t table[256];
    if (!table[1])
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            table[i] = c;
        }
    crc = ~crc;
    for (size_t i = 0; i < n; ++i) crc = table[(crc ^ p[i]) & 255] ^ (crc >> 8);
    return ~crc;
}

void put32be(std::vector<uint8_t>& b, uint32_t v) {
    b.insert(b.end(), {uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)});
}

// One PNG chunk: length, type, data, CRC of type and data.
void chunk(std::vector<uint8_t>& file, const char* type, const std::vector<uint8_t>& data) {
    put32be(file, uint32_t(data.size()));
    const size_t start = file.size();
    file.insert(file.end(), type, type + 4);
    file.insert(file.end(), data.begin(), data.end());
    put32be(file, crc32(file.data() + start, file.size() - start));
}

// An n x n RGBA PNG: each row is filter byte 0 and the row's bytes; the zlib
// stream holds them in stored deflate blocks of at most 65,535 bytes.
std::vector<uint8_t> png(const std::vector<RGBA>& px, int n) {
    std::vector<uint8_t> raw;
    for (int y = 0; y < n; ++y) {
        raw.push_back(0);
        for (int x = 0; x < n; ++x) {
            const RGBA& p = px[size_t(y) * n + x];
            raw.insert(raw.end(), {byte(p.r), byte(p.g), byte(p.b), byte(p.a)});
        }
    }
    std::vector<uint8_t> z = {0x78, 0x01};
    size_t at = 0;
    do {
        const size_t len = std::min<size_t>(raw.size() - at, 65535);
        z.push_back(at + len == raw.size() ? 1 : 0);
        put16(z, uint32_t(len));
        put16(z, uint32_t(~len & 0xFFFF));
        z.insert(z.end(), raw.begin() + long(at), raw.begin() + long(at + len));
        at += len;
    } while (at < raw.size());
    uint32_t a = 1, b = 0;
    for (uint8_t v : raw) {
        a = (a + v) % 65521;
        b = (b + a) % 65521;
    }
    put32be(z, b << 16 | a);
    std::vector<uint8_t> header;
    put32be(header, uint32_t(n));
    put32be(header, uint32_t(n));
    header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, filters, no interlace
    std::vector<uint8_t> file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    chunk(file, "IHDR", header);
    chunk(file, "IDAT", z);
    chunk(file, "IEND", {});
    return file;
}

std::vector<uint8_t> ico(const glyphfile::GlyphSet& logo) {
    const int sizes[] = {16, 24, 32, 48, 64};
    const int count = int(sizeof sizes / sizeof sizes[0]);
    std::vector<std::vector<uint8_t>> images;
    for (int n : sizes) images.push_back(entry(draw(logo, 'Q', n), n));
    std::vector<uint8_t> file;
    put16(file, 0);
    put16(file, 1);
    put16(file, uint16_t(count));
    uint32_t offset = 6 + 16 * uint32_t(count);
    for (int i = 0; i < count; ++i) {
        file.push_back(uint8_t(sizes[i]));
        file.push_back(uint8_t(sizes[i]));
        file.push_back(0);
        file.push_back(0);
        put16(file, 1);
        put16(file, 32);
        put32(file, uint32_t(images[size_t(i)].size()));
        put32(file, offset);
        offset += uint32_t(images[size_t(i)].size());
    }
    for (const auto& im : images) file.insert(file.end(), im.begin(), im.end());
    return file;
}

bool ends_with(const std::string& s, const char* tail) {
    const std::string t(tail);
    return s.size() >= t.size() && s.compare(s.size() - t.size(), t.size(), t) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string out = argc >= 3 ? argv[2] : "";
    const bool as_png = argc == 4 && ends_with(out, ".png");
    int size = 0;
    if (as_png) size = std::atoi(argv[3]);
    if (!(argc == 3 && ends_with(out, ".ico")) && !(as_png && size >= 8 && size <= 1024)) {
        std::fprintf(stderr, "usage: icon LOGO.glyphs OUT.ico\n       icon LOGO.glyphs OUT.png SIZE   (8..1024)\n");
        return 2;
    }
    glyphfile::GlyphSet logo;
    std::string error;
    if (!glyphfile::read(argv[1], logo, error)) {
        std::fprintf(stderr, "icon: %s\n", error.c_str());
        return 1;
    }
    if (!logo.has('Q')) {
        std::fprintf(stderr, "icon: %s has no Q\n", argv[1]);
        return 1;
    }
    const std::vector<uint8_t> file = as_png ? png(draw(logo, 'Q', size), size) : ico(logo);
    std::FILE* f = std::fopen(argv[2], "wb");
    if (!f || std::fwrite(file.data(), 1, file.size(), f) != file.size() || std::fclose(f) != 0) {
        std::fprintf(stderr, "icon: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
