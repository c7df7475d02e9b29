// mixer_wide_loops.h: the control flow of the mixer's wide plain and ramp
// loops, one copy for both widths. mixer_wide.cpp (AVX2, eight frames a
// turn) and mixer_wide512.cpp (AVX-512, sixteen) each define the lane
// primitives below and QUILLON_WIDE as their target (QUILLON_AVX2,
// QUILLON_AVX512: mixer_wide.h), include this file, and let their exported
// mix_plain_*, mix_laps_* and mix_ramp_* jump to wide_mix_plain,
// wide_mix_laps and wide_mix_ramp. So every instruction of a width is
// compiled under that width's target alone, with no function template (GCC
// inlines no target-attributed function into one without that target) and
// no whole file compiled with -mavx2 or -mavx512f (an inline function of a
// header compiled there could be the copy the linker keeps for baseline
// code). Include it nowhere else.
//
// wide_mix_plain, wide_mix_laps and wide_mix_ramp are kept out of line (the
// exported functions jump to them): GCC then optimises each once, as a
// function of its own; inlined into the exported functions, the ramp loop
// comes out with more spills.
//
// The primitives, in music's unnamed namespace, each carrying QUILLON_WIDE:
//   wide_lanes               frames a turn
//   WideFloats               a vector of wide_lanes floats: a turn's values,
//                            or the gains (left, right, ...) of half a turn
//   Wide wide_start(p, stride, length)
//                            the turns of a run from p on by stride (w.p is
//                            the position of the next turn's first frame)
//   wide_values(s, w)        the values of a turn; moves on by a turn
//   wide_values_part(s, w, n)
//                            the values of its first n frames (1 ..
//                            wide_lanes - 1); does not move on
//   wide_add(out, v, gains_a, gains_b)
//                            adds a turn's values times the gains into out,
//                            gains_a for the first half, gains_b the second
//   wide_add_part(out, v, gains_a, gains_b, n, room)
//                            the same for the first n frames only; room:
//                            out has room for a whole turn's frames
//   wide_gains(l, r)         l, r, l, r, ...
//   wide_load(gains)         a vector of gains from memory aligned to its size
//   WideRamp wide_ramp(l, r, left_by, right_by)
//                            a turn's gains l + k x left_by and r + k x
//                            right_by (k = 0 .. wide_lanes - 1) in .a and .b,
//                            and in .turn what moves them on by a turn
//   wide_ramp_next(g)        moves g on by a turn: g.a and g.b plus g.turn
#include <algorithm>
#include <cstdint>

#include "music/mixer_cut.h"
#include "music/mixer_loops.h"

