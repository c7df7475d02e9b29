// mixer_wide.cpp: the mixer's plain and ramp loops eight frames a turn with
// AVX2, for processors that have it; mix_plain and mix_ramp in mixer.cpp pick
// them while the wide steps are on. This file holds the lane primitives at
// eight lanes (__m256), all under QUILLON_AVX2; the loops that drive them are
// shared with the AVX-512 ones (mixer_wide_loops.h, included below). Runs of
// three frames or fewer are left to the scalar loops (mixer_loops.h).
#include <algorithm>
#include <cstdint>

#include "music/format.h"
#include "music/mixer_loops.h"
#include "music/mixer_wide.h"
#include "platform/cpu.h"

#ifdef QUILLON_X86
namespace music {

namespace {

// Eight frames a turn with AVX2, bit for bit as the scalar loops. A run's
// values are those at base + k x stride for frames k = 0, 1, ... (see
// run_base, mixer_loops.h), so the whole run, its first frame too, goes
// through the same turns. The eight positions of a turn are kept as two
// vectors of 32-bit lanes, the indexes and the fractions, and move on by 8 x
// stride as a 64-bit addition split in two (the carry out of the fractions
// goes into the indexes). No FMA: every product and sum is rounded on its
// own, in the scalar loops' order.
//
// Where the eight frames read within seventeen neighbouring values (steps up
// to two frames, either direction) and those values lie within the sample's
// data (length + 3 values: the frames, the guard and two zeros), the pairs
// s[i], s[i + 1] come from two plain loads: the 32-bit words at s[lo] and at
// s[lo + 1] hold the pairs of the even and the odd offsets from lo, picked by
// one lane permute each and a blend. Near the data's end, steps up to one
// frame load half as much. Otherwise one 32-bit gather at &s[i] brings each
// pair.
//
// The frames are written interleaved: each value is taken twice in a row and
// multiplied by left, right, left, right... (the same products as the scalar
// loops). Lane shuffles are kept few, since many processors run them on a
// single port.
//
// The last frames of a run (fewer than eight) make one part turn: the other
// lanes read the first frame's values and add them at gain 0, which leaves
// the accumulators as they were (only a zero's sign can change, which no
// output sample shows); where the turn would reach past the end of the
// buffer they are masked off instead.

constexpr int32_t wide_lanes = 8;
using WideFloats = __m256;

struct Wide {
    __m256i index, fraction;  // frames 0..7 of the next turn: p >> 32, and p's low 32 bits
    __m256i step_fraction;    // low 32 bits of 8 x stride
    __m256i step_index;       // 8 x stride >> 32, plus 1 (see wide_values)
    int64_t p, stride;        // the position of frame 0, and the stride
    int64_t last;             // the last index of the sample's data
    // Strides below 2 frames keep a turn's eight frames within sixteen
    // neighbouring values, from the first frame's index going forwards, from
    // the last one's going backwards (lowest at p + lowest_at).
    bool near;
    int64_t lowest_at;
};

QUILLON_AVX2 inline Wide wide_start(int64_t p, int64_t stride, int32_t length) {
    Wide w;
    w.p = p;
    w.stride = stride;
    w.last = int64_t(length) + 2;
    w.near = stride > -(int64_t(2) << 32) && stride < (int64_t(2) << 32);
    w.lowest_at = stride < 0 ? 7 * stride : 0;
    // The eight 64-bit positions in registers (no round trip through memory,
    // whose narrow stores a wide load cannot take over), then split into
    // their low and high halves.
    const __m256i first = _mm256_add_epi64(_mm256_set1_epi64x(p), _mm256_setr_epi64x(0, stride, 2 * stride, 3 * stride));
    const __m256i second = _mm256_add_epi64(first, _mm256_set1_epi64x(4 * stride));
    const __m256i halves = _mm256_setr_epi32(0, 2, 4, 6, 1, 3, 5, 7);
    const __m256i a = _mm256_permutevar8x32_epi32(first, halves);  // low 0..3, high 0..3
    const __m256i b = _mm256_permutevar8x32_epi32(second, halves);
    w.fraction = _mm256_permute2x128_si256(a, b, 0x20);
    w.index = _mm256_permute2x128_si256(a, b, 0x31);
    const int64_t eight = 8 * stride;
    w.step_fraction = _mm256_set1_epi32(int32_t(uint32_t(uint64_t(eight))));
    w.step_index = _mm256_set1_epi32(int32_t((eight >> 32) + 1));
    return w;
}

// s[i] + (s[i + 1] - s[i]) x t from each lane's pair of 16-bit values and
// its fraction, as interpolate (mixer_loops.h) computes it.
QUILLON_AVX2 inline __m256 wide_interpolate(__m256i pair, __m256i fraction) {
    const __m256i first = _mm256_madd_epi16(pair, _mm256_set1_epi32(0x00000001));
    const __m256i difference = _mm256_madd_epi16(pair, _mm256_set1_epi32(0x0001FFFF));
    const __m256 t = _mm256_mul_ps(_mm256_cvtepi32_ps(_mm256_srli_epi32(fraction, 1)), _mm256_set1_ps(fraction_scale));
    const __m256 d = _mm256_cvtepi32_ps(difference);
    return _mm256_add_ps(_mm256_cvtepi32_ps(first), _mm256_mul_ps(d, t));
}

// The pairs s[i], s[i + 1] of the lanes' indexes, which lie within lo ..
// lo + 15, with lo + 16 at most the data's last index.
QUILLON_AVX2 inline __m256i wide_pairs_near(const int16_t* s, __m256i index, int64_t lo) {
    const __m256i at = _mm256_sub_epi32(index, _mm256_set1_epi32(int32_t(lo)));
    const __m256i half = _mm256_srli_epi32(at, 1);
    const __m256i even = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + lo));
    const __m256i odd = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + lo + 1));
    return _mm256_castps_si256(_mm256_blendv_ps(_mm256_castsi256_ps(_mm256_permutevar8x32_epi32(even, half)),
                                                _mm256_castsi256_ps(_mm256_permutevar8x32_epi32(odd, half)),
                                                _mm256_castsi256_ps(_mm256_slli_epi32(at, 31))));
}

