// mixer.cpp: mix_voices, the resampling mixer. Every sounding voice is added
// into the float accumulators of stream.mix_buffer by linear interpolation
// over its 16-bit data, at a 32.32 fixed-point position and step, with its
// left and right gains (factor gain / 255) and a 128-frame linear ramp after
// every gain change (under FastTracker 2's rules 16 frames, or 42 when the
// voice gets quieter, and a whole tick for the changes after a row's first
// tick). Called by fill_block between tick boundaries.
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
// A voice whose gains are both 0 (and no ramp runs) adds nothing: only its
// position moves, in closed form. The plain and ramp loops run eight frames a
// turn with AVX2 where the processor has it, bit for bit as the scalar ones;
// the scalar loops are the portable path, the only one on other processors.
//
// Positions advance by clearing the fraction's lowest bit and then adding the
// step (subtracting it backwards). After the first frame the positions thus
// form an arithmetic sequence with the step rounded to even, which lets a
// segment's exact bound be computed in closed form (frames_below/above).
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

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define QUILLON_X86 1
#endif

#include "music/mixer.h"

namespace music {

namespace {

constexpr int32_t ramp_frames = 128;
constexpr float ramp_divisor = 32640.0f;  // 255 x 128
// FastTracker 2's rules ramp short, and longer when the voice gets quieter.
constexpr int32_t ft2_ramp_up_frames = 16, ft2_ramp_down_frames = 42;
constexpr uint32_t fallback_step24 = 97391;
constexpr int64_t far_frames = int64_t(1) << 24;
constexpr int64_t max_step = int64_t(1) << 56;  // 2^24 frames in 32.32
constexpr float fraction_scale = 1.0f / 2147483648.0f;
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

int64_t next_position(int64_t p, int64_t delta) { return (p & ~int64_t(1)) + delta; }

// From the second frame on, positions move by this even stride.
int64_t stride_of(int64_t delta) { return delta >= 0 ? (delta & ~int64_t(1)) : -((-delta + 1) & ~int64_t(1)); }

// How many frames from position p (p < limit) going forwards by step lie
// below limit, at most cap. Mostly the cap's own last frame (frame cap - 1,
// at second + (cap - 2) x stride) is still below the limit, which one product
// tells without the division; strides up to 2^52 keep it inside 63 bits for
// the 1,024 frames of a block.
constexpr int64_t product_stride = int64_t(1) << 52;

int64_t frames_below(int64_t p, int64_t step, int64_t limit, int64_t cap) {
    const int64_t second = next_position(p, step);
    if (second >= limit) return 1;
    const int64_t stride = step & ~int64_t(1);
    if (stride == 0) return cap;
    if (stride < product_stride && cap <= block_frames && second + (cap - 2) * stride < limit) return cap;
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
    if (stride < product_stride && cap <= block_frames && second - (cap - 2) * stride > limit) return cap;
    return std::min(cap, 2 + (second - limit - 1) / stride);
}

inline float interpolate(const int16_t* s, int64_t p) {
    const int32_t i = int32_t(p >> 32);
    const float t = float(int32_t(uint32_t(p) >> 1)) * fraction_scale;
    const float a = float(s[i]);
    return a + float(int32_t(s[i + 1]) - int32_t(s[i])) * t;
}

// n frames at constant gains, two a turn.
void mix_plain_scalar(const int16_t* s, int64_t& position, int64_t delta, float* out, int32_t n, float left, float right) {
    int64_t p = position;
    for (; n >= 2; n -= 2) {
        const float v0 = interpolate(s, p);
        p = next_position(p, delta);
        const float v1 = interpolate(s, p);
        p = next_position(p, delta);
        out[0] += v0 * left;
        out[1] += v0 * right;
        out[2] += v1 * left;
        out[3] += v1 * right;
        out += 4;
    }
    if (n) {
        const float v = interpolate(s, p);
        p = next_position(p, delta);
        out[0] += v * left;
        out[1] += v * right;
    }
    position = p;
}

// n frames of a voice whose gains are both 0 and not ramping: it adds
// nothing, so only its position moves, to exactly where the frame-by-frame
// walk would put it (the first step from p, then the even stride).
void skip_silent(int64_t& position, int64_t delta, int32_t n) {
    position = next_position(position, delta) + int64_t(n - 1) * stride_of(delta);
}

// n frames with the gains moving by their steps after every frame.
void mix_ramp_scalar(const int16_t* s, int64_t& position, int64_t delta, float* out, int32_t n, float& left,
                     float& right, float left_step, float right_step) {
    int64_t p = position;
    float l = left, r = right;
    for (int32_t k = 0; k < n; ++k) {
        const float v = interpolate(s, p);
        p = next_position(p, delta);
        out[0] += v * l;
        out[1] += v * r;
        out += 2;
        l += left_step;
        r += right_step;
    }
    position = p;
    left = l;
    right = r;
}

#ifdef QUILLON_X86
// Eight frames a turn with AVX2, bit for bit as the scalar loops: after the
// first frame the positions form the sequence p1 + k x stride. The eight
// positions of a turn are kept as two vectors of 32-bit lanes, the indexes
// and the fractions, and move on by 8 x stride as a 64-bit addition split in
// two (the carry out of the fractions goes into the indexes). No FMA: every
// product and sum is rounded on its own, in the scalar loops' order.
//
// Where the eight frames read within nine neighbouring values (steps up to
// one frame, either direction) and those values lie within the sample's data
// (length + 3 values: the frames, the guard and two zeros), the pairs
// s[i], s[i + 1] come from two plain loads: the 32-bit words at s[lo] and at
// s[lo + 1] hold the pairs of the even and the odd offsets from lo, picked by
// one lane permute each and a blend. Otherwise one 32-bit gather at &s[i]
// brings each pair.
//
// The frames are written interleaved: each value is taken twice in a row and
// multiplied by left, right, left, right... (the same products as the scalar
// loops). Lane shuffles are kept few, since many processors run them on a
// single port.
//
// The upper halves of the ymm registers are cleared before the scalar loops
// run: the compiler does so on return but not before a tail call, and SSE
// code that starts with them dirty runs several times slower on many Intel
// processors (the whole render went at half speed).
struct Wide {
    __m256i index, fraction;  // frames 0..7 of the next turn: p >> 32, and p's low 32 bits
    __m256i step_fraction;    // low 32 bits of 8 x stride
    __m256i step_index;       // 8 x stride >> 32, plus 1 (see wide_values)
    int64_t p, stride;        // the position of frame 0, and the stride
    int64_t last;             // the last index of the sample's data
};

__attribute__((target("avx2"))) inline Wide wide_start(int64_t p, int64_t stride, int32_t length) {
    Wide w;
    w.p = p;
    w.stride = stride;
    w.last = int64_t(length) + 2;
    alignas(32) int32_t index[8];
    alignas(32) uint32_t fraction[8];
    for (int k = 0; k < 8; ++k) {
        const int64_t q = p + k * stride;
        index[k] = int32_t(q >> 32);
        fraction[k] = uint32_t(uint64_t(q));
    }
    w.index = _mm256_load_si256(reinterpret_cast<const __m256i*>(index));
    w.fraction = _mm256_load_si256(reinterpret_cast<const __m256i*>(fraction));
    const int64_t eight = 8 * stride;
    w.step_fraction = _mm256_set1_epi32(int32_t(uint32_t(uint64_t(eight))));
    w.step_index = _mm256_set1_epi32(int32_t((eight >> 32) + 1));
    return w;
}

// The eight interpolated values of the turn; moves on to the next turn.
__attribute__((target("avx2"))) inline __m256 wide_values(const int16_t* s, Wide& w) {
    const int64_t i0 = w.p >> 32, i7 = (w.p + 7 * w.stride) >> 32;
    const int64_t lo = std::min(i0, i7);
    w.p += 8 * w.stride;
    __m256i pair;
    if (std::max(i0, i7) - lo <= 7 && lo + 8 <= w.last) {
        const __m256i at = _mm256_sub_epi32(w.index, _mm256_set1_epi32(int32_t(lo)));
        const __m256i half = _mm256_srli_epi32(at, 1);
        const __m256i even = _mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s + lo)));
        const __m256i odd = _mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s + lo + 1)));
        pair = _mm256_castps_si256(_mm256_blendv_ps(_mm256_castsi256_ps(_mm256_permutevar8x32_epi32(even, half)),
                                                    _mm256_castsi256_ps(_mm256_permutevar8x32_epi32(odd, half)),
                                                    _mm256_castsi256_ps(_mm256_slli_epi32(at, 31))));
    } else {
        pair = _mm256_i32gather_epi32(reinterpret_cast<const int*>(s), w.index, 2);
    }
    // s[i] and s[i + 1] - s[i] out of each pair's two 16-bit halves.
    const __m256i first = _mm256_madd_epi16(pair, _mm256_set1_epi32(0x00000001));
    const __m256i difference = _mm256_madd_epi16(pair, _mm256_set1_epi32(0x0001FFFF));
    const __m256 t = _mm256_mul_ps(_mm256_cvtepi32_ps(_mm256_srli_epi32(w.fraction, 1)), _mm256_set1_ps(fraction_scale));
    const __m256 d = _mm256_cvtepi32_ps(difference);
    // index += (8 x stride >> 32) + carry, the carry out of the fractions'
    // sum being 1 exactly where the sum came out below the addend.
    const __m256i fraction = _mm256_add_epi32(w.fraction, w.step_fraction);
    const __m256i no_carry = _mm256_cmpeq_epi32(_mm256_max_epu32(fraction, w.step_fraction), fraction);
    w.index = _mm256_add_epi32(_mm256_add_epi32(w.index, w.step_index), no_carry);
    w.fraction = fraction;
    return _mm256_add_ps(_mm256_cvtepi32_ps(first), _mm256_mul_ps(d, t));
}

