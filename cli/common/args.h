// args.h: the two programs' command lines, parsed into records.
//
//   cli::RenderArgs a;
//   std::string error;
//   switch (cli::args_parse_render(argc, argv, &a, &error)) { ... }
//
// Options may come before, between or after the file names, as "--name V" or
// "--name=V"; "--" ends the options. Numbers are checked strictly: the whole
// word must be a number within the option's range.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace cli {

// Longest render or timed play: 30 minutes of audio.
constexpr int64_t max_render_ms = 30 * 60 * 1000;
constexpr int32_t max_passes = 10000;

// args_version: --version was given (the program prints its name and version).
enum ArgsResult { args_ok, args_help, args_version, args_error };

// --rules: the rule set the song plays by (music::player_set_rules).
// FastTracker 2's, the default, for any XM file; the viewer's for the
// viewer's own module, to hear it exactly as the viewer plays it.
enum ArgsRules : int32_t { rules_viewer = 0, rules_ft2 = 1 };

// --interpolation: how the mixer reads between a sample's frames
// (music::player_set_interpolation); linear, the default, is the viewer's.
enum ArgsInterpolation : int32_t { interpolation_linear = 0, interpolation_cubic = 1, interpolation_sinc = 2 };

struct RenderArgs {
    std::string input, output;  // output "-": standard output
    int32_t rate = 44100;    // frames per second, 8,000..192,000
    int32_t passes = 0;      // 0: not given
    int64_t seconds_ms = 0;  // 0: not given
    int32_t volume = 64;
    int32_t rules = rules_ft2;
    int32_t interpolation = interpolation_linear;
};

struct PlayArgs {
    std::vector<std::string> files;  // played in turn
    int64_t seconds_ms = 0;  // each file's longest play; 0: no limit
    int32_t volume = 64;
    int32_t rules = rules_ft2;
    int32_t interpolation = interpolation_linear;
};

ArgsResult args_parse_render(int argc, const char* const* argv, RenderArgs* out, std::string* error);
ArgsResult args_parse_play(int argc, const char* const* argv, PlayArgs* out, std::string* error);

// A decimal number of seconds with at most three decimals, above 0 and at
// most max_ms milliseconds, as milliseconds. 0 when the text is not one.
int64_t args_seconds(const char* text, int64_t max_ms);
// A whole number within lo..hi; 1 on success.
int32_t args_int(const char* text, int32_t lo, int32_t hi, int32_t* out);

extern const char* const render_usage;
extern const char* const play_usage;

// The one line --version prints: "<program> <project version>\n".
std::string args_version_line(const char* program);

}  // namespace cli
