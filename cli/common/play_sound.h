// play_sound.h: xmplay's sound. The module open in the C interface
// (quillon/xm.h) is rendered block by block into one looping buffer of 16
// blocks of 1,024 frames that the sound device plays (platform/wave.h), and
// each block the device has played is rendered again from the play loop, on
// the caller's thread. What each block holds (order, pattern, row, time,
// levels) is kept with it, so the status line tells what is being heard, not
// what was rendered last (16 blocks, about 0.37 s, ahead).
//
//   qxm_open(bytes, size);                 // the module, at its start
//   if (!cli::sound_open()) no device;      // 44,100 Hz, 16-bit stereo
//   cli::sound_play();                      // 16 blocks rendered, the device started
//   for (;;) { wait a little; cli::sound_pump(); cli::sound_heard(); ... }
//   cli::sound_seek_order(3);               // row 0 of order 3, heard at once
//   cli::sound_close();
//
// The loop must pump more often than the buffer lasts (0.37 s); xmplay's
// waits are 50 ms.
#pragma once
#include <cstdint>

namespace cli {

// What one block holds: where the song is at its end, and its mean levels.
struct SoundBlock {
    int32_t order, pattern, row;
    int32_t time_ms;  // song time at the block's end
    int32_t levels;   // high 16 bits the mean absolute left sample, low 16 the right
};

// Opens the sound device. 1 opened, 0 none could be (nothing is left open).
int32_t sound_open();
// Fills the buffer from where the module is and starts the device on it.
void sound_play();
// Renders every block the device has played since the last call.
void sound_pump();
// The block the device is playing now.
SoundBlock sound_heard();
// True once the module's render has ended (qxm_set_passes) and the device
// has played its last frame.
bool sound_ended();
void sound_pause(bool paused);
// Goes to row 0 of the order (qxm_seek_order) and plays from there at once,
// paused or not as before. 0, changing nothing, when the seek is refused.
int32_t sound_seek_order(int32_t order);
// Stops and closes the device; safe when it is not open.
void sound_close();

}  // namespace cli
