// render_bench: how fast whole modules render, as real-time factors in
// processor time and in wall time (seconds of 44,100 Hz stereo per second of
// work), side by side with libxmp as a black-box reference when it was found
// at configure time: the built-in module, every song of the shared corpus's
// songs/ folder, and every other corpus module with at least four channels
// whose one pass (the music programs' pass rule) lasts at least 30 s. They
// render by FastTracker 2's rules, as the music programs do by default.
//
//   build/default/bench/music/render_bench [--benchmark_min_time=5]
//
// Each iteration renders 16 blocks (16,384 frames) with the player's own
// offline path and then, when the reference is built in, the same frames of
// the same module with libxmp at 44,100 Hz, 16-bit stereo, linear
// interpolation; the two are timed separately (the thread's processor clock
// and the steady clock), interleaved so that the machine's load falls on both
// alike. Counters: cpu_rt and wall_rt (ours), ref_cpu_rt and ref_wall_rt
// (libxmp), x_ref (cpu_rt / ref_cpu_rt), limit (3, the target for x_ref of
// every module) and x_limit (x_ref / limit: at least 1 when it is met). The
// last lines printed give the minimum and the median x_ref of the real songs
// (every module but the built-in one).
//
// The rules/ cases render the same module by the viewer's rules and by
// FastTracker 2's in turn (each from its start, past the same warm-up, the
// same 16 blocks timed), so the machine's load falls on both alike.
// Counters: viewer_rt and ft2_rt (processor time), ft2_cost (ft2 processor
// time / the viewer's) and cost_limit (1.05, the target for ft2_cost).
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "cli/common/pass.h"
#include "music/offline.h"
#include "music/player.h"
#include "music/state.h"
#include "tools/xmcorpus/xm_corpus.h"

#ifdef QUILLON_HAVE_LIBXMP
#include <xmp.h>
#endif

extern const unsigned char builtin_module[];
extern const unsigned int builtin_module_size;

namespace {

constexpr double limit = 3.0;
constexpr int blocks_per_iteration = 16;
constexpr int warm_up_blocks = 64;  // past the first ticks, so the voices sound
constexpr int32_t min_channels = 4;
constexpr int64_t min_pass_frames = 30 * int64_t(music::output_rate);

// x_ref of every real song timed, by name (the last run of each), for the
// closing lines.
std::map<std::string, double> song_ratios;

struct Clock {
    double cpu = 0, wall = 0;  // seconds
};

double thread_seconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// Runs f once and adds its processor and wall time to c.
template <typename F>
void timed(Clock& c, F f) {
    const double cpu = thread_seconds();
    const auto wall = std::chrono::steady_clock::now();
    f();
    c.cpu += thread_seconds() - cpu;
    c.wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - wall).count();
}

#ifdef QUILLON_HAVE_LIBXMP
struct Reference {
    xmp_context context = nullptr;
    std::vector<uint8_t> pcm = std::vector<uint8_t>(size_t(blocks_per_iteration) * music::block_frames * 4);

    bool start(const std::vector<uint8_t>& module) {
        context = xmp_create_context();
        if (xmp_load_module_from_memory(context, module.data(), long(module.size())) != 0) return false;
        if (xmp_start_player(context, music::output_rate, 0) != 0) return false;
        xmp_set_player(context, XMP_PLAYER_INTERP, XMP_INTERP_LINEAR);
        for (int k = 0; k < warm_up_blocks / blocks_per_iteration; ++k) render();
        return true;
    }
    bool failed = false;

    void render() {
        // Loop count 0: the song repeats, as the player's does.
        failed |= xmp_play_buffer(context, pcm.data(), int(pcm.size()), 0) != 0;
        benchmark::DoNotOptimize(pcm.data());
    }
    void stop() {
        if (!context) return;
        xmp_end_player(context);
        xmp_release_module(context);
        xmp_free_context(context);
        context = nullptr;
    }
};
#endif

void render(benchmark::State& state, const std::vector<uint8_t>& module, const std::string& song) {
    music::player_set_volume(64);
    music::player_set_rules(1);
    const bool loaded = music::offline_start(module.data(), int32_t(module.size()), 1) != 0;
    music::player_set_rules(0);
    if (!loaded) {
        state.SkipWithError("the module does not load");
        return;
    }
    for (int k = 0; k < warm_up_blocks; ++k) music::offline_block();
#ifdef QUILLON_HAVE_LIBXMP
    Reference ref;
    if (!ref.start(module)) {
        ref.stop();
        music::offline_stop();
        state.SkipWithError("libxmp does not load the module");
        return;
    }
    Clock theirs;
#endif
    Clock ours;
    int64_t frames = 0;
    for (auto _ : state) {
        timed(ours, [] {
            for (int k = 0; k < blocks_per_iteration; ++k) benchmark::DoNotOptimize(music::offline_block());
        });
#ifdef QUILLON_HAVE_LIBXMP
        timed(theirs, [&ref] { ref.render(); });
#endif
        frames += int64_t(blocks_per_iteration) * music::block_frames;
    }
    music::offline_stop();
    const double audio = double(frames) / music::output_rate;
    state.counters["cpu_rt"] = audio / ours.cpu;
    state.counters["wall_rt"] = audio / ours.wall;
#ifdef QUILLON_HAVE_LIBXMP
    ref.stop();
    if (ref.failed) state.SkipWithError("libxmp stopped rendering");
    const double x_ref = theirs.cpu / ours.cpu;
    state.counters["ref_cpu_rt"] = audio / theirs.cpu;
    state.counters["ref_wall_rt"] = audio / theirs.wall;
    state.counters["x_ref"] = x_ref;
    state.counters["limit"] = limit;
    state.counters["x_limit"] = x_ref / limit;
    if (!song.empty()) song_ratios[song] = x_ref;
#else
    (void)song;
#endif
}

