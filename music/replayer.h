// replayer.h: rows, ticks and effects. replayer_tick runs one tick of the
// song (the first tick of a row reads its cells and starts notes; the others
// continue the effects), then hands every channel to update_voice.
//
//   replayer_reset();                     // at start, after the load
//   if (song.samples_left == 0) replayer_tick();   // from the buffer fill
#pragma once
#include <cstdint>

#include "music/state.h"

namespace music {

void set_bpm(int32_t bpm);  // samples_per_tick = 2.5 x song.rate / bpm: 110250 / bpm at 44,100 Hz (bpm 0: as 1)
// After a load: every channel and voice zeroed, channel k on voice k, voices
// with their index and a step of 1.0, the song's play state at its start
// values (speed and BPM from the header), so the next tick plays order 0, row 0.
void replayer_reset();
void replayer_tick();
void play_row();
void continue_row();
// A key-off on the channel (its instrument may be null). Under FastTracker
// 2's rules an instrument without a volume envelope drops the volume to 0.
void key_off(ChannelState& c, const Instrument* ins);
// FastTracker 2's rules: a cell held back by EDy, played on tick y.
void play_held_note(ChannelState& c, const Cell& cell);
// The order-table entries the song plays: its length, at most the 256 stored.
int32_t song_orders();

}  // namespace music
