// mixer_loops.h: the mixer's scalar loops and position steps, shared by the
// mixer (mixer.cpp) and its wide loops (mixer_wide.cpp), which start and end
// on them. Positions are 32.32 fixed-point frames; see mixer.cpp for how they
// move.
#pragma once
#include <cstdint>

namespace music {

inline constexpr float fraction_scale = 1.0f / 2147483648.0f;

inline int64_t next_position(int64_t p, int64_t delta) { return (p & ~int64_t(1)) + delta; }

// From the second frame on, positions move by this even stride.
inline int64_t stride_of(int64_t delta) {
    return delta >= 0 ? (delta & ~int64_t(1)) : -((-delta + 1) & ~int64_t(1));
}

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

}  // namespace music
