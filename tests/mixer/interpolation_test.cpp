// interpolation_test: the cubic and sinc reads. Their taps read looped data
// past the loop ends exactly as if the loop had been written out in full,
// nothing outside a sample's frames (the samples here have no guard values,
// so the address sanitiser sees any read past them), and a smooth signal
// closer than linear interpolation does; mixed voices match the reads frame
// for frame whatever the call sizes.
#include <numbers>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "mixer_fixture.h"
#include "music/interpolation.h"

namespace {

using namespace mixer_test;
using music::Interpolation;

// Sets the song's interpolation for the test's scope.
struct UseInterpolation {
    explicit UseInterpolation(Interpolation i) { music::song.interpolation = i; }
    ~UseInterpolation() { music::song.interpolation = Interpolation::linear; }
};

// A record over exactly the given values: no guard, no zeros after them.
music::SampleRecord bare(std::vector<int16_t>& values, uint8_t loop_type, int32_t loop_start, int32_t loop_length) {
    music::SampleRecord r{};
    r.length = int32_t(values.size());
    r.loop_start = loop_start;
    r.loop_length = loop_length;
    r.loop_type = loop_type;
    r.volume = 64;
    r.data = values.data();
    return r;
}

constexpr int64_t one = int64_t(1) << 32;

struct LoopCase {
    const char* name;
    int length;
    uint8_t loop_type;
    int32_t loop_start, loop_length;
};

const LoopCase loops[] = {
    {"forward loop", 40, 1, 12, 20},
    {"forward loop from the sample start", 24, 1, 0, 24},
    {"forward loop of three frames", 10, 1, 7, 3},
    {"ping-pong", 40, 2, 12, 20},
    {"ping-pong from the sample start", 24, 2, 0, 24},
    {"ping-pong of two frames", 9, 2, 5, 2},
    {"ping-pong of one frame", 6, 2, 5, 1},
};

// The loop written out: the frames before it, then the loop played over and
// over (forwards, or forwards and backwards with the turning frame at the
// loop end as ping-pong plays it), long enough that no tap reaches its end.
std::vector<int16_t> written_out(const std::vector<int16_t>& v, const LoopCase& c, int copies) {
    std::vector<int16_t> out(v.begin(), v.begin() + c.loop_start);
    const int32_t end = c.loop_start + c.loop_length;
    for (int k = 0; k < copies; ++k) {
        for (int32_t i = c.loop_start; i < end; ++i) out.push_back(v[size_t(i)]);
        if (c.loop_type == 2) {
            out.push_back(v[size_t(end - 1)]);
            for (int32_t i = end - 1; i > c.loop_start; --i) out.push_back(v[size_t(i)]);
        }
    }
    return out;
}

TEST(Interpolation, TapsReadLoopsAsIfWrittenOut) {
    for (const LoopCase& c : loops) {
        for (int32_t taps : {4, 8}) {
            SCOPED_TRACE(std::string(c.name) + (taps == 4 ? ", cubic" : ", sinc"));
            std::vector<int16_t> v = noise(c.length, 3);
            const music::SampleRecord looped = bare(v, c.loop_type, c.loop_start, c.loop_length);
            std::vector<int16_t> w = written_out(v, c, 12);
            const music::SampleRecord flat = bare(w, 0, 0, int32_t(w.size()));
            const int64_t period = c.loop_type == 2 ? 2 * c.loop_length : c.loop_length;
            // Every position of the loop at a few fractions, and the frames
            // before it, compared with the same position a few periods on
            // in the written-out loop (before the loop: the position itself).
            for (int64_t p = 0; p < int64_t(c.loop_start + c.loop_length) * one; p += one / 4 + 12345) {
                const bool in_loop = (p >> 32) >= c.loop_start;
                const int64_t q = in_loop ? p + 4 * period * one : p;
                ASSERT_EQ(music::interpolation_value(&looped, p, taps), music::interpolation_value(&flat, q, taps))
                    << "position " << double(p) / double(one);
            }
        }
    }
}

TEST(Interpolation, EverySampleEndReadsOnlyTheSamplesFrames) {
    // Unlooped: the taps past the end and before the start read silence, so
    // a constant sample reads as itself only where every tap is inside it.
    std::vector<int16_t> v(12, 1000);
    const music::SampleRecord s = bare(v, 0, 0, 12);
    for (int32_t taps : {4, 8}) {
        EXPECT_EQ(music::interpolation_value(&s, 5 * one + one / 2, taps), 1000.0f);
        EXPECT_LT(music::interpolation_value(&s, 11 * one + one / 2, taps), 1000.0f);
        EXPECT_NE(music::interpolation_value(&s, one / 2, taps), 1000.0f);
    }
    // Voices played to their ends at several steps, at both interpolations:
    // under the address sanitiser any read outside the frames fails.
    for (Interpolation i : {Interpolation::cubic, Interpolation::sinc}) {
        UseInterpolation use(i);
        for (double step : {0.3, 1.0, 2.75, 9.5}) {
            for (const LoopCase& c : loops) {
                std::vector<int16_t> d = noise(c.length, 5);
                music::SampleRecord r = bare(d, c.loop_type, c.loop_start, c.loop_length);
                std::vector<int16_t> u = noise(c.length, 5);
                music::SampleRecord unlooped = bare(u, 0, 0, c.length);
                reset();
                voice(0, r, step, 255, 255);
                voice(1, unlooped, step, 255, 255);
                voice(2, r, step, 255, 255, fixed(c.loop_start + 0.5), c.loop_type == 2 ? 1 : 0);
                music::mix_voices(0, 1024);
                EXPECT_EQ(music::voices[1].sample, nullptr) << "the unlooped voice ends";
                EXPECT_NE(music::voices[0].sample, nullptr) << c.name;
            }
        }
    }
}

// Mixed voices give the reads at the positions the linear mixer visits
// (the per-frame model's walk), across loop points and turns, whatever the
// sizes of the calls that mix them.
TEST(Interpolation, MixedFramesAreTheReadsAtEachPosition) {
    const int sizes[] = {1, 2, 3, 7, 64, 255, 128, 5, 300, 259};
    for (Interpolation i : {Interpolation::cubic, Interpolation::sinc}) {
        UseInterpolation use(i);
        const int32_t taps = i == Interpolation::cubic ? 4 : 8;
        for (const LoopCase& c : loops) {
            SCOPED_TRACE(std::string(c.name) + (taps == 4 ? ", cubic" : ", sinc"));
            auto s = sample(noise(c.length, 9), c.loop_type, c.loop_start, c.loop_length);
            const double step = 0.61;
            reset();
            voice(0, s->record, step, 255, 255);
            int done = 0;
            for (int k = 0; done < 1024; ++k) {
                const int n = std::min(sizes[k % 10], 1024 - done);
                music::mix_voices(done, n);
                done += n;
            }
            // The walk: positions as the model moves them (it knows the
            // loops), each read by the interpolation.
            int64_t p = 0;
            int32_t direction = 0;
            const int64_t start = int64_t(c.loop_start) * one, end = int64_t(c.loop_start + c.loop_length) * one;
            for (int f = 0; f < 1024; ++f) {
                while (direction == 0 ? p >= end : p <= start) {
                    if (c.loop_type == 1) {
                        p -= end - start;
                    } else {
                        p = direction == 0 ? 2 * end - p - 1 : 2 * start - p - 1;
                        direction ^= 1;
                    }
                }
                const float want = music::interpolation_value(&s->record, p, taps);
                ASSERT_EQ(acc(f, 0), want) << "frame " << f;
                p = (p & ~int64_t(1)) + (direction ? -fixed(step) : fixed(step));
            }
        }
    }
}

// A gain ramp (a note's fade-in over 128 frames) and the steady frames after
// it: each frame is the read times the gain of that frame, the gains moving
// by their steps one frame at a time, on both sides.
TEST(Interpolation, RampsScaleEachReadByItsFramesGain) {
    for (Interpolation i : {Interpolation::cubic, Interpolation::sinc}) {
        UseInterpolation use(i);
        const int32_t taps = i == Interpolation::cubic ? 4 : 8;
        auto s = sample(noise(1024, 13));
        reset();
        music::Voice& v = voice(0, s->record, 0.61, 0, 0, fixed(100.25));
        v.gain_left = 255;
        v.gain_right = 60;
        music::mix_voices(0, 200);
        float l = 0.0f, r = 0.0f;
        const float l_step = 255.0f / 32640.0f, r_step = 60.0f / 32640.0f;
        int64_t p = fixed(100.25);
        for (int f = 0; f < 200; ++f) {
            if (f == 128) l = 1.0f, r = 60.0f / 255.0f;
            const float read = music::interpolation_value(&s->record, p, taps);
            ASSERT_EQ(acc(f, 0), read * l) << "frame " << f;
            ASSERT_EQ(acc(f, 1), read * r) << "frame " << f;
            if (f < 128) l += l_step, r += r_step;
            p = (p & ~int64_t(1)) + fixed(0.61);
        }
    }
}

// A sine of 6 frames a period, read between its frames: the cubic's error is
// below linear interpolation's, the sinc's below the cubic's.
TEST(Interpolation, SmoothSignalsReadCloserThanLinear) {
    std::vector<int16_t> v;
    for (int i = 0; i < 256; ++i) v.push_back(int16_t(std::lround(16000.0 * std::sin(2 * std::numbers::pi * i / 6.0))));
    const music::SampleRecord s = bare(v, 1, 0, 252);
    double worst[3] = {0, 0, 0};
    for (int64_t p = 64 * one; p < 128 * one; p += one / 7 + 1) {
        const double x = double(p) / double(one), want = 16000.0 * std::sin(2 * std::numbers::pi * x / 6.0);
        const int64_t i = p >> 32;
        const double t = double(uint32_t(p)) / double(one);
        const double linear = v[size_t(i)] + (v[size_t(i) + 1] - v[size_t(i)]) * t;
        worst[0] = std::max(worst[0], std::abs(linear - want));
        worst[1] = std::max(worst[1], std::abs(music::interpolation_value(&s, p, 4) - want));
        worst[2] = std::max(worst[2], std::abs(music::interpolation_value(&s, p, 8) - want));
    }
    EXPECT_LT(worst[1], worst[0] / 4) << "cubic against linear";
    EXPECT_LT(worst[2], worst[1] / 4) << "sinc against cubic";
}

}  // namespace
