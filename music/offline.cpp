// offline.cpp: offline rendering (offline.h) on the player's own start steps
// and fill_block, so its output cannot drift from the streaming player's.
#include "music/offline.h"

#include "music/fill.h"
#include "music/setup.h"
#include "music/source.h"
#include "music/state.h"
#include "music/stream.h"

namespace music {

int32_t offline_set_rate(int32_t frames_per_second) {
    if (frames_per_second < min_rate || frames_per_second > max_rate) return 0;
    stream.next_rate = frames_per_second;
    return 1;
}

int32_t offline_rate() { return stream.next_rate > 0 ? stream.next_rate : output_rate; }

int32_t offline_start(const void* data, int32_t size, int32_t kind) {
    player_stop();
    if (!data) return 0;
    source_select(kind, size);
    if (!song_setup(data)) return player_stop();
    return 1;
}

const uint8_t* offline_block() {
    if (!stream.heap || stream.device) return nullptr;  // no module, or it is the streaming player's
    const int32_t block = stream.block_index.load(std::memory_order_relaxed);
    fill_block();
    return stream.wave_buffer + size_t(block) * block_bytes;
}

void offline_block_peaks(int32_t* left, int32_t* right) {
    *left = stream.peak_left;
    *right = stream.peak_right;
}

void offline_set_tick_hook(OfflineTickHook hook, void* context) { fill_set_tick_hook(hook, context); }

void offline_stop() {
    fill_set_tick_hook(nullptr, nullptr);
    player_stop();
}

}  // namespace music
