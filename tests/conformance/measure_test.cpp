// The comparison of two renders: a render equal to the reference but for
// what a listener would not hear (a gain, a short ramp) agrees, and each kind
// of fault (a wrong note, a wrong volume, the wrong side, a wrong length,
// sound where there should be none) is named by its measure.
#include <numbers>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "tools/soundcheck/measure.h"

namespace {

// Notes of 0.25 s each (Hz, level 0..1, panning 0 left .. 1 right).
struct Note {
    double hz, level, pan;
};

conform::Audio tune(const std::vector<Note>& notes, double gain = 1, double ramp_frames = 0) {
    conform::Audio a;
    a.rate = 44100;
    const size_t each = 44100 / 4;
    double phase = 0;
    for (const Note& n : notes) {
        for (size_t i = 0; i < each; ++i) {
            phase += 2 * std::numbers::pi * n.hz / 44100;
            const double fade = ramp_frames > 0 ? std::min(1.0, double(i) / ramp_frames) : 1;
            const double v = gain * n.level * fade * std::sin(phase);
            a.left.push_back(float(v * (1 - n.pan)));
            a.right.push_back(float(v * n.pan));
        }
    }
    return a;
}

const std::vector<Note> reference = {{262, 0.5, 0.5}, {330, 0.5, 0.5}, {392, 0.25, 0.3}, {523, 0.5, 0.7},
                                     {262, 0.1, 0.5}, {330, 0.5, 0.5}, {392, 0.5, 0.5}, {262, 0.3, 0.5}};

std::vector<Note> changed(std::function<void(std::vector<Note>&)> change) {
    std::vector<Note> n = reference;
    change(n);
    return n;
}

TEST(Measure, NamesTheMeasureThatDisagrees) {
    const conform::Audio ref = tune(reference);
    const struct {
        const char* what;
        conform::Audio render;
        const char* fault;  // null: agrees
        double gain = 1;    // the render's level over the reference's
    } cases[] = {
        {"the same, 1.3 times as loud", tune(reference, 1.3), nullptr, 1.3},
        {"fading every note in over 128 frames", tune(reference, 1.3, 128), nullptr, 1.3},
        {"one note a semitone up", tune(changed([](auto& n) { n[1].hz *= 1.0595; n[5].hz *= 1.0595; })), "pitch"},
        {"two notes at a quarter of their volume", tune(changed([](auto& n) { n[3].level /= 4; n[6].level /= 4; })),
         "loudness mono"},
        {"a note on the other side", tune(changed([](auto& n) { n[3].pan = 0.3; })), "loudness R"},
        {"a note left out", tune(changed([](auto& n) { n[6].level = 0; })), "pitch"},
        {"half a second longer", tune(changed([](auto& n) { n.push_back(n[0]); n.push_back(n[1]); })), "length"},
    };
    for (const auto& c : cases) {
        const conform::Verdict v = conform::compare(c.render, ref, c.gain);
        if (!c.fault) {
            EXPECT_TRUE(v.agree) << c.what << ": " << v.faults;
        } else {
            EXPECT_FALSE(v.agree) << c.what;
            EXPECT_NE(v.faults.find(c.fault), std::string::npos) << c.what << ": " << v.faults;
        }
    }
}

TEST(Measure, SteadyAndSilentReferences) {
    const std::vector<Note> steady(8, Note{262, 0.5, 0.5});
    EXPECT_TRUE(conform::compare(tune(steady), tune(steady), 1).agree);
    const conform::Verdict louder = conform::compare(tune(steady, 1.25), tune(steady), 1);
    EXPECT_NE(louder.faults.find("steady level 1.25"), std::string::npos) << louder.faults;

    const std::vector<Note> hush(8, Note{262, 0.002, 0.5});  // -60 dBFS: a cancelled mix
    EXPECT_TRUE(conform::compare(tune(hush), tune(hush), 1).agree);
    const conform::Verdict heard = conform::compare(tune(steady), tune(hush), 1);
    EXPECT_NE(heard.faults.find("stays below -40 dBFS"), std::string::npos) << heard.faults;
}

// A held level (a sample stopped mid-wave) over notes 2 and 3: no pitch in
// the reference there, which a render with no pitch there either matches.
TEST(Measure, WindowsWithoutAPitch) {
    auto held = [](conform::Audio a, float level, float drift = 0) {
        const size_t from = 2 * 44100 / 4, to = 4 * 44100 / 4;
        for (size_t i = from; i < to; ++i) a.left[i] = a.right[i] = level - drift * float(i - from) / float(to - from);
        return a;
    };
    const conform::Audio ref = held(tune(reference), 0.2f);
    const struct {
        const char* what;
        conform::Audio render;
        bool agree;
    } cases[] = {
        {"the same level held", held(tune(reference), 0.2f), true},
        {"a level that sinks through zero", held(tune(reference), 0.2f, 0.4f), true},
        {"silence there", held(tune(reference), 0.0f), true},
        {"the notes played there", tune(reference), false},
    };
    for (const auto& c : cases) {
        const conform::Verdict v = conform::compare(c.render, ref, 1);
        const bool pitch_fault = v.faults.find("pitch") != std::string::npos;
        EXPECT_EQ(pitch_fault, !c.agree) << c.what << ": " << v.faults;
    }
}

// Two notes at once, C4 and G4, for a second: about as loud, either may
// come out as the dominant pitch, and a render where the other one does
// agrees; one clearly louder than the reference's does not.
TEST(Measure, TwoNotesAboutAsLoud) {
    auto chord = [](double c4, double g4) {
        conform::Audio a;
        a.rate = 44100;
        for (int i = 0; i < 44100; ++i) {
            const double t = double(i) / 44100;
            const float v = float(c4 * std::sin(2 * std::numbers::pi * 261.6 * t) + g4 * std::sin(2 * std::numbers::pi * 392 * t));
            a.left.push_back(v);
            a.right.push_back(v);
        }
        return a;
    };
    const conform::Audio ref = chord(0.3, 0.29);
    const struct {
        const char* what;
        conform::Audio render;
        bool agree;
    } cases[] = {
        {"G4 a little louder", chord(0.29, 0.3), true},
        {"G4 twice as loud", chord(0.2, 0.4), false},
    };
    for (const auto& c : cases) {
        const conform::Verdict v = conform::compare(c.render, ref, 1);
        const bool pitch_fault = v.faults.find("pitch") != std::string::npos;
        EXPECT_EQ(pitch_fault, !c.agree) << c.what << ": " << v.faults;
    }
}

TEST(Measure, PitchOfAWindow) {
    std::vector<double> hz, rms;
    conform::pitch(tune({{261.6, 0.5, 0.5}, {440, 0.5, 0.5}}), &hz, &rms);
    ASSERT_EQ(hz.size(), 5u);
    EXPECT_NEAR(hz[0], 261.6, 0.5);
    EXPECT_NEAR(hz[4], 440, 0.5);
    EXPECT_NEAR(rms[0], 0.25 / std::sqrt(2.0), 0.01);  // mono of a centred note: half on each side
}

}  // namespace
