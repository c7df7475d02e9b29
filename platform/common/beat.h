// beat.h: the frame beat that every back end's pace_frame keeps, as plain
// arithmetic on nanoseconds (no clock, no waiting), so the rule is the same
// everywhere and can be tested alone.
//
//   Beat b{};                               // one per program
//   int64_t due = beat_next(b, now_ns);     // each frame
//   if (due > now_ns) wait until `due` (an absolute deadline, by sleeping);
//
// The rule: frame k is due at start + k * frame_interval_ns. A frame that
// comes late by up to beat_stall_ns keeps that grid: it does not wait, and
// the frames after it catch up, so short jitter does not lower the average
// rate. A later frame is a real stall (a hidden window, a busy machine) and,
// like the very first frame, starts a new grid from now, so the frames after
// it do not race to make up the lost time.
//
// After a present that waited for the vertical retrace of a 60 Hz display
// (the SDL back end's), the retrace is the beat: beat_after_retrace follows
// it instead of waiting, unless the present came back far too early (a
// retrace wait that does not wait), in which case the deadline is kept.
#pragma once
#include <cstdint>

namespace platform::common {

constexpr int64_t frame_interval_ns = 1000000000 / 60;    // 16,666,666 ns: 60 frames a second
constexpr int64_t beat_stall_ns = 3 * frame_interval_ns;  // later than this restarts the beat

struct Beat {
    int64_t next = 0;  // when the next frame is due; 0 before the first frame
};

// The deadline this frame waits for (<= now: no wait), and the beat moved on.
inline int64_t beat_next(Beat& b, int64_t now) {
    if (b.next == 0 || now > b.next + beat_stall_ns) {
        b.next = now + frame_interval_ns;
        return now;
    }
    int64_t due = b.next;
    b.next += frame_interval_ns;
    return due;
}

// The same after a present that waited for the retrace.
inline int64_t beat_after_retrace(Beat& b, int64_t now) {
    if (b.next != 0 && now < b.next - frame_interval_ns / 2) return beat_next(b, now);
    b.next = now + frame_interval_ns;
    return now;
}

// Whether waiting for the retrace of a display refreshing `refresh_hz` times a
// second gives 60 frames a second. 0 (unknown) does not.
inline bool retrace_gives_60(int refresh_hz) { return refresh_hz >= 59 && refresh_hz <= 61; }

}  // namespace platform::common
