// mixer.cpp: mix_voices, the resampling mixer. Every sounding voice is added
// into the float accumulators of stream.mix_buffer by linear interpolation
// over its 16-bit data, at a 32.32 fixed-point position and step, with its
// left and right gains (factor gain / 255) and a 128-frame linear ramp after
// every gain change (under FastTracker 2's rules 16 frames, or 42 when the
// voice gets quieter, and a whole tick for the changes after a row's first
// tick). The ramps last as long at any output rate (their frame counts are
// for 44,100 Hz and scale with song.rate). Voices of muted channels are mixed
// into a scratch buffer. Called by fill_block between tick boundaries.
//
// A voice's frames are cut into segments: the frames up to the end of the
// range being played (the loop end or the sample end going forwards, the
// loop start going backwards), counted once per segment with one division,
// the frames left in a running gain ramp, and the frames asked for. The
// loops over a segment hold no end tests; the plain loop makes two frames a
// turn. Then the end is handled: a forward loop wraps back by whole loop
// lengths, a ping-pong loop mirrors at its ends (any number of times), any
// other sample falls silent.
//
// Within a call the voice's gains do not move, so once no ramp runs (and
// none is to start) every pass left is a plain one, at gains taken once
// (mix_steady); the laps of a forward loop then go to the wide loops whole
// (mix_laps_*, which count and wrap each pass just so), sparing a short lap
// the calls and set-up of a pass of its own. A voice whose gains are both 0
// (and no ramp runs) adds nothing: only its position moves, in closed form.
// The plain and ramp loops run sixteen frames a turn with AVX-512 where the
// processor has it (mixer_wide512.cpp), else eight with AVX2
// (mixer_wide.cpp), bit for bit as the scalar ones (mixer_loops.h); the
// scalar loops are the portable path, the only one on other processors. The
// counts of a pass are in mixer_cut.h. When the song asks for the cubic or
// the sinc interpolation, mix_plain and mix_ramp hand the segment to
// mix_taps (interpolation.h) instead; segments and ends are the same.
//
// Positions advance by clearing the fraction's lowest bit and then adding the
// step (subtracting it backwards). After the first frame the positions thus
// form an arithmetic sequence with the step rounded to even, which lets a
// segment's exact bound be computed in closed form (cut_pass): mostly by
// products alone, else by the stride's reciprocal, taken once per call.
//
// Safety of the sample reads (every read is data[i] and data[i + 1]):
// - Loop fields are not trusted: a loop that starts outside the sample or has
//   no length plays as unlooped, a loop end beyond the sample end is cut to
//   it, so every range lies within data[0 .. length] (index length is the
//   loader's guard value).
// - The frames to the end are counted at 2^-24 precision (step and distance
//   shifted right by 8 bits, fallback step 97391 when the shifted step is 0),
//   so a count can be off by a hair either way. Each segment is therefore
//   also cut to the frames whose position lies exactly inside the range, and
//   the end handling brings a position that ends a hair outside the loop back
//   in: below the loop start to the loop start (fraction 0), backwards at or
//   past the loop end to the last position before it. Without this a
//   backward pass that ends exactly on a loop start of 0 would mirror to the
//   position just before the sample and read data[-1].
// - Steps are limited to 0 .. 2^24 frames per output frame so no position
//   arithmetic can overflow.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "music/interpolation.h"
#include "music/mixer.h"
#include "music/mixer_cut.h"
#include "music/mixer_loops.h"
#include "music/mixer_wide.h"
#include "platform/cpu.h"

