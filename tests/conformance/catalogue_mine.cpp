// catalogue_mine.cpp: modules for the instrument envelopes and fade-out,
// the mix (panning law, volume ramps) and where one pass of a song ends.
#include "tests/conformance/build.h"
#include "tests/conformance/catalogue.h"

namespace conform {

namespace {

// Builds the sine instrument with its volume envelope replaced. `type` is a bit set that the
// entries combine: 1 turns the envelope on, 2 adds sustain and 4 adds a loop. `sustain`,
// `loop_start` and `loop_end` are point indices, not ticks, and each defaults to the first point.
xmw::Instrument enveloped(std::vector<xmw::EnvelopePoint> points, uint8_t type, uint8_t sustain = 0,
                          uint8_t loop_start = 0, uint8_t loop_end = 0) {
    xmw::Instrument ins = sine_instrument();
    ins.volume.points = std::move(points);
    ins.volume.type = type;
    ins.volume.sustain = sustain;
    ins.volume.loop_start = loop_start;
    ins.volume.loop_end = loop_end;
    return ins;
}

// The panning twin of `enveloped`, with the same bits and point indices; the volume envelope stays
// as `sine_instrument` makes it. Point values run from 0 to 64, so 32 is the middle.
xmw::Instrument pan_enveloped(std::vector<xmw::EnvelopePoint> points, uint8_t type, uint8_t sustain = 0,
                              uint8_t loop_start = 0, uint8_t loop_end = 0) {
    xmw::Instrument ins = sine_instrument();
    ins.panning.points = std::move(points);
    ins.panning.type = type;
    ins.panning.sustain = sustain;
    ins.panning.loop_start = loop_start;
    ins.panning.loop_end = loop_end;
    return ins;
}

}  // namespace

// Each `Entry` holds a builder lambda, so a module is only made when the catalogue calls it; the
// entries are appended in this order.
void add_envelope_entries(std::vector<Entry>* out) {
    const std::vector<Entry> list = {
        {"envelope", "volume-plain", [] {
             xmw::Module m = song(1, 16);
             // Points are {tick, value}: the volume falls from 64 to 16 by tick 8, climbs to 48 by
             // tick 20 and reaches 0 at tick 40. The G4 on row 8 starts the envelope again.
             m.instruments[0] = enveloped({{0, 64}, {8, 16}, {20, 48}, {40, 0}}, 1);
             put(m, 0, 0, {C4, 1, 0, 0, 0});
             put(m, 8, 0, {G4, 1, 0, 0, 0});
             return m;
         }},
        {"envelope", "volume-sustain-and-key-off", [] {
             xmw::Module m = song(1, 16);
             // With sustain at point 1, the volume holds at 32 from tick 6 until the key-off on
             // row 6 lets it fall to 0 at tick 24.
             m.instruments[0] = enveloped({{0, 64}, {6, 32}, {24, 0}}, 1 | 2, 1);
             put(m, 0, 0, {C4, 1, 0, 0, 0});
             put(m, 6, 0, {key_off, 0, 0, 0, 0});
             return m;
         }},
        {"envelope", "volume-loop", [] {
             xmw::Module m = song(1, 16);
             // The loop from point 1 to point 2 swings the volume between 8 at tick 4 and 56 at
             // tick 10, so point 3 at tick 16 is not reached while it loops.
             m.instruments[0] = enveloped({{0, 64}, {4, 8}, {10, 56}, {16, 0}}, 1 | 4, 0, 1, 2);
             put(m, 0, 0, {C4, 1, 0, 0, 0});
             return m;
         }},
        {"envelope", "volume-loop-end-is-the-last-point", [] {
             xmw::Module m = song(1, 16);
             // The loop takes in every point, rising from 0 to 64 and falling to 16 at tick 12
             // before it goes round again.
             m.instruments[0] = enveloped({{0, 0}, {6, 64}, {12, 16}}, 1 | 4, 0, 0, 2);
             put(m, 0, 0, {C4, 1, 0, 0, 0});
             return m;
         }},
        {"envelope", "volume-loop-end-on-the-sustain-point", [] {
             xmw::Module m = song(1, 16);
             // Released between two turns of the loop: the next turn is the last.
             m.instruments[0] = enveloped({{0, 64}, {5, 16}, {11, 56}, {30, 0}}, 1 | 2 | 4, 2, 1, 2);
             put(m, 0, 0, {C4, 1, 0, 0, 0});
             // Sustain point and loop end are both point 2 (56 at tick 11), and the loop starts at
             // point 1 (16 at tick 5).
             put(m, 10, 0, {key_off, 0, 0, 0, 0});
             return m;
         }},
        {"envelope", "volume-loop-start-after-the-end", [] {
             xmw::Module m = song(1, 16);
             // The loop start, point 3 at tick 20, lies after the loop end, point 1 at tick 5.
             m.instruments[0] = enveloped({{0, 64}, {5, 16}, {10, 56}, {20, 8}}, 1 | 4, 0, 3, 1);
             put(m, 0, 0, {C4, 1, 0, 0, 0});
             return m;
         }},
        {"envelope", "fade-out", [] {
             xmw::Module m = song(1, 16);
             // The envelope is flat at 64 and held at sustain point 0, so after the key-off on row
             // 3 only the fade-out can lower the volume.
             m.instruments[0] = enveloped({{0, 64}, {10, 64}}, 1 | 2, 0);
             // The fade-out speed is 0x400 (1024). The fresh G4 on row 10 shows how a new note
             // starts after the fade.
             m.instruments[0].fadeout = 0x400;
             put(m, 0, 0, {C4, 1, 0, 0, 0});
             put(m, 3, 0, {key_off, 0, 0, 0, 0});
             put(m, 10, 0, {G4, 1, 0, 0, 0});
             return m;
         }},
        {"envelope", "set-position-lxx", [] {
             xmw::Module m = song(1, 16);
             m.instruments[0] = enveloped({{0, 64}, {30, 0}}, 1);
             put(m, 0, 0, {C4, 1, 0, 0, 0});
             // Effect 21 is XM's Lxx, which moves the volume envelope to the tick in its
             // parameter. 0x04 lands on tick 4 of the 64-to-0 line, about 55; 0x1A lands on tick
             // 26, about 9.
             put(m, 4, 0, {0, 0, 0, 21, 0x04});
             put(m, 8, 0, {0, 0, 0, 21, 0x1A});
             return m;
         }},
        {"envelope", "panning-plain", [] {
             xmw::Module m = song(1, 16);
             // Panning starts hard at 0, reaches 64 by tick 20 and settles on the middle, 32, at
             // tick 40.
             m.instruments[0] = pan_enveloped({{0, 0}, {20, 64}, {40, 32}}, 1);
             put(m, 0, 0, {C4, 1, 0, 0, 0});
             return m;
         }},
        {"envelope", "panning-sustain-and-key-off-same-tick", [] {
             // Three notes whose panning envelopes reach their sustain point a
             // tick before, on and after the key-off's tick (tick 6 of each).
             xmw::Module m = song(1, 18);
             // The default instrument is dropped, so instruments 1 to 3 below are the three built
             // in this loop, with sustain points at ticks 5, 6 and 7.
             m.instruments.clear();
             for (uint16_t x = 5; x <= 7; ++x) {
                 m.instruments.push_back(pan_enveloped({{0, 0}, {x, 0}, {30, 64}}, 1 | 2, 1));
                 // A volume envelope that stays at 64 means a key-off releases the envelope
                 // instead of silencing the note, so only the panning changes.
                 m.instruments.back().volume.points = {{0, 64}, {1, 64}};
                 m.instruments.back().volume.type = 1 | 2;
             }
             for (int k = 0; k < 3; ++k) {
                 // Note k goes on row 6k with instrument k+1, 4 semitones above the note before
                 // it, and its key-off follows on the next row.
                 put(m, 6 * k, 0, {uint8_t(C4 + 4 * k), uint8_t(k + 1), 0, 0, 0});
                 put(m, 6 * k + 1, 0, {key_off, 0, 0, 0, 0});
             }
             return m;
         }},
        {"envelope", "volume-loop-after-key-off", [] {
             xmw::Module m = song(1, 16);
             // This is the `volume-loop` envelope with the sustain bit added on point 0, released
             // by the key-off on row 3.
             m.instruments[0] = enveloped({{0, 64}, {4, 8}, {10, 56}, {16, 0}}, 1 | 2 | 4, 0, 1, 2);
             put(m, 0, 0, {C4, 1, 0, 0, 0});
             put(m, 3, 0, {key_off, 0, 0, 0, 0});
             return m;
         }},
        {"envelope", "panning-loop", [] {
             xmw::Module m = song(1, 16);
             // Panning starts in the middle and then loops between 0 at tick 6 and 64 at tick 12.
             m.instruments[0] = pan_enveloped({{0, 32}, {6, 0}, {12, 64}}, 1 | 4, 0, 1, 2);
             put(m, 0, 0, {C4, 1, 0, 0, 0});
             return m;
         }},
    };
    // Appends to whatever `*out` already holds.
    out->insert(out->end(), list.begin(), list.end());
}

void add_mixing_entries(std::vector<Entry>* out) {
    const std::vector<Entry> list = {
        {"mixing", "panning-law", [] {
             xmw::Module m = song(1, 16);
             // Effect 8 sets panning from 0x00 to 0xFF. Only row 0 starts a note, so each even row
             // moves the one sound to a new position.
             const uint8_t pans[8] = {0x00, 0x20, 0x40, 0x60, 0x80, 0xA0, 0xD0, 0xFF};
             for (int i = 0; i < 8; ++i) put(m, 2 * i, 0, {uint8_t(i == 0 ? C4 : 0), uint8_t(i == 0 ? 1 : 0), 0, 0x8, pans[i]});
             return m;
         }},
        {"mixing", "two-channels-apart", [] {
             xmw::Module m = song(2, 12);
             // Volume-column Cx sets panning to x times 16. The notes start at 0x00 and 0xF0, and
             // on row 6 move to 0xC0 and 0x30.
             put(m, 0, 0, {C4, 1, 0xC0, 0, 0});
             put(m, 0, 1, {G4, 1, 0xCF, 0, 0});
             put(m, 6, 0, {0, 0, 0xCC, 0, 0});
             put(m, 6, 1, {0, 0, 0xC3, 0, 0});
             return m;
         }},
        {"mixing", "volume-steps", [] {
             xmw::Module m = song(1, 16);
             const uint8_t volumes[8] = {0x40, 0x10, 0x30, 0x00, 0x20, 0x40, 0x08, 0x28};
             put(m, 0, 0, {C4, 1, 0, 0, 0});
             // Volume-column values 0x10 to 0x50 set volume 0 to 64, so each step lands 0x10 above
             // its volume. Step 3 silences the note on row 6, and row 8 brings it back at 0x20.
             for (int i = 0; i < 8; ++i) xmw::cell(m, 0, 2 * i, 0).volume = uint8_t(0x10 + volumes[i]);
             return m;
         }},
        {"mixing", "notes-on-every-row", [] {
             xmw::Module m = song(1, 16);
             const uint8_t notes[4] = {C4, E4, G4, C5};
             for (int r = 0; r < 16; ++r) put(m, r, 0, {notes[r % 4], 1, 0, 0, 0});
             return m;
         }},
        {"mixing", "short-notes", [] {
             xmw::Module m = song(1, 16);
             // Speed 2 with EC1 on every second row cuts each note after one tick, so it sounds
             // for one tick and rests for three. r % 4 alternates C4 and G4.
             m.speed = 2;
             for (int r = 0; r < 16; r += 2) put(m, r, 0, {uint8_t(r % 4 ? G4 : C4), 1, 0, 0xE, 0xC1});
             return m;
         }},
        {"mixing", "many-channels", [] {
             // Channel c starts on row c, so the voices pile up one row apart. Effect 8 spreads
             // them from panning 0 to 224 in steps of 32, and 0x50 sets volume 64 against 0x18 for
             // volume 8.
             xmw::Module m = song(8, 12);
             const uint8_t notes[8] = {C4 - 12, C4, E4, G4, C5, E4 + 12, G4 + 12, C5 + 12};
             // The first note louder than the rest, so the mix has one dominant pitch.
             for (int c = 0; c < 8; ++c) put(m, c, c, {notes[c], 1, uint8_t(c ? 0x18 : 0x50), 0x8, uint8_t(c * 32)});
             return m;
         }},
    };
    out->insert(out->end(), list.begin(), list.end());
}

// Appends the modules for position jumps (Bxx), pattern breaks (Dxx), pattern loops (E6x) and the
// restart position.
void add_pass_entries(std::vector<Entry>* out) {
    const std::vector<Entry> list = {
        {"pass", "jump-back", [] {
             xmw::Module m = song(1, 8, 3);
             // Each pattern's note is 4 semitones above the last, so the pitch shows which order
             // is playing.
             for (int p = 0; p < 3; ++p) put(m, 0, 0, {uint8_t(C4 + 4 * p), 1, 0, 0, 0}, p);
             // B01 on the last row of the third pattern jumps back to order 1.
             put(m, 7, 0, {0, 0, 0, 0xB, 0x01}, 2);
             return m;
         }},
        {"pass", "restart-order", [] {
             xmw::Module m = song(1, 8, 3);
             // With no jump, playback runs off the last order and resumes at restart position 1.
             m.restart = 1;
             for (int p = 0; p < 3; ++p) put(m, 0, 0, {uint8_t(C4 + 4 * p), 1, 0, 0, 0}, p);
             return m;
         }},
        {"pass", "break-to-a-row", [] {
             xmw::Module m = song(1, 8, 2);
             // D05 leaves on row 0 and enters the next pattern at row 5. The G4 on its row 2 is
             // skipped, and the C5 on row 6 plays.
             put(m, 0, 0, {C4, 1, 0, 0xD, 0x05});
             put(m, 2, 0, {G4, 1, 0, 0, 0}, 1);
             put(m, 6, 0, {C5, 1, 0, 0, 0}, 1);
             return m;
         }},
        {"pass", "jump-back-into-a-pattern-loop", [] {
             xmw::Module m = song(2, 8, 2);
             put(m, 0, 0, {C4, 1, 0, 0, 0});
             // E60 makes row 2 the loop start, and E61 on row 5 plays rows 2 to 5 once more.
             put(m, 2, 0, {E4, 1, 0, 0xE, 0x60});
             put(m, 5, 0, {G4, 1, 0, 0xE, 0x61});
             put(m, 0, 0, {C5, 1, 0, 0, 0}, 1);
             // B00 and D03 on the same row jump to order 0, row 3, which lies inside the loop's
             // rows 2 to 5.
             put(m, 4, 0, {0, 0, 0, 0xB, 0x00}, 1);
             put(m, 4, 1, {0, 0, 0, 0xD, 0x03}, 1);
             return m;
         }},
        {"pass", "loop-back-to-a-later-order", [] {
             xmw::Module m = song(1, 6, 3);
             for (int p = 0; p < 3; ++p) put(m, 0, 0, {uint8_t(C4 + 4 * p), 1, 0, 0, 0}, p);
             // B02 in the third pattern jumps to its own order, starting it again from row 0.
             put(m, 3, 0, {0, 0, 0, 0xB, 0x02}, 2);
             // E62 in the second pattern has no E60 before it in that pattern.
             put(m, 5, 0, {0, 0, 0, 0xE, 0x62}, 1);
             return m;
         }},
        {"pass", "jump-out-of-a-running-loop", [] {
             // The loop's last row also jumps to order 1: the loop counter
             // is left running, and order 1 jumps back to order 0.
             xmw::Module m = song(2, 6, 2);
             put(m, 0, 0, {C4, 1, 0, 0xE, 0x60});
             put(m, 2, 0, {E4, 1, 0, 0xE, 0x62});
             put(m, 2, 1, {0, 0, 0, 0xB, 0x01});
             put(m, 0, 0, {G4, 1, 0, 0, 0}, 1);
             put(m, 3, 0, {0, 0, 0, 0xB, 0x00}, 1);
             return m;
         }},
        {"pass", "restart-past-the-end", [] {
             xmw::Module m = song(1, 6, 2);
             // Restart position 5 lies past the two orders the song has.
             m.restart = 5;
             put(m, 0, 0, {C4, 1, 0, 0, 0});
             put(m, 0, 0, {G4, 1, 0, 0, 0}, 1);
             return m;
         }},
        {"pass", "circle-of-jumps", [] {
             xmw::Module m = song(1, 6, 3);
             for (int p = 0; p < 3; ++p) put(m, 0, 0, {uint8_t(C4 + 4 * p), 1, 0, 0, 0}, p);
             // Order 0 jumps to 2, order 2 to 1 and order 1 to 2 again, so after the first pattern
             // orders 1 and 2 alternate.
             put(m, 2, 0, {0, 0, 0, 0xB, 0x02}, 0);
             put(m, 2, 0, {0, 0, 0, 0xB, 0x01}, 2);
             put(m, 3, 0, {0, 0, 0, 0xB, 0x02}, 1);
             return m;
         }},
        {"pass", "break-into-a-loop-of-the-next-pattern", [] {
             xmw::Module m = song(1, 8, 2);
             put(m, 0, 0, {C4, 1, 0, 0, 0});
             // D02 enters the second pattern at row 2. That is after its E60 on row 1 and before
             // its E62 on row 4.
             put(m, 3, 0, {0, 0, 0, 0xD, 0x02});
             put(m, 1, 0, {E4, 1, 0, 0xE, 0x60}, 1);
             put(m, 4, 0, {G4, 1, 0, 0xE, 0x62}, 1);
             return m;
         }},
        {"pass", "pattern-loop-then-jump", [] {
             xmw::Module m = song(1, 8, 2);
             put(m, 0, 0, {C4, 1, 0, 0, 0});
             put(m, 1, 0, {E4, 1, 0, 0xE, 0x60});
             put(m, 3, 0, {G4, 1, 0, 0xE, 0x61});
             // Rows 1 to 3 play twice, then B01 leaves for order 1, skipping row 7.
             put(m, 6, 0, {0, 0, 0, 0xB, 0x01});
             put(m, 0, 0, {C5, 1, 0, 0, 0}, 1);
             return m;
         }},
    };
    out->insert(out->end(), list.begin(), list.end());
}

}  // namespace conform
