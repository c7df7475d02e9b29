// interpolation.h: the mixer's better interpolations, asked for per start
// (player_set_interpolation): a 4-point cubic (Catmull-Rom) and an 8-tap
// windowed sinc. The mixer (mixer.cpp) cuts a voice into segments and handles
// loop ends as for linear interpolation; it hands each segment's frames to
// mix_taps when the song's interpolation is not linear.
//
// Both read a sample through a table of coefficients per phase (the top
// interpolation_phase_bits bits of the position's fraction), in 2.14 fixed
// point, built once with plain double arithmetic (no library functions), and
// sum the products in integers: the same bytes on every processor, whatever
// order a compiler sums them in.
//
// Taps that reach outside the frames a voice plays read what it will play or
// has played there: past the loop end the loop's start again (forward loop)
// or the loop backwards (ping-pong), before the loop start while the voice is
// inside the loop the loop's end (forward) or the loop forwards (ping-pong),
// before the sample start and past the end of a sample that does not loop
// silence. A voice that has not reached its loop yet reads the frames before
// the loop start as they are.
#pragma once
#include <cstdint>

#include "music/module.h"

namespace music {

constexpr int32_t interpolation_phase_bits = 10;
constexpr int32_t interpolation_phases = 1 << interpolation_phase_bits;
constexpr int32_t interpolation_one = 1 << 14;  // coefficient of unity

// n frames of a voice from position on (32.32 frames, moving by delta a frame
// exactly as the linear loops move it), added into out (left, right, ...) at
// gains left and right, which move by their steps after every frame (0 for a
// steady gain). Reads by the song's interpolation, cubic or sinc.
void mix_taps(const SampleRecord* sample, int64_t& position, int64_t delta, float* out, int32_t n, float& left,
              float& right, float left_step, float right_step);

// The value a voice reads at position p (32.32) of the sample, by the cubic
// (taps 4) or the sinc (taps 8): the same value mix_taps mixes there.
float interpolation_value(const SampleRecord* sample, int64_t p, int32_t taps);

// The coefficients of one phase (taps values, summing to interpolation_one).
const int16_t* interpolation_coefficients(int32_t taps, int32_t phase);

}  // namespace music
