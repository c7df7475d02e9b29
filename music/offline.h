// offline.h: rendering a module without a sound device, as fast as the
// machine allows. The blocks are exactly the ones the streaming player would
// hand to the device, in the same order, for the same module and volume.
//
//   if (!music::offline_start(bytes, size, 1)) fail;   // kinds as player_start
//   for (...) { const uint8_t* b = music::offline_block(); write(b, music::block_bytes); }
//   music::offline_stop();
//
// It works on the player's single global state, so it stops the streaming
// player first, and player_start ends an offline render.
#pragma once
#include <cstdint>

#include "music/format.h"

namespace music {

// The output rate of the following offline starts, min_rate..max_rate frames
// per second (format.h; the default is output_rate). 1 set, 0 refused (the
// rate is kept). The tempo and the pitch stay; the streaming player always
// plays at output_rate.
int32_t offline_set_rate(int32_t frames_per_second);
int32_t offline_rate();

// Loads the module and sets the song to its start. 1 on success, 0 when the
// module cannot be had or loaded (everything is released again).
int32_t offline_start(const void* data, int32_t size, int32_t kind);
// Renders the next block and returns its block_bytes (block_frames frames of
// 16-bit little-endian left and right), valid until the ring comes round
// again. Null, rendering nothing, when no offline render is started (before
// offline_start, after offline_stop or a failed start, while the streaming
// player plays).
const uint8_t* offline_block();
// The largest absolute output sample of each side (0..32768) in the block
// offline_block returned last.
void offline_block_peaks(int32_t* left, int32_t* right);
// Calls hook(context, frame, after) around every tick the following blocks
// run: before the tick (after false) and after it (after true), with the
// tick's first frame within its block. offline_stop removes it.
using OfflineTickHook = void (*)(void* context, int32_t frame, bool after);
void offline_set_tick_hook(OfflineTickHook hook, void* context);
// Releases the module and the tick hook; offline_block refuses from here on.
void offline_stop();

}  // namespace music
