// pacing.cpp: frame pacing on the performance counter, on the beat of
// platform/common/beat.h. The wait before a frame's deadline is one Sleep of
// the whole milliseconds left (the system timer runs at 1 ms resolution while
// the program runs); the beat's grid is absolute, so a wake-up a fraction of a
// millisecond off moves one frame, never the rate. Nothing spins.
#ifdef _WIN32
#include "platform/common/beat.h"
#include "platform/win32/win32_state.h"
#include <mmsystem.h>


namespace platform {

namespace {

// The performance counter in nanoseconds, without overflowing for years.
int64_t now_ns(int64_t frequency) {
    LARGE_INTEGER c;
    QueryPerformanceCounter(&c);
    const int64_t ticks = c.QuadPart;
    return ticks / frequency * 1000000000 + ticks % frequency * 1000000000 / frequency;
}

}  // namespace

void pace_frame() {
    static int64_t frequency;
    static common::Beat beat;
    if (!frequency) {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        frequency = f.QuadPart;
        timeBeginPeriod(1);
    }
    const int64_t now = now_ns(frequency);
    const int64_t due = common::beat_next(beat, now);
    if (due > now) Sleep(DWORD((due - now) / 1000000));
}

}  // namespace platform
#endif
