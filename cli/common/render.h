// render.h: xmrender's work: a checked module rendered offline to a WAV file
// for the span the pass rule (pass.h) or --seconds sets.
//
//   cli::RenderSummary s;
//   std::string error;
//   if (!cli::render_wav(module, args, &s, &error)) { print error; exit 1; }
//   puts(cli::render_summary_line(s).c_str());
//
// The blocks are the streaming player's own (music/offline.h) at the chosen
// master volume and rate; the last block is cut at the planned frame. They
// are the ones the C interface's qxm_render copies out (music/frames.h sits
// on the same offline blocks), but xmrender takes them where they are
// rendered: it writes the ring in 64 KiB runs, takes the peaks the block
// conversion found and counts rows and ticks with the same pass walk, where
// qxm_render would add a copy, a scan for the peaks and a second walk.
#pragma once
#include <cstdint>
#include <string>

#include "cli/common/args.h"
#include "cli/common/module_file.h"
#include "cli/common/pass.h"

namespace cli {

struct RenderSummary {
    std::string title;
    std::string output;
    PassPlan plan;
    int32_t rate;                   // frames per second
    int32_t peak_left, peak_right;  // largest absolute output sample, 0..32768
};

// 1 when the whole file was written; 0 with *error set (and no new file).
// With a stream, the WAV goes there instead of to args.output (standard
// output for "-"), and what a failure leaves written stays.
int32_t render_wav(const ModuleFile& module, const RenderArgs& args, std::FILE* stream, RenderSummary* out,
                   std::string* error);
// "Title": 1 pass, 512 rows, 3,072 ticks, 2,116,800 frames, 0:48.000; peaks L 21000 R 20500 -> out.wav
// (after the duration " at 48,000 Hz" when the rate is not 44,100).
std::string render_summary_line(const RenderSummary& s);
// The whole program behind main(): parses, checks, renders, prints the
// summary to `out` and one-line errors to `err`; with "-" as OUT.wav the WAV
// goes to `out` and the summary to `err`. Returns the exit code: 0 written,
// 1 the module or the output failed, 2 a usage error (an output that is the
// input file itself, by any path, is one, and so is a WAV for a terminal).
int render_main(int argc, const char* const* argv, std::FILE* out, std::FILE* err);

}  // namespace cli
