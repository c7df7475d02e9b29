// query.cpp: what the C library tells of the open module and where it is,
// and its seeking (quillon/xm.h), on the player's loaded tables and its
// frame render (music/frames.h).
#include <quillon/xm.h>

#include <cmath>
#include <cstring>

#include "music/frames.h"
#include "music/pass.h"
#include "music/replayer.h"
#include "music/state.h"
#include "music/interface/settings.h"

namespace {

// A name as the interface gives it: trailing spaces cut.
const char* shown(const char* name, size_t size) {
    static char out[32];
    size_t n = strnlen(name, size < sizeof out - 1 ? size : sizeof out - 1);
    while (n > 0 && name[n - 1] == ' ') --n;
    std::memcpy(out, name, n);
    out[n] = 0;
    return out;
}

double seconds_of(int64_t frames) { return double(frames) / double(music::song.rate > 0 ? music::song.rate : 44100); }

}  // namespace

extern "C" {

const char* qxm_title(void) {
    static char title[sizeof music::song_title];
    if (!music::frames_is_open()) return "";
    std::strcpy(title, shown(music::song_title, sizeof music::song_title));
    return title;
}

const char* qxm_instrument_name(int instrument) {
    if (instrument < 1 || instrument > qxm_instruments() || !music::song.instruments) return "";
    return music::song.instruments[instrument - 1].name;
}

int qxm_channels(void) { return music::frames_is_open() ? music::song.channels : 0; }

int qxm_orders(void) { return music::frames_is_open() ? music::song_orders() : 0; }

int qxm_instruments(void) { return music::frames_is_open() ? music::song.instrument_count & 0xFF : 0; }

double qxm_pass_seconds(void) { return music::frames_is_open() ? seconds_of(music::frames_pass_length()) : 0.0; }

void qxm_position(int* order, int* row, double* seconds) {
    int32_t o = 0, r = 0;
    int64_t frame = 0;
    music::frames_position(&o, &r, &frame);
    if (order) *order = o;
    if (row) *row = r;
    if (seconds) *seconds = music::frames_is_open() ? seconds_of(frame) : 0.0;
}

int qxm_seek_order(int order, int row) { return music::frames_seek_row(order, row); }

int qxm_seek_seconds(double seconds) {
    // No pass lasts longer than the pass rule's limit; within it the frame
    // is exact, and the frame render refuses one past the pass.
    if (!music::frames_is_open() || !(seconds >= 0.0) || seconds > double(music::hard_limit_seconds) + 1.0) return 0;
    return music::frames_seek_frame(std::llround(seconds * double(music::song.rate)));
}

}  // extern "C"