// The pairs s[i], s[i + 1] of the lanes' indexes, which lie within lo ..
// lo + span.
QUILLON_AVX2 inline __m256i wide_pairs(const int16_t* s, __m256i index, int64_t lo, int64_t span, int64_t last) {
    if (span <= 15 && lo + 16 <= last) return wide_pairs_near(s, index, lo);
    if (span <= 7 && lo + 8 <= last) {
        const __m256i at = _mm256_sub_epi32(index, _mm256_set1_epi32(int32_t(lo)));
        const __m256i half = _mm256_srli_epi32(at, 1);
        const __m256i even = _mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s + lo)));
        const __m256i odd = _mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s + lo + 1)));
        return _mm256_castps_si256(_mm256_blendv_ps(_mm256_castsi256_ps(_mm256_permutevar8x32_epi32(even, half)),
                                                    _mm256_castsi256_ps(_mm256_permutevar8x32_epi32(odd, half)),
                                                    _mm256_castsi256_ps(_mm256_slli_epi32(at, 31))));
    }
    return _mm256_i32gather_epi32(reinterpret_cast<const int*>(s), index, 2);
}

// The eight interpolated values of the turn; moves on to the next turn.
QUILLON_AVX2 __attribute__((always_inline)) inline __m256 wide_values(const int16_t* s, Wide& w) {
    __m256i pair;
    const int64_t lowest = (w.p + w.lowest_at) >> 32;
    if (w.near && lowest + 16 <= w.last) {
        pair = wide_pairs_near(s, w.index, lowest);
    } else {
        const int64_t i0 = w.p >> 32, i7 = (w.p + 7 * w.stride) >> 32;
        const int64_t lo = std::min(i0, i7);
        pair = wide_pairs(s, w.index, lo, std::max(i0, i7) - lo, w.last);
    }
    w.p += 8 * w.stride;
    const __m256 v = wide_interpolate(pair, w.fraction);
    // index += (8 x stride >> 32) + carry, the carry out of the fractions'
    // sum being 1 exactly where the sum came out below the addend.
    const __m256i fraction = _mm256_add_epi32(w.fraction, w.step_fraction);
    const __m256i no_carry = _mm256_cmpeq_epi32(_mm256_max_epu32(fraction, w.step_fraction), fraction);
    w.index = _mm256_add_epi32(_mm256_add_epi32(w.index, w.step_index), no_carry);
    w.fraction = fraction;
    return v;
}

