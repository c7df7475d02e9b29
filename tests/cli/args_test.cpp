// Command lines of both programs: what is accepted, what each option
// becomes, and the one-line reasons for what is refused.
#include <gtest/gtest.h>

#include <vector>

#include "cli/common/args.h"

namespace {

// Puts "xmrender" in front as the program name, so {"a", "b"} reaches the parser as a count of 3.
// The words come by value, so the caller's list is left unchanged.
cli::ArgsResult render(std::vector<const char*> words, cli::RenderArgs* a, std::string* error) {
    words.insert(words.begin(), "xmrender");
    return cli::args_parse_render(int(words.size()), words.data(), a, error);
}

// Options may come before, between or after the two file names. The values checked for options
// left out (rules ft2, rate 44100, interpolation linear) are the parser's defaults.
TEST(Args, RenderOptionsAnywhere) {
    cli::RenderArgs a;
    std::string e;
    ASSERT_EQ(render({"--volume=32", "in.xm", "--seconds", "2.5", "out.wav", "--passes", "3"}, &a, &e), cli::args_ok) << e;
    EXPECT_EQ(a.input, "in.xm");
    EXPECT_EQ(a.output, "out.wav");
    EXPECT_EQ(a.volume, 32);
    // A --seconds value is kept in milliseconds: 2.5 becomes 2500.
    EXPECT_EQ(a.seconds_ms, 2500);
    EXPECT_EQ(a.passes, 3);
    EXPECT_EQ(a.rules, cli::rules_ft2);
    EXPECT_EQ(a.rate, 44100);
    // A lone "-" counts as a file name, not as an option.
    ASSERT_EQ(render({"a", "-", "--rate", "8000"}, &a, &e), cli::args_ok) << e;
    EXPECT_EQ(a.output, "-");
    EXPECT_EQ(a.rate, 8000);
    ASSERT_EQ(render({"a", "b", "--rate=192000"}, &a, &e), cli::args_ok) << e;
    EXPECT_EQ(a.rate, 192000);
    ASSERT_EQ(render({"a", "b", "--rules", "viewer"}, &a, &e), cli::args_ok) << e;
    EXPECT_EQ(a.rules, cli::rules_viewer);
    ASSERT_EQ(render({"a", "b", "--rules=ft2"}, &a, &e), cli::args_ok) << e;
    EXPECT_EQ(a.rules, cli::rules_ft2);
    EXPECT_EQ(a.interpolation, cli::interpolation_linear);
    for (auto [word, want] : {std::pair{"linear", cli::interpolation_linear}, std::pair{"cubic", cli::interpolation_cubic},
                              std::pair{"sinc", cli::interpolation_sinc}}) {
        ASSERT_EQ(render({"a", "b", "--interpolation", word}, &a, &e), cli::args_ok) << e;
        EXPECT_EQ(a.interpolation, want) << word;
    }
    // After "--", every word is a file name even when it starts with a dash, so "--volume" here
    // becomes the output.
    ASSERT_EQ(render({"--", "-odd.xm", "--volume"}, &a, &e), cli::args_ok) << e;
    EXPECT_EQ(a.input, "-odd.xm");
    EXPECT_EQ(a.output, "--volume");
    // -h and --version return their own results instead of args_ok, even before both file names
    // are given. Behind "--", "--version" is only a file name.
    EXPECT_EQ(render({"-h"}, &a, &e), cli::args_help);
    EXPECT_EQ(render({"a", "--version"}, &a, &e), cli::args_version);
    ASSERT_EQ(render({"--", "--version", "b"}, &a, &e), cli::args_ok) << e;
    EXPECT_EQ(a.input, "--version");
}

TEST(Args, RenderRefusals) {
    // Each reason is looked for as a substring of the error text, so "--volume wants" matches the
    // full message. The cases bound the ranges: --volume 0..64, --seconds above 0 up to 1800 with
    // at most three decimals, --rate whole numbers 8000..192000.
    const struct {
        std::vector<const char*> words;
        const char* reason;
    } cases[] = {
        {{"in.xm"}, "needs an XM file and a WAV file"},
        {{"a", "b", "c"}, "too many file names"},
        {{"a", "b", "--volume", "65"}, "--volume wants"},
        {{"a", "b", "--volume", "-1"}, "--volume wants"},
        {{"a", "b", "--volume", "3x"}, "--volume wants"},
        {{"a", "b", "--seconds", "0"}, "--seconds wants"},
        {{"a", "b", "--seconds", "1800.001"}, "--seconds wants"},
        {{"a", "b", "--seconds", "1.2345"}, "--seconds wants"},
        {{"a", "b", "--seconds", "."}, "--seconds wants"},
        {{"a", "b", "--passes", "0"}, "--passes wants"},
        {{"a", "b", "--passes", "99999999999"}, "--passes wants"},
        {{"a", "b", "--passes"}, "--passes needs a value"},
        {{"a", "b", "--loud"}, "unknown option '--loud'"},
        {{"a", "b", "--rules", "FT2"}, "--rules wants ft2 or viewer"},
        {{"a", "b", "--rules"}, "--rules needs a value"},
        {{"a", "b", "--interpolation", "Sinc"}, "--interpolation wants linear, cubic or sinc"},
        {{"a", "b", "--interpolation"}, "--interpolation needs a value"},
        {{"a", "b", "--rate", "7999"}, "--rate wants a whole number of frames a second from 8000 to 192000"},
        {{"a", "b", "--rate", "192001"}, "--rate wants"},
        {{"a", "b", "--rate=0"}, "--rate wants"},
        {{"a", "b", "--rate", "44100.5"}, "--rate wants"},
        {{"a", "b", "--rate", "-44100"}, "--rate wants"},
        {{"a", "b", "--rate"}, "--rate needs a value"},
    };
    // Each case gets a fresh result and error string, so nothing from an earlier case can satisfy
    // the checks.
    for (const auto& c : cases) {
        cli::RenderArgs a;
        std::string e;
        EXPECT_EQ(render(c.words, &a, &e), cli::args_error) << c.reason;
        EXPECT_NE(e.find(c.reason), std::string::npos) << e;
        // An error must be a single line with no newline in it.
        EXPECT_EQ(e.find('\n'), std::string::npos);
    }
}

TEST(Args, SecondsAndPlay) {
    // args_seconds turns text into milliseconds up to the given limit and returns 0 for what it
    // refuses. "1800" gives 1,800,000 and "0.001" gives 1.
    EXPECT_EQ(cli::args_seconds("1800", cli::max_render_ms), 1800000);
    EXPECT_EQ(cli::args_seconds("0.001", cli::max_render_ms), 1);
    // A value too large to hold and exponent notation such as "1e3" both come back as 0, the same
    // as a refusal.
    EXPECT_EQ(cli::args_seconds("99999999999999999999", cli::max_render_ms), 0);
    EXPECT_EQ(cli::args_seconds("1e3", cli::max_render_ms), 0);

    // xmplay takes any number of files, with options between them and "--" before a name that
    // starts with a dash.
    std::vector<const char*> w = {"xmplay", "song.xm", "--seconds=3", "b.xm", "--volume", "0", "--", "-c.xm"};
    cli::PlayArgs p;
    std::string e;
    ASSERT_EQ(cli::args_parse_play(int(w.size()), w.data(), &p, &e), cli::args_ok) << e;
    EXPECT_EQ(p.files, (std::vector<std::string>{"song.xm", "b.xm", "-c.xm"}));
    EXPECT_EQ(p.seconds_ms, 3000);
    EXPECT_EQ(p.volume, 0);
    EXPECT_EQ(p.rules, cli::rules_ft2);
    w = {"xmplay", "song.xm", "--rules", "viewer"};
    ASSERT_EQ(cli::args_parse_play(int(w.size()), w.data(), &p, &e), cli::args_ok) << e;
    EXPECT_EQ(p.rules, cli::rules_viewer);
    EXPECT_EQ(p.interpolation, cli::interpolation_linear);
    w = {"xmplay", "song.xm", "--interpolation=cubic"};
    ASSERT_EQ(cli::args_parse_play(int(w.size()), w.data(), &p, &e), cli::args_ok) << e;
    EXPECT_EQ(p.interpolation, cli::interpolation_cubic);
    // --passes is accepted only when rendering, and xmplay refuses a command line with no file
    // (245).
    w = {"xmplay", "song.xm", "--passes", "2"};  // rendering only
    EXPECT_EQ(cli::args_parse_play(int(w.size()), w.data(), &p, &e), cli::args_error);
    w = {"xmplay"};
    EXPECT_EQ(cli::args_parse_play(int(w.size()), w.data(), &p, &e), cli::args_error);
}

}  // namespace