// Adds frames 0..3 of v times the gains (left, right, left, right...) into
// out[0..7] and frames 4..7 times the next gains into out[8..15].
__attribute__((target("avx2"))) inline void wide_add(float* out, __m256 v, __m256 gains_a, __m256 gains_b) {
    const __m256 a = _mm256_permutevar8x32_ps(v, _mm256_setr_epi32(0, 0, 1, 1, 2, 2, 3, 3));
    const __m256 b = _mm256_permutevar8x32_ps(v, _mm256_setr_epi32(4, 4, 5, 5, 6, 6, 7, 7));
    _mm256_storeu_ps(out, _mm256_add_ps(_mm256_loadu_ps(out), _mm256_mul_ps(a, gains_a)));
    _mm256_storeu_ps(out + 8, _mm256_add_ps(_mm256_loadu_ps(out + 8), _mm256_mul_ps(b, gains_b)));
}

__attribute__((target("avx2"))) void mix_plain_avx2(const int16_t* s, int32_t length, int64_t& position, int64_t delta,
                                                    float* out, int32_t n, float left, float right) {
    if (n >= 9) {
        // Frame 0 from any position; from frame 1 on the sequence is regular.
        mix_plain_scalar(s, position, delta, out, 1, left, right);
        out += 2;
        --n;
        Wide w = wide_start(position, stride_of(delta), length);
        const __m256 gains = _mm256_setr_ps(left, right, left, right, left, right, left, right);
        for (; n >= 8; n -= 8, out += 16) wide_add(out, wide_values(s, w), gains, gains);
        position = w.p;
        _mm256_zeroupper();
    }
    if (n > 0) mix_plain_scalar(s, position, delta, out, n, left, right);
}

