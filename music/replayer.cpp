// replayer.cpp: the song's clock and rows: set_bpm, replayer_reset,
// replayer_tick, play_row (the first tick of a row: notes, instruments, the
// volume column, key-offs, envelopes and first-tick effects of every channel),
// continue_row (every other tick) and the rule that picks the next row.
//
//   replayer_reset();                        // after a load: start values, order 0 row 0
//   if (song.samples_left == 0) replayer_tick();
//
// Whatever the module says, the replayer reads only inside its tables:
// - orders: the song length counts at most the 256 stored entries;
// - patterns: an order naming a slot that does not exist, or a slot without
//   cells (0 rows, or 0 channels), plays as a row of empty cells and moves on
//   to the next order; a row chosen beyond the rows of the pattern that plays
//   (a break or loop row taken from a longer pattern) starts that pattern at
//   row 0, as a break beyond the end of the pattern just played does;
// - instruments: only the low byte of the instrument count is loaded, and a
//   channel whose instrument does not exist (also in a module without
//   instruments) plays the empty sample with no envelopes or auto-vibrato;
// - sample maps: the latched note is 0..95.
//
// FastTracker 2's rules (ft2_rules()) change a few channel steps: a key-off
// without a volume envelope drops the volume instead of the envelope value,
// K00 turns a note beside it into a key-off, an instrument without a note
// takes the playing sample's volume and panning, and EDy holds the whole cell
// back to tick y (play_held_note).
#include "music/replayer.h"

#include "music/effects.h"
#include "music/periods.h"
#include "music/voice.h"