// Seconds of processor time for blocks_per_iteration blocks of the module
// by the given rules, after the warm-up.
double rules_seconds(const std::vector<uint8_t>& module, int32_t rules, bool* loaded) {
    music::player_set_rules(rules);
    *loaded = music::offline_start(module.data(), int32_t(module.size()), 1) != 0;
    if (!*loaded) return 0;
    for (int k = 0; k < warm_up_blocks; ++k) music::offline_block();
    Clock c;
    timed(c, [] {
        for (int k = 0; k < blocks_per_iteration; ++k) benchmark::DoNotOptimize(music::offline_block());
    });
    music::offline_stop();
    return c.cpu;
}

void rules_cost(benchmark::State& state, const std::vector<uint8_t>& module) {
    music::player_set_volume(64);
    double viewer = 0, ft2 = 0;
    int64_t frames = 0;
    bool loaded = true;
    for (auto _ : state) {
        viewer += rules_seconds(module, 0, &loaded);
        ft2 += rules_seconds(module, 1, &loaded);
        if (!loaded) break;
        frames += int64_t(blocks_per_iteration) * music::block_frames;
    }
    music::player_set_rules(0);
    if (!loaded) {
        state.SkipWithError("the module does not load");
        return;
    }
    const double audio = double(frames) / music::output_rate;
    state.counters["viewer_rt"] = audio / viewer;
    state.counters["ft2_rt"] = audio / ft2;
    state.counters["ft2_cost"] = ft2 / viewer;
    state.counters["cost_limit"] = 1.05;
}

// The real songs: every module of the corpus's songs/ folder, then every
// other corpus module of at least min_channels channels whose first pass by
// FastTracker 2's rules lasts at least min_pass_frames.
std::vector<std::pair<std::string, std::vector<uint8_t>>> corpus_modules_chosen() {
    std::vector<std::pair<std::string, std::vector<uint8_t>>> files;
    std::vector<std::filesystem::path> songs;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(QUILLON_XM_CORPUS) / "songs", error))
        if (entry.path().extension() == ".xm") songs.push_back(entry.path());
    std::sort(songs.begin(), songs.end());
    for (const auto& path : songs) files.emplace_back("songs/" + path.filename().string(), xm_corpus::read(path));
    music::player_set_rules(1);
    for (const auto& path : xm_corpus::files()) {
        std::vector<uint8_t> bytes = xm_corpus::read(path);
        if (!music::offline_start(bytes.data(), int32_t(bytes.size()), 1)) continue;
        const int32_t channels = music::song.channels;
        music::offline_stop();
        cli::PassPlan plan;
        if (channels < min_channels || !cli::pass_plan(bytes.data(), int32_t(bytes.size()), 1, {1, 0}, &plan)) continue;
        if (plan.frames >= min_pass_frames) files.emplace_back(path.filename().string(), std::move(bytes));
    }
    music::player_set_rules(0);
    return files;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
    static std::vector<uint8_t> builtin(builtin_module, builtin_module + builtin_module_size);
    static auto corpus = corpus_modules_chosen();
    benchmark::RegisterBenchmark("render/builtin", [](benchmark::State& s) { render(s, builtin, ""); });
    for (auto& [name, bytes] : corpus) {
        const std::vector<uint8_t>* m = &bytes;
        const std::string song = name;
        benchmark::RegisterBenchmark(("render/corpus/" + name).c_str(),
                                     [m, song](benchmark::State& s) { render(s, *m, song); });
    }
    benchmark::RegisterBenchmark("rules/builtin", [](benchmark::State& s) { rules_cost(s, builtin); });
    for (auto& [name, bytes] : corpus) {
        const std::vector<uint8_t>* m = &bytes;
        benchmark::RegisterBenchmark(("rules/corpus/" + name).c_str(), [m](benchmark::State& s) { rules_cost(s, *m); });
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (!song_ratios.empty()) {
        std::vector<double> ratios;
        for (const auto& [name, x] : song_ratios) ratios.push_back(x);
        const auto lowest = std::min_element(song_ratios.begin(), song_ratios.end(),
                                             [](const auto& a, const auto& b) { return a.second < b.second; });
        std::printf("real songs: %zu, x_ref minimum %.2f (%s), median %.2f\n", ratios.size(), lowest->second,
                    lowest->first.c_str(), median(ratios));
    }
}
