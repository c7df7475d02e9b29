// frames.cpp: rendering into the caller's buffers with position, passes and
// seeking (frames.h), on the offline player's blocks.
//
// The last block rendered stays in the player's ring (stream.wave_buffer)
// until the next one is; frames are handed out of it until it is used up.
// fill_block's tick hook notes every row begun in a block with its frame,
// which gives the position of any frame of the block. The first pass is
// walked without mixing (pass.h) from a copy of the song's start as far as a
// seek or the pass length needs, noting every row's first frame.
#include "music/frames.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "music/module_check.h"
#include "music/offline.h"
#include "music/pass.h"
#include "music/replayer.h"
#include "music/state.h"

namespace music {

namespace {

constexpr int64_t snapshot_blocks = 128;
constexpr int32_t max_block_rows = block_frames + 1;  // a tick lasts at least a frame

struct RowMark {
    int64_t frame;
    int32_t order, row;
};

// Everything a render carries from one block to the next.
struct PlayState {
    SongState song;
    ChannelState channels[max_channels];
    Voice voices[voice_count];
};

struct Snapshot {
    int64_t block;     // the next block to render
    RowMark last_row;  // the row playing at its first frame
    PlayState state;
};

// A pass walk (pass.h) that goes on where it stopped: the song state it
// stands at is kept aside, and the render's state put back after each step.
struct Walk {
    bool active = false;
    int32_t passes = 0;
    PassWalk walk;
    PlayState state;                   // the song where the walk stands
    int64_t frame = 0;                 // the walk's next tick begins here
    int64_t end = -1;                  // the end of the last pass, once found
    std::vector<RowMark> rows;         // rows begun (when kept)
    bool keep_rows = false;
};

struct Frames {
    bool open = false;
    std::vector<uint8_t> module;
    int32_t passes = 0;
    // The block last rendered (null: none since the open or a seek's restore).
    const uint8_t* block = nullptr;
    int64_t block_start = 0;
    int64_t next_block = 0;  // the block the next fill renders
    int64_t next_frame = 0;  // the next frame handed out
    // Rows begun in the block last rendered; rows[0] is the row playing at
    // its first frame (or the last one before it).
    RowMark rows[max_block_rows + 1];
    int32_t row_count = 0;
    int64_t filling_start = 0;  // the first frame of the block being filled
    std::vector<Snapshot> snapshots;
    // Two pass walks from the song's start, each run only as far as it is
    // needed: the first pass (its rows, for seeks; its end, for seeks and the
    // pass length) and the end of the last pass the render plays (`passes`),
    // kept a second ahead of the render, so any number of passes costs
    // nothing up front.
    Walk first, ending;
};

Frames f;

void save(PlayState& s) {
    s.song = song;
    std::memcpy(s.channels, channels, sizeof channels);
    std::memcpy(s.voices, voices, sizeof voices);
}

// The records hold pointers only into the module (which stays loaded) and
// into voices[] itself, so copies put back are whole.
void restore(const PlayState& s) {
    song = s.song;
    std::memcpy(channels, s.channels, sizeof channels);
    std::memcpy(voices, s.voices, sizeof voices);
}

void note_row(int64_t frame) {
    if (f.row_count > 0 && f.rows[f.row_count - 1].frame == frame) f.row_count -= 1;  // a tick can hold no frame
    if (f.row_count >= max_block_rows + 1) {
        std::memmove(f.rows, f.rows + 1, sizeof(RowMark) * size_t(max_block_rows));
        f.row_count -= 1;
    }
    f.rows[f.row_count++] = RowMark{frame, song.order, song.row};
}

void tick_hook(void*, int32_t frame, bool after) {
    if (after && song.played_tick == 0) note_row(f.filling_start + frame);
}

RowMark last_row() { return f.row_count > 0 ? f.rows[f.row_count - 1] : RowMark{0, 0, 0}; }

int64_t hard_limit() { return hard_limit_seconds * int64_t(song.rate); }

void take_snapshot() {
    if (f.next_block % snapshot_blocks != 0) return;
    if (!f.snapshots.empty() && f.snapshots.back().block >= f.next_block) return;
    if (f.next_block * block_frames > hard_limit()) return;  // seeks stay within a pass
    Snapshot s;
    s.block = f.next_block;
    s.last_row = last_row();
    save(s.state);
    f.snapshots.push_back(s);
}

// Renders the next block of the grid.
void fill_next() {
    take_snapshot();
    const RowMark carried = last_row();
    f.row_count = 0;
    if (f.next_block > 0) f.rows[f.row_count++] = carried;
    f.filling_start = f.next_block * block_frames;
    f.block = offline_block();
    f.block_start = f.filling_start;
    f.next_block += 1;
}

// Puts a walk at the song's start (the copy taken at the load).
void walk_start(Walk& w, int32_t passes, bool keep_rows) {
    w.active = passes > 0;
    w.passes = passes;
    w.keep_rows = keep_rows;
    w.frame = 0;
    w.end = -1;
    w.rows.clear();
    if (!w.active) return;
    pass_walk_start(&w.walk, PassLimits{passes, 0});
    w.state = f.snapshots.front().state;
}

// Walks on until every tick that begins at or before `frame` is walked, or
// the last pass ends (each pass ending after 30 minutes at the latest).
void walk_to(Walk& w, int64_t frame) {
    if (!w.active || w.end >= 0 || w.frame > frame) return;
    static PlayState kept;
    save(kept);
    restore(w.state);
    const int64_t limit = hard_limit() * w.passes;
    while (w.frame <= frame) {
        if (w.frame >= limit) {
            w.end = limit;
            break;
        }
        pass_walk_before(&w.walk);
        replayer_tick();
        if (!pass_walk_after(&w.walk)) {
            w.end = w.frame;
            break;
        }
        if (w.keep_rows && w.walk.row_start) w.rows.push_back(RowMark{w.frame, song.order, song.row});
        w.frame += song.samples_left > 0 ? song.samples_left : 1;
    }
    save(w.state);
    restore(kept);
}

// The end of the render when it lies at or before `frame` (the walk goes on
// to a second past it), else -1.
int64_t end_before(int64_t frame) {
    if (!f.ending.active) return -1;
    if (f.ending.end < 0 && f.ending.frame <= frame) walk_to(f.ending, frame + song.rate);
    return f.ending.end;
}

// The end of the first pass: walked to it.
int64_t first_pass_frames() {
    walk_to(f.first, INT64_MAX);
    return f.first.end;
}

void find_end() { walk_start(f.ending, f.passes, false); }

// Loads f.module by the settings as they are now.
int32_t load() {
    offline_set_tick_hook(nullptr, nullptr);
    if (!offline_start(f.module.data(), int32_t(f.module.size()), 1)) return 0;
    offline_set_tick_hook(tick_hook, nullptr);
    f.block = nullptr;
    f.block_start = f.next_block = f.next_frame = 0;
    f.row_count = 0;
    f.snapshots.clear();
    take_snapshot();
    walk_start(f.first, 1, true);
    find_end();
    return 1;
}

template <typename T, typename Convert>
int64_t render(T* out, int64_t count, Convert convert) {
    if (!f.open || !out || count < 1) return 0;
    int64_t done = 0;
    while (done < count) {
        const int64_t end = end_before(f.next_frame + block_frames);
        if (end >= 0 && f.next_frame >= end) break;
        if (!f.block || f.next_frame >= f.block_start + block_frames) fill_next();
        if (!f.block) break;
        int64_t n = f.block_start + block_frames - f.next_frame;
        if (n > count - done) n = count - done;
        if (end >= 0 && n > end - f.next_frame) n = end - f.next_frame;
        const uint8_t* from = f.block + (f.next_frame - f.block_start) * frame_bytes;
        for (int64_t k = 0; k < 2 * n; ++k) out[2 * done + k] = convert(int16_t(from[2 * k] | from[2 * k + 1] << 8));
        done += n;
        f.next_frame += n;
    }
    return done;
}

// The rows a pattern slot plays at an order (a slot without cells plays one
// empty row).
int32_t rows_at(int32_t order) {
    const int32_t slot = song.order_table[order];
    if (!song.pattern_table || slot >= song.pattern_slots) return 1;
    const PatternSlot& p = song.pattern_table[slot];
    return p.cells && p.rows > 0 ? p.rows : 1;
}

}  // namespace

int32_t frames_open(const void* data, size_t size) {
    frames_close();
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    if (module_refusal(bytes, size) != ModuleRefusal::none) return 0;
    f.module.assign(bytes, bytes + size);
    if (!load()) {
        frames_close();
        return 0;
    }
    f.open = true;
    return 1;
}

int32_t frames_restart() {
    if (!f.open) return 0;
    if (load()) return 1;
    frames_close();
    return 0;
}

void frames_close() {
    if (f.open) offline_stop();
    f.open = false;
    f.block = nullptr;
    f.module.clear();
    f.module.shrink_to_fit();
    f.snapshots.clear();
    f.snapshots.shrink_to_fit();
    for (Walk* w : {&f.first, &f.ending}) {
        w->active = false;
        w->rows.clear();
        w->rows.shrink_to_fit();
        w->walk.played.clear();
    }
    f.row_count = 0;
    f.next_frame = f.next_block = f.block_start = 0;
}

bool frames_is_open() { return f.open; }

void frames_set_passes(int32_t passes) {
    if (passes < 0) return;
    f.passes = passes;
    if (f.open) find_end();
}

int64_t frames_render(int16_t* out, int64_t count) {
    return render(out, count, [](int16_t v) { return v; });
}

int64_t frames_render_float(float* out, int64_t count) {
    return render(out, count, [](int16_t v) { return float(v) * (1.0f / 32768.0f); });
}

int64_t frames_pass_length() {
    return f.open ? first_pass_frames() : 0;
}

void frames_position(int32_t* order, int32_t* row, int64_t* frame) {
    RowMark at{0, 0, 0};
    if (f.open) {
        // The next frame begins a block not rendered yet: render it, so its
        // first row is known (its bytes are the same whenever it is rendered).
        if (!f.block || f.next_frame >= f.block_start + block_frames) fill_next();
        for (int32_t k = 0; k < f.row_count && f.rows[k].frame <= f.next_frame; ++k) at = f.rows[k];
        if (f.row_count > 0 && f.rows[0].frame > f.next_frame) at = f.rows[0];
    }
    if (order) *order = at.order;
    if (row) *row = at.row;
    if (frame) *frame = f.open ? f.next_frame : 0;
}

int32_t frames_seek_frame(int64_t frame) {
    if (!f.open || frame < 0) return 0;
    // Within the first pass: it has not ended at any tick begun by then.
    walk_to(f.first, frame);
    if (f.first.end >= 0 && frame > f.first.end) return 0;
    const int64_t block = frame / block_frames;
    if (!f.block || f.block_start != block * block_frames) {
        // The latest copy at or before the block, unless the render is
        // already nearer (still before it).
        const Snapshot* from = &f.snapshots.front();
        for (const Snapshot& s : f.snapshots)
            if (s.block <= block) from = &s;
        if (!(f.next_block <= block && f.next_block >= from->block)) {
            restore(from->state);
            f.next_block = from->block;
            f.block = nullptr;
            f.row_count = 0;
            if (from->block > 0) f.rows[f.row_count++] = from->last_row;
        }
        while (f.next_block <= block) fill_next();
    }
    f.next_frame = frame;
    return 1;
}

int32_t frames_seek_row(int32_t order, int32_t row) {
    if (!f.open || order < 0 || order >= song_orders() || row < 0 || row >= rows_at(order)) return 0;
    // The first time the first pass plays the row; failing that, the first
    // later row of the order it plays (only known once the pass is walked).
    for (size_t from = 0;;) {
        walk_to(f.first, f.first.frame + 10 * int64_t(song.rate));
        for (; from < f.first.rows.size(); ++from) {
            const RowMark m = f.first.rows[from];
            if (m.order == order && m.row == row) return frames_seek_frame(m.frame);
        }
        if (f.first.end >= 0) break;
    }
    for (const RowMark& m : f.first.rows)
        if (m.order == order && m.row > row) return frames_seek_frame(m.frame);
    return 0;
}

}  // namespace music
