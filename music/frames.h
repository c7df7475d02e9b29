// frames.h: a module rendered into the caller's buffers, any number of frames
// at a time, with its position, its passes and seeking: what the C library
// (music/interface/) is built on. It renders the offline player's blocks
// (offline.h), so at 44,100 Hz its frames are the music programs' bytes.
//
//   if (!music::frames_open(bytes, size)) fail;    // rules, interpolation, rate as set
//   music::frames_set_passes(1);
//   while ((n = music::frames_render(out, 1024)) > 0) use 2 * n samples;
//   music::frames_seek_row(3, 0);                  // order 3, row 0, as if played there
//   music::frames_close();
//
// The timeline. Frames count from the song's first frame (0); the blocks
// are rendered on the grid of 1,024 frames from there, whatever the seeks
// and the counts asked for, so a block's bytes never depend on how it was
// reached.
//
// Seeking. A seek goes to a frame within the first pass (pass.h) and renders
// from there exactly what a render from the start would: the song, channel
// and voice records are put back to a copy taken at a block boundary at or
// before the target (one every 128 blocks, taken as blocks are first
// rendered, the song's start among them) and the blocks from there to the
// target are rendered unheard. So a seek costs at most 128 blocks of mixing
// once the song has been rendered that far, and the mixing of the whole way
// the first time a seek goes past what was rendered.
//
// Everything works on the player's single global state (it stops the
// streaming player); one module at a time.
#pragma once
#include <cstddef>
#include <cstdint>

namespace music {

// Loads a module from memory (copied: the caller's bytes may go) by the rule
// set, interpolation (player.h) and rate (offline.h) set now, and puts it at
// its first frame. 1 loaded; 0 refused (module_check.h's checks, or the load
// failed), with no module open after it.
int32_t frames_open(const void* data, size_t size);
// Loads the open module again by the settings as they now are, at its first
// frame (a new rule set, interpolation or rate). 0 with no module open.
int32_t frames_restart();
void frames_close();
bool frames_is_open();

// 0 renders for ever (the default); n ends the render at the end of pass n
// (pass.h's rule; a pass that does not end by it ends after 30 minutes).
// Negative values are ignored.
void frames_set_passes(int32_t passes);

// Renders up to count frames (left, right) into out, 16-bit; returns the
// frames written: fewer only where the last pass ends, 0 with no module
// open, a null buffer or count below 1.
int64_t frames_render(int16_t* out, int64_t count);
// The same, each sample as the 16-bit one divided by 32,768 (-1.0 .. 1.0 - 2^-15).
int64_t frames_render_float(float* out, int64_t count);

// The frames of one pass of the song (0 with no module open), walked
// without mixing and kept.
int64_t frames_pass_length();
// The order and row the next frame belongs to, and that frame on the
// timeline. Zeros with no module open.
void frames_position(int32_t* order, int32_t* row, int64_t* frame);

// Goes to a frame of the first pass, 0 .. frames_pass_length(). 1 done, 0
// refused (no module open, a frame outside that span).
int32_t frames_seek_frame(int64_t frame);
// Goes to where the first pass first plays this order (0 .. song length - 1)
// at this row, or, when that row is never played there, at the first row
// after it that is. 1 done; 0 refused: no module open, an order or row the
// pattern does not have, or none that the first pass plays.
int32_t frames_seek_row(int32_t order, int32_t row);

}  // namespace music