namespace music {

namespace {

constexpr int32_t ramp_frames = 128;
constexpr float ramp_divisor = 32640.0f;  // 255 x 128
// FastTracker 2's rules ramp short, and longer when the voice gets quieter.
constexpr int32_t ft2_ramp_up_frames = 16, ft2_ramp_down_frames = 42;
constexpr int64_t max_step = int64_t(1) << 56;  // 2^24 frames in 32.32
constexpr float gain_scale = 255.0f;

// The range a sample plays, in 32.32 frames.
struct Range {
    int64_t start;   // loop start (0 when not looping)
    int64_t end;     // loop end, or sample end when not looping
    int64_t length;  // sample end
    int32_t type;    // 1 forward loop, 2 ping-pong, anything else: the sample ends
};

Range range_of(const SampleRecord* s) {
    const int64_t length = s->length > 0 ? s->length : 0;
    const int64_t loop_start = s->loop_start, loop_length = s->loop_length;
    Range r;
    r.length = length << 32;
    if (loop_start >= 0 && loop_length > 0 && loop_start < length) {
        r.start = loop_start << 32;
        r.end = std::min(loop_start + loop_length, length) << 32;
        r.type = s->loop_type;
    } else {
        r.start = 0;
        r.end = length << 32;
        r.type = (s->loop_type == 1 || s->loop_type == 2) ? 0 : s->loop_type;
    }
    return r;
}

// A ramp of `frames` at 44,100 Hz lasts as long at the song's rate.
int32_t ramp_length(int32_t frames) {
    if (song.rate == output_rate || song.rate <= 0) return frames;
    const int32_t n = int32_t((int64_t(frames) * song.rate + output_rate / 2) / output_rate);
    return n > 0 ? n : 1;
}

// How many frames from position p (p < limit) going forwards by step lie
// below limit, at most cap; the plain way, for any step.
int64_t frames_below(int64_t p, int64_t step, int64_t limit, int64_t cap) {
    const int64_t second = next_position(p, step);
    if (second >= limit) return 1;
    const int64_t stride = step & ~int64_t(1);
    if (stride == 0) return cap;
    return std::min(cap, 2 + (limit - 1 - second) / stride);
}

// How many frames from position p (p > limit) going backwards by step lie
// above limit, at most cap. (Going backwards, reaching the loop start is the
// end, as reaching the loop end is going forwards.)
int64_t frames_above(int64_t p, int64_t step, int64_t limit, int64_t cap) {
    const int64_t second = next_position(p, -step);
    if (second <= limit) return 1;
    const int64_t stride = (step + 1) & ~int64_t(1);
    if (stride == 0) return cap;
    return std::min(cap, 2 + (second - limit - 1) / stride);
}

// The same for any step, the plain way (strides of 2^52 and more).
Pass cut_pass_plainly(const Pace& m, int64_t p, int32_t direction, int64_t limit, int64_t distance, int32_t rest) {
    Pass pass{rest, false};
    if ((distance >> 32) < far_frames) {
        const uint64_t d24 = uint64_t(distance) >> 8;
        if (d24 <= uint64_t(m.step24) * uint64_t(rest)) pass = {frames_to_end(d24, m.step24), true};
    }
    const int64_t inside = direction == 0 ? frames_below(p, m.step, limit, pass.frames)
                                          : frames_above(p, m.step, limit, pass.frames);
    if (inside < pass.frames) pass = {int32_t(inside), true};
    return pass;
}

// x rounded to the nearest integer, ties to even, as nearbyint rounds it,
// without the library call: adding 1.5 x 2^23 and taking it away again
// rounds a float below 2^22 in magnitude just so.
int32_t round_gain(float x) {
    constexpr float magic = 12582912.0f;
    if (!(std::fabs(x) < 4194304.0f)) return int32_t(std::nearbyint(x));
    return int32_t((x + magic) - magic);
}

#ifdef QUILLON_X86
const float* mix_end() { return stream.mix_buffer + 2 * block_count * block_frames; }
#endif

const bool has_avx2 = platform::cpu_has_avx2();
const bool has_avx512 = platform::cpu_has_avx512();
bool wide_steps = has_avx2;
bool widest_steps = has_avx512;

void mix_plain(const SampleRecord* sample, int64_t& position, int64_t delta, float* out, int32_t n, float left,
               float right) {
    if (song.interpolation != Interpolation::linear) return mix_taps(sample, position, delta, out, n, left, right, 0.0f, 0.0f);
    const int16_t* s = sample->data;
    const int32_t length = sample->length;
#ifdef QUILLON_X86
    if (wide_steps && widest_steps) return mix_plain_avx512(s, length, position, delta, out, n, left, right);
    if (wide_steps) return mix_plain_avx2(s, length, position, delta, out, mix_end(), n, left, right);
#else
    (void)length;
#endif
    mix_plain_scalar(s, position, delta, out, n, left, right);
}

void mix_ramp(const SampleRecord* sample, int64_t& position, int64_t delta, float* out, int32_t n, float& left,
              float& right, float left_step, float right_step) {
    if (song.interpolation != Interpolation::linear)
        return mix_taps(sample, position, delta, out, n, left, right, left_step, right_step);
    const int16_t* s = sample->data;
    const int32_t length = sample->length;
#ifdef QUILLON_X86
    if (wide_steps && widest_steps)
        return mix_ramp_avx512(s, length, position, delta, out, n, left, right, left_step, right_step);
    if (wide_steps)
        return mix_ramp_avx2(s, length, position, delta, out, mix_end(), n, left, right, left_step, right_step);
#else
    (void)length;
#endif
    mix_ramp_scalar(s, position, delta, out, n, left, right, left_step, right_step);
}

// Ping-pong mirrors. Two mirrors in a row (at one end, then at the other)
// move the position by exactly two loop lengths, so whole pairs are taken at
// once and at most two single mirrors remain.
void mirror_at_end(const Range& r, int64_t& p, int32_t& direction) {
    const int64_t twice = 2 * (r.end - r.start);
    if (p - r.end >= twice) p -= twice * ((p - r.end) / twice);
    p = 2 * r.end - p - 1;
    direction = 1;
}

void mirror_at_start(const Range& r, int64_t& p, int32_t& direction) {
    const int64_t twice = 2 * (r.end - r.start);
    if (r.start - p - 1 >= twice) p += twice * ((r.start - p - 1) / twice);
    p = 2 * r.start - p - 1;
    direction = 0;
}

// The end of the range was reached: wrap, mirror or end. False when the
// voice fell silent.
bool handle_end(Voice& v, const Range& r, int64_t& p, int32_t& direction) {
    if (r.type == 1) {
        wrap_forward(r.start, r.end, p);
        return true;
    }
    if (r.type == 2) {
        if (direction == 0)
            mirror_at_end(r, p, direction);
        else
            mirror_at_start(r, p, direction);
        for (;;) {
            if (direction != 0 && p < r.start)
                mirror_at_start(r, p, direction);
            else if (direction == 0 && p >= r.end)
                mirror_at_end(r, p, direction);
            else
                break;
        }
        // A pass that ended a hair short of (or exactly on) an end mirrors to
        // just outside the loop; bring it back in.
        if (p < r.start) p = r.start;
        if (direction != 0 && p >= r.end) p = r.end - 1;
        return true;
    }
    v.sample = nullptr;
    v.position = 0;
    v.position_fraction = 0;
    return false;
}

// The pass from p on, at most rest frames (see cut_pass); base is
// run_base(p, delta).
Pass next_pass(const Range& r, Pace& pace, int64_t p, int32_t direction, int64_t base, int32_t rest) {
    if (direction == 0) {
        const int64_t limit = (p >> 32) > (r.end >> 32) ? r.length : r.end;
        const int64_t distance = limit - p;
        if (distance <= 0) return {0, true};
        return pace.products ? cut_pass(pace, pace.ahead, distance, limit - base, rest)
                             : cut_pass_plainly(pace, p, direction, limit, distance, rest);
    }
    const int64_t distance = p - r.start;
    if (distance <= 0) return {0, true};
    return pace.products ? cut_pass(pace, pace.back, distance, base - r.start, rest)
                         : cut_pass_plainly(pace, p, direction, r.start, distance, rest);
}

// The rest of a call once no ramp runs and none is to start: the gains stay
// as they are, so every pass left is a plain one (or a silent one, where both
// gains are 0: only the position moves), at gains taken once. False when the
// voice fell silent.
bool mix_steady(Voice& v, const Range& r, Pace& pace, int64_t& p, int32_t& direction, float* out, int32_t rest) {
    const SampleRecord* sample = v.sample;
    const int64_t step = pace.step;
    const bool silent = v.gain_left == 0 && v.gain_right == 0;
    const float left = float(v.gain_left) / gain_scale, right = float(v.gain_right) / gain_scale;
#ifdef QUILLON_X86
    // Laps of a forward loop (from below its end on) go to the wide loops
    // whole.
    if (!silent && r.type == 1 && direction == 0 && pace.products && (p >> 32) <= (r.end >> 32) && wide_steps &&
        song.interpolation == Interpolation::linear) {
        if (widest_steps)
            mix_laps_avx512(sample->data, sample->length, r.start, r.end, pace, p, out, rest, left, right);
        else
            mix_laps_avx2(sample->data, sample->length, r.start, r.end, pace, p, out, mix_end(), rest, left, right);
        return true;
    }
#endif
    while (rest > 0) {
        const int64_t delta = direction == 0 ? step : -step;
        const int64_t base = run_base(p, delta);
        const Pass pass = next_pass(r, pace, p, direction, base, rest);
        if (pass.frames > 0) {
            if (silent)
                p = base + int64_t(pass.frames) * stride_of(delta);
            else
                mix_plain(sample, p, delta, out, pass.frames, left, right);
        }
        rest -= pass.frames;
        out += 2 * pass.frames;
        if (pass.end && !handle_end(v, r, p, direction)) return false;
    }
    return true;
}

void mix_voice(Voice& v, float* out, int32_t rest) {
    const SampleRecord* sample = v.sample;
    const Range r = range_of(sample);
    int64_t p = int64_t(v.position) * (int64_t(1) << 32) + int64_t(v.position_fraction);
    if (p < 0) p = 0;
    int32_t direction = v.direction != 0 ? 1 : 0;
    int64_t step = v.step_integer < 0 ? 0 : (int64_t(v.step_integer) << 32) + int64_t(v.step_fraction);
    if (step > max_step) step = max_step;
    Pace pace = pace_of(step);

    while (rest > 0) {
        if (v.ramp_left == 0 && v.gain_left == v.ramp_gain_left && v.gain_right == v.ramp_gain_right) {
            // No ramp, and none to start: what starting one would leave; the
            // gains hold for the rest of the call.
            v.mix_target_right = v.gain_right;
            v.mix_target_left = v.gain_left;
            v.ramp_volume = v.volume;
            v.ramp_step_left = 0.0f;
            v.ramp_step_right = 0.0f;
            if (!mix_steady(v, r, pace, p, direction, out, rest)) return;
            break;
        }

        // 1. Frames to the end.
        const int64_t delta = direction == 0 ? step : -step;
        const Pass pass = next_pass(r, pace, p, direction, run_base(p, delta), rest);
        int32_t seg = pass.frames;
        bool at_end = pass.end;

        // 2. Gain ramp: one runs, or is to start.
        if (v.ramp_left == 0 || v.gain_right != v.mix_target_right || v.gain_left != v.mix_target_left) {
            v.mix_target_right = v.gain_right;
            v.mix_target_left = v.gain_left;
            const bool left_moves = v.gain_left != v.ramp_gain_left;
            const bool right_moves = v.gain_right != v.ramp_gain_right;
            int32_t frames = ramp_length(ramp_frames);
            float divisor = frames == ramp_frames ? ramp_divisor : 255.0f * float(frames);
            if (ft2_rules()) {
                // A pan change keeps the sum within 1: it ramps up. Slides and
                // envelopes after a row's first tick ramp over the whole tick,
                // and so does a pan change alone on the first tick; a volume
                // set on the first tick (the row's own, or the global volume
                // another channel set) ramps quickly.
                const bool falls = v.gain_left + v.gain_right + 1 < v.ramp_gain_left + v.ramp_gain_right;
                const bool silence = v.gain_left + v.gain_right == 0 || v.ramp_gain_left + v.ramp_gain_right == 0;
                const bool row_volume = song.played_tick == 0 && v.volume != v.ramp_volume;
                frames = ramp_length(falls ? ft2_ramp_down_frames : ft2_ramp_up_frames);
                if (!row_volume && !silence && song.samples_per_tick > 0) frames = song.samples_per_tick;
                divisor = 255.0f * float(frames);
            }
            v.ramp_volume = v.volume;
            v.ramp_step_left = left_moves ? float(v.gain_left - v.ramp_gain_left) / divisor : 0.0f;
            v.ramp_step_right = right_moves ? float(v.gain_right - v.ramp_gain_right) / divisor : 0.0f;
            if (left_moves || right_moves) v.ramp_left = frames;
        }
        // A ramp runs now (its frames are at least 1).
        if (seg > v.ramp_left) {  // the ramp ends first; the end is counted again after it
            seg = v.ramp_left;
            at_end = false;
        }

        // 3. Mix.
        float left = float(v.ramp_gain_left) / gain_scale;
        float right = float(v.ramp_gain_right) / gain_scale;
        if (seg > 0) mix_ramp(sample, p, delta, out, seg, left, right, v.ramp_step_left, v.ramp_step_right);
        // 4. After the pass.
        v.ramp_gain_left = round_gain(left * gain_scale);
        v.ramp_gain_right = round_gain(right * gain_scale);
        v.ramp_left -= seg;
        if (v.ramp_left <= 0) {
            v.ramp_left = 0;
            v.ramp_step_left = 0.0f;
            v.ramp_step_right = 0.0f;
            v.ramp_gain_right = v.gain_right;
            v.ramp_gain_left = v.gain_left;
        }
        rest -= seg;
        out += 2 * seg;

        // 5. End handling.
        if (at_end && !handle_end(v, r, p, direction)) return;
    }

    v.position = int32_t(p >> 32);
    v.position_fraction = uint32_t(uint64_t(p));
    v.direction = direction;
}

// Muted channels' voices are mixed into a scratch buffer that nobody hears,
// so they move on exactly as if heard and sound right again when unmuted.
void mix_voices_muted(float* out, int32_t n) {
    static float scratch[2 * block_frames];
    for (Voice& v : voices) {
        if (!v.sample) continue;
        const bool muted = (stream.muted_channels >> (v.index & (max_channels - 1))) & 1;
        if (muted) std::fill(scratch, scratch + 2 * n, 0.0f);
        mix_voice(v, muted ? scratch : out, n);
    }
}

}  // namespace

bool mixer_use_wide_steps(bool on) {
    const bool was = wide_steps;
    wide_steps = on && has_avx2;
    return was;
}

bool mixer_wide_steps() { return wide_steps; }

bool mixer_use_widest_steps(bool on) {
    const bool was = widest_steps;
    widest_steps = on && has_avx512;
    return was;
}

void mix_voices(int32_t first_frame, int32_t n) {
    if (n <= 0) return;
    float* out = stream.mix_buffer + 2 * first_frame;
    if (stream.muted_channels != 0) return mix_voices_muted(out, n);
    for (Voice& v : voices)
        if (v.sample) mix_voice(v, out, n);
}

}  // namespace music