__attribute__((target("avx2"))) void mix_ramp_avx2(const int16_t* s, int32_t length, int64_t& position, int64_t delta,
                                                   float* out, int32_t n, float& left, float& right, float left_step,
                                                   float right_step) {
    if (n >= 9) {
        mix_ramp_scalar(s, position, delta, out, 1, left, right, left_step, right_step);
        out += 2;
        --n;
        Wide w = wide_start(position, stride_of(delta), length);
        float l = left, r = right;
        alignas(32) float gains[16];
        for (; n >= 8; n -= 8, out += 16) {
            // The gains go on frame by frame, as in the scalar loop.
            for (int k = 0; k < 8; ++k) {
                gains[2 * k] = l;
                gains[2 * k + 1] = r;
                l += left_step;
                r += right_step;
            }
            wide_add(out, wide_values(s, w), _mm256_load_ps(gains), _mm256_load_ps(gains + 8));
        }
        left = l;
        right = r;
        position = w.p;
        _mm256_zeroupper();
    }
    if (n > 0) mix_ramp_scalar(s, position, delta, out, n, left, right, left_step, right_step);
}

bool cpu_has_avx2() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2");
}
#else
bool cpu_has_avx2() { return false; }
#endif

const bool has_avx2 = cpu_has_avx2();
bool wide_steps = has_avx2;

