// mixer_wide.cpp: the mixer's plain and ramp loops eight frames a turn with
// AVX2, for processors that have it; mix_plain and mix_ramp in mixer.cpp pick
// them while the wide steps are on. Each starts and ends on the scalar loops
// (mixer_loops.h).
#include <algorithm>
#include <cstdint>

#include "music/mixer_loops.h"
#include "music/mixer_wide.h"
#include "platform/cpu.h"

#ifdef QUILLON_X86
namespace music {

namespace {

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

}  // namespace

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

}  // namespace music
#endif