namespace music {
namespace {

const Cell empty_cell = {0, 0, 0, 0, 0};

// The pattern of the current order, and its rows (0 for a slot without cells).
struct PatternView {
    const Cell* cells;
    int32_t rows;
};

int32_t play_channels() { return song.channels < 0 ? 0 : (song.channels > max_channels ? max_channels : song.channels); }

PatternView current_pattern() {
    if (song.order < 0 || song.order >= 256 || !song.pattern_table) return {nullptr, 0};
    int32_t slot = song.order_table[song.order];
    if (slot >= song.pattern_slots) return {nullptr, 0};
    const PatternSlot& p = song.pattern_table[slot];
    if (!p.cells || play_channels() == 0) return {nullptr, 0};
    return {p.cells, p.rows};
}

const Cell& cell_at(const PatternView& p, int32_t channel) {
    if (!p.cells || song.row < 0 || song.row >= p.rows) return empty_cell;
    return p.cells[size_t(song.row) * size_t(play_channels()) + size_t(channel)];
}

const Instrument* channel_instrument(const ChannelState& c) {
    int32_t count = song.instrument_count & 0xFF;
    if (!song.instruments || c.instrument >= count) return nullptr;
    return &song.instruments[c.instrument];
}

SampleRecord* channel_sample(const ChannelState& c, const Instrument* ins) {
    if (!ins || c.note >= 96) return &empty_sample;
    uint8_t n = ins->sample_map[c.note];
    if (int32_t(n) >= ins->sample_count || !ins->samples[n]) return &empty_sample;
    return ins->samples[n];
}

bool envelope_active(const Instrument* ins, Envelope which) {
    if (!ins) return false;
    return ((which == Envelope::volume ? ins->volume_type : ins->panning_type) & envelope_on) != 0;
}

void fade(ChannelState& c, const Instrument* ins) {
    c.fadeout_volume -= ins ? ins->fadeout : 0;
    if (c.fadeout_volume < 0) c.fadeout_volume = 0;
}

bool is_note(uint8_t note) { return note >= 1 && note <= 96; }

// FastTracker 2's rules: EDy with y above 0 holds the whole cell back to
// tick y of the row (of each repetition, under a pattern delay).
bool held_back(const Cell& cell) {
    return ft2_rules() && cell.effect == fx_extended && (cell.parameter >> 4) == 0xD && (cell.parameter & 15) != 0;
}

// The period of a note the cell starts (or aims a tone portamento at).
void take_note(ChannelState& c, const Cell& cell, SampleRecord* sample) {
    int32_t real = ((cell.note + sample->relative_note) & 255) - 1;
    c.real_note = uint8_t(real);
    if (ft2_rules()) {
        // E5x tunes this note only; every other note takes the sample's finetune.
        bool e5 = cell.effect == fx_extended && (cell.parameter >> 4) == 0x5;
        c.finetune = int8_t(e5 ? ((cell.parameter & 15) - 8) * 16 : sample->finetune);
        c.note_period = tuned_period(real, c.finetune);
    } else {
        c.note_period = note_period(real, sample);
    }
}

// FastTracker 2's rules: where an instrument byte takes its volume and
// panning from. With a note, the note's sample; without one, the sample that
// is playing (when there is one).
const SampleRecord* defaults_from(const ChannelState& c, const Cell& cell, const SampleRecord* sample) {
    if (is_note(cell.note) || !c.voice->sample || c.voice->sample == &empty_sample) return sample;
    return c.voice->sample;
}

// FastTracker 2's rules: the envelopes, auto-vibrato and fade-out start
// again while the volume and panning stay.
void restart_envelopes(ChannelState& c, const SampleRecord* sample) {
    int32_t volume = c.volume, panning = c.panning;
    apply_instrument_defaults(c, sample);
    c.volume = volume;
    c.panning = panning;
}

void play_channel(ChannelState& c, const Cell& given, RowState& row) {
    const bool ft2 = ft2_rules();
    Cell cell = given;
    // FastTracker 2 reads a note beside K00 as a key-off.
    if (ft2 && cell.effect == fx_key_off && cell.parameter == 0 && is_note(cell.note)) cell.note = 97;
    const bool held = held_back(cell);
    // Note and instrument are latched, unless the note is a tone portamento target.
    bool porta = cell.effect == fx_tone_porta || cell.effect == fx_tone_porta_slide;
    if (!porta && !held) {
        if (cell.instrument != 0) c.instrument = uint8_t(cell.instrument - 1);
        if (is_note(cell.note)) c.note = uint8_t(cell.note - 1);
    }
    // The instrument and sample they select.
    const Instrument* ins = channel_instrument(c);
    SampleRecord* sample = channel_sample(c, ins);
    ChannelTick t{cell, sample, ins};
    // What a note delay goes back to.
    Kept kept{c.volume, c.period, c.panning};
    // A tremolo that ends leaves its last offset in the volume
    // (FastTracker 2 goes back to the volume without it).
    if (cell.effect != fx_tremolo && c.last_effect == fx_tremolo && !ft2_rules()) c.volume += c.volume_offset;
    c.last_effect = cell.effect;
    c.volume_offset = 0;
    c.pitch_offset = 0;
    c.flags = flag_pitch | flag_volume;
    if (!held) {
        // The note.
        if (is_note(cell.note)) {
            take_note(c, cell, sample);
            if (!porta && cell.volume < 0xF0) c.period = c.note_period;
            c.flags |= flag_trigger;
        }
        bool off = cell.note >= 97 || (cell.effect == fx_key_off && (!ft2 || cell.parameter == 0));
        if (!ft2) {
            // Instrument defaults and volume column, then the key-off.
            if (cell.instrument != 0) apply_instrument_defaults(c, sample);
            volume_column_first(c, t);
            if (off) c.released = 1;
        } else {
            // FastTracker 2: the key-off comes first; an instrument beside it
            // only gives back the sample's volume and panning, and an
            // instrument without a note takes them from the sample playing.
            if (off) key_off(c, ins);
            if (cell.instrument != 0) {
                const SampleRecord* from = defaults_from(c, cell, sample);
                if (off) {
                    c.volume = from->volume;
                    c.panning = from->panning;
                    c.flags |= flag_panning;
                } else {
                    apply_instrument_defaults(c, from);
                }
            }
            volume_column_first(c, t);
        }
    }
    // Envelopes and fade-out.
    if (envelope_active(ins, Envelope::volume))
        step_envelope(c, ins, Envelope::volume);
    else if (c.released && !ft2)
        c.vol_env_value = 0;
    if (envelope_active(ins, Envelope::panning)) step_envelope(c, ins, Envelope::panning);
    if (c.released && (!ft2 || envelope_active(ins, Envelope::volume))) fade(c, ins);
    // The effect, then the voice.
    effect_first(c, t, kept, row);
    if (ft2_rules()) ft2_hold_tremor(c);
    update_voice(c, sample, ins);
}

void continue_channel(ChannelState& c, const Cell& cell) {
    const Instrument* ins = channel_instrument(c);
    SampleRecord* sample = channel_sample(c, ins);
    ChannelTick t{cell, sample, ins};
    c.volume_offset = 0;
    c.pitch_offset = 0;
    c.flags = 0;
    if (envelope_active(ins, Envelope::volume)) step_envelope(c, ins, Envelope::volume);
    if (envelope_active(ins, Envelope::panning)) step_envelope(c, ins, Envelope::panning);
    if (c.released && (!ft2_rules() || envelope_active(ins, Envelope::volume))) {
        fade(c, ins);
        c.flags |= flag_volume;
    }
    volume_column_other(c, t);
    if (cell.effect <= fx_tremor) effect_other(c, t);
    if (ft2_rules()) ft2_hold_tremor(c);
    update_voice(c, sample, ins);
}

// FastTracker 2's rules: a global volume change reaches every channel on
// the tick it happens, also the channels played before the one that made it.
void refresh_volumes() {
    for (int32_t k = 0; k < play_channels(); k++) refresh_voice_volume(channels[k]);
}

// After a row: the row that plays next (next_row / next_order).
// FastTracker 2's rules: a pattern loop that goes back from a row with a
// pattern delay lands one row after its loop row (a row chosen without a new
// order can only be the loop's); a pattern played off its end after a
// pattern loop hands its loop row on to the next pattern; any new pattern
// clears it.
void choose_next_row(int32_t rows) {
    bool chosen = song.next_row >= 0;
    if (chosen && ft2_rules() && song.next_order < 0 && song.delay_ticks > 0) song.next_row += 1;
    int32_t r = chosen ? song.next_row : song.row + 1;
    if (r < rows) {
        song.next_row = r;
    } else {
        song.next_row = ft2_rules() && !chosen ? song.loop_resume_row : 0;
        int32_t orders = song_orders();
        if (song.order + 1 < orders)
            song.next_order = song.order + 1;
        else if (song.restart < orders)
            song.next_order = song.restart;
        else
            song.next_order = 0;
    }
    if (song.next_order >= 0) song.loop_resume_row = 0;
}

}  // namespace

// A key-off. Under FastTracker 2's rules an instrument without a volume
// envelope drops the channel's volume to 0 and the sample plays on, so a
// later volume or instrument makes it heard again; the viewer's rules keep
// the volume and silence the envelope value instead (see play_channel).
void key_off(ChannelState& c, const Instrument* ins) {
    c.released = 1;
    if (ft2_rules() && !envelope_active(ins, Envelope::volume)) {
        c.volume = 0;
        c.flags |= flag_volume;
    }
}

void play_held_note(ChannelState& c, const Cell& cell) {
    if (cell.instrument != 0) c.instrument = uint8_t(cell.instrument - 1);
    if (is_note(cell.note)) c.note = uint8_t(cell.note - 1);
    const Instrument* ins = channel_instrument(c);
    SampleRecord* sample = channel_sample(c, ins);
    ChannelTick t{cell, sample, ins};
    if (cell.note >= 97) {
        // A held-back key-off releases and starts the envelopes again at once,
        // so an envelope's sustain still holds; without a volume envelope the
        // volume drops to 0.
        key_off(c, ins);
        restart_envelopes(c, sample);
    } else {
        if (cell.instrument != 0)
            apply_instrument_defaults(c, defaults_from(c, cell, sample));
        else
            restart_envelopes(c, sample);
        if (is_note(cell.note)) take_note(c, cell, sample);
        volume_column_first(c, t);
        if (is_note(cell.note)) {
            // A tone portamento in the volume column does not hold the note back.
            c.period = c.note_period;
            c.flags |= flag_trigger | flag_pitch;
        }
    }
    // The restarted envelopes take their first step on this tick, as on a
    // row's first tick.
    if (envelope_active(ins, Envelope::volume)) step_envelope(c, ins, Envelope::volume);
    if (envelope_active(ins, Envelope::panning)) step_envelope(c, ins, Envelope::panning);
    c.flags |= flag_volume;
}

int32_t song_orders() { return song.song_length > 256 ? 256 : song.song_length; }

// A tick lasts 2.5 / BPM seconds: 110250 / BPM frames at 44,100 Hz.
void set_bpm(int32_t bpm) {
    const int32_t rate = song.rate > 0 ? song.rate : output_rate;
    const int32_t frames = rate * 5 / 2;  // every allowed rate is even
    song.samples_per_tick = bpm <= 0 ? frames : frames / bpm;
}

void replayer_reset() {
    for (int32_t k = 0; k < voice_count; k++) {
        voices[k] = Voice{};
        voices[k].index = k;
        voices[k].step_integer = 1;
    }
    for (int32_t k = 0; k < max_channels; k++) {
        channels[k] = ChannelState{};
        channels[k].voice = &voices[k];
    }
    song.rules = stream.next_rules;
    song.interpolation = stream.next_interpolation;
    song.rate = stream.next_rate > 0 ? stream.next_rate : output_rate;
    song.speed = song.default_speed;
    song.global_volume = 64;
    song.samples_left = 0;
    song.tick = 0;
    song.played_tick = 0;
    song.delay_ticks = 0;
    song.next_order = 0;
    song.next_row = 0;
    song.loop_resume_row = 0;
    song.elapsed_ms = 0;
    song.global_slide_memory = 0;
    song.order = 0;
    song.row = 0;
    set_bpm(song.default_bpm);
}

void replayer_tick() {
    if (song.tick == 0)
        play_row();
    else
        continue_row();
    song.played_tick = song.tick;
    song.tick += 1;
    if (song.tick >= song.speed + song.delay_ticks) {
        song.tick = 0;
        song.delay_ticks = 0;
    }
    song.samples_left = song.samples_per_tick;
}

void play_row() {
    if (song.next_order >= 0) song.order = song.next_order;
    if (song.next_row >= 0) song.row = song.next_row;
    song.next_order = song.next_row = -1;
    if (song.order < 0 || song.order >= 256) song.order = 0;
    PatternView p = current_pattern();
    if (song.row < 0 || song.row >= p.rows) song.row = 0;
    RowState row{false};
    int32_t global = song.global_volume;
    for (int32_t k = 0; k < play_channels(); k++) play_channel(channels[k], cell_at(p, k), row);
    if (ft2_rules() && song.global_volume != global) refresh_volumes();
    choose_next_row(p.rows);
}

void continue_row() {
    PatternView p = current_pattern();
    int32_t global = song.global_volume;
    for (int32_t k = 0; k < play_channels(); k++) continue_channel(channels[k], cell_at(p, k));
    if (ft2_rules() && song.global_volume != global) refresh_volumes();
}

}  // namespace music
