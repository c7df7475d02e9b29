// mixer.h: the mixer. mix_voices resamples every sounding voice and adds it
// into stream.mix_buffer; the buffer fill (fill.h) calls it between tick
// boundaries.
#pragma once
#include <cstdint>

#include "music/state.h"

namespace music {

// Adds n frames (1..1024) of every sounding voice into stream.mix_buffer from
// frame `first_frame` on, and advances the voices.
void mix_voices(int32_t first_frame, int32_t n);
// Silences channel 0..31 (muted non-zero) or lets it sound again, from the
// next mix on, for the streaming player and the offline render alike; other
// channels are ignored. A muted channel's voices are still mixed (into a
// scratch buffer), so they move on exactly as heard: unmuting picks them up
// where they would be, at the cost of mixing them all the same.
void mixer_mute_channel(int32_t channel, int32_t muted);
bool mixer_channel_muted(int32_t channel);
// The mixing loops (plain and gain ramp) and the block's conversion to output bytes run
// several frames a turn with AVX2 where the processor has it (the default),
// with the same result bit for bit; tests turn it off to compare.
// mixer_use_wide_steps returns the previous setting.
bool mixer_use_wide_steps(bool on);
bool mixer_wide_steps();
// While the wide steps are on, the loops run sixteen frames a turn with
// AVX-512 where the processor has it (the default), else eight with AVX2;
// tests turn it off to compare the two. Returns the previous setting.
bool mixer_use_widest_steps(bool on);

}  // namespace music
