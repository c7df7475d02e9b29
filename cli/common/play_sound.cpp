// play_sound.cpp: xmplay's looping sound buffer fed from the C interface
// (play_sound.h).
//
// The device reports how many bytes it has played since the buffer was
// written; the block it plays is that count over 4,096, and every block
// before it has been heard, so its slot is free to render the block 16
// further on. The count is kept as a 64-bit sum of the 32-bit reports'
// differences, so it does not wrap.
#include "cli/common/play_sound.h"

#include <quillon/xm.h>

#include <cstdlib>
#include <cstring>

#include "music/format.h"
#include "music/state.h"
#include "platform/wave.h"

namespace cli {

namespace {

constexpr int32_t ring_blocks = 16;
constexpr platform::WaveFormat format = {1, 2, music::output_rate, music::output_rate * 4, 4, 16};

struct SoundState {
    platform::WaveOut* device = nullptr;
    platform::WaveHeader header{};
    int16_t buffer[ring_blocks * music::block_frames * 2];
    SoundBlock blocks[ring_blocks];
    int64_t rendered = 0;         // blocks rendered since the buffer was written
    uint32_t last_report = 0;     // the device's last byte count
    int64_t played_bytes = 0;     // the same without wrapping
    int64_t end_frame = -1;       // the render ended here (frames since the write); -1: not yet
    bool paused = false;
};

SoundState sound;

void render_next() {
    const int32_t slot = int32_t(sound.rendered % ring_blocks);
    int16_t* frames = sound.buffer + size_t(slot) * music::block_frames * 2;
    long n = sound.end_frame < 0 ? qxm_render(frames, music::block_frames) : 0;
    if (n < music::block_frames) {
        if (sound.end_frame < 0) sound.end_frame = sound.rendered * music::block_frames + n;
        std::memset(frames + 2 * n, 0, size_t(music::block_frames - n) * 4);
    }
    uint32_t left = 0, right = 0;
    for (int32_t f = 0; f < music::block_frames; ++f) {
        left += uint32_t(std::abs(int32_t(frames[2 * f])));
        right += uint32_t(std::abs(int32_t(frames[2 * f + 1])));
    }
    SoundBlock& b = sound.blocks[slot];
    double seconds = 0;
    qxm_position(&b.order, &b.row, &seconds);
    b.pattern = music::song.order_table[b.order & 0xFF];
    b.time_ms = int32_t(seconds * 1000.0);
    b.levels = int32_t((left / music::block_frames) << 16 | (right / music::block_frames));
    sound.rendered += 1;
}

// Back to the start of the buffer: render it whole and hand it to the device.
void fill_and_write() {
    sound.rendered = 0;
    sound.last_report = 0;
    sound.played_bytes = 0;
    sound.end_frame = -1;
    for (int32_t k = 0; k < ring_blocks; ++k) render_next();
    platform::wave_out_write(sound.device, &sound.header);
    if (sound.paused) platform::wave_out_pause(sound.device);
}

}  // namespace

int32_t sound_open() {
    sound_close();
    if (platform::wave_out_open(&sound.device, &format) != 0) {
        sound.device = nullptr;
        return 0;
    }
    sound.header = platform::WaveHeader{reinterpret_cast<uint8_t*>(sound.buffer), uint32_t(sizeof sound.buffer),
                                        platform::WHDR_BEGINLOOP | platform::WHDR_ENDLOOP, 0xFFFFFFFFu};
    platform::wave_out_prepare_header(sound.device, &sound.header);
    sound.paused = false;
    return 1;
}

void sound_play() {
    if (sound.device) fill_and_write();
}

void sound_pump() {
    if (!sound.device) return;
    platform::MMTime time{platform::TIME_BYTES, 0};
    platform::wave_out_get_position(sound.device, &time);
    sound.played_bytes += uint32_t(time.bytes - sound.last_report);
    sound.last_report = time.bytes;
    const int64_t playing = sound.played_bytes / music::block_bytes;
    while (sound.rendered < playing + ring_blocks) render_next();
}

SoundBlock sound_heard() {
    if (!sound.device) return SoundBlock{};
    return sound.blocks[(sound.played_bytes / music::block_bytes) % ring_blocks];
}

bool sound_ended() {
    return sound.device && sound.end_frame >= 0 && sound.played_bytes / music::frame_bytes >= sound.end_frame;
}

void sound_pause(bool paused) {
    if (!sound.device) return;
    sound.paused = paused;
    if (paused)
        platform::wave_out_pause(sound.device);
    else
        platform::wave_out_restart(sound.device);
}

int32_t sound_seek_order(int32_t order) {
    if (!sound.device || !qxm_seek_order(order, 0)) return 0;
    platform::wave_out_reset(sound.device);
    fill_and_write();
    return 1;
}

void sound_close() {
    if (!sound.device) return;
    platform::wave_out_reset(sound.device);
    platform::wave_out_unprepare_header(sound.device, &sound.header);
    platform::wave_out_close(sound.device);
    sound.device = nullptr;
}

}  // namespace cli
