// args.cpp: command-line parsing for xmrender and xmplay (args.h).
#include "cli/common/args.h"

#include <cstring>
#include <quillon/version.h>
#include <vector>

namespace cli {

// The options both programs take for how the module sounds.
#define SOUND_OPTIONS \
    "  --rules R    ft2 (the default): play by FastTracker 2's rules, as any XM file was written for;\n" \
    "               viewer: by the QUILLON viewer's own rules, as it plays its built-in module\n" \
    "  --interpolation I\n" \
    "               how samples are read between their frames: linear (the default, as the viewer\n" \
    "               plays); cubic: a 4-point cubic spline, smoother highs, less aliasing;\n" \
    "               sinc: an 8-tap windowed sinc, the least aliasing, a little slower\n"

// Printed for xmrender; SOUND_OPTIONS is joined in by adjacent string literals, so both programs
// describe --rules and --interpolation in the same words.
const char* const render_usage =
    "usage: xmrender FILE.xm OUT.wav [--rate N] [--passes N] [--seconds S] [--volume V] [--rules ft2|viewer]\n"
    "       [--interpolation linear|cubic|sinc]\n"
    "  renders the module to a 16-bit stereo WAV file, by default one pass of the song;\n"
    "  OUT.wav - writes it to standard output (and this summary to standard error)\n"
    "  --rate N     N frames a second, 8000..192000 (default 44100)\n"
    "  --passes N   N passes of the song (1..10000)\n"
    "  --seconds S  S seconds of audio (up to 1800, decimals allowed); with --passes, whichever ends first\n"
    "  --volume V   master volume 0..64 (64: unity gain, the default)\n"
    SOUND_OPTIONS
    "  --version    print the program's version\n";

const char* const play_usage =
    "usage: xmplay FILE.xm [FILE.xm ...] [--seconds S] [--volume V] [--rules ft2|viewer]\n"
    "       [--interpolation linear|cubic|sinc]\n"
    "  plays the modules in turn through the sound device: one file loops for ever, several\n"
    "  play once through each; a file that cannot be played is reported and skipped\n"
    "  keys: Space pauses and resumes, + and - change the volume, left and right go to the\n"
    "  previous and next order, n and p to the next and previous file, q or Escape quits\n"
    "  --seconds S  play each file at most S seconds (up to 1800, decimals allowed)\n"
    "  --volume V   master volume 0..64 (64: unity gain, the default)\n"
    SOUND_OPTIONS
    "  --version    print the program's version\n";

// QUILLON_VERSION_STRING is a string literal joined to " " and "\n" at compile time, so only the
// program name is added at run time.
std::string args_version_line(const char* program) {
    return std::string(program) + " " QUILLON_VERSION_STRING "\n";
}

// Digits before the point build whole, and up to three digits after it build fraction; these are
// then combined into milliseconds. For example, "1.5" gives whole 1 and fraction 5 with one digit,
// padded to 500, for 1500 ms. Any other character, a fourth decimal or an empty word gives 0.
int64_t args_seconds(const char* text, int64_t max_ms) {
    if (!text || !*text) return 0;
    int64_t whole = 0, fraction = 0;
    int fraction_digits = -1;
    for (const char* p = text; *p; ++p) {
        if (*p == '.') {
            // A second point, or a point at the very start (".5"), refuses the whole word.
            if (fraction_digits >= 0 || p == text) return 0;
            fraction_digits = 0;
        } else if (*p >= '0' && *p <= '9') {
            if (fraction_digits < 0) {
                whole = whole * 10 + (*p - '0');
                // Checking whole against max_ms as it grows stops a long digit string from
                // overflowing. The exact limit is applied at the end, once the fraction is added.
                if (whole > max_ms) return 0;
            } else {
                if (++fraction_digits > 3) return 0;
                fraction = fraction * 10 + (*p - '0');
            }
        } else {
            return 0;
        }
    }
    if (fraction_digits == 0) return 0;  // "5." is not a number
    // Pads the fraction to thousandths: "5" becomes 500 and "25" becomes 250. With no point
    // (fraction_digits -1) fraction stays 0.
    for (int d = fraction_digits < 0 ? 0 : fraction_digits; d < 3; ++d) fraction *= 10;
    const int64_t ms = whole * 1000 + fraction;
    // Zero ("0" or "0.000") is refused because 0 is the failure value. With max_render_ms, "1800"
    // gives 1800000 and is accepted, while "1800.001" is refused.
    return ms > 0 && ms <= max_ms ? ms : 0;
}

// An optional leading minus, then only digits. *out is written only on success, so a refused word
// leaves the caller's default in place.
int32_t args_int(const char* text, int32_t lo, int32_t hi, int32_t* out) {
    if (!text || !*text) return 0;
    int64_t v = 0;
    const char* p = text;
    bool negative = *p == '-';
    if (negative) ++p;
    if (!*p) return 0;
    for (; *p; ++p) {
        if (*p < '0' || *p > '9') return 0;
        v = v * 10 + (*p - '0');
        // Stops once past 2^32, beyond any int32 range, so v cannot overflow on a long digit
        // string; "99999999999" returns 0 here. The range check below gives the real limit.
        if (v > int64_t(1) << 32) return 0;
    }
    if (negative) v = -v;
    // Both ends are inclusive. "-5" passes the digit loop but fails here for --volume.
    if (v < lo || v > hi) return 0;
    *out = int32_t(v);
    return 1;
}

namespace {

// One option with a value: "--name V" or "--name=V". Returns the value (and
// moves i past it), or null when argv[i] is not this option; *missing is
// set when the option has no value.
const char* option_value(int argc, const char* const* argv, int* i, const char* name, bool* missing) {
    const char* a = argv[*i];
    const size_t n = std::strlen(name);
    // The prefix test alone would also match "--secondsX". The two checks after it accept only
    // "--name=V" or the exact name.
    if (std::strncmp(a, name, n) != 0) return nullptr;
    if (a[n] == '=') return a + n + 1;
    if (a[n] != 0) return nullptr;
    // The option is the last word, so there is no value to take.
    if (*i + 1 >= argc) {
        *missing = true;
        return nullptr;
    }
    // Advancing *i makes parse's loop skip the value word. A value beginning with '-' is still
    // taken, so "--volume -1" reaches args_int and is refused there.
    return argv[++*i];
}

// Defaults equal those of RenderArgs and PlayArgs. Fields an option did not set keep them when
// copied out.
struct Common {
    std::vector<std::string> files;
    int32_t rate = 44100;
    int32_t passes = 0;
    int64_t seconds_ms = 0;
    int32_t volume = 64;
    int32_t rules = rules_ft2;
    int32_t interpolation = interpolation_linear;
};

// One walk over argv. Help and version return as soon as they are reached, but an earlier bad
// option has already returned args_error. When an option is given twice, the later value wins.
ArgsResult parse(int argc, const char* const* argv, bool render, Common* c, std::string* error) {
    bool options = true;
    for (int i = 1; i < argc; ++i) {
        const char* a = argv[i];
        if (options && (std::strcmp(a, "-h") == 0 || std::strcmp(a, "--help") == 0)) return args_help;
        if (options && std::strcmp(a, "--version") == 0) return args_version;
        if (options && std::strcmp(a, "--") == 0) {
            options = false;
            continue;
        }
        // After "--", or for a word not starting with '-', or for "-" alone, the word is a file
        // name; this is how "-" reaches xmrender as the output.
        if (!options || a[0] != '-' || a[1] == 0) {
            c->files.push_back(a);
            continue;
        }
        bool missing = false;
        const char* v;
        // Each option_value call is tried in turn. A matching option with no value sets missing
        // and yields null, so control falls to the final else, which reports "needs a value".
        if ((v = option_value(argc, argv, &i, "--seconds", &missing))) {
            c->seconds_ms = args_seconds(v, max_render_ms);
            if (!c->seconds_ms) {
                *error = std::string("--seconds wants a number of seconds above 0 and at most 1800, not '") + v + "'";
                return args_error;
            }
        } else if ((v = option_value(argc, argv, &i, "--volume", &missing))) {
            if (!args_int(v, 0, 64, &c->volume)) {
                *error = std::string("--volume wants a whole number from 0 to 64, not '") + v + "'";
                return args_error;
            }
        } else if ((v = option_value(argc, argv, &i, "--rules", &missing))) {
            if (std::strcmp(v, "ft2") == 0) {
                c->rules = rules_ft2;
            } else if (std::strcmp(v, "viewer") == 0) {
                c->rules = rules_viewer;
            } else {
                *error = std::string("--rules wants ft2 or viewer, not '") + v + "'";
                return args_error;
            }
        } else if ((v = option_value(argc, argv, &i, "--interpolation", &missing))) {
            if (std::strcmp(v, "linear") == 0) {
                c->interpolation = interpolation_linear;
            } else if (std::strcmp(v, "cubic") == 0) {
                c->interpolation = interpolation_cubic;
            } else if (std::strcmp(v, "sinc") == 0) {
                c->interpolation = interpolation_sinc;
            } else {
                *error = std::string("--interpolation wants linear, cubic or sinc, not '") + v + "'";
                return args_error;
            }
        } else if (render && (v = option_value(argc, argv, &i, "--rate", &missing))) {
            if (!args_int(v, 8000, 192000, &c->rate)) {
                *error = std::string("--rate wants a whole number of frames a second from 8000 to 192000, not '") + v +
                         "'";
                return args_error;
            }
        } else if (render && (v = option_value(argc, argv, &i, "--passes", &missing))) {
            if (!args_int(v, 1, max_passes, &c->passes)) {
                *error = std::string("--passes wants a whole number from 1 to 10000, not '") + v + "'";
                return args_error;
            }
        } else {
            *error = missing ? std::string(a) + " needs a value" : std::string("unknown option '") + a + "'";
            return args_error;
        }
    }
    return args_ok;
}

}  // namespace

ArgsResult args_parse_render(int argc, const char* const* argv, RenderArgs* out, std::string* error) {
    Common c;
    const ArgsResult r = parse(argc, argv, true, &c, error);
    if (r != args_ok) return r;
    // "xmrender a.xm" gives too few names, and three names give too many. The order on the line
    // decides which name is input and which is output.
    if (c.files.size() != 2) {
        *error = c.files.size() < 2 ? "needs an XM file and a WAV file to write" : "too many file names";
        return args_error;
    }
    out->input = c.files[0];
    out->output = c.files[1];
    out->rate = c.rate;
    out->passes = c.passes;
    out->seconds_ms = c.seconds_ms;
    out->volume = c.volume;
    out->rules = c.rules;
    out->interpolation = c.interpolation;
    return args_ok;
}

ArgsResult args_parse_play(int argc, const char* const* argv, PlayArgs* out, std::string* error) {
    Common c;
    const ArgsResult r = parse(argc, argv, false, &c, error);
    if (r != args_ok) return r;
    if (c.files.empty()) {
        *error = "needs an XM file to play";
        return args_error;
    }
    // Names are copied in the order given, duplicates included.
    out->files = c.files;
    out->seconds_ms = c.seconds_ms;
    out->volume = c.volume;
    out->rules = c.rules;
    out->interpolation = c.interpolation;
    return args_ok;
}

}  // namespace cli
