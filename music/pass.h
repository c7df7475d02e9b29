// pass.h: how long a render is: one or more passes of the song, or a number
// of frames, never more than a hard limit.
//
//   music::PassLimits limits{1, 0};               // one pass
//   music::PassPlan plan;
//   if (!music::pass_plan(bytes, size, 1, limits, &plan)) fail;   // kinds as player_start
//   render plan.frames frames
//
// The pass rule. The song is walked tick by tick on the player's own
// replayer, without mixing, keeping the tick clock exactly as the buffer
// fill keeps it, so every row's first frame is known. A pass ends at the
// first frame of a row that
//   1. was already played in this pass at the same point of every pattern
//      loop: the same order and row with the same loop counters on every
//      channel (so the repeats an E6x loop makes are not the end, but a row
//      met again with the loops where they were is), or
//   2. is row 0 of order 0 or of the restart order, reached from a later
//      order: the song wrapping round, or jumping back to its beginning
//      (by FastTracker 2's rules only while no pattern loop's counter runs:
//      with one running, rule 1 ends the pass where the counters come round).
// That row then starts the next pass. Songs that jump in circles end at the
// first row they meet again; songs whose loop counters never come round, or
// that are very long, end at the hard limit (30 minutes of audio).
#pragma once
#include <cstdint>
#include <unordered_set>

#include "music/format.h"

namespace music {

// The longest render the pass rule plans: 30 minutes of audio.
constexpr int64_t hard_limit_seconds = 30 * 60;

struct PassLimits {
    int32_t passes;  // end after this many passes; 0: passes do not end the render
    int64_t frames;  // end after this many frames; 0: frames do not end it (the hard limit still does)
};

struct PassPlan {
    int64_t frames;   // frames to render
    int64_t rows;     // rows begun within them
    int64_t ticks;    // ticks begun within them
    int32_t passes;   // passes completed within them
    bool hit_limit;   // the hard limit ended the render
};

// Loads the module (it uses the player's global state, stopping whatever
// plays) by the rule set music::player_set_rules and the rate
// music::offline_set_rate chose, and walks the song from its start to the end
// the limits set (frames count at that rate; the hard limit is
// hard_limit_seconds of them). 1 on success, 0 when the module does not load.
int32_t pass_plan(const void* data, int32_t size, int32_t kind, const PassLimits& limits, PassPlan* out);

// The walk itself, on the module already loaded, from the song state as it
// is (the caller puts it at the start, and saves and restores what it wants
// kept): ticks run without mixing until the limits end the walk or
// `hard_limit` frames have passed. row(context, frame) is called for every
// row begun, after its first tick, with the row's first frame (null: none).
using PassRowHook = void (*)(void* context, int64_t frame);
void pass_walk_song(const PassLimits& limits, int64_t hard_limit, PassPlan* out, PassRowHook row, void* context);

// The same walk step by step, around the replayer's ticks wherever they run
// (pass_plan's own loop, or a render's fill through a tick hook, so that a
// render whose length is known needs no walk of its own):
//   PassWalk w; pass_walk_start(&w, limits);
//   for each tick: pass_walk_before(&w); replayer_tick(); if (!pass_walk_after(&w)) the limit ends here;
// w.plan counts the rows, ticks and passes begun; frames are the caller's.
struct PassWalk {
    PassLimits limits;
    PassPlan plan;
    std::unordered_set<uint64_t> played;
    int32_t previous_order;
    bool row_start;
    uint64_t counts_hash;
};
void pass_walk_start(PassWalk* w, const PassLimits& limits);
void pass_walk_before(PassWalk* w);
// 0 when this tick begins the row that ends the last pass the limits ask
// for (that tick is not counted).
int32_t pass_walk_after(PassWalk* w);

}  // namespace music