#ifdef QUILLON_X86
namespace music {

namespace {

// n (4 or more) frames at constant gains (gains: wide_gains of them).
QUILLON_WIDE __attribute__((always_inline)) inline void wide_plain_run(const int16_t* s, int32_t length,
                                                                       int64_t& position, int64_t delta, float* out,
                                                                       const float* out_end, int32_t n,
                                                                       WideFloats gains) {
    Wide w = wide_start(run_base(position, delta), stride_of(delta), length);
    for (; n >= wide_lanes; n -= wide_lanes, out += 2 * wide_lanes) wide_add(out, wide_values(s, w), gains, gains);
    if (n > 0) {
        wide_add_part(out, wide_values_part(s, w, n), gains, gains, n, out + 2 * wide_lanes <= out_end);
        w.p += int64_t(n) * w.stride;
    }
    position = w.p;
}

QUILLON_WIDE __attribute__((noinline)) void wide_mix_plain(const int16_t* s, int32_t length, int64_t& position,
                                                           int64_t delta, float* out, const float* out_end, int32_t n,
                                                           float left, float right) {
    if (n < 4) return mix_plain_scalar(s, position, delta, out, n, left, right);
    wide_plain_run(s, length, position, delta, out, out_end, n, wide_gains(left, right));
    // The upper halves of the vector registers are cleared before the scalar
    // code runs on: the compiler does so on return but not before a tail
    // call, and SSE code that starts with them dirty runs several times
    // slower on many Intel processors (the whole render went at half speed).
    _mm256_zeroupper();
}

// n frames at constant gains round a forward loop from start to end, from a
// position whose frame is at most the end's on (so every pass ends at the
// loop end, not the sample's): each lap's pass counted (cut_pass, mixer_cut.h)
// and mixed as wide_mix_plain mixes it, then wrapped (wrap_forward), just as
// mixer.cpp makes such passes one by one; held here, with the counts
// inlined (flatten), so that a short lap costs no call and no set-up of the
// loop's constants.
QUILLON_WIDE __attribute__((noinline, flatten)) void wide_mix_laps(const int16_t* s, int32_t length,
                                                                    int64_t start, int64_t end, Pace& pace,
                                                                    int64_t& position, float* out,
                                                                    const float* out_end, int32_t n, float left,
                                                                    float right) {
    const WideFloats gains = wide_gains(left, right);
    const int64_t delta = pace.step;
    int64_t p = position;
    while (n > 0) {
        Pass pass{0, true};
        const int64_t distance = end - p;
        if (distance > 0) pass = cut_pass(pace, pace.ahead, distance, end - run_base(p, delta), n);
        if (pass.frames >= 4)
            wide_plain_run(s, length, p, delta, out, out_end, pass.frames, gains);
        else if (pass.frames > 0)
            mix_plain_scalar(s, p, delta, out, pass.frames, left, right);
        n -= pass.frames;
        out += 2 * pass.frames;
        if (pass.end) wrap_forward(start, end, p);
    }
    position = p;
    _mm256_zeroupper();
}

// A ramp's gains go on by one rounded addition a frame. Where that adds the
// same amount every frame (ramp_run, mixer_loops.h: mostly so), a turn's
// gains are made in closed form, gain + frame x amount, exactly (the first
// turn's by products, each next one's by adding a turn's amounts, also
// exact); elsewhere (a binade's edge, a tie) a turn makes its additions one
// by one. The last frames, fewer than a turn, make one part turn.
QUILLON_WIDE __attribute__((noinline)) void wide_mix_ramp(const int16_t* s, int32_t length, int64_t& position,
                                                          int64_t delta, float* out, const float* out_end, int32_t n,
                                                          float& left, float& right, float left_step,
                                                          float right_step) {
    if (n < 4) return mix_ramp_scalar(s, position, delta, out, n, left, right, left_step, right_step);
    Wide w = wide_start(run_base(position, delta), stride_of(delta), length);
    float l = left, r = right;
    while (n > 0) {
        // Frames whose gains are l + j x left_by and r + j x right_by
        // (ramp_run), made in the vector registers: whole turns, and the
        // last part turn where the run reaches it.
        float left_by = 0, right_by = 0;
        const int32_t left_run = ramp_run(l, left_step, n, &left_by);
        const int32_t right_run = left_run >= std::min(n, wide_lanes) ? ramp_run(r, right_step, n, &right_by) : 0;
        const int32_t run = std::min(left_run, right_run);
        const int32_t m = run == n ? n : run & ~(wide_lanes - 1);
        if (m == 0) {
            // One turn with the additions made one by one.
            alignas(WideFloats) float gains[2 * wide_lanes] = {};
            const int32_t k_end = std::min(n, wide_lanes);
            for (int32_t k = 0; k < k_end; ++k) {
                gains[2 * k] = l;
                gains[2 * k + 1] = r;
                l += left_step;
                r += right_step;
            }
            if (n < wide_lanes) {
                wide_add_part(out, wide_values_part(s, w, n), wide_load(gains), wide_load(gains + wide_lanes), n,
                              out + 2 * wide_lanes <= out_end);
                w.p += int64_t(n) * w.stride;
                break;
            }
            wide_add(out, wide_values(s, w), wide_load(gains), wide_load(gains + wide_lanes));
            out += 2 * wide_lanes;
            n -= wide_lanes;
            continue;
        }
        WideRamp g = wide_ramp(l, r, left_by, right_by);
        int32_t k = 0;
        for (; k + wide_lanes <= m; k += wide_lanes, out += 2 * wide_lanes) {
            wide_add(out, wide_values(s, w), g.a, g.b);
            wide_ramp_next(g);
        }
        if (k < m) {  // the run's last frames, the last of all
            wide_add_part(out, wide_values_part(s, w, m - k), g.a, g.b, m - k, out + 2 * wide_lanes <= out_end);
            w.p += int64_t(m - k) * w.stride;
        }
        l += float(m) * left_by;
        r += float(m) * right_by;
        n -= m;
    }
    left = l;
    right = r;
    position = w.p;
    _mm256_zeroupper();
}

}  // namespace

}  // namespace music
#endif
