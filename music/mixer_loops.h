// mixer_loops.h: the mixer's scalar loops and position steps, shared by the
// mixer (mixer.cpp) and its wide loops (mixer_wide_loops.h and the lane
// primitives of mixer_wide.cpp and mixer_wide512.cpp), which start on them.
// Positions are 32.32 fixed-point frames; see mixer.cpp for how they move.
#pragma once
#include <algorithm>
#include <cstdint>
#include <cstring>

namespace music {

inline constexpr float fraction_scale = 1.0f / 2147483648.0f;

inline int64_t next_position(int64_t p, int64_t delta) { return (p & ~int64_t(1)) + delta; }

// From the second frame on, positions move by this even stride.
inline int64_t stride_of(int64_t delta) {
    return delta >= 0 ? (delta & ~int64_t(1)) : -((-delta + 1) & ~int64_t(1));
}

// A run from position p reads the values at run_base(p, delta) + k x stride
// for frames k = 0, 1, ... and ends there at frame n (n >= 1): from frame 1
// on that is where next_position puts it (the lowest bit of delta goes into
// the base, the rest into the stride), and frame 0 differs from p at most in
// the fraction's lowest bit, which no read uses (interpolate takes the top 31
// bits).
inline int64_t run_base(int64_t p, int64_t delta) { return (p & ~int64_t(1)) | (delta & 1); }

inline float interpolate(const int16_t* s, int64_t p) {
    const int32_t i = int32_t(p >> 32);
    const float t = float(int32_t(uint32_t(p) >> 1)) * fraction_scale;
    const float a = float(s[i]);
    return a + float(int32_t(s[i + 1]) - int32_t(s[i])) * t;
}

// n frames at constant gains, two a turn.
inline void mix_plain_scalar(const int16_t* s, int64_t& position, int64_t delta, float* out, int32_t n, float left,
                             float right) {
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

// n frames with the gains moving by their steps after every frame.
inline void mix_ramp_scalar(const int16_t* s, int64_t& position, int64_t delta, float* out, int32_t n, float& left,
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

// A ramp's gain x moves on by adding its step once a frame, each sum rounded.
// While x and its next value lie strictly inside one binade [lo, 2 lo) and
// the step is not exactly half a unit of it away from a multiple, every
// rounded addition adds the same multiple r of the unit (the first addition's
// result minus x), so the next frames' gains are x + j x r, each exact. This
// gives how many frames (at most max) that holds for, and r; 0 where the next
// addition has to be made on its own (a binade's edge, a tie, zero, negative
// and subnormal gains).
inline int32_t ramp_run(float x, float step, int32_t max, float* increment) {
    *increment = 0.0f;
    uint32_t bits, still;
    std::memcpy(&bits, &x, sizeof bits);
    const float same = x + step;
    std::memcpy(&still, &same, sizeof still);
    if (step == 0.0f && still == bits) return max;  // a side that does not move
    const uint32_t exponent = bits >> 23;  // with the sign bit: negative gains are not run
    if (exponent < 24 || exponent > 253) return 0;
    // lo = 2^(e - 127), unit = 2^(e - 150) and 1 / unit, all normal for these e;
    // scaling by 1 / unit is exact.
    const uint32_t lo_bits = exponent << 23, unit_bits = (exponent - 23) << 23, per_unit_bits = (277 - exponent) << 23;
    float lo, unit, per_unit;
    std::memcpy(&lo, &lo_bits, sizeof lo);  // x in [lo, 2 lo)
    std::memcpy(&unit, &unit_bits, sizeof unit);
    std::memcpy(&per_unit, &per_unit_bits, sizeof per_unit);
    const float hi = 2.0f * lo;
    const float next = x + step;
    const float r = next - x;    // exact (Sterbenz): both lie in [lo, hi)
    const float off = step - r;  // exact: at most half a unit
    if (!(next > lo && next < hi) || off == 0.5f * unit || off == -0.5f * unit) return 0;
    *increment = r;
    const int32_t units = int32_t(r * per_unit);  // exact, below 2^23 in magnitude
    if (units == 0) return max;
    const uint32_t size = uint32_t(units < 0 ? -units : units);
    const uint32_t room = uint32_t((r > 0 ? hi - x : x - lo) * per_unit);  // exact, at most 2^23
    // The frames that keep x inside: j x size < room, for j up to the result.
    if (uint64_t(size) * uint32_t(max) < room) return max;
    return int32_t(std::min<uint32_t>((room - 1) / size, uint32_t(max)));
}

}  // namespace music
