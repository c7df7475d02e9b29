// mixer_wide512.cpp: the mixer's plain and ramp loops sixteen frames a turn
// with AVX-512 (F and BW), for processors that have it; mix_plain and
// mix_ramp in mixer.cpp pick them before the AVX2 ones (mixer_wide.cpp) while
// the wide steps are on. This file holds the lane primitives at sixteen lanes
// (__m512), all under QUILLON_AVX512; the loops that drive them are the AVX2
// ones' (mixer_wide_loops.h, included below). The same arithmetic as those,
// lane for lane, so the same bytes: a run's values lie at base + k x stride
// (run_base, mixer_loops.h); the sixteen positions of a turn are kept as
// indexes and fractions in 32-bit lanes and move on by 16 x stride, the carry
// out of the fractions going into the indexes; no FMA, every product and sum
// rounded on its own in the scalar loops' order. Runs of three frames or
// fewer are left to the scalar loops.
//
// Where a turn's sixteen frames read within thirty-three neighbouring values
// (strides below two frames), the pairs s[i], s[i + 1] come from two loads
// (the 32-bit words at s[lo] and at s[lo + 1] hold the pairs of the even and
// the odd offsets from lo; masked near the data's end), picked by one lane
// permute each and a masked blend; otherwise one gather brings them. The last
// frames of a run (fewer than sixteen) make one part turn whose other lanes
// read the first frame's pair and are masked off.

// GCC 12's AVX-512 intrinsics start from undefined vectors, which its own
// -Wmaybe-uninitialized takes for a fault in every function using them.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

#include <algorithm>
#include <cstdint>

#include "music/mixer_loops.h"
#include "music/mixer_wide.h"
#include "platform/cpu.h"