// The lanes of the first n (1..7) frames of the turn, the last of a run.
QUILLON_AVX2 inline __m256i part_lanes(int32_t n) {
    return _mm256_cmpgt_epi32(_mm256_set1_epi32(n), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
}

// The values of the first n (1..7) frames of the turn; the other lanes read
// the first frame's pair, so nothing past the frames is read. The turn does
// not move on.
QUILLON_AVX2 inline __m256 wide_values_part(const int16_t* s, const Wide& w, int32_t n) {
    const int64_t i0 = w.p >> 32, in = (w.p + (n - 1) * w.stride) >> 32;
    const int64_t lo = std::min(i0, in);
    const __m256i index = _mm256_blendv_epi8(_mm256_set1_epi32(int32_t(i0)), w.index, part_lanes(n));
    return wide_interpolate(wide_pairs(s, index, lo, std::max(i0, in) - lo, w.last), w.fraction);
}

// wide_add for the first n (1..7) frames only: the gains of the other frames
// are 0 (their values are finite), so a whole turn is added where out has
// room for it (room), and a masked one at the buffer's end.
QUILLON_AVX2 inline void wide_add_part(float* out, __m256 v, __m256 gains_a, __m256 gains_b, int32_t n, bool room) {
    const __m256i lane = _mm256_setr_epi32(0, 0, 1, 1, 2, 2, 3, 3);
    const __m256i mask_a = _mm256_cmpgt_epi32(_mm256_set1_epi32(n), lane);
    const __m256i mask_b = _mm256_cmpgt_epi32(_mm256_set1_epi32(n - 4), lane);
    const __m256 a = _mm256_mul_ps(_mm256_permutevar8x32_ps(v, lane), gains_a);
    const __m256 b = _mm256_mul_ps(_mm256_permutevar8x32_ps(v, _mm256_setr_epi32(4, 4, 5, 5, 6, 6, 7, 7)), gains_b);
    if (room) {
        _mm256_storeu_ps(out, _mm256_add_ps(_mm256_loadu_ps(out), _mm256_and_ps(a, _mm256_castsi256_ps(mask_a))));
        _mm256_storeu_ps(out + 8,
                         _mm256_add_ps(_mm256_loadu_ps(out + 8), _mm256_and_ps(b, _mm256_castsi256_ps(mask_b))));
        return;
    }
    _mm256_maskstore_ps(out, mask_a, _mm256_add_ps(_mm256_maskload_ps(out, mask_a), a));
    _mm256_maskstore_ps(out + 8, mask_b, _mm256_add_ps(_mm256_maskload_ps(out + 8, mask_b), b));
}

// Adds frames 0..3 of v times the gains (left, right, left, right...) into
// out[0..7] and frames 4..7 times the next gains into out[8..15].
QUILLON_AVX2 inline void wide_add(float* out, __m256 v, __m256 gains_a, __m256 gains_b) {
    const __m256 a = _mm256_permutevar8x32_ps(v, _mm256_setr_epi32(0, 0, 1, 1, 2, 2, 3, 3));
    const __m256 b = _mm256_permutevar8x32_ps(v, _mm256_setr_epi32(4, 4, 5, 5, 6, 6, 7, 7));
    _mm256_storeu_ps(out, _mm256_add_ps(_mm256_loadu_ps(out), _mm256_mul_ps(a, gains_a)));
    _mm256_storeu_ps(out + 8, _mm256_add_ps(_mm256_loadu_ps(out + 8), _mm256_mul_ps(b, gains_b)));
}

// Gains (left, right, left, right...) for four frames.
QUILLON_AVX2 inline __m256 wide_gains(float left, float right) {
    return _mm256_setr_ps(left, right, left, right, left, right, left, right);
}

// Gains for four frames from memory aligned to 32 bytes.
QUILLON_AVX2 inline __m256 wide_load(const float* gains) { return _mm256_load_ps(gains); }

// A ramp's gains for a turn, l + k x left_by and r + k x right_by for frames
// k = 0..3 (a) and 4..7 (b), and the eight amounts that move them on a turn.
struct WideRamp {
    __m256 a, b, turn;
};

QUILLON_AVX2 inline WideRamp wide_ramp(float l, float r, float left_by, float right_by) {
    const __m256 base = wide_gains(l, r), by = wide_gains(left_by, right_by);
    return {_mm256_add_ps(base, _mm256_mul_ps(_mm256_setr_ps(0, 0, 1, 1, 2, 2, 3, 3), by)),
            _mm256_add_ps(base, _mm256_mul_ps(_mm256_setr_ps(4, 4, 5, 5, 6, 6, 7, 7), by)),
            _mm256_mul_ps(_mm256_set1_ps(8.0f), by)};
}

QUILLON_AVX2 inline void wide_ramp_next(WideRamp& g) {
    g.a = _mm256_add_ps(g.a, g.turn);
    g.b = _mm256_add_ps(g.b, g.turn);
}

}  // namespace

}  // namespace music

#define QUILLON_WIDE QUILLON_AVX2
#include "music/mixer_wide_loops.h"

namespace music {

// The shared loops (mixer_wide_loops.h) at eight lanes.
QUILLON_AVX2 void mix_plain_avx2(const int16_t* s, int32_t length, int64_t& position, int64_t delta, float* out,
                                 const float* out_end, int32_t n, float left, float right) {
    wide_mix_plain(s, length, position, delta, out, out_end, n, left, right);
}

QUILLON_AVX2 void mix_laps_avx2(const int16_t* s, int32_t length, int64_t start, int64_t end, Pace& pace,
                                int64_t& position, float* out, const float* out_end, int32_t n, float left,
                                float right) {
    wide_mix_laps(s, length, start, end, pace, position, out, out_end, n, left, right);
}

QUILLON_AVX2 void mix_ramp_avx2(const int16_t* s, int32_t length, int64_t& position, int64_t delta, float* out,
                                const float* out_end, int32_t n, float& left, float& right, float left_step,
                                float right_step) {
    wide_mix_ramp(s, length, position, delta, out, out_end, n, left, right, left_step, right_step);
}

}  // namespace music
#endif
