// render.cpp: xmrender's rendering and summary (render.h).
#include "cli/common/render.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "music/offline.h"
#include "music/player.h"
#include "music/state.h"
#include "cli/common/files.h"
#include "cli/common/wav.h"

namespace cli {

namespace {

constexpr const char* stdout_name = "standard output";

std::string grouped(int64_t v) {
    std::string digits = std::to_string(v), out;
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}

std::string duration(int64_t frames, int32_t rate) {
    const int64_t ms = frames * 1000 / rate;
    char b[32];
    std::snprintf(b, sizeof b, "%lld:%02lld.%03lld", (long long)(ms / 60000), (long long)(ms / 1000 % 60),
                  (long long)(ms % 1000));
    return b;
}

// The pass walk of a render whose length is known (--seconds alone): the
// ticks that begin before the last frame are counted as the fill runs them.
struct RenderWalk {
    PassWalk walk;
    int64_t block_start;  // the first frame of the block being rendered
    int64_t frames;       // the render's length
    bool counting;        // this tick begins within the render
};

void render_walk_tick(void* context, int32_t frame, bool after) {
    RenderWalk& r = *static_cast<RenderWalk*>(context);
    if (!after) {
        r.counting = r.block_start + frame < r.frames;
        if (r.counting) pass_walk_before(&r.walk);
    } else if (r.counting) {
        pass_walk_after(&r.walk);  // no pass limit: never ends the walk
    }
}

}  // namespace

int32_t render_wav(const ModuleFile& module, const RenderArgs& args, std::FILE* stream, RenderSummary* out,
                   std::string* error) {
    *out = RenderSummary{};
    out->output = stream ? std::string(stdout_name) : args.output;
    const void* data = module.bytes.data();
    const int32_t size = int32_t(module.bytes.size());

    // Every length counts frames at the chosen rate; the tempo and pitch stay.
    const int32_t rate = args.rate;
    const int64_t hard_limit = music::hard_limit_seconds * int64_t(rate);
    music::offline_set_rate(rate);
    PassLimits limits{args.passes, args.seconds_ms * rate / 1000};
    if (limits.passes == 0 && limits.frames == 0) limits.passes = 1;
    music::player_set_rules(args.rules);  // the pass plan and the render both play by them
    music::player_set_interpolation(args.interpolation);
    // Passes need a walk of their own before the header can be written; a
    // length in seconds alone is known, and the render counts as it goes.
    const bool walk_first = limits.passes > 0;
    RenderWalk counted{};
    if (walk_first) {
        if (!pass_plan(data, size, 1, limits, &out->plan)) {
            *error = "'" + args.input + "': cannot be loaded";
            return 0;
        }
    } else {
        out->plan.frames = std::min(limits.frames, hard_limit);
        out->plan.hit_limit = limits.frames > hard_limit;
        pass_walk_start(&counted.walk, limits);
        counted.frames = out->plan.frames;
    }

    // The header's sizes come from the plan, so the WAV is written front to
    // back and never revisited: a pipe takes it as well as a file.
    WavFile w;
    const int32_t opened = stream ? wav_open_stream(&w, stream, stdout_name, out->plan.frames, rate, error)
                                  : wav_open(&w, args.output, out->plan.frames, rate, error);
    if (!opened) return 0;
    music::player_set_volume(args.volume);
    if (!music::offline_start(data, size, 1)) {
        wav_abort(&w);
        *error = "'" + args.input + "': cannot be loaded";
        return 0;
    }
    out->title = module_title_shown(music::player_get_title());
    out->rate = rate;
    if (!walk_first) music::offline_set_tick_hook(render_walk_tick, &counted);
    // The blocks follow one another in the player's ring, so they are written
    // in runs straight from it: a run ends where the ring wraps, before its
    // first block is rendered over, and at the end.
    int32_t peak_l = 0, peak_r = 0;
    const uint8_t* run = nullptr;
    size_t run_bytes = 0;
    for (int64_t left = out->plan.frames; left > 0 && !w.error;) {
        const uint8_t* b = music::offline_block();
        const int32_t n = left < music::block_frames ? int32_t(left) : music::block_frames;
        if (n == music::block_frames) {
            int32_t l = 0, r = 0;
            music::offline_block_peaks(&l, &r);
            peak_l = std::max(peak_l, l);
            peak_r = std::max(peak_r, r);
        } else {  // the last block, cut: only its first n frames count
            for (int32_t f = 0; f < n; ++f) {
                peak_l = std::max(peak_l, std::abs(int32_t(int16_t(b[4 * f] | b[4 * f + 1] << 8))));
                peak_r = std::max(peak_r, std::abs(int32_t(int16_t(b[4 * f + 2] | b[4 * f + 3] << 8))));
            }
        }
        if (run && b != run + run_bytes) {
            wav_write(&w, run, run_bytes);
            run = nullptr;
        }
        if (!run) {
            run = b;
            run_bytes = 0;
        }
        run_bytes += size_t(n) * 4;
        if (run_bytes == size_t(music::block_count) * music::block_bytes) {
            wav_write(&w, run, run_bytes);
            run = nullptr;
        }
        left -= n;
        counted.block_start += music::block_frames;
    }
    if (run) wav_write(&w, run, run_bytes);
    music::offline_stop();
    if (!walk_first) {
        const int64_t frames = out->plan.frames;
        const bool hit_limit = out->plan.hit_limit;
        out->plan = counted.walk.plan;
        out->plan.frames = frames;
        out->plan.hit_limit = hit_limit;
    }
    out->peak_left = peak_l;
    out->peak_right = peak_r;
    return wav_close(&w, error);
}

std::string render_summary_line(const RenderSummary& s) {
    const PassPlan& p = s.plan;
    std::string line = "\"" + s.title + "\": ";
    line += grouped(p.passes) + (p.passes == 1 ? " pass, " : " passes, ");
    line += grouped(p.rows) + " rows, " + grouped(p.ticks) + " ticks, " + grouped(p.frames) + " frames, ";
    line += duration(p.frames, s.rate);
    if (s.rate != music::output_rate) line += " at " + grouped(s.rate) + " Hz";
    line += "; peaks L " + std::to_string(s.peak_left) + " R " + std::to_string(s.peak_right);
    line += " -> " + s.output;
    if (p.hit_limit) line += " (stopped at the 30-minute limit)";
    return line;
}

int render_main(int argc, const char* const* argv, std::FILE* out, std::FILE* err) {
    RenderArgs args;
    std::string error;
    switch (args_parse_render(argc, argv, &args, &error)) {
    case args_help:
        std::fputs(render_usage, out);
        return 0;
    case args_version:
        std::fputs(args_version_line("xmrender").c_str(), out);
        return 0;
    case args_error:
        std::fprintf(err, "xmrender: %s\n%s", error.c_str(), render_usage);
        return 2;
    case args_ok:
        break;
    }
    // "-": the WAV to standard output, the summary to the error stream.
    const bool to_stream = args.output == "-";
    if (to_stream && files_is_terminal(out)) {
        std::fprintf(err, "xmrender: standard output is a terminal; send the WAV to a file or a pipe\n");
        return 2;
    }
    if (to_stream ? files_stream_is(out, args.input) : files_same(args.input, args.output)) {
        std::fprintf(err, "xmrender: '%s' is the input file '%s'; name another file for the WAV\n",
                     to_stream ? stdout_name : args.output.c_str(), args.input.c_str());
        return 2;
    }
    ModuleFile module;
    if (!module_file_open("xmrender", args.input, &module, err)) return 1;
    RenderSummary summary;
    if (!render_wav(module, args, to_stream ? out : nullptr, &summary, &error)) {
        std::fprintf(err, "xmrender: %s\n", error.c_str());
        return 1;
    }
    std::fprintf(to_stream ? err : out, "%s\n", render_summary_line(summary).c_str());
    return 0;
}

}  // namespace cli