void mix_plain(const int16_t* s, int32_t length, int64_t& position, int64_t delta, float* out, int32_t n, float left,
               float right) {
#ifdef QUILLON_X86
    if (wide_steps) return mix_plain_avx2(s, length, position, delta, out, n, left, right);
#else
    (void)length;
#endif
    mix_plain_scalar(s, position, delta, out, n, left, right);
}

void mix_ramp(const int16_t* s, int32_t length, int64_t& position, int64_t delta, float* out, int32_t n, float& left,
              float& right, float left_step, float right_step) {
#ifdef QUILLON_X86
    if (wide_steps) return mix_ramp_avx2(s, length, position, delta, out, n, left, right, left_step, right_step);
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
    if (p >= r.end) p -= twice * ((p - r.end) / twice);
    p = 2 * r.end - p - 1;
    direction = 1;
}

void mirror_at_start(const Range& r, int64_t& p, int32_t& direction) {
    const int64_t twice = 2 * (r.end - r.start);
    if (p < r.start) p += twice * ((r.start - p - 1) / twice);
    p = 2 * r.start - p - 1;
    direction = 0;
}

// The end of the range was reached: wrap, mirror or end. False when the
// voice fell silent.
bool handle_end(Voice& v, const Range& r, int64_t& p, int32_t& direction) {
    if (r.type == 1) {
        const int64_t loop = r.end - r.start;
        p -= loop;
        if (p >= r.end) p -= loop * ((p - r.end) / loop + 1);
        if (p < r.start) p = r.start;  // the pass stopped a hair short of the loop end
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

void mix_voice(Voice& v, float* out, int32_t rest) {
    const SampleRecord* sample = v.sample;
    const int16_t* s = sample->data;
    const Range r = range_of(sample);
    int64_t p = int64_t(v.position) * (int64_t(1) << 32) + int64_t(v.position_fraction);
    if (p < 0) p = 0;
    int32_t direction = v.direction != 0 ? 1 : 0;
    int64_t step = v.step_integer < 0 ? 0 : (int64_t(v.step_integer) << 32) + int64_t(v.step_fraction);
    if (step > max_step) step = max_step;

    while (rest > 0) {
        // 1. Frames to the end.
        int64_t limit, distance;
        if (direction == 0) {
            limit = (p >> 32) > (r.end >> 32) ? r.length : r.end;
            distance = limit - p;
        } else {
            limit = r.start;
            distance = p - r.start;
        }
        int32_t seg = rest;
        bool at_end = false;
        if (distance <= 0) {
            seg = 0;
            at_end = true;
        } else {
            if ((distance >> 32) < far_frames) {
                const uint64_t d24 = uint64_t(distance) >> 8;
                uint32_t s24 = uint32_t(uint64_t(step) >> 8);
                if (s24 == 0) s24 = fallback_step24;
                // ceil(d24 / s24) <= rest, tested with a product: most
                // calls end before the range does, and need no division.
                if (d24 <= uint64_t(s24) * uint64_t(rest)) {
                    seg = int32_t((d24 + s24 - 1) / s24);
                    at_end = true;
                }
            }
            const int64_t inside =
                direction == 0 ? frames_below(p, step, limit, seg) : frames_above(p, step, limit, seg);
            if (inside < seg) {
                seg = int32_t(inside);
                at_end = true;
            }
        }

        // 2. Gain ramp.
        if (v.ramp_left == 0 || v.gain_right != v.mix_target_right || v.gain_left != v.mix_target_left) {
            v.mix_target_right = v.gain_right;
            v.mix_target_left = v.gain_left;
            const bool left_moves = v.gain_left != v.ramp_gain_left;
            const bool right_moves = v.gain_right != v.ramp_gain_right;
            int32_t frames = ramp_frames;
            float divisor = ramp_divisor;
            if (ft2_rules()) {
                // A pan change keeps the sum within 1: it ramps up. Slides and
                // envelopes after a row's first tick ramp over the whole tick.
                const bool falls = v.gain_left + v.gain_right + 1 < v.ramp_gain_left + v.ramp_gain_right;
                const bool silence = v.gain_left + v.gain_right == 0 || v.ramp_gain_left + v.ramp_gain_right == 0;
                frames = falls ? ft2_ramp_down_frames : ft2_ramp_up_frames;
                if (song.tick != 0 && !silence && song.samples_per_tick > 0) frames = song.samples_per_tick;
                divisor = 255.0f * float(frames);
            }
            v.ramp_step_left = left_moves ? float(v.gain_left - v.ramp_gain_left) / divisor : 0.0f;
            v.ramp_step_right = right_moves ? float(v.gain_right - v.ramp_gain_right) / divisor : 0.0f;
            if (left_moves || right_moves) v.ramp_left = frames;
        }
        const bool ramping = v.ramp_left > 0;
        if (ramping && seg > v.ramp_left) {  // the ramp ends first; the end is counted again after it
            seg = v.ramp_left;
            at_end = false;
        }

        // 3. Mix.
        const int64_t delta = direction == 0 ? step : -step;
        if (ramping) {
            float left = float(v.ramp_gain_left) / gain_scale;
            float right = float(v.ramp_gain_right) / gain_scale;
            if (seg > 0) mix_ramp(s, sample->length, p, delta, out, seg, left, right, v.ramp_step_left, v.ramp_step_right);
            // 4. After the pass.
            v.ramp_gain_left = int32_t(std::nearbyint(left * gain_scale));
            v.ramp_gain_right = int32_t(std::nearbyint(right * gain_scale));
            v.ramp_left -= seg;
            if (v.ramp_left <= 0) {
                v.ramp_left = 0;
                v.ramp_step_left = 0.0f;
                v.ramp_step_right = 0.0f;
                v.ramp_gain_right = v.gain_right;
                v.ramp_gain_left = v.gain_left;
            }
        } else if (seg > 0 && v.gain_left == 0 && v.gain_right == 0) {
            skip_silent(p, delta, seg);
        } else if (seg > 0) {
            mix_plain(s, sample->length, p, delta, out, seg, float(v.gain_left) / gain_scale, float(v.gain_right) / gain_scale);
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

}  // namespace

bool mixer_use_wide_steps(bool on) {
    const bool was = wide_steps;
    wide_steps = on && has_avx2;
    return was;
}

bool mixer_wide_steps() { return wide_steps; }

void mix_voices(int32_t first_frame, int32_t n) {
    if (n <= 0) return;
    float* out = stream.mix_buffer + 2 * first_frame;
    for (Voice& v : voices)
        if (v.sample) mix_voice(v, out, n);
}

}  // namespace music
