// interpolation_bench: what each interpolation buys and what it costs.
//
//   build/default/bench/music/interpolation_bench
//
// Aliasing: a module plays a pure tone sample (a 16-bit sine of 16 frames a
// period, looped over 16 periods) at A-7, 2.55 sample frames per output
// frame, so the interpolation's images fold back into the audible band away
// from the tone. Two seconds of the render's left side, from 0.25 s on, go
// through a Blackman-Harris window and an FFT; alias_dB is the energy outside
// the tone's partials (bins within 6 of a multiple of the tone, and DC)
// against the energy of the partials, in dB (lower is better). Ours at each
// interpolation, and openmpt123 --filter 2, 4 and 8 (run as a black box on
// the same module, 44,100 Hz 16-bit without dither) when it is installed.
//
// Speed: a 16-channel module plays the same sample on every channel at 16
// notes from C-5 to D#-6 (steps 0.38 to 0.9, as real songs mostly play); an
// iteration renders 16 blocks (16,384 frames) with ours at the interpolation
// and, when libxmp was found at configure time, the same with libxmp at
// linear interpolation, each timed in the thread's processor time.
// Counters: rt (ours, x real time), ref_rt (libxmp's linear), x_ref (rt /
// ref_rt: at least 1 when ours is as fast as libxmp's linear).
#include <numbers>
#include <benchmark/benchmark.h>
#include <time.h>
#include <unistd.h>

#include <cmath>
#include <complex>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "music/format.h"
#include "music/offline.h"
#include "music/player.h"
#include "tools/soundcheck/measure.h"
#include "tools/xmwriter/xmwriter.h"

#ifdef QUILLON_HAVE_LIBXMP
#include <xmp.h>
#endif

namespace {

constexpr int period = 16;
constexpr uint8_t tone_note = 94;
constexpr int skip_frames = 11025, measure_frames = 65536;

xmw::Sample tone_sample() {
    xmw::Sample s;
    s.sixteen_bit = true;
    for (int i = 0; i < 16 * period; ++i)
        s.data.push_back(int16_t(std::lround(24000.0 * std::sin(2.0 * std::numbers::pi * i / period))));
    s.loop_start = 0;
    s.loop_length = 16 * period;
    s.loop_type = 1;
    return s;
}

// channels channels, note k on channel k, held for ever.
std::vector<uint8_t> tone_module(int channels, const std::vector<uint8_t>& notes) {
    xmw::Module m;
    m.channels = uint16_t(channels);
    m.orders = {0, 1};
    m.restart = 1;
    m.patterns.resize(2);
    for (int c = 0; c < channels; ++c) xmw::cell(m, 0, 0, c) = {notes[size_t(c)], 1, 0, 0, 0};
    xmw::cell(m, 1, 0, 0) = {0, 0, 0, 0, 0};
    xmw::Instrument& ins = m.instruments.emplace_back();
    ins.samples.push_back(tone_sample());
    return xmw::xm_write(m);
}

const std::vector<uint8_t>& single_tone() {
    static const std::vector<uint8_t> m = tone_module(1, {tone_note});
    return m;
}

const std::vector<uint8_t>& many_tones() {
    static const std::vector<uint8_t> m = [] {
        std::vector<uint8_t> notes;
        for (int c = 0; c < 16; ++c) notes.push_back(uint8_t(61 + c));
        return tone_module(16, notes);
    }();
    return m;
}

// The left side of frames first .. first + n of our render.
std::vector<double> render_ours(const std::vector<uint8_t>& module, int interpolation, int first, int n) {
    music::player_set_interpolation(interpolation);
    std::vector<double> left;
    if (!music::offline_start(module.data(), int32_t(module.size()), 1)) return left;
    for (int frame = 0; frame < first + n; frame += music::block_frames) {
        const uint8_t* b = music::offline_block();
        for (int f = 0; f < music::block_frames; ++f) {
            const int at = frame + f;
            if (at >= first && at < first + n) left.push_back(double(int16_t(b[4 * f] | b[4 * f + 1] << 8)) / 32768.0);
        }
    }
    music::offline_stop();
    music::player_set_interpolation(0);
    return left;
}

void fft(std::vector<std::complex<double>>& a) {
    const size_t n = a.size();
    for (size_t i = 1, j = 0; i < n; ++i) {
        size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(a[i], a[j]);
    }
    for (size_t len = 2; len <= n; len <<= 1) {
        const std::complex<double> w = std::polar(1.0, -2.0 * std::numbers::pi / double(len));
        for (size_t i = 0; i < n; i += len) {
            std::complex<double> z = 1.0;
            for (size_t k = 0; k < len / 2; ++k) {
                const std::complex<double> u = a[i + k], v = a[i + k + len / 2] * z;
                a[i + k] = u + v;
                a[i + k + len / 2] = u - v;
                z *= w;
            }
        }
    }
}

// Energy outside the tone's partials against theirs, in dB.
double alias_db(const std::vector<double>& x) {
    const size_t n = x.size();
    if (n < 1024) return 0.0;
    std::vector<std::complex<double>> a(n);
    for (size_t i = 0; i < n; ++i) {
        const double t = 2.0 * std::numbers::pi * double(i) / double(n);
        const double w = 0.35875 - 0.48829 * std::cos(t) + 0.14128 * std::cos(2 * t) - 0.01168 * std::cos(3 * t);
        a[i] = x[i] * w;
    }
    fft(a);
    size_t peak = 8;
    for (size_t k = 8; k < n / 2; ++k)
        if (std::norm(a[k]) > std::norm(a[peak])) peak = k;
    double tone = 0, rest = 0;
    for (size_t k = 0; k < n / 2; ++k) {
        const size_t nearest = (k + peak / 2) / peak * peak;
        const size_t off = k > nearest ? k - nearest : nearest - k;
        (off <= 6 && nearest > 0 ? tone : (k <= 6 ? tone : rest)) += std::norm(a[k]);
    }
    return 10.0 * std::log10(rest / tone);
}

double openmpt_alias_db(int taps) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("interpolation_bench." + std::to_string(getpid()));
    fs::create_directories(dir);
    const fs::path module = dir / "tone.xm";
    {
        std::ofstream f(module, std::ios::binary);
        f.write(reinterpret_cast<const char*>(single_tone().data()), std::streamsize(single_tone().size()));
    }
    const std::string command = "openmpt123 --quiet --render --samplerate 44100 --no-float --dither 0 --force --end-time 4 --filter " +
                                std::to_string(taps) + " '" + module.string() + "' >/dev/null 2>&1";
    double db = std::nan("");
    conform::Audio audio;
    std::string error;
    if (std::system(command.c_str()) == 0 && conform::wav_read(module.string() + ".wav", &audio, &error) &&
        audio.left.size() >= size_t(skip_frames + measure_frames)) {
        std::vector<double> left(audio.left.begin() + skip_frames, audio.left.begin() + skip_frames + measure_frames);
        db = alias_db(left);
    }
    std::error_code ec;
    fs::remove_all(dir, ec);
    return db;
}

