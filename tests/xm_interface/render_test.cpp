// The C library's render: xmrender's bytes at 44,100 Hz by both rule sets
// (in pieces of any size), the pass length and passes, pitch and tempo at
// other rates, mutes, and float output.
#include <gtest/gtest.h>
#include <quillon/xm.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <cstring>
#include <iterator>

#include "cli/common/module_file.h"
#include "cli/common/pass.h"
#include "cli/common/render.h"
#include "cli/common/wav.h"
#include "music/player.h"
#include "modules.h"
#include "tools/soundcheck/measure.h"

namespace {

// xmrender's WAV data for a module, by the rule set (QXM_RULES_*).
// It runs on the player's one global state: the library's module is closed first.
std::vector<int16_t> xmrender_samples(const std::vector<uint8_t>& bytes, int rules, int passes) {
    qxm_close();
    namespace fs = std::filesystem;
    const fs::path out = fs::temp_directory_path() / "quillon_xm_interface_render.wav";
    cli::ModuleFile module;
    module.bytes = bytes;
    cli::RenderArgs args;
    args.input = "song.xm";
    args.output = out.string();
    args.passes = passes;
    args.rules = rules == QXM_RULES_VIEWER ? cli::rules_viewer : cli::rules_ft2;
    cli::RenderSummary summary;
    std::string error;
    EXPECT_EQ(cli::render_wav(module, args, nullptr, &summary, &error), 1) << error;
    std::vector<char> wav;
    {
        std::ifstream f(out, std::ios::binary);  // closed before the file goes (Windows)
        wav.assign(std::istreambuf_iterator<char>(f), {});
    }
    fs::remove(out);
    std::vector<int16_t> samples((wav.size() - cli::wav_header_bytes) / 2);
    std::memcpy(samples.data(), wav.data() + cli::wav_header_bytes, samples.size() * 2);
    return samples;
}

void set_defaults() {
    qxm_close();
    qxm_set_rate(44100);
    qxm_set_rules(QXM_RULES_FT2);
    qxm_set_interpolation(QXM_LINEAR);
    qxm_set_volume(64);
    qxm_set_passes(0);
}

// The library's settings outlive a test: each starts and ends with the defaults.
struct Settings {
    Settings() { set_defaults(); }
    ~Settings() { set_defaults(); }
};

TEST(XmRender, EqualsXmrenderByEitherRules) {
    Settings defaults;
    // The built-in module by both rule sets, the corpus's songs by FastTracker 2's.
    for (const tests::Song& song : tests::songs())
        for (int rules : {QXM_RULES_FT2, QXM_RULES_VIEWER}) {
            if (rules == QXM_RULES_VIEWER && song.name != "built-in") continue;
            SCOPED_TRACE(song.name + (rules == QXM_RULES_FT2 ? ", FastTracker 2's rules" : ", the viewer's rules"));
            const std::vector<int16_t> expected = xmrender_samples(song.bytes, rules, 1);
            qxm_set_rules(rules);
            qxm_set_passes(1);
            ASSERT_EQ(qxm_open(song.bytes.data(), song.bytes.size()), 1);
            const std::vector<int16_t> ours = tests::render_all();
            ASSERT_EQ(ours.size(), expected.size());
            EXPECT_TRUE(ours == expected);
            // One pass, found without rendering, is what was rendered.
            EXPECT_EQ(std::llround(qxm_pass_seconds() * 44100), int64_t(ours.size() / 2));
            short more[8];
            EXPECT_EQ(qxm_render(more, 4), 0) << "the last pass has ended";
            int order = -1, row = -1;
            double seconds = -1;
            qxm_position(&order, &row, &seconds);
            EXPECT_EQ(std::llround(seconds * 44100), int64_t(ours.size() / 2));
        }
}

TEST(XmRender, PassesEndWhereThePassRuleEndsThem) {
    Settings defaults;
    const std::vector<uint8_t> bytes = tests::builtin();
    for (int passes : {2, 3}) {
        qxm_close();  // the plan runs on the player's one global state
        cli::PassPlan plan{};
        music::player_set_rules(1);
        ASSERT_EQ(cli::pass_plan(bytes.data(), int32_t(bytes.size()), 1, {passes, 0}, &plan), 1);
        qxm_set_passes(passes);
        ASSERT_EQ(qxm_open(bytes.data(), bytes.size()), 1);
        short piece[2 * 4096];
        int64_t frames = 0;
        for (long n; (n = qxm_render(piece, 4096)) > 0;) frames += n;
        EXPECT_EQ(frames, plan.frames) << passes << " passes";
    }
    // Passes set while a module plays apply at once; 0 plays on.
    qxm_set_passes(0);
    ASSERT_EQ(qxm_open(bytes.data(), bytes.size()), 1);
    const double pass = qxm_pass_seconds();
    std::vector<short> piece(2 * 44100);
    for (int k = 0; k * 44100 < (pass + 2) * 44100; ++k) ASSERT_EQ(qxm_render(piece.data(), 44100), 44100);
    qxm_set_passes(1);
    EXPECT_EQ(qxm_render(piece.data(), 1), 0) << "past the first pass already";
}

// The tone module's pitch (the median of its windows' dominant frequencies
// where it sounds), its second note's first frame and its pass length, at
// each rate.
TEST(XmRender, OtherRatesKeepPitchAndTempo) {
    Settings defaults;
    const std::vector<uint8_t> bytes = xmw::xm_write(tests::tone());
    struct Case {
        int rate;
    } cases[] = {{22050}, {44100}, {48000}, {96000}, {8000}, {192000}};
    const double tone_hz = 8363.0 * 2 / 32;  // C-5 plays 16,726 frames a second
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rate);
        ASSERT_EQ(qxm_set_rate(c.rate), 1);
        qxm_set_passes(1);
        ASSERT_EQ(qxm_open(bytes.data(), bytes.size()), 1);
        const std::vector<int16_t> s = tests::render_all();
        // 32 rows of 6 ticks at BPM 125: 3.84 s.
        EXPECT_NEAR(double(s.size() / 2) / c.rate, 3.84, 32.0 * 6 / c.rate);
        EXPECT_NEAR(qxm_pass_seconds(), 3.84, 32.0 * 6 / c.rate);
        // The second note (row 8, 0.96 s) starts after the first was cut on row 6.
        size_t onset = 0;
        for (size_t k = size_t(0.8 * c.rate); k < s.size() / 2 && !onset; ++k)
            if (std::abs(s[2 * k]) > 2000) onset = k;
        EXPECT_NEAR(double(onset) / c.rate, 0.96, 0.002);
        if (c.rate >= 22050 && c.rate <= 96000) {  // the measure's windows fit its transform up to 96,000 Hz
            conform::Audio a;
            a.rate = c.rate;
            for (size_t k = 0; k < s.size() / 2; ++k) {
                a.left.push_back(s[2 * k] / 32768.0f);
                a.right.push_back(s[2 * k + 1] / 32768.0f);
            }
            std::vector<double> hz, rms;
            conform::pitch(a, &hz, &rms);
            std::vector<double> sounding;
            for (size_t k = 0; k < hz.size(); ++k)
                if (rms[k] > 0.05) sounding.push_back(hz[k]);
            ASSERT_GT(sounding.size(), 5u);
            std::nth_element(sounding.begin(), sounding.begin() + sounding.size() / 2, sounding.end());
            EXPECT_NEAR(sounding[sounding.size() / 2], tone_hz, tone_hz * 0.005);
        }
    }
    // A rate set while a module is open restarts it at that rate.
    ASSERT_EQ(qxm_set_rate(44100), 1);
    short piece[2 * 100];
    EXPECT_EQ(qxm_render(piece, 100), 100);
    double seconds = 0;
    qxm_position(nullptr, nullptr, &seconds);
    EXPECT_DOUBLE_EQ(seconds, 100.0 / 44100);
}