#ifdef QUILLON_X86
namespace music {

namespace {

constexpr int32_t wide_lanes = 16;
using WideFloats = __m512;

struct Wide {
    __m512i index, fraction;  // frames 0..15 of the next turn: p >> 32, and p's low 32 bits
    __m512i step_fraction;    // low 32 bits of 16 x stride
    __m512i step_index;       // 16 x stride >> 32
    int64_t p, stride;        // the position of frame 0, and the stride
    int64_t last;             // the last index of the sample's data
    bool near;                // strides below two frames: a turn reads within 31 + 2 values
    int64_t lowest_at;        // the lowest index of a turn is that of p + lowest_at
};

// The low (odd 0) or high (odd 1) 32-bit halves of sixteen 64-bit lanes,
// eight in a and eight in b.
QUILLON_AVX512 inline __m512i halves_of(__m512i a, __m512i b, int odd) {
    const __m512i even = _mm512_setr_epi32(0, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24, 26, 28, 30);
    return _mm512_permutex2var_epi32(a, _mm512_add_epi32(even, _mm512_set1_epi32(odd)), b);
}

QUILLON_AVX512 inline Wide wide_start(int64_t p, int64_t stride, int32_t length) {
    Wide w;
    w.p = p;
    w.stride = stride;
    w.last = int64_t(length) + 2;
    w.near = stride > -(int64_t(2) << 32) && stride < (int64_t(2) << 32);
    w.lowest_at = stride < 0 ? 15 * stride : 0;
    const __m512i first = _mm512_add_epi64(
        _mm512_set1_epi64(p), _mm512_setr_epi64(0, stride, 2 * stride, 3 * stride, 4 * stride, 5 * stride,
                                                6 * stride, 7 * stride));
    const __m512i second = _mm512_add_epi64(first, _mm512_set1_epi64(8 * stride));
    w.fraction = halves_of(first, second, 0);
    w.index = halves_of(first, second, 1);
    const int64_t sixteen = 16 * stride;
    w.step_fraction = _mm512_set1_epi32(int32_t(uint32_t(uint64_t(sixteen))));
    w.step_index = _mm512_set1_epi32(int32_t(sixteen >> 32));
    return w;
}

// s[i] + (s[i + 1] - s[i]) x t from each lane's pair and fraction, as
// interpolate (mixer_loops.h) computes it.
QUILLON_AVX512 inline __m512 wide_interpolate(__m512i pair, __m512i fraction) {
    const __m512i first = _mm512_madd_epi16(pair, _mm512_set1_epi32(0x00000001));
    const __m512i difference = _mm512_madd_epi16(pair, _mm512_set1_epi32(0x0001FFFF));
    const __m512 t = _mm512_mul_ps(_mm512_cvtepi32_ps(_mm512_srli_epi32(fraction, 1)), _mm512_set1_ps(fraction_scale));
    return _mm512_add_ps(_mm512_cvtepi32_ps(first), _mm512_mul_ps(_mm512_cvtepi32_ps(difference), t));
}

// The pairs of the lanes' indexes, which lie within lo .. lo + span. Near
// the data's end the loads leave out the values past it (a masked load
// reads nothing there), which no lane's pair takes.
QUILLON_AVX512 inline __m512i wide_pairs(const int16_t* s, __m512i index, int64_t lo, int64_t span, int64_t last) {
    if (span <= 31) {
        const __m512i at = _mm512_sub_epi32(index, _mm512_set1_epi32(int32_t(lo)));
        const __m512i half = _mm512_srli_epi32(at, 1);
        __m512i even, odd;
        if (lo + 32 <= last) {
            even = _mm512_loadu_si512(s + lo);
            odd = _mm512_loadu_si512(s + lo + 1);
        } else {
            const int64_t within = last - lo;  // 0..31: values lo .. last are data
            even = _mm512_maskz_loadu_epi16(__mmask32((uint64_t(2) << within) - 1), s + lo);
            odd = _mm512_maskz_loadu_epi16(__mmask32((uint64_t(1) << within) - 1), s + lo + 1);
        }
        return _mm512_mask_blend_epi32(_mm512_test_epi32_mask(at, _mm512_set1_epi32(1)),
                                       _mm512_permutexvar_epi32(half, even), _mm512_permutexvar_epi32(half, odd));
    }
    return _mm512_i32gather_epi32(index, s, 2);
}

// The sixteen interpolated values of the turn; moves on to the next turn.
QUILLON_AVX512 __attribute__((always_inline)) inline __m512 wide_values(const int16_t* s, Wide& w) {
    __m512i pair;
    const int64_t lowest = (w.p + w.lowest_at) >> 32;
    if (w.near) {
        pair = wide_pairs(s, w.index, lowest, 0, w.last);
    } else {
        const int64_t i0 = w.p >> 32, i15 = (w.p + 15 * w.stride) >> 32;
        const int64_t lo = std::min(i0, i15);
        pair = wide_pairs(s, w.index, lo, std::max(i0, i15) - lo, w.last);
    }
    w.p += 16 * w.stride;
    const __m512 v = wide_interpolate(pair, w.fraction);
    const __m512i fraction = _mm512_add_epi32(w.fraction, w.step_fraction);
    const __mmask16 carry = _mm512_cmplt_epu32_mask(fraction, w.step_fraction);
    const __m512i index = _mm512_add_epi32(w.index, w.step_index);
    w.index = _mm512_mask_add_epi32(index, carry, index, _mm512_set1_epi32(1));
    w.fraction = fraction;
    return v;
}

// The values of the first n (1..15) frames of the turn; the other lanes read
// the first frame's pair. The turn does not move on.
QUILLON_AVX512 inline __m512 wide_values_part(const int16_t* s, const Wide& w, int32_t n) {
    const int64_t i0 = w.p >> 32, in = (w.p + (n - 1) * w.stride) >> 32;
    const int64_t lo = std::min(i0, in);
    const __m512i index = _mm512_mask_mov_epi32(_mm512_set1_epi32(int32_t(i0)), __mmask16((1u << n) - 1), w.index);
    return wide_interpolate(wide_pairs(s, index, lo, std::max(i0, in) - lo, w.last), w.fraction);
}

// Adds frames 0..7 of v times the gains (left, right, left, right...) into
// out[0..15] and frames 8..15 times the next gains into out[16..31]; only
// the first n frames (1..16).
QUILLON_AVX512 inline void wide_add(float* out, __m512 v, __m512 gains_a, __m512 gains_b, int32_t n = 16) {
    const __m512 a =
        _mm512_permutexvar_ps(_mm512_setr_epi32(0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7), v);
    const __m512 b =
        _mm512_permutexvar_ps(_mm512_setr_epi32(8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13, 14, 14, 15, 15), v);
    if (n == 16) {
        _mm512_storeu_ps(out, _mm512_add_ps(_mm512_loadu_ps(out), _mm512_mul_ps(a, gains_a)));
        _mm512_storeu_ps(out + 16, _mm512_add_ps(_mm512_loadu_ps(out + 16), _mm512_mul_ps(b, gains_b)));
        return;
    }
    const __mmask16 mask_a = n >= 8 ? __mmask16(0xFFFF) : __mmask16((1u << (2 * n)) - 1);
    const __mmask16 mask_b = n > 8 ? __mmask16((1u << (2 * (n - 8))) - 1) : __mmask16(0);
    _mm512_mask_storeu_ps(out, mask_a, _mm512_add_ps(_mm512_maskz_loadu_ps(mask_a, out), _mm512_mul_ps(a, gains_a)));
    if (mask_b)
        _mm512_mask_storeu_ps(out + 16, mask_b,
                              _mm512_add_ps(_mm512_maskz_loadu_ps(mask_b, out + 16), _mm512_mul_ps(b, gains_b)));
}

// A part turn stores its own frames alone, so it needs no room past them.
QUILLON_AVX512 inline void wide_add_part(float* out, __m512 v, __m512 gains_a, __m512 gains_b, int32_t n, bool) {
    wide_add(out, v, gains_a, gains_b, n);
}

// Gains (left, right, left, right...) for eight frames.
QUILLON_AVX512 inline __m512 wide_gains(float left, float right) {
    return _mm512_setr_ps(left, right, left, right, left, right, left, right, left, right, left, right, left, right,
                          left, right);
}

// Gains for eight frames from memory.
QUILLON_AVX512 inline __m512 wide_load(const float* gains) { return _mm512_loadu_ps(gains); }

// A ramp's gains for a turn, l + k x left_by and r + k x right_by for frames
// k = 0..7 (a) and 8..15 (b), and the sixteen amounts that move them on a
// turn.
struct WideRamp {
    __m512 a, b, turn;
};

QUILLON_AVX512 inline WideRamp wide_ramp(float l, float r, float left_by, float right_by) {
    const __m512 base = wide_gains(l, r), by = wide_gains(left_by, right_by);
    const __m512 frames_a = _mm512_setr_ps(0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7);
    const __m512 frames_b = _mm512_setr_ps(8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13, 14, 14, 15, 15);
    return {_mm512_add_ps(base, _mm512_mul_ps(frames_a, by)), _mm512_add_ps(base, _mm512_mul_ps(frames_b, by)),
            _mm512_mul_ps(_mm512_set1_ps(16.0f), by)};
}

QUILLON_AVX512 inline void wide_ramp_next(WideRamp& g) {
    g.a = _mm512_add_ps(g.a, g.turn);
    g.b = _mm512_add_ps(g.b, g.turn);
}

}  // namespace

}  // namespace music

#define QUILLON_WIDE QUILLON_AVX512
#include "music/mixer_wide_loops.h"

namespace music {

// The shared loops (mixer_wide_loops.h) at sixteen lanes. A part turn's
// masked stores keep within its frames, so out needs no room past them (no
// out_end).
QUILLON_AVX512 void mix_plain_avx512(const int16_t* s, int32_t length, int64_t& position, int64_t delta, float* out,
                                     int32_t n, float left, float right) {
    wide_mix_plain(s, length, position, delta, out, nullptr, n, left, right);
}

QUILLON_AVX512 void mix_laps_avx512(const int16_t* s, int32_t length, int64_t start, int64_t end, Pace& pace,
                                    int64_t& position, float* out, int32_t n, float left, float right) {
    wide_mix_laps(s, length, start, end, pace, position, out, nullptr, n, left, right);
}

QUILLON_AVX512 void mix_ramp_avx512(const int16_t* s, int32_t length, int64_t& position, int64_t delta, float* out,
                                    int32_t n, float& left, float& right, float left_step, float right_step) {
    wide_mix_ramp(s, length, position, delta, out, nullptr, n, left, right, left_step, right_step);
}

}  // namespace music
#endif
