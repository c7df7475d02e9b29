// effects.cpp: the volume column and the effect table, first tick and other
// ticks. x and y are the parameter's nibbles, xx the whole parameter; a
// "memory" is written when its parameter (or nibble) is non-zero and the
// action then uses the memory.
//
// The first-tick actions run after the channel's note and instrument have
// been taken (the flags then hold pitch | volume, and trigger for a note);
// the other-tick actions run with the flags cleared except for what the
// envelopes and the fade-out set. Tick numbers are song.tick: 1, 2, ... on
// the other ticks, counting on through a pattern delay.
//
// Under FastTracker 2's rules (ft2_rules()) a few actions differ, each at its
// own place: the multi retrig keeps a counter across rows and E9x restarts
// envelopes; the volume column's slides wait for the second tick; EAx, EBx
// and Hxy keep their own memories; every volume slide stops at 0 and 64;
// Kxx waits for its tick, EC0 cuts at once and F00 is ignored.
#include "music/effects.h"
#include "music/periods.h"
#include "music/replayer.h"
#include "music/voice.h"

namespace music {
namespace {

uint8_t store(uint8_t& memory, uint8_t value) {
    if (value != 0) memory = value;
    return memory;
}

// The volume column's panning slides stop at the ends, as effect P does, so
// no amount of sliding takes the panning out of 0..255.
void pan_left(ChannelState& c, int32_t y) {
    c.panning = c.panning - y < 0 ? 0 : c.panning - y;
    c.flags |= flag_panning;
}

void pan_right(ChannelState& c, int32_t y) {
    c.panning = c.panning + y > 255 ? 255 : c.panning + y;
    c.flags |= flag_panning;
}

bool has_note(const Cell& cell) { return cell.note >= 1 && cell.note <= 96; }

// The lowest period portamento up reaches: FastTracker 2 goes on to 1.
int32_t lowest_period() { return ft2_rules() ? 1 : 56; }

// FastTracker 2's arpeggio: its table of phases is read at speed - tick, the
// ticks left in the row's repetition, so the phases run backwards from the
// row's speed (speed 8: x, 0, y, x, 0, y, x). Past the table's 16 entries
// (speeds above 16) the first reads give 0 and then y's note. The slid
// period is taken to its semitone first (semitone_offset), and the notes
// above the table stay at its top note.
void ft2_arpeggio(ChannelState& c, int32_t x, int32_t y) {
    int32_t left = song.speed > 0 ? song.speed - song.tick % song.speed : 1;
    int32_t phase = left < 16 ? left % 3 : (left == 16 ? 0 : 2);
    c.pitch_offset = phase == 0 ? 0 : semitone_offset(c.period, c.finetune, phase == 1 ? x : y);
    c.flags |= flag_pitch;
}

// FastTracker 2 keeps the volume within 0..64 after every slide, so one that
// overshoots does not eat into the next.
void ft2_limit_volume(ChannelState& c) {
    if (ft2_rules()) c.volume = c.volume < 0 ? 0 : (c.volume > 64 ? 64 : c.volume);
}

// FastTracker 2's rules: the multi retrig's retrigger. The vibrato and
// tremolo start their cycles again (unless their control says otherwise, as
// at a note), the volume changes, then a volume or panning set by the row's
// volume column is taken again.
void ft2_retrig_fire(ChannelState& c, const ChannelTick& t) {
    c.retrig_count = 0;
    if ((c.wave_control & 15) < 4) c.vib_pos = 0;
    if ((c.wave_control >> 4) < 4) c.trem_pos = 0;
    // The volume changes in quarter steps, so a tail of R6x or R7x fades
    // on below a whole step.
    int32_t q = c.volume_quarters >> 2 == c.volume ? c.volume_quarters : c.volume * 4;
    const int32_t r = c.retrig_volume;
    q = (r >= 1 && r <= 5) || (r >= 9 && r <= 13) ? q + 4 * retrig_volume(r, 0) : retrig_volume(r, q);
    q = q < 0 ? 0 : (q > 256 ? 256 : q);
    c.volume = q >> 2;
    c.volume_quarters = int16_t(q);
    uint8_t column = t.cell.volume;
    if (column >= 0x10 && column <= 0x50) {
        c.volume = column - 0x10;
        c.volume_quarters = int16_t(c.volume * 4);
    }
    if ((column >> 4) == 0xC) {
        c.panning = (column & 15) * 16;
        c.flags |= flag_panning;
    }
    c.flags |= flag_trigger | flag_volume;
}

// FastTracker 2's rules: one tick of the multi retrig's counter, which runs
// on across rows and retriggers when it reaches the interval (an interval of
// 0 retriggers on every tick). With fire false the counter still runs but
// nothing is retriggered (the row's own note stands in for it).
void ft2_retrig_tick(ChannelState& c, const ChannelTick& t, bool fire) {
    uint8_t next = uint8_t(c.retrig_count + 1);
    if (next < c.retrig_interval) {
        c.retrig_count = next;
        return;
    }
    c.retrig_count = 0;
    if (fire) ft2_retrig_fire(c, t);
}

// FastTracker 2's rules: the first tick of Rxy. Each nibble is remembered on
// its own, and an instrument byte sets the counter back to 0 (a note or an
// instrument on a row without Rxy leaves it). Nothing more happens when the
// volume column sets a volume or beside a note without an instrument. Beside
// a note with an instrument the counter runs (the note is this tick's
// retrigger). Without a note it runs once an interval was remembered before
// this row or while it stands above 0 (E9x's ticks leave it at 1); from 0
// with nothing remembered, only an interval of 0 retriggers.
void ft2_retrig_first(ChannelState& c, const ChannelTick& t) {
    uint8_t x = t.cell.parameter >> 4, y = t.cell.parameter & 15;
    bool going = c.retrig_interval != 0;
    if (x != 0) c.retrig_volume = x;
    if (y != 0) c.retrig_interval = y;
    if (t.cell.instrument != 0) c.retrig_count = 0;
    if (t.cell.volume >= 0x10 && t.cell.volume <= 0x50) return;
    bool note = has_note(t.cell);
    if (note) {
        if (t.cell.instrument != 0) ft2_retrig_tick(c, t, false);
    } else if (going || c.retrig_count != 0) {
        ft2_retrig_tick(c, t, true);
    } else if (c.retrig_interval == 0) {
        ft2_retrig_fire(c, t);
    }
}

// FastTracker 2's rules: E9x restarts the note with its envelopes, fade-out,
// auto-vibrato and wave positions, as an instrument byte would, and the multi
// retrig's counter, but keeps the channel's volume, its panning and the
// tremor's count and silence. The envelopes take their first step at once
// (this tick's step, taken before the effect, belonged to the old note).
void ft2_retrigger_note(ChannelState& c, const ChannelTick& t) {
    int32_t volume = c.volume, panning = c.panning;
    uint8_t tremor = c.tremor_count, mute = c.tremor_mute;
    apply_instrument_defaults(c, t.sample);
    c.volume = volume;
    c.panning = panning;
    c.tremor_count = tremor;
    c.tremor_mute = mute;
    c.retrig_count = 0;
    if (t.instrument && (t.instrument->volume_type & envelope_on)) step_envelope(c, t.instrument, Envelope::volume);
    if (t.instrument && (t.instrument->panning_type & envelope_on)) step_envelope(c, t.instrument, Envelope::panning);
    c.flags |= flag_trigger | flag_pitch | flag_volume | flag_panning;
}

void extended_first(ChannelState& c, const ChannelTick& t, const Kept& kept) {
    uint8_t x = t.cell.parameter >> 4, y = t.cell.parameter & 15;
    switch (x) {
    case 0x1: c.period = slide_period(c.period, -4 * store(c.fine_up_memory, y)); break;
    case 0x2: c.period = slide_period(c.period, 4 * store(c.fine_down_memory, y)); break;
    case 0x3:
        if (ft2_rules()) c.glissando = y;
        break;
    case 0x4: c.wave_control = uint8_t((c.wave_control & 0xF0) | y); break;
    case 0x5:
        // FastTracker 2 tunes the cell's own note (see take_note) and nothing else.
        if (ft2_rules()) break;
        // The finetune belongs to the shared sample record; the empty sample
        // stands for "no sample" and is never written.
        if (t.sample != &empty_sample) t.sample->finetune = int8_t(y);
        break;
    case 0x6:
        if (y == 0) {
            c.loop_row = song.row;
        } else {
            if (c.loop_count == 0) c.loop_count = y + 1;
            c.loop_count -= 1;
            if (c.loop_count != 0) {
                song.next_row = c.loop_row;
                if (ft2_rules()) song.loop_resume_row = c.loop_row;
            }
        }
        break;
    case 0x7: c.wave_control = uint8_t((c.wave_control & 0x0F) | (y << 4)); break;
    case 0x8:
        c.panning = y * 16;
        c.flags |= flag_panning;
        break;
    case 0xA:
        if (ft2_rules()) {
            c.volume += store(c.fine_vol_up_memory, y);
            break;
        }
        if (y != 0) c.fine_vol_memory = int8_t(-y);
        c.volume -= c.fine_vol_memory;
        break;
    case 0xB:
        if (ft2_rules()) {
            c.volume -= store(c.fine_vol_down_memory, y);
            break;
        }
        if (y != 0) c.fine_vol_memory = int8_t(y);
        c.volume -= c.fine_vol_memory;
        break;
    case 0xD:
        if (ft2_rules() && y == 0) break;  // FastTracker 2 plays ED0's note at once
        c.volume = kept.volume;
        c.period = kept.period;
        c.panning = kept.panning;
        c.flags = 0;
        break;
    case 0xE: song.delay_ticks = y * song.speed; break;
    case 0xC:
        // FastTracker 2's EC0 cuts on the first tick.
        if (ft2_rules() && y == 0) c.volume = 0;
        break;
    case 0x9:
        // FastTracker 2's E90 restarts a note that is already playing.
        if (ft2_rules() && y == 0 && !has_note(t.cell)) ft2_retrigger_note(c, t);
        break;
    default: break;  // E0, E3, E9, EC, EF: nothing on the first tick
    }
}

void extended_other(ChannelState& c, const ChannelTick& t) {
    uint8_t x = t.cell.parameter >> 4, y = t.cell.parameter & 15;
    switch (x) {
    case 0x9:
        if (y != 0 && song.tick % y == 0) {
            if (ft2_rules())
                ft2_retrigger_note(c, t);
            else
                c.flags |= flag_trigger | flag_pitch | flag_volume;
        } else if (ft2_rules()) {
            c.retrig_count = 1;  // FastTracker 2: E9x's other ticks leave the multi retrig's counter at 1
        }
        break;
    case 0xC:
        if (y != 0 && song.tick == y) {
            c.volume = 0;
            c.flags |= flag_volume;
        }
        break;
    case 0xD:
        if (ft2_rules()) {
            // Tick y of the row's own repetition; y not below the speed never comes.
            int32_t tick = song.speed > 0 ? song.tick % song.speed : song.tick;
            if (y != 0 && tick == y) play_held_note(c, t.cell);
            break;
        }
        if (y != 0 && song.tick == y) {
            apply_instrument_defaults(c, t.sample);
            c.period = c.note_period;
            c.flags |= flag_trigger | flag_pitch;
            volume_column_first(c, t);
        } else {
            c.flags = 0;
        }
        break;
    default: break;
    }
}

}  // namespace

void volume_column_first(ChannelState& c, const ChannelTick& t) {
    uint8_t v = t.cell.volume, y = v & 15;
    if (v >= 0x10 && v <= 0x50) {
        c.volume = v - 0x10;
        return;
    }
    // FastTracker 2 slides the volume and the panning only after the first tick.
    if (ft2_rules() && (v >> 4 == 0x6 || v >> 4 == 0x7 || v >> 4 == 0xD || v >> 4 == 0xE)) return;
    // FastTracker 2's fine slides here also set the memories of EBx and EAx.
    if (ft2_rules() && v >> 4 == 0x8) store(c.fine_vol_down_memory, y);
    if (ft2_rules() && v >> 4 == 0x9) store(c.fine_vol_up_memory, y);
    switch (v >> 4) {
    case 0x6: case 0x8: c.volume -= y; break;
    case 0x7: case 0x9: c.volume += y; break;
    // FastTracker 2 keeps the speed or depth when the nibble is 0 (and its Bx
    // moves the pitch on this tick too: effect_first).
    case 0xA:
        if (y != 0 || !ft2_rules()) c.vib_speed = y;
        break;
    case 0xB:
        if (y != 0 || !ft2_rules()) c.vib_depth = y;
        break;
    case 0xC:
        c.panning = y * 16;
        c.flags |= flag_panning;
        break;
    case 0xD:
        pan_left(c, y);
        break;
    case 0xE:
        pan_right(c, y);
        break;
    case 0xF:
        if (y != 0) c.porta_speed = uint8_t(y * 16);
        c.flags &= uint8_t(~flag_trigger);
        if (!ft2_rules() || has_note(t.cell)) c.porta_target = c.note_period;
        break;
    default: break;
    }
    ft2_limit_volume(c);
}

void volume_column_other(ChannelState& c, const ChannelTick& t) {
    uint8_t v = t.cell.volume, y = v & 15;
    switch (v >> 4) {
    case 0x6:
        c.volume -= y;
        c.flags |= flag_volume;
        break;
    case 0x7:
        c.volume += y;
        c.flags |= flag_volume;
        break;
    case 0xB:
        // FastTracker 2 took the depth on the first tick only (a 4xy of
        // the same cell may have changed it since).
        if (!ft2_rules()) c.vib_depth = y;
        vibrato_compute(c);
        vibrato_advance(c);
        break;
    case 0xD:
        // FastTracker 2's slide left by 0 takes the panning to the left end.
        pan_left(c, ft2_rules() && y == 0 ? 255 : y);
        break;
    case 0xE:
        pan_right(c, y);
        break;
    case 0xF: tone_porta_step(c); break;
    default: break;
    }
    ft2_limit_volume(c);
}

void effect_first(ChannelState& c, const ChannelTick& t, const Kept& kept, RowState& row) {
    uint8_t xx = t.cell.parameter, x = xx >> 4, y = xx & 15;
    switch (t.cell.effect) {
    case fx_porta_up: store(c.porta_up_memory, xx); break;
    case fx_porta_down: store(c.porta_down_memory, xx); break;
    case fx_tone_porta:
        // FastTracker 2: a speed in the volume column beside it wins.
        if (!ft2_rules() || (t.cell.volume >> 4) != 0xF || (t.cell.volume & 15) == 0) store(c.porta_speed, xx);
        if (!ft2_rules() || has_note(t.cell)) c.porta_target = c.note_period;
        c.flags &= uint8_t(~flag_trigger);
        if (ft2_rules() && c.glissando) c.pitch_offset = semitone_offset(c.period, c.finetune, 0);
        break;
    case fx_vibrato:
        store(c.vib_speed, x);
        store(c.vib_depth, y);
        vibrato_compute(c);
        break;
    case fx_tone_porta_slide:
        store(c.vol_slide_memory, xx);
        if (!ft2_rules() || has_note(t.cell)) c.porta_target = c.note_period;
        c.flags &= uint8_t(~flag_trigger);
        break;
    case fx_vibrato_slide:
        store(c.vol_slide_memory, xx);
        vibrato_compute(c);
        break;
    case fx_tremolo:
        store(c.trem_speed, x);
        store(c.trem_depth, y);
        // FastTracker 2 keeps the tremolo on the first tick, where it stands.
        if (ft2_rules()) tremolo_compute(c);
        break;
    case fx_panning:
        c.panning = xx;
        c.flags |= flag_panning;
        break;
    case fx_offset: {
        if (ft2_rules()) {
            // FastTracker 2: only a note that starts reads the offset (and its
            // memory), and an offset at or past the sample's end starts nothing.
            if (c.flags & flag_trigger) {
                if (xx != 0) c.sample_offset = uint32_t(xx) * 256;
                if (int64_t(c.sample_offset) >= t.sample->length)
                    c.flags |= flag_stop;
                else
                    c.voice->start_offset = int32_t(c.sample_offset);
            }
            break;
        }
        if (xx != 0) c.sample_offset = uint32_t(xx) * 256;
        int64_t end = int64_t(t.sample->loop_start) + t.sample->loop_length;
        if (int64_t(c.sample_offset) >= end) {
            c.flags &= uint8_t(~flag_trigger);
            c.flags |= flag_restart;
        } else {
            c.voice->start_offset = int32_t(c.sample_offset);
        }
        break;
    }
    case fx_volume_slide: store(c.vol_slide_memory, xx); break;
    case fx_jump:
        song.next_row = 0;
        song.next_order = xx >= song_orders() ? 0 : xx;
        row.jumped = true;
        break;
    case fx_volume: c.volume = xx; break;
    case fx_break:
        song.next_row = 10 * x + y;
        if (!row.jumped) song.next_order = song.order + 1 >= song_orders() ? 0 : song.order + 1;
        break;
    case fx_extended: extended_first(c, t, kept); break;
    case fx_speed:
        if (xx == 0 && ft2_rules()) break;  // FastTracker 2 ignores F00
        if (xx < 32)
            song.speed = xx;
        else
            set_bpm(xx);
        break;
    case fx_global_volume: song.global_volume = xx > 64 ? 64 : xx; break;
    case fx_global_slide: store(ft2_rules() ? c.global_slide_memory : song.global_slide_memory, xx); break;
    case fx_envelope_position:
        if (t.instrument && (t.instrument->volume_type & envelope_on)) set_envelope_position(c, t.instrument, xx);
        break;
    case fx_panning_slide:
        if (xx != 0) {
            c.pan_slide_memory = xx;
            c.flags |= flag_panning;
        }
        break;
    case fx_retrig:
        if (ft2_rules()) {
            ft2_retrig_first(c, t);
        } else if (xx != 0) {
            c.retrig_volume = x;
            c.retrig_interval = y;
        }
        break;
    case fx_tremor:
        if (xx != 0) {
            c.tremor_on = x;
            c.tremor_off = y;
        }
        // FastTracker 2 counts the tremor on the other ticks only.
        if (!ft2_rules()) tremor_step(c);
        break;
    case fx_extra_fine:
        if (x == 1) c.period = slide_period(c.period, -store(c.xfine_up_memory, y));
        if (x == 2) c.period = slide_period(c.period, store(c.xfine_down_memory, y));
        break;
    default: break;  // 0 arpeggio, K key off (the channel steps release it), and the unused numbers
    }
    // FastTracker 2: the volume column's vibrato moves the pitch on the first
    // tick where it stands, with the waveform and depth the effect left.
    if (ft2_rules() && (t.cell.volume >> 4) == 0xB) vibrato_compute(c);
    ft2_limit_volume(c);
}

void effect_other(ChannelState& c, const ChannelTick& t) {
    uint8_t xx = t.cell.parameter, x = xx >> 4, y = xx & 15;
    switch (t.cell.effect) {
    case fx_arpeggio: {
        if (xx == 0) break;
        if (ft2_rules()) {
            ft2_arpeggio(c, x, y);
            break;
        }
        int32_t phase = song.tick % 3;
        int32_t semitones = phase == 0 ? 0 : (phase == 1 ? x : y);
        if (linear_table()) {
            c.pitch_offset = 64 * semitones;
        } else {
            int32_t n = c.real_note == 255 ? -1 : c.real_note;
            c.pitch_offset = amiga_period(n + semitones, t.sample) - amiga_period(n, t.sample);
        }
        c.flags |= flag_pitch;
        break;
    }
    case fx_porta_up:
        c.period = slide_period(c.period, -4 * c.porta_up_memory);
        if (c.period < lowest_period()) c.period = lowest_period();
        c.pitch_offset = 0;
        c.flags |= flag_pitch;
        break;
    case fx_porta_down:
        c.period = slide_period(c.period, 4 * c.porta_down_memory);
        c.pitch_offset = 0;
        c.flags |= flag_pitch;
        break;
    case fx_tone_porta: tone_porta_step(c); break;
    case fx_vibrato:
        vibrato_compute(c);
        vibrato_advance(c);
        break;
    case fx_tone_porta_slide:
        tone_porta_step(c);
        volume_slide(c);
        break;
    case fx_vibrato_slide:
        vibrato_compute(c);
        vibrato_advance(c);
        volume_slide(c);
        break;
    case fx_tremolo: tremolo_step(c); break;
    case fx_volume_slide: volume_slide(c); break;
    case fx_extended: extended_other(c, t); break;
    case fx_global_slide: {
        uint8_t m = ft2_rules() ? c.global_slide_memory : song.global_slide_memory;
        if (m >> 4) {
            song.global_volume += m >> 4;
            if (song.global_volume > 64) song.global_volume = 64;
        } else {
            song.global_volume -= m & 15;
            if (song.global_volume < 0) song.global_volume = 0;
        }
        break;
    }
    case fx_panning_slide: {
        uint8_t m = c.pan_slide_memory;
        if (m >> 4) {
            c.panning += m >> 4;
            if (c.panning > 255) c.panning = 255;
        } else {
            c.panning -= m & 15;
            if (c.panning < 0) c.panning = 0;
        }
        c.flags |= flag_panning;
        break;
    }
    case fx_retrig:
        if (ft2_rules()) {
            ft2_retrig_tick(c, t, true);
        } else if (c.retrig_interval != 0 && song.tick % c.retrig_interval == 0) {
            c.flags |= flag_trigger;
            if (c.retrig_volume != 0) {
                c.volume = retrig_volume(c.retrig_volume, c.volume);
                c.flags |= flag_volume;
            }
        }
        break;
    case fx_tremor: tremor_step(c); break;
    case fx_key_off:
        if (ft2_rules() && song.tick == xx) key_off(c, t.instrument);
        break;
    default: break;
    }
    ft2_limit_volume(c);
}

}  // namespace music