// A muted channel sounds as if its notes were never there, by either rules;
// unmuted at a block boundary, the render goes on as if never muted.
TEST(XmRender, MuteSilencesExactlyThatChannel) {
    Settings defaults;
    const xmw::Module duet = tests::duet();
    for (int rules : {QXM_RULES_FT2, QXM_RULES_VIEWER})
        for (int muted : {0, 1}) {
            SCOPED_TRACE(std::to_string(rules) + ", channel " + std::to_string(muted));
            qxm_set_rules(rules);
            qxm_set_passes(1);
            xmw::Module alone = duet;
            for (xmw::Pattern& p : alone.patterns)
                for (size_t k = size_t(muted); k < p.cells.size(); k += 2) p.cells[k] = xmw::Cell{};
            const std::vector<uint8_t> alone_bytes = xmw::xm_write(alone), bytes = xmw::xm_write(duet);
            ASSERT_EQ(qxm_open(alone_bytes.data(), alone_bytes.size()), 1);
            const std::vector<int16_t> expected = tests::render_all();
            ASSERT_EQ(qxm_open(bytes.data(), bytes.size()), 1);
            const std::vector<int16_t> both = tests::render_all();
            ASSERT_EQ(qxm_open(bytes.data(), bytes.size()), 1);
            qxm_mute_channel(muted, 1);
            const std::vector<int16_t> ours = tests::render_all();
            EXPECT_TRUE(ours == expected);
            EXPECT_FALSE(ours == both);
            // Opening unmutes; muted for the first 40 blocks only, the rest is the full render's.
            ASSERT_EQ(qxm_open(bytes.data(), bytes.size()), 1);
            qxm_mute_channel(muted, 1);
            std::vector<int16_t> first = tests::render_all(40 * 1024);
            qxm_mute_channel(muted, 0);
            const std::vector<int16_t> rest = tests::render_all();
            EXPECT_TRUE(std::equal(first.begin(), first.end(), expected.begin()));
            ASSERT_EQ(first.size() + rest.size(), both.size());
            EXPECT_TRUE(std::equal(rest.begin(), rest.end(), both.begin() + std::ptrdiff_t(first.size())));
        }
}

// Floats are the 16-bit samples over 32,768, at every volume.
TEST(XmRender, FloatsAreTheSamplesScaled) {
    Settings defaults;
    const std::vector<uint8_t> bytes = xmw::xm_write(tests::duet());
    for (int volume : {64, 20, 0}) {
        qxm_set_volume(volume);
        ASSERT_EQ(qxm_open(bytes.data(), bytes.size()), 1);
        std::vector<short> s(2 * 30000);
        ASSERT_EQ(qxm_render(s.data(), 30000), 30000);
        ASSERT_EQ(qxm_open(bytes.data(), bytes.size()), 1);
        std::vector<float> f(2 * 30000);
        ASSERT_EQ(qxm_render_float(f.data(), 30000), 30000);
        bool same = true, silent = true;
        for (size_t k = 0; k < s.size(); ++k) {
            same = same && f[k] == float(s[k]) / 32768.0f;
            silent = silent && s[k] == 0;
        }
        EXPECT_TRUE(same) << volume;
        EXPECT_EQ(silent, volume == 0) << volume;
    }
}

}  // namespace
