// play_cursor.h: the play position of a looping wave buffer that one thread
// (the caller's) writes and another (the sound device's) reads, with the
// ordering both need; the SDL and scripted wave devices keep theirs in one.
//
// The caller rewrites a part of the buffer only after the position has
// passed it, while the device reads the buffer concurrently, so both
// directions are ordered by release/acquire pairs:
// - the device's read of a part happens before the caller's rewrite: the
//   device stores the advanced position with release (play_cursor_advance),
//   and the position query loads it with acquire (play_cursor_report);
// - the caller's writes happen before the device's later read: every
//   position query (and the write of the header, play_cursor_publish) adds
//   to `published` with release, and the device loads `published` with
//   acquire before it copies (play_cursor_take), so everything the caller
//   wrote before any query the device has seen is visible to it. The caller
//   rewrites a part many queries before the play position comes round to it
//   again.
#pragma once
#include <atomic>
#include <cstdint>

#include "platform/wave.h"

namespace platform::common {

struct PlayCursor {
    std::atomic<uint32_t> position{0};   // bytes consumed since the write or the last reset
    std::atomic<uint32_t> published{0};  // counts the caller's publications
};

// The caller's side: makes its writes so far visible to the device.
inline void play_cursor_publish(PlayCursor& c) { c.published.fetch_add(1, std::memory_order_release); }

// The caller's side: wave_out_get_position for a device's cursor (null: no
// device), publishing as it goes.
inline uint32_t play_cursor_report(PlayCursor* c, MMTime* time) {
    if (!c || !time) return MMSYSERR_INVALHANDLE;
    play_cursor_publish(*c);
    time->type = TIME_BYTES;
    time->bytes = c->position.load(std::memory_order_acquire);
    return MMSYSERR_NOERROR;
}

// The device's side: the position to read at, with the caller's writes seen.
inline uint32_t play_cursor_take(PlayCursor& c) {
    c.published.load(std::memory_order_acquire);
    return c.position.load(std::memory_order_relaxed);
}

// The device's side: the position after what it read.
inline void play_cursor_advance(PlayCursor& c, uint32_t position) {
    c.position.store(position, std::memory_order_release);
}

}  // namespace platform::common