const char* const names[] = {"linear", "cubic", "sinc"};

void Aliasing(benchmark::State& state) {
    const int interpolation = int(state.range(0));
    double db = 0;
    for (auto _ : state) db = alias_db(render_ours(single_tone(), interpolation, skip_frames, measure_frames));
    state.SetLabel(std::string("ours ") + names[interpolation]);
    state.counters["alias_dB"] = db;
}

void OpenmptAliasing(benchmark::State& state) {
    const int taps = int(state.range(0));
    double db = 0;
    for (auto _ : state) db = openmpt_alias_db(taps);
    if (std::isnan(db)) {
        state.SkipWithError("openmpt123 did not render (not installed?)");
        return;
    }
    state.SetLabel("openmpt123 --filter " + std::to_string(taps));
    state.counters["alias_dB"] = db;
}

double thread_seconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

constexpr int iteration_blocks = 16, warm_up_blocks = 8;

void Speed(benchmark::State& state) {
    const int interpolation = int(state.range(0));
    const std::vector<uint8_t>& module = many_tones();
    music::player_set_interpolation(interpolation);
    if (!music::offline_start(module.data(), int32_t(module.size()), 1)) {
        state.SkipWithError("the module does not load");
        return;
    }
    for (int b = 0; b < warm_up_blocks; ++b) music::offline_block();
#ifdef QUILLON_HAVE_LIBXMP
    xmp_context context = xmp_create_context();
    xmp_load_module_from_memory(context, const_cast<uint8_t*>(module.data()), long(module.size()));
    xmp_start_player(context, music::output_rate, 0);
    xmp_set_player(context, XMP_PLAYER_INTERP, XMP_INTERP_LINEAR);
    std::vector<int16_t> pcm(2 * music::block_frames);
    for (int b = 0; b < warm_up_blocks; ++b) xmp_play_buffer(context, pcm.data(), int(pcm.size() * 2), 0);
    double ref_cpu = 0;
#endif
    double cpu = 0;
    for (auto _ : state) {
        const double t0 = thread_seconds();
        for (int b = 0; b < iteration_blocks; ++b) benchmark::DoNotOptimize(music::offline_block());
        cpu += thread_seconds() - t0;
#ifdef QUILLON_HAVE_LIBXMP
        const double t1 = thread_seconds();
        for (int b = 0; b < iteration_blocks; ++b) xmp_play_buffer(context, pcm.data(), int(pcm.size() * 2), 0);
        ref_cpu += thread_seconds() - t1;
        benchmark::DoNotOptimize(pcm.data());
#endif
    }
    music::offline_stop();
    music::player_set_interpolation(0);
    const double audio = double(state.iterations()) * iteration_blocks * music::block_frames / music::output_rate;
    state.SetLabel(std::string("ours ") + names[interpolation]);
    state.counters["rt"] = audio / cpu;
#ifdef QUILLON_HAVE_LIBXMP
    xmp_end_player(context);
    xmp_release_module(context);
    xmp_free_context(context);
    state.counters["ref_rt"] = audio / ref_cpu;
    state.counters["x_ref"] = ref_cpu / cpu;
#endif
}

BENCHMARK(Aliasing)->DenseRange(0, 2)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(OpenmptAliasing)->Arg(2)->Arg(4)->Arg(8)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(Speed)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace

BENCHMARK_MAIN();
