// state.h: the player's global records: the song state, the 32 channel
// records, the 64 voices (the seam between the replayer and the mixer) and
// the streaming state. Each lives once, in state.cpp.
//
// Threads: the caller's thread starts and stops the player; between a start
// and the next stop only the player's thread touches song, channels and
// voices. The fields of StreamState that both threads use are atomics.
#pragma once
#include <atomic>
#include <cstdint>

#include "music/format.h"
#include "music/module.h"
#include "platform/heap.h"
#include "platform/threads.h"
#include "platform/wave.h"

namespace music {

constexpr int32_t block_count = 16;
constexpr int32_t max_channels = 32;
constexpr int32_t voice_count = 64;
// The master volume divisor of full volume (gain 16 / divisor).
constexpr int32_t unity_divisor = 16;

// The rule set a start plays by. The viewer's rules are the ones its built-in
// module was composed for (and what player_start plays by unless told
// otherwise); FastTracker 2's are what any other XM file was written for.
// Every place where the two differ reads song.rules (see ft2_rules()).
enum class Rules : uint8_t { viewer = 0, ft2 = 1 };

// How the mixer reads between a sample's frames: linear (two frames, the
// viewer's and the default), a 4-point cubic or an 8-tap windowed sinc
// (interpolation.h).
enum class Interpolation : uint8_t { linear = 0, cubic = 1, sinc = 2 };

// The module header's fields that stay in use, and the play state.
struct SongState {
    PatternSlot* pattern_table;
    Instrument* instruments;
    int32_t samples_left;  // output frames left in the current tick
    int32_t global_volume;  // 0..64
    int32_t tick;           // tick within the row; 0 is the row's first
    int32_t played_tick;    // the tick the last replayer_tick played (tick has moved on since)
    int32_t speed;          // ticks per row
    int32_t order;
    int32_t row;
    int32_t delay_ticks;    // extra ticks of the current row (pattern delay)
    int32_t next_order;     // -1: keep
    int32_t next_row;       // -1: none set
    // FastTracker 2's rules: the row a pattern loop last went back to; the
    // next pattern reached by playing off the end starts there (0 once a
    // new pattern has begun).
    int32_t loop_resume_row;
    int32_t elapsed_ms;
    int32_t channels;       // 0..32
    uint8_t global_slide_memory;
    int32_t samples_per_tick;
    uint32_t header_size;   // the first pattern starts at 60 + header_size
    uint16_t song_length, restart, pattern_slots, instrument_count, flags, default_speed, default_bpm;
    uint8_t order_table[256];
    Rules rules;            // taken from stream.next_rules at every start
    Interpolation interpolation;  // taken from stream.next_interpolation at every start
    int32_t rate;           // output frames per second, taken from stream.next_rate at every start
};

// Channel flags: this tick's work for update_voice.
enum : uint8_t { flag_pitch = 0x01, flag_volume = 0x02, flag_panning = 0x04, flag_trigger = 0x08, flag_restart = 0x10,
       flag_stop = 0x20 /* with trigger: start nothing (FastTracker 2's sample offset past the end) */ };

struct Voice;

struct ChannelState {
    uint8_t note;
    uint8_t flags;
    uint8_t instrument;
    Voice* voice;
    int32_t period;
    int32_t volume;
    int32_t volume_offset;
    int32_t pitch_offset;
    int32_t panning;
    int32_t vol_env_tick;
    int32_t vol_env_point;
    int32_t vol_env_slope;
    int32_t pan_env_point;
    int32_t pan_env_tick;
    int32_t pan_env_slope;
    int32_t autovib_sweep;
    int32_t autovib_pos;
    uint8_t released;
    uint8_t vol_env_done;
    uint8_t pan_env_done;
    uint8_t tremor_count;
    int32_t vol_env_fixed;
    int32_t vol_env_value;
    int32_t pan_env_fixed;
    int32_t pan_env_value;
    int32_t fadeout_volume;
    int32_t note_period;
    uint32_t sample_offset;
    int32_t porta_target;
    int32_t loop_row;
    int32_t loop_count;
    uint8_t real_note;
    int8_t finetune;    // FastTracker 2's rules: the finetune of the latest note (E5x or the sample's)
    uint8_t glissando;  // FastTracker 2's rules: E3x, tone portamento in semitones when non-zero
    uint8_t last_effect;
    uint8_t porta_down_memory, porta_up_memory;
    uint8_t xfine_down_memory, xfine_up_memory;
    uint8_t vol_slide_memory;
    uint8_t pan_slide_memory;
    uint8_t retrig_volume, retrig_interval;
    // FastTracker 2's rules only: the multi retrig's tick counter (it runs
    // across rows), the tremor's silence, which holds past its row, and the
    // memories FastTracker 2 keeps apart (EAx and EBx) or per channel (Hxy).
    uint8_t retrig_count;
    // FastTracker 2's rules: the volume in quarter steps as the multi retrig
    // left it (0..256); its fraction is heard while volume is still its whole part.
    int16_t volume_quarters;
    uint8_t tremor_mute;
    uint8_t fine_vol_up_memory, fine_vol_down_memory;
    uint8_t global_slide_memory;
    uint8_t porta_speed;
    int8_t vib_pos;
    uint8_t vib_speed, vib_depth;
    int8_t trem_pos;
    uint8_t trem_speed, trem_depth;
    uint8_t tremor_on, tremor_off;
    uint8_t wave_control;
    int8_t fine_vol_memory;
    uint8_t fine_up_memory, fine_down_memory;
};

struct Voice {
    int32_t index;
    int32_t volume;        // final volume 0..128
    int32_t panning;       // final panning 0..255
    int32_t start_offset;  // frames; where the next trigger starts
    int32_t gain_right;
    int32_t gain_left;
    int32_t position;
    uint32_t step_fraction;
    int32_t step_integer;
    int32_t mix_target_right, mix_target_left;
    float ramp_step_right, ramp_step_left;
    SampleRecord* sample;  // null: silent
    uint32_t position_fraction;
    int32_t direction;     // ping-pong: 0 forwards, non-zero backwards
    int32_t ramp_gain_right, ramp_gain_left;
    int32_t ramp_left;     // frames left in the current gain ramp
    int32_t ramp_volume;   // the volume the latest gain ramp was set for
};

struct InfoEntry {
    std::atomic<int32_t> levels;  // high 16 bits left, low 16 right
    std::atomic<int32_t> time;    // elapsed song time in ms
};

struct StreamState {
    platform::WaveOut* device;
    platform::WaveHeader header;
    alignas(64) uint8_t wave_buffer[block_count * block_frames * 4];
    alignas(64) float mix_buffer[block_count * block_frames * 2];
    // The next block to render. Stored (release) at the end of every render,
    // so a thread that sees the new value also sees the block's bytes.
    std::atomic<int32_t> block_index;
    std::atomic<int32_t> info_index;
    InfoEntry info_ring[block_count];
    platform::Thread* thread;
    std::atomic<int32_t> stop_flag;
    platform::Heap* heap;  // every pattern, instrument and sample of the module
    std::atomic<int32_t> volume_divisor;  // 0: never set; the next start makes it 16
    Rules next_rules;  // the rule set the next start plays by (player_set_rules)
    Interpolation next_interpolation;  // the next start's interpolation (player_set_interpolation)
    int32_t next_rate;  // the next offline start's output rate; 0 means output_rate (player_set_rate)
    // Bit k set: channel k's voices (k and k + 32) are mixed as always, so
    // they move on exactly as heard, but into a scratch buffer: silent.
    uint32_t muted_channels;
    // The largest absolute output sample of each side in the block rendered
    // last (0..32768), found as fill_block converts it.
    int32_t peak_left, peak_right;
};

extern SongState song;
extern ChannelState channels[max_channels];
extern Voice voices[voice_count];
extern StreamState stream;
// The playing module's title: printable characters, zero-terminated.
extern char song_title[21];

// True when the song plays by FastTracker 2's rules.
inline bool ft2_rules() { return song.rules == Rules::ft2; }

}  // namespace music
