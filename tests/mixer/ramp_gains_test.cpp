// ramp_gains_test: the gains of the wide ramp loops (mix_ramp_avx2 and
// mix_ramp_avx512, mostly in closed form) against the serial additions of the scalar loop, bit for bit:
// every frame's gains and the gains after the last frame. A sample whose
// every value is 1 makes the accumulators (from 0) the gains themselves. The cases cross binades upwards and downwards, start
// at zero, fall below zero and into the subnormal range, sit on rounding ties
// and hold still (steps too small to move the gain).
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "music/mixer_wide.h"
#include "platform/cpu.h"

namespace {

struct RampCase {
    const char* name;
    float start, step;
    int32_t frames;
};

[[maybe_unused]] bool same(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// The left side ramps as given, the right side the other way (or holds);
// by the eight-frame loop (AVX2) or the sixteen-frame one (AVX-512).
void expect_serial(float start, float step, int32_t frames, bool widest) {
#ifdef QUILLON_X86
    const float right_start = 1.0f - start, right_step = -step;
    const std::vector<int16_t> ones(size_t(frames + 16), 1);
    std::vector<float> g(size_t(2 * frames), 0.0f);
    float l = start, r = right_start;
    int64_t position = 0;
    if (widest)
        music::mix_ramp_avx512(ones.data(), frames + 8, position, int64_t(1) << 32, g.data(), frames, l, r, step,
                               right_step);
    else
        music::mix_ramp_avx2(ones.data(), frames + 8, position, int64_t(1) << 32, g.data(), g.data() + g.size(),
                             frames, l, r, step, right_step);
    float vl = start, vr = right_start;
    for (int32_t k = 0; k < frames; ++k) {
        ASSERT_TRUE(same(g[size_t(2 * k)], vl)) << "frame " << k << ": " << g[size_t(2 * k)] << " for " << vl;
        ASSERT_TRUE(same(g[size_t(2 * k + 1)], vr)) << "frame " << k << ": " << g[size_t(2 * k + 1)] << " for " << vr;
        vl += step;
        vr += right_step;
    }
    EXPECT_TRUE(same(l, vl)) << l << " for " << vl;
    EXPECT_TRUE(same(r, vr)) << r << " for " << vr;
#else
    (void)start, (void)step, (void)frames, (void)widest;
#endif
}

TEST(RampGains, ClosedFormMatchesTheSerialAdditions) {
    if (!platform::cpu_has_avx2()) GTEST_SKIP() << "no wide loops on this processor";
    const RampCase cases[] = {
        {"fade in from silence", 0.0f, 200.0f / 255.0f / 128.0f, 128},
        {"fade out to silence", 0.8f, -0.8f / 42.0f, 42},
        {"fade out over a tick, past zero", 1.0f, -1.0f / 881.0f, 1023},
        {"up across a binade", 0.49f, 0.003f, 1000},
        {"down across binades", 0.9f, -0.0011f, 1023},
        {"a tie: the step is half a unit", 0.75f, 0x1p-25f, 300},
        {"a tie plus whole units", 0.75f, 0x1p-25f + 0x1p-22f, 300},
        {"too small to move", 0.5f, 0x1p-30f, 500},
        {"into the subnormal range", 0x1p-120f, -0x1p-126f, 400},
        {"one frame", 0.3f, 0.001f, 1},
        {"nine frames", 0.3f, 0.001f, 9},
        {"a binade edge in the first turns", 0.5f - 0.0009f, 0.0001f, 40},
        {"no frames", 0.3f, 0.001f, 0},
        {"holding at silence", 0.0f, 0.0f, 700},
        {"holding at a gain", 0.4f, 0.0f, 700},
    };
    for (int widest = 0; widest < (platform::cpu_has_avx512() ? 2 : 1); ++widest)
        for (const RampCase& c : cases) {
            SCOPED_TRACE(testing::Message() << c.name << (widest ? ", sixteen a turn" : ", eight a turn"));
            expect_serial(c.start, c.step, c.frames, widest != 0);
        }
    // Gains and steps as the mixer makes them: (gain - ramp gain) / (255 x
    // frames) from x / 255, for ramps of 16, 42, 128 and a tick's frames.
    uint32_t seed = 11;
    for (int k = 0; k < 2000; ++k) {
        seed = seed * 1664525u + 1013904223u;
        const int32_t from = int32_t(seed >> 8) % 256, to = int32_t(seed >> 16) % 256;
        const int32_t lengths[] = {16, 42, 128, 441, 882, 1023};
        const int32_t frames = lengths[(seed >> 4) % 6];
        SCOPED_TRACE(testing::Message() << from << " to " << to << " over " << frames);
        for (int widest = 0; widest < (platform::cpu_has_avx512() ? 2 : 1); ++widest)
            expect_serial(float(from) / 255.0f, float(to - from) / (255.0f * float(frames)), frames, widest != 0);
    }
}

}  // namespace
