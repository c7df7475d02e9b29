// pacing.cpp: frame pacing in the browser, on the beat of
// platform/common/beat.h. Each frame yields to the browser (which then shows
// the canvas and delivers events and audio requests) until its frame's
// deadline, running the player's thread whenever its sleeps end meanwhile; a
// frame that is already late still yields once, so the page stays responsive.
#include "platform/common/beat.h"
#include "platform/pacing.h"
#include "platform/web/web_state.h"

namespace platform {

namespace {
common::Beat beat;
}  // namespace

void pace_frame() {
    const int64_t now = int64_t(web::now_ms() * 1e6);
    const int64_t due = common::beat_next(beat, now);
    web::wait_ms(due > now ? double(due - now) / 1e6 : 0);
}

}  // namespace platform
