// pass.cpp: the pass rule (pass.h) on the player's replayer.
//
// pass_plan calls replayer_tick directly, as fill_block would at each tick
// boundary, and advances its own frame count by samples_left as the tick set
// it; nothing is mixed, and the row order, ticks and tempo do not depend on
// the voices, so the frames match a real render exactly. A render of a known
// length takes the same steps (pass_walk_before/after) from fill_block's
// tick hook instead, and walks the song only once.
//
// A played row is remembered by a 64-bit key: order (8 bits), row (16 bits)
// and a 40-bit hash of the 32 channels' loop counters (0 when none runs, so
// rows outside pattern loops compare exactly). The set is capped so that a
// song that never repeats cannot grow it past a few tens of MiB; rows past
// the cap are still compared, and the hard limit ends such a song.
#include "music/pass.h"

#include <unordered_set>

#include "music/offline.h"
#include "music/replayer.h"
#include "music/state.h"

namespace music {

namespace {

constexpr size_t remembered_rows_cap = size_t(1) << 20;

uint64_t loop_hash(const uint8_t counts[max_channels]) {
    uint64_t h = 0xcbf29ce484222325ull;
    bool any = false;
    for (int32_t k = 0; k < max_channels; ++k) {
        any = any || counts[k] != 0;
        h = (h ^ counts[k]) * 0x100000001b3ull;
    }
    if (!any) return 0;
    h &= (uint64_t(1) << 40) - 1;
    return h ? h : 1;
}

uint64_t counts_hash() {
    uint8_t counts[max_channels];
    for (int32_t k = 0; k < max_channels; ++k) counts[k] = uint8_t(channels[k].loop_count);
    return loop_hash(counts);
}

}  // namespace

void pass_walk_start(PassWalk* w, const PassLimits& limits) {
    w->limits = limits;
    w->plan = PassPlan{};
    w->played.clear();
    w->previous_order = -1;
    w->row_start = false;
    w->counts_hash = 0;
}

void pass_walk_before(PassWalk* w) {
    w->row_start = song.tick == 0;
    if (w->row_start) w->counts_hash = counts_hash();
}

int32_t pass_walk_after(PassWalk* w) {
    if (w->row_start) {
        const int32_t order = song.order, row = song.row;
        const uint64_t key = uint64_t(order & 0xFF) | uint64_t(row & 0xFFFF) << 8 | w->counts_hash << 24;
        // FastTracker 2 plays a wrap or jump back to the start on while a
        // pattern loop's counter still runs there (a jump out of a loop
        // leaves it running): the song ends where the row comes round with
        // the counters as they were.
        const bool loops_idle = !ft2_rules() || w->counts_hash == 0;
        const bool wrapped = w->previous_order > order && row == 0 && (order == 0 || order == song.restart) &&
                             loops_idle;
        if (wrapped || w->played.count(key)) {
            w->plan.passes += 1;
            if (w->limits.passes > 0 && w->plan.passes >= w->limits.passes) return 0;
            w->played.clear();
        }
        if (w->played.size() < remembered_rows_cap) w->played.insert(key);
        w->previous_order = order;
        w->plan.rows += 1;
    }
    w->plan.ticks += 1;
    return 1;
}

void pass_walk_song(const PassLimits& limits, int64_t hard_limit, PassPlan* out, PassRowHook row, void* context) {
    int64_t target = hard_limit;
    if (limits.frames > 0 && limits.frames < target) target = limits.frames;
    PassWalk w;
    pass_walk_start(&w, limits);
    int64_t frame = 0;
    bool ended = false;
    while (frame < target) {
        pass_walk_before(&w);
        replayer_tick();
        if (!pass_walk_after(&w)) {
            ended = true;
            break;
        }
        if (row && w.row_start) row(context, frame);
        frame += song.samples_left > 0 ? song.samples_left : 1;
    }
    *out = w.plan;
    out->frames = ended ? frame : target;
    out->hit_limit = !ended && (limits.frames == 0 || limits.frames > hard_limit);
}

int32_t pass_plan(const void* data, int32_t size, int32_t kind, const PassLimits& limits, PassPlan* out) {
    *out = PassPlan{};
    if (!offline_start(data, size, kind)) return 0;
    pass_walk_song(limits, hard_limit_seconds * song.rate, out, nullptr, nullptr);
    offline_stop();
    return 1;
}

}  // namespace music
