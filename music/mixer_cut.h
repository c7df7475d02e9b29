// mixer_cut.h: how many frames a pass of the mixer makes before a voice
// reaches the end of its range, shared by mixer.cpp and the wide loops'
// runs of forward loop laps (mixer_wide_loops.h). pace_of takes a voice's
// step once a call; cut_pass then gives each pass's frames and whether it
// reaches the end; wrap_forward brings a position that reached a forward
// loop's end back into the loop. See mixer.cpp for the passes and the 2^-24
// counts.
#pragma once
#include <algorithm>
#include <cstdint>

namespace music {

inline constexpr uint32_t fallback_step24 = 97391;
inline constexpr int64_t far_frames = int64_t(1) << 24;

// ceiling(d / s) for 0 <= d <= s x 1,024 (so the result is at most 1,024):
// the quotient of two doubles, which is within a hair of the true one, put
// right by one product each way; an integer division costs several times
// as much.
inline int32_t frames_to_end(uint64_t d, uint32_t s) {
    int64_t q = int64_t(double(d) / double(s));
    if (uint64_t(q) * s < d) ++q;
    if (q > 0 && uint64_t(q - 1) * s >= d) --q;
    return int32_t(q);
}

// A voice's step as the counts of one call use it. Going either way the
// frames of a pass lie at base + k x stride (run_base, mixer_loops.h); the
// stride's magnitude forwards and backwards, each with what the counts need
// of it: its reciprocal (taken when first needed) and the count of the last
// pass that ended inside the call with the bounds it holds between; the
// passes between two loop ends mostly come to the same count.
struct Stride {
    int64_t stride;
    double inverse = 0.0;  // 1 / stride, once taken
    int64_t frames = 0;    // the last count, 0 for none
    int64_t low = 0, high = 0;  // it holds for a room above low and up to high
    uint64_t low24 = 0;    // (frames - 1) x step24
};

struct Pace {
    int64_t step;
    uint32_t step24;  // the step in 2^-24 frames (the fallback when 0)
    bool products;    // strides below 2^52: a count's products (up to 1,024 strides) fit in 63 bits
    Stride ahead, back;
};

inline constexpr int64_t product_stride = int64_t(1) << 52;

inline Pace pace_of(int64_t step) {
    Pace m;
    m.step = step;
    m.step24 = uint32_t(uint64_t(step) >> 8);
    if (m.step24 == 0) m.step24 = fallback_step24;
    m.ahead.stride = step & ~int64_t(1);
    m.back.stride = (step + 1) & ~int64_t(1);
    m.products = m.back.stride < product_stride;
    return m;
}

// The frames of one pass and whether it reaches the end of the range.
struct Pass {
    int32_t frames;
    bool end;
};

// The pass from a position `distance` (> 0) before the end of the range, at
// most rest frames; base is run_base of the position and room the distance
// from base to the end (base differs from the position at most in the
// lowest bit). Its frames are the fewest of: those that lie inside the range
// (frame 0, and frame k while k x stride < room), those the count at 2^-24
// precision gives, and rest; the end is reached unless rest is the fewest.
// Mostly comparisons and products alone tell which; a quotient is taken only
// where the end falls inside the call and the last count does not hold.
inline Pass cut_pass(const Pace& m, Stride& st, int64_t distance, int64_t room, int32_t rest) {
    const bool far = (distance >> 32) >= far_frames;
    const uint64_t d24 = uint64_t(distance) >> 8;
    if (rest == 1 || room > int64_t(rest - 1) * st.stride) {  // all rest frames lie inside
        if (far || d24 > uint64_t(m.step24) * uint64_t(rest)) return {rest, false};
        return {frames_to_end(d24, m.step24), true};
    }
    // Fewer than rest frames lie inside; a room above 0 here means a stride above 0.
    if (room <= 0) {
        if (far || d24 > 0) return {1, true};
    } else if (room > st.low && room <= st.high) {
        if (far || st.low24 < d24) return {int32_t(st.frames), true};
    } else if (st.frames > 0 && room > st.high && room - st.high <= st.stride) {
        // One frame more than the last count (passes round a loop mostly
        // alternate between two counts); the last count is kept.
        if (far || st.low24 + m.step24 < d24) return {int32_t(st.frames + 1), true};
    } else if (st.frames > 1 && room <= st.low && st.low - room < st.stride) {
        // One frame fewer.
        if (far || st.low24 - m.step24 < d24) return {int32_t(st.frames - 1), true};
    } else {
        if (st.inverse == 0.0) st.inverse = 1.0 / double(st.stride);
        int64_t inside = int64_t(double(room) * st.inverse);
        if (inside * st.stride < room) ++inside;
        if (inside > 1 && (inside - 1) * st.stride >= room) --inside;
        st.frames = inside;
        st.low = (inside - 1) * st.stride;
        st.high = inside * st.stride;
        st.low24 = uint64_t(inside - 1) * m.step24;
        if (far || st.low24 < d24) return {int32_t(inside), true};
    }
    return {frames_to_end(d24, m.step24), true};  // the coarse count ends a hair sooner
}

// A forward loop from start to end (32.32 frames) wraps a position that
// reached its end back by whole loop lengths.
inline void wrap_forward(int64_t start, int64_t end, int64_t& p) {
    const int64_t loop = end - start;
    p -= loop;
    if (p >= end) p -= loop * ((p - end) / loop + 1);
    if (p < start) p = start;  // the pass stopped a hair short of the loop end
}

}  // namespace music
