// mixer_test: mix_voices on hand-made voices. Loops and ends are checked
// against a per-frame model (mixer_fixture.h); segment boundaries must not
// change a single accumulator; the fallback step, the hair-short passes near
// loop start 0 and the gain ramp are checked on exact values.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "mixer_fixture.h"
#include "music/mixer_loops.h"

namespace {

using namespace mixer_test;

struct LoopCase {
    const char* name;
    int length;
    uint8_t loop_type;
    int32_t loop_start, loop_length;
    double step;
    double start;  // position in frames
    int32_t direction;
};

const LoopCase loop_cases[] = {
    {"unlooped, ends within the call", 300, 0, 0, -1, 0.8, 0, 0},
    {"unlooped, from an offset", 300, 0, 0, -1, 1.5, 250.25, 0},
    {"forward loop", 64, 1, 16, 40, 0.37, 0, 0},
    {"forward loop shorter than the step", 8, 1, 2, 3, 7.5, 0, 0},
    {"forward loop of one frame, fast", 10, 1, 9, 1, 3.0625, 0, 0},
    {"forward loop, offset past the loop end", 48, 1, 4, 4, 1.25, 40, 0},
    {"ping-pong", 16, 2, 3, 4, 1.75, 0, 0},
    {"ping-pong, several reversals a frame", 6, 2, 1, 2, 5.25, 0, 0},
    {"ping-pong from loop start 0", 5, 2, 0, 5, 0.625, 0, 0},
    {"ping-pong, starting backwards", 40, 2, 10, 20, 2.125, 25.5, 1},
    {"ping-pong, offset past the sample end", 20, 2, 4, 6, 0.5, 30, 0},
};

TEST(Mixer, LoopsAndEndsFollowThePerFrameModel) {
    for (const LoopCase& c : loop_cases) {
        SCOPED_TRACE(c.name);
        reset();
        auto s = sample(noise(c.length, 7), c.loop_type, c.loop_start, c.loop_length);
        music::Voice& v = voice(0, s->record, c.step, 255, 255, fixed(c.start), c.direction);
        const Model m = model(s->record, position_of(v), c.direction, fixed(c.step), 1024);

        music::mix_voices(0, 1024);
        for (int f = 0; f < 1024; ++f) {
            ASSERT_NEAR(acc(f, 0), m.values[size_t(f)], 0.05) << "frame " << f;
            ASSERT_EQ(acc(f, 0), acc(f, 1)) << "frame " << f;
        }
        EXPECT_EQ(v.sample != nullptr, m.alive);
        if (m.alive) {
            // To a hair: the mixer brings a mirror that lands exactly on the
            // loop start back to it, the model leaves it one unit before.
            EXPECT_NEAR(double(position_of(v)), double(m.p), 1024.0);
            EXPECT_EQ(v.direction != 0, m.direction != 0);
        } else {
            EXPECT_EQ(position_of(v), 0);
        }
    }
}

// The same voice mixed in one call and in calls of awkward sizes (odd ones
// for the two-frames-a-turn loop, boundaries next to the loop ends) gives
// the same accumulators bit for bit.
TEST(Mixer, CallSizesDoNotChangeTheResult) {
    const int sizes[] = {1, 2, 3, 7, 64, 1, 255, 128, 5, 300, 258};
    for (const LoopCase& c : loop_cases) {
        SCOPED_TRACE(c.name);
        auto s = sample(noise(c.length, 11), c.loop_type, c.loop_start, c.loop_length);
        reset();
        voice(0, s->record, c.step, 200, 90, fixed(c.start), c.direction);
        music::mix_voices(0, 1024);
        std::vector<float> whole(music::stream.mix_buffer, music::stream.mix_buffer + 2048);

        reset();
        voice(0, s->record, c.step, 200, 90, fixed(c.start), c.direction);
        int at = 0;
        for (int n : sizes) {
            music::mix_voices(at, n);
            at += n;
        }
        ASSERT_EQ(at, 1024);
        for (int i = 0; i < 2048; ++i) ASSERT_EQ(music::stream.mix_buffer[i], whole[size_t(i)]) << "value " << i;
    }
}

TEST(Mixer, EmptySampleFallsSilentAtItsFirstMix) {
    reset();
    music::Voice& v = voice(3, music::empty_sample, 1.0, 128, 128, fixed(0.5));
    music::mix_voices(0, 16);
    EXPECT_EQ(v.sample, nullptr);
    EXPECT_EQ(v.position, 0);
    EXPECT_EQ(v.position_fraction, 0u);
    for (int f = 0; f < 16; ++f) EXPECT_EQ(acc(f, 0), 0.0f);
}

// Frames to the end use the step at 2^-24 precision; a step that vanishes
// there counts as 97391 units, so a voice that does not move still ends: a
// one-frame sample lasts ceil(2^24 / 97391) = 173 frames.
TEST(Mixer, VanishingStepEndsAfterTheFallbackCount) {
    reset();
    auto s = sample({1000});
    music::Voice& v = voice(0, s->record, 0.0, 255, 0);
    music::mix_voices(0, 1024);
    for (int f = 0; f < 173; ++f) ASSERT_EQ(acc(f, 0), 1000.0f) << f;
    for (int f = 173; f < 1024; ++f) ASSERT_EQ(acc(f, 0), 0.0f) << f;
    EXPECT_EQ(v.sample, nullptr);
}

// Passes that end on or a hair before loop start 0 would leave the position
// just before the sample; it is brought back to the loop start.
TEST(Mixer, PositionsBeforeLoopStartZeroComeBackToIt) {
    struct Case {
        const char* name;
        uint8_t loop_type;
        int64_t position;
        int32_t direction;
        int frames;
        int32_t direction_after;
    } cases[] = {
        // 3 frames to the loop end at 2^-24 precision, which stop 256 units short
        {"forward loop a hair short of its end", 1, (int64_t(1) << 32) - 255, 0, 3, 0},
        // backwards from 3.0 at step 1: the third frame lands exactly on 0
        {"ping-pong ending exactly on its start", 2, int64_t(3) << 32, 1, 3, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reset();
        auto s = sample({100, 200, 300, 400}, c.loop_type, 0, 4);
        music::Voice& v = voice(0, s->record, 1.0, 255, 255, c.position, c.direction);
        music::mix_voices(0, c.frames);
        EXPECT_EQ(v.position, 0);
        EXPECT_EQ(v.position_fraction, 0u);
        EXPECT_EQ(v.direction, c.direction_after);
        music::mix_voices(c.frames, 1);  // reads data[0] and data[1], nothing before
        EXPECT_EQ(acc(c.frames, 0), 100.0f);
    }
}

// Loop fields beyond the sample are never followed: the loop end is cut to
// the sample end, a loop starting outside the sample plays as unlooped.
TEST(Mixer, LoopFieldsOutsideTheSampleAreNotFollowed) {
    struct Case {
        const char* name;
        uint8_t loop_type;
        int32_t loop_start, loop_length;
        bool sounds_after;
    } cases[] = {
        {"forward loop ending past the sample", 1, 6, 1000, true},
        {"ping-pong ending past the sample", 2, 6, 1000, true},
        {"loop starting past the sample", 1, 50, 4, false},
        {"negative loop start", 2, -5, 8, false},
        {"loop type 3 past the sample", 3, 2, 1000, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reset();
        auto s = sample(noise(10, 3), c.loop_type, c.loop_start, c.loop_length);
        music::Voice& v = voice(0, s->record, 2.75, 255, 255);
        for (int k = 0; k < 8; ++k) {
            music::mix_voices(k * 128, 128);
            if (v.sample) {
                EXPECT_LT(v.position, 10);
            }
        }
        EXPECT_EQ(v.sample != nullptr, c.sounds_after);
    }
}

// The ramp: from the trigger's zero gains to the new ones over 128 frames; a
// change during it starts a new 128-frame ramp from the gains reached; a
// ramp split across calls resumes from the gain reached, rounded.
TEST(Mixer, GainRampRunsAndRestarts) {
    reset();
    // A steady 1000 that does not end or wrap within the test: every pass of
    // the ramp ends where a call ends or the ramp does.
    auto s = sample(std::vector<int16_t>(1024, 1000));
    music::Voice& v = voice(0, s->record, 1.0, 0, 0);
    v.gain_left = 255;  // note on: ramp gains are 0
    v.gain_right = 60;

    music::mix_voices(0, 64);
    for (int f = 0; f < 64; ++f) {
        EXPECT_NEAR(acc(f, 0), 1000.0 * f / 128.0, 0.01) << f;
        EXPECT_NEAR(acc(f, 1), 1000.0 * 60.0 / 255.0 * f / 128.0, 0.01) << f;
    }
    EXPECT_EQ(v.ramp_left, 64);
    EXPECT_EQ(v.ramp_gain_left, 128);  // 127.5 to even
    EXPECT_EQ(v.ramp_gain_right, 30);

    v.gain_left = 0;  // note replaced: fade out from where the ramp got to
    music::mix_voices(64, 200);
    for (int f = 0; f < 128; ++f) {
        EXPECT_NEAR(acc(64 + f, 0), 1000.0 * 128.0 / 255.0 * (1.0 - f / 128.0), 0.01) << f;
        EXPECT_NEAR(acc(64 + f, 1), 1000.0 * (30.0 + (60.0 - 30.0) * f / 128.0) / 255.0, 0.01) << f;
    }
    for (int f = 192; f < 264; ++f) {
        EXPECT_EQ(acc(f, 0), 0.0f) << f;
        EXPECT_NEAR(acc(f, 1), 1000.0 * 60.0 / 255.0, 0.001) << f;
    }
    EXPECT_EQ(v.ramp_left, 0);
    EXPECT_EQ(v.ramp_gain_left, 0);
    EXPECT_EQ(v.ramp_gain_right, 60);
    EXPECT_EQ(v.ramp_step_left, 0.0f);
    EXPECT_EQ(v.mix_target_left, 0);

    // No change: no ramp starts.
    music::mix_voices(264, 10);
    EXPECT_EQ(v.ramp_left, 0);
}

// FastTracker 2's rules ramp a gain change over 16 frames, over 42 when the
// voice gets quieter, and over the whole tick after a row's first tick or
// when only the panning moved, except a start from silence or a fall to it.
// `tick` is the tick the replayer last played.
TEST(Mixer, Ft2RulesRampLengths) {
    const struct {
        const char* what;
        int32_t from_left, from_right, to_left, to_right, tick;
        bool volume_moved;
        int32_t frames;
    } cases[] = {
        {"note on", 0, 0, 128, 64, 0, true, 16},
        {"quieter", 128, 128, 32, 32, 0, true, 42},
        {"panned with a volume", 64, 64, 128, 0, 0, true, 16},
        {"panned alone", 64, 64, 128, 0, 0, false, 882},
        {"slide up after the first tick", 32, 32, 40, 40, 3, true, 882},
        {"slide down after the first tick", 40, 40, 32, 32, 3, true, 882},
        {"cut after the first tick", 40, 40, 0, 0, 3, true, 42},
        {"delayed note on", 0, 0, 64, 64, 3, true, 16},
    };
    auto s = sample(std::vector<int16_t>(1024, 1000));
    for (const auto& c : cases) {
        reset();
        music::song.rules = music::Rules::ft2;
        music::song.played_tick = c.tick;
        music::song.samples_per_tick = 882;
        music::Voice& v = voice(0, s->record, 1.0, c.from_left, c.from_right);
        v.ramp_volume = 20;
        v.volume = c.volume_moved ? 30 : 20;
        v.gain_left = c.to_left;
        v.gain_right = c.to_right;
        music::mix_voices(0, 1);
        EXPECT_EQ(v.ramp_left, c.frames - 1) << c.what;
        EXPECT_FLOAT_EQ(v.ramp_step_left, float(c.to_left - c.from_left) / (255.0f * float(c.frames))) << c.what;
        music::mix_voices(1, c.frames);
        EXPECT_EQ(v.ramp_left, 0) << c.what;
        EXPECT_NEAR(acc(c.frames, 0), 1000.0 * c.to_left / 255.0, 0.001) << c.what;  // the ramp is over
    }
    music::song.rules = music::Rules::viewer;
    music::song.played_tick = 0;
}

// Every sounding voice adds into the same accumulators.
TEST(Mixer, VoicesAddUp) {
    reset();
    auto a = sample({1000}, 1, 0, 1);
    auto b = sample({-300}, 1, 0, 1);
    voice(0, a->record, 1.0, 255, 0);
    voice(40, b->record, 1.0, 255, 255);
    music::mix_voices(100, 4);
    for (int f = 100; f < 104; ++f) {
        EXPECT_EQ(acc(f, 0), 700.0f);
        EXPECT_EQ(acc(f, 1), -300.0f);
    }
    EXPECT_EQ(acc(99, 0), 0.0f);
    EXPECT_EQ(acc(104, 0), 0.0f);
}

// A voice with both gains at 0 adds nothing and is not mixed, but it must
// move, wrap and mirror exactly as the same voice with gains.
TEST(Mixer, SilentVoicesMoveLikeAudibleOnes) {
    for (const LoopCase& c : loop_cases) {
        SCOPED_TRACE(c.name);
        auto s = sample(noise(c.length, 5), c.loop_type, c.loop_start, c.loop_length);
        reset();
        music::Voice audible = voice(0, s->record, c.step, 200, 90, fixed(c.start), c.direction);
        music::mix_voices(0, 1000);
        audible = music::voices[0];
        reset();
        voice(0, s->record, c.step, 0, 0, fixed(c.start), c.direction);
        music::mix_voices(0, 1000);
        const music::Voice& silent = music::voices[0];
        EXPECT_EQ(silent.sample, audible.sample);
        EXPECT_EQ(silent.position, audible.position);
        EXPECT_EQ(silent.position_fraction, audible.position_fraction);
        EXPECT_EQ(silent.direction, audible.direction);
        for (int i = 0; i < 2048; ++i) ASSERT_EQ(music::stream.mix_buffer[i], 0.0f) << i;
    }
}

// The wide loops (eight and sixteen frames a turn) give the scalar loops' accumulators and
// voice state bit for bit: steady gains and ramps, steps below one frame (the
// neighbouring-values path) and above (the gather), both directions, ends
// close to the data's last values, odd call sizes.
TEST(Mixer, WideStepsMatchTheScalarLoops) {
    std::vector<LoopCase> cases(std::begin(loop_cases), std::end(loop_cases));
    cases.push_back({"long unlooped, slow", 3000, 0, 0, -1, 0.23, 2.75, 0});
    cases.push_back({"long forward loop, step 1", 2000, 1, 100, 1700, 1.0, 0, 0});
    cases.push_back({"ping-pong, slow backwards", 2000, 2, 40, 1900, 0.999, 1500.5, 1});
    cases.push_back({"ping-pong, fast", 4000, 2, 0, 4000, 3.3, 10, 0});
    const int sizes[] = {1000, 17, 5, 9, 6, 8, 7, 300, 24, 700};
    for (const LoopCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto s = sample(noise(c.length, 3), c.loop_type, c.loop_start, c.loop_length);
        std::vector<float> out[3];
        music::Voice end[3];
        for (int wide = 0; wide < 3; ++wide) {  // scalar, eight a turn, sixteen a turn where there are
            const bool was = music::mixer_use_wide_steps(wide != 0);
            const bool was_widest = music::mixer_use_widest_steps(wide == 2);
            reset();
            music::Voice& v = voice(0, s->record, c.step, 200, 90, fixed(c.start), c.direction);
            int at = 0;
            for (int n : sizes) {
                if (at + n > 2048) break;
                v.gain_left = (at / 100) % 2 ? 40 : 250;  // ramps now and then
                music::mix_voices(at % 1024, std::min(n, 1024 - at % 1024));
                at += std::min(n, 1024 - at % 1024);
            }
            out[wide].assign(music::stream.mix_buffer, music::stream.mix_buffer + 2048);
            end[wide] = v;
            music::mixer_use_wide_steps(was);
            music::mixer_use_widest_steps(was_widest);
        }
        for (int wide = 1; wide < 3; ++wide) {
            SCOPED_TRACE(wide == 1 ? "eight a turn" : "sixteen a turn");
            for (int i = 0; i < 2048; ++i) ASSERT_EQ(out[wide][size_t(i)], out[0][size_t(i)]) << "value " << i;
            EXPECT_EQ(end[wide].position, end[0].position);
            EXPECT_EQ(end[wide].position_fraction, end[0].position_fraction);
            EXPECT_EQ(end[wide].direction, end[0].direction);
            EXPECT_EQ(end[wide].ramp_gain_left, end[0].ramp_gain_left);
            EXPECT_EQ(end[wide].ramp_left, end[0].ramp_left);
        }
    }
}

namespace pass_rule {

// The pass rule written the slow way, frame by frame: the count at 2^-24
// precision by an integer division, the frames that lie inside by walking
// them, then the mixer's end handling. Only the position, the direction and
// whether the voice still sounds are kept.
struct State {
    int64_t p;
    int32_t direction;
    bool alive;
};

State walk(const music::SampleRecord& s, State v, int64_t step, int32_t n) {
    const int64_t one = int64_t(1) << 32;
    const int64_t start = int64_t(s.loop_start) * one, end = int64_t(s.loop_start + s.loop_length) * one;
    const int64_t length = int64_t(s.length) * one, loop = end - start;
    while (n > 0 && v.alive) {
        const int64_t limit = v.direction ? start : ((v.p >> 32) > (end >> 32) ? length : end);
        const int64_t distance = v.direction ? v.p - start : limit - v.p;
        int32_t seg = n;
        bool at_end = false;
        if (distance <= 0) {
            seg = 0;
            at_end = true;
        } else {
            if ((distance >> 32) < (int64_t(1) << 24)) {
                const uint64_t d24 = uint64_t(distance) >> 8;
                uint64_t s24 = uint32_t(uint64_t(step) >> 8);
                if (s24 == 0) s24 = 97391;
                const uint64_t count = (d24 + s24 - 1) / s24;
                if (count <= uint64_t(n)) {
                    seg = int32_t(count);
                    at_end = true;
                }
            }
            int32_t inside = 0;
            for (int64_t q = v.p; inside < seg && (v.direction ? q > start : q < limit); ++inside)
                q = music::next_position(q, v.direction ? -step : step);
            if (inside < seg) {
                seg = inside;
                at_end = true;
            }
        }
        for (int32_t k = 0; k < seg; ++k) v.p = music::next_position(v.p, v.direction ? -step : step);
        n -= seg;
        if (!at_end) continue;
        if (s.loop_type == 1) {
            v.p -= loop;
            while (v.p >= end) v.p -= loop;
            if (v.p < start) v.p = start;
        } else if (s.loop_type == 2) {
            for (bool first = true;; first = false) {
                if (v.direction && (first || v.p < start)) {
                    v.p = 2 * start - v.p - 1;
                    v.direction = 0;
                } else if (!v.direction && (first || v.p >= end)) {
                    v.p = 2 * end - v.p - 1;
                    v.direction = 1;
                } else {
                    break;
                }
            }
            if (v.p < start) v.p = start;
            if (v.direction && v.p >= end) v.p = end - 1;
        } else {
            v = {0, 0, false};
        }
    }
    return v;
}

}  // namespace pass_rule

// Where every pass ends, with steps that are whole multiples of 2^-24 frames
// (so the coarse count can fall a frame short of the frames that lie inside)
// and positions a few units of 2^-32 before a loop end or start, many laps a
// call, calls of every size: the mixer's counts are the plain rule's, for a
// silent voice (position only) and a sounding one (the mixing loops move it).
TEST(Mixer, PassesEndWhereThePlainRuleEndsThem) {
    uint32_t seed = 5;
    auto next = [&seed](uint32_t below) {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % below;
    };
    const int64_t one = int64_t(1) << 32;
    for (int k = 0; k < 1500; ++k) {
        const uint8_t type = uint8_t(1 + next(2));
        const int32_t loop_start = int32_t(next(6)), loop_length = int32_t(1 + next(k % 3 ? 12 : 200));
        const int32_t length = loop_start + loop_length + int32_t(next(3));
        auto s = sample(noise(length, uint32_t(k)), type, loop_start, loop_length);
        // Steps: whole multiples of 2^-24 frames, or any, from a hair to 3 frames.
        int64_t step = int64_t(next(3 << 24)) << 8;
        if (k % 4 == 1) step += next(256);
        if (k % 8 == 3) step = next(1 << 20);
        const int64_t edge = k % 2 ? int64_t(loop_start + loop_length) * one : int64_t(loop_start) * one;
        int64_t p = edge - int64_t(next(k % 3 ? 600 : 1 << 30)) - 1;
        if (p < int64_t(loop_start) * one) p = int64_t(loop_start) * one + int64_t(next(1 << 20));
        int32_t direction = type == 2 ? int32_t(next(2)) : 0;
        if (k % 5 == 4 && step > 0) {
            // The coarse count one short: the end lies (c - 1) steps and a
            // part of 2^-24 frames ahead (going forwards into the loop end,
            // backwards onto the loop start).
            step &= ~int64_t(255);
            if (step == 0) step = 256;
            const int64_t ahead = int64_t(next(5)) * step + 1 + int64_t(next(255));
            const int64_t end = int64_t(loop_start + loop_length) * one, begin = int64_t(loop_start) * one;
            direction = type == 2 ? int32_t(k / 5 % 2) : 0;
            p = direction ? begin + ahead : end - ahead;
            p &= ~int64_t(1);
            if (p < begin || p >= end) p = begin;
        }
        if (k % 5 == 2) {
            // Laps of c steps that overshoot the loop by a few units each, so
            // the lap's last position creeps up on the loop end and the
            // coarse count falls short on a lap like the one before.
            const int64_t c = 1 + int64_t(next(6)), loop = int64_t(loop_length) * one;
            step = (loop / 256 + c - 1) / c * 256;
            p = (int64_t(loop_start) * one + step - 1 - int64_t(next(1 << 19))) & ~int64_t(1);
            if (p < int64_t(loop_start) * one) p = int64_t(loop_start) * one;
            direction = 0;
        }
        for (int run = 0; run < 4; ++run) {
            // Silent; sounding, by the widest loops, by the eight-frame ones and by the scalar ones.
            const int gain = run > 0 ? 1 : 0;
            SCOPED_TRACE(testing::Message() << "case " << k << ", run " << run << ", step " << step << ", from " << p
                                            << ", loop " << loop_start << "+" << loop_length);
            const bool was = music::mixer_use_wide_steps(run != 3);
            const bool was_widest = music::mixer_use_widest_steps(run != 2);
            reset();
            music::Voice& v = voice(0, s->record, 0.0, gain * 100, gain * 50, p, direction);
            v.step_integer = int32_t(step >> 32);
            v.step_fraction = uint32_t(step);
            pass_rule::State expected{p, direction, true};
            const int32_t calls[] = {1, 1024, 3, 513, 7, 900};
            int32_t at = 0;
            for (int32_t n : calls) {
                const int32_t frames = std::min(n, 1024 - at % 1024);
                music::mix_voices(at % 1024, frames);
                at += frames;
                expected = pass_rule::walk(s->record, expected, step, frames);
                ASSERT_EQ(v.sample != nullptr, expected.alive) << "after " << at;
                if (!expected.alive) break;
                ASSERT_EQ(position_of(v), expected.p) << "after " << at;
                ASSERT_EQ(v.direction, expected.direction) << "after " << at;
            }
            music::mixer_use_wide_steps(was);
            music::mixer_use_widest_steps(was_widest);
        }
    }
}

}  // namespace
