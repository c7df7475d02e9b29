// catalogue_notes.cpp: modules for note delays, key-offs, tone portamento,
// sample offsets, arpeggio, finetune, period range and glissando, and
// instrument numbers without a note.
#include "tests/conformance/build.h"
#include "tests/conformance/catalogue.h"

namespace conform {

namespace {

// Instrument 2: the sine with a volume envelope that holds at its sustain
// point and falls to silence after the key-off.
void add_sustained_instrument(xmw::Module& m) {
    // Point 1 is the sustain point, so the volume holds at 48 until a key-off and then falls to 0
    // at tick 12.
    xmw::Instrument ins = sine_instrument();
    ins.volume.points = {{0, 64}, {4, 48}, {12, 0}};
    ins.volume.sustain = 1;
    ins.volume.type = 1 | 2;
    m.instruments.push_back(ins);
}

// Instrument 2: one long unlooped sine (8192 frames, 256 periods).
void add_long_instrument(xmw::Module& m) {
    xmw::Instrument ins;
    // 8192 frames leave room for 9xx offsets of several 256-frame steps, and let one step past the
    // end.
    ins.samples.push_back(sine(8192, 256, false));
    m.instruments.push_back(ins);
}

}  // namespace

// Appends the note-handling modules in this order.
void add_note_entries(std::vector<Entry>* out) {
    const std::vector<Entry> list = {
        {"notedelay", "basic", [] {
             xmw::Module m = song(1, 12);
             // EDx delays the note by x ticks: 3, 5 and 1 here.
             put(m, 0, 0, {C4, 1, 0, 0xE, 0xD3});
             put(m, 4, 0, {G4, 1, 0, 0xE, 0xD5});
             put(m, 8, 0, {C5, 1, 0, 0xE, 0xD1});
             return m;
         }},
        {"notedelay", "with-pattern-delay", [] {
             // A note that fades over 12 ticks: each repeat of the row that
             // plays the delayed note again shows as a new attack.
             xmw::Module m = song(2, 12);
             add_sustained_instrument(m);
             // The sustained envelope is cleared and replaced by a ramp from 64 to 0 over 12 ticks
             // with no sustain, so each attack fades by itself.
             m.instruments[1].volume = {};
             m.instruments[1].volume.points = {{0, 64}, {12, 0}};
             m.instruments[1].volume.type = 1;
             put(m, 0, 0, {C4, 2, 0, 0, 0});
             put(m, 4, 0, {G4, 2, 0, 0xE, 0xD4});
             // EE2 on channel 1 plays row 4 three times in all, each time with channel 0's ED4
             // note.
             put(m, 4, 1, {0, 0, 0, 0xE, 0xE2});
             return m;
         }},
        {"notedelay", "not-less-than-speed", [] {
             xmw::Module m = song(1, 12);
             put(m, 0, 0, {C4, 1, 0, 0, 0});
             // ED6 and ED9 are delays of 6 and 9 ticks.
             put(m, 4, 0, {G4, 1, 0, 0xE, 0xD6});
             put(m, 8, 0, {C5, 1, 0, 0xE, 0xD9});
             return m;
         }},
        {"notedelay", "zero", [] {
             xmw::Module m = song(1, 12);
             put(m, 0, 0, {C4, 1, 0, 0, 0});
             // ED0 is a delay of zero ticks. Row 8 repeats it with no instrument number.
             put(m, 4, 0, {G4, 1, 0, 0xE, 0xD0});
             put(m, 8, 0, {C5, 0, 0, 0xE, 0xD0});
             return m;
         }},
        {"notedelay", "no-instrument-keeps-volume", [] {
             xmw::Module m = song(1, 12);
             // Volume-column 0x20 sets volume 16 and 830 sets panning 0x30. Row 4 brings a delayed
             // note with no instrument, and row 8 one with an instrument.
             put(m, 0, 0, {C4, 1, 0x20, 0x8, 0x30});
             put(m, 4, 0, {G4, 0, 0, 0xE, 0xD2});
             put(m, 8, 0, {C5, 1, 0, 0xE, 0xD2});
             return m;
         }},
        {"notedelay", "key-off", [] {
             xmw::Module m = song(1, 16);
             add_sustained_instrument(m);
             put(m, 0, 0, {C4, 2, 0, 0, 0});
             // ED4 delays the key-off itself, and on row 10 ED9 delays it by 9 ticks.
             put(m, 4, 0, {key_off, 0, 0, 0xE, 0xD4});
             put(m, 8, 0, {G4, 2, 0, 0, 0});
             put(m, 10, 0, {key_off, 0, 0, 0xE, 0xD9});
             return m;
         }},
        {"keyoff", "no-envelope-then-volume", [] {
             xmw::Module m = song(1, 12);
             put(m, 0, 0, {C4, 1, 0, 0, 0});
             put(m, 3, 0, {key_off, 0, 0, 0, 0});
             // After the key-off, volume-column 0x40 sets volume 48 and C20 on row 9 sets 0x20, to
             // see whether either makes the note heard again.
             put(m, 6, 0, {0, 0, 0x40, 0, 0});
             put(m, 9, 0, {0, 0, 0, 0xC, 0x20});
             return m;
         }},
        {"keyoff", "k00-beside-note", [] {
             xmw::Module m = song(1, 12);
             put(m, 0, 0, {C4, 1, 0, 0, 0});
             // Effect 20 is XM's Kxx, a key-off after xx ticks: K00 beside G4 on row 4 and K03
             // beside C5 on row 8.
             put(m, 4, 0, {G4, 1, 0, 20, 0x00});
             put(m, 8, 0, {C5, 1, 0, 20, 0x03});
             return m;
         }},
        {"keyoff", "with-instrument", [] {
             xmw::Module m = song(1, 12);
             put(m, 0, 0, {C4, 1, 0, 0, 0});
             // This key-off carries instrument 1, and row 8 has the instrument number alone.
             put(m, 4, 0, {key_off, 1, 0, 0, 0});
             put(m, 8, 0, {0, 1, 0, 0, 0});
             return m;
         }},
        {"keyoff", "envelope-release", [] {
             xmw::Module m = song(1, 16);
             add_sustained_instrument(m);
             put(m, 0, 0, {C4, 2, 0, 0, 0});
             put(m, 6, 0, {key_off, 0, 0, 0, 0});
             // Instrument 2 alone, four rows after the key-off has released its envelope.
             put(m, 10, 0, {0, 2, 0, 0, 0});
             return m;
         }},
        {"porta", "target-only-with-note", [] {
             // The plain G-4 on row 4 does not move the target: the 300s
             // after it slide on towards C-5.
             xmw::Module m = song(1, 16);
             put(m, 0, 0, {C4, 1, 0, 0, 0});
             put(m, 1, 0, {C5, 0, 0, 0x3, 0x10});
             put(m, 2, 0, {0, 0, 0, 0x3, 0x00});
             put(m, 4, 0, {G4, 1, 0, 0, 0});
             for (int r = 5; r < 12; ++r) put(m, r, 0, {0, 0, 0, 0x3, 0x00});
             return m;
         }},
        {"porta", "volume-column-and-effect", [] {
             xmw::Module m = song(1, 12);
             put(m, 0, 0, {C4, 1, 0, 0, 0});
             // Volume-column F4 and effect 308 both ask for a tone portamento on the same row. F0
             // on row 3 and F8 on row 6 follow.
             put(m, 2, 0, {C5, 0, 0xF4, 0x3, 0x08});
             put(m, 3, 0, {0, 0, 0xF0, 0x3, 0x00});
             put(m, 6, 0, {C4, 0, 0xF8, 0x3, 0x00});
             return m;
         }},
        {"porta", "memory-and-direction", [] {
             xmw::Module m = song(1, 16);
             put(m, 0, 0, {G4, 1, 0, 0, 0});
             // The note slides down from G4 to C4 at speed 8, and the 300s after it reuse that
             // speed.
             put(m, 1, 0, {C4, 0, 0, 0x3, 0x08});
             put(m, 2, 0, {0, 0, 0, 0x3, 0x00});
             // A target above the note with 300: the remembered speed 8 now slides upward to C5.
             put(m, 5, 0, {C5, 0, 0, 0x3, 0x00});
             put(m, 6, 0, {0, 0, 0, 0x3, 0x00});
             put(m, 7, 0, {0, 0, 0, 0x3, 0x00});
             return m;
         }},
        {"porta", "with-note-delay", [] {
             xmw::Module m = song(1, 12);
             put(m, 0, 0, {C4, 1, 0, 0, 0});
             // ED3 delays the C5 that F8 slides towards.
             put(m, 3, 0, {C5, 0, 0xF8, 0xE, 0xD3});
             put(m, 4, 0, {0, 0, 0xF0, 0, 0});
             return m;
         }},
        {"porta", "several-samples", [] {
             // Instrument 2 plays its first sample below C-4 and its second,
             // a fifth higher, from C-4 up; the portamento crosses over.
             xmw::Module m = song(1, 12);
             xmw::Instrument ins = sine_instrument();
             xmw::Sample fifth = sine();
             fifth.relative_note = 7;
             ins.samples.push_back(fifth);
             // Map keys 48 to 95 pick sample 1, the fifth, and lower keys keep sample 0.
             for (int k = 48; k < 96; ++k) ins.sample_map[k] = 1;
             m.instruments.push_back(ins);
             put(m, 0, 0, {C4 - 12, 2, 0, 0, 0});
             put(m, 2, 0, {C4, 2, 0, 0x3, 0x40});
             put(m, 6, 0, {C4 + 4, 0, 0, 0x3, 0x40});
             return m;
         }},
        {"offset", "basic", [] {
             xmw::Module m = song(1, 12);
             add_long_instrument(m);
             // 9xx starts the sample xx times 256 frames in: 0x08 at frame 2048 and 0x10 at frame
             // 4096. Row 8 has 0x00.
             put(m, 0, 0, {C4, 2, 0, 0x9, 0x08});
             put(m, 4, 0, {G4, 2, 0, 0x9, 0x10});
             put(m, 8, 0, {C4, 2, 0, 0x9, 0x00});
             return m;
         }},
        {"offset", "past-the-end", [] {
             xmw::Module m = song(1, 12);
             add_long_instrument(m);
             put(m, 0, 0, {C4, 2, 0, 0, 0});
             // 0x40 asks for frame 16384, which is past the sample's 8192 frames.
             put(m, 4, 0, {G4, 2, 0, 0x9, 0x40});
             put(m, 8, 0, {C4, 2, 0, 0, 0});
             return m;
         }},
        {"offset", "memory-not-carried-by-volume-column-porta", [] {
             xmw::Module m = song(1, 12);
             add_long_instrument(m);
             // 0x14 starts at frame 5120. The G4 on row 4 has volume-column FF and no 9xx, and the
             // C4 on row 8 has neither.
             put(m, 0, 0, {C4, 2, 0, 0x9, 0x14});
             put(m, 4, 0, {G4, 2, 0xFF, 0, 0});
             put(m, 8, 0, {C4, 2, 0, 0, 0});
             return m;
         }},
        {"arpeggio", "speed-6", [] {
             xmw::Module m = song(1, 8);
             // 047 steps through the note, 4 semitones above it and 7 semitones above it, on every
             // row.
             put(m, 0, 0, {C4, 1, 0, 0x0, 0x47});
             for (int r = 1; r < 8; ++r) put(m, r, 0, {0, 0, 0, 0x0, 0x47});
             return m;
         }},
        {"arpeggio", "speed-5", [] {
             xmw::Module m = song(1, 8);
             // Speed 5 gives five ticks a row against the arpeggio's three steps.
             m.speed = 5;
             put(m, 0, 0, {C4, 1, 0, 0x0, 0x37});
             for (int r = 1; r < 8; ++r) put(m, r, 0, {0, 0, 0, 0x0, 0x37});
             return m;
         }},
        {"arpeggio", "speed-past-16", [] {
             xmw::Module m = song(1, 4);
             // Speed 20, more than 16 ticks a row, with 04C adding 4 and 12 semitones.
             m.speed = 20;
             put(m, 0, 0, {C4, 1, 0, 0x0, 0x4C});
             put(m, 1, 0, {0, 0, 0, 0x0, 0x4C});
             put(m, 2, 0, {0, 0, 0, 0x0, 0x4C});
             return m;
         }},
        {"arpeggio", "held-at-the-highest-note", [] {
             xmw::Module m = song(1, 8);
             // Note 95 with E50, and the steps of 7 and 12 semitones in 07C would rise above it.
             put(m, 0, 0, {95, 1, 0, 0xE, 0x50});
             for (int r = 1; r < 6; ++r) put(m, r, 0, {0, 0, 0, 0x0, 0x7C});
             return m;
         }},
        {"arpeggio", "after-a-slide", [] {
             xmw::Module m = song(1, 12);
             // 105 raises the pitch over two rows before 037 begins on row 2.
             put(m, 0, 0, {C4, 1, 0, 0x1, 0x05});
             put(m, 1, 0, {0, 0, 0, 0x1, 0x05});
             for (int r = 2; r < 10; ++r) put(m, r, 0, {0, 0, 0, 0x0, 0x37});
             return m;
         }},
        {"finetune", "e5x-for-the-note", [] {
             xmw::Module m = song(1, 12);
             // E5x beside a note sets that note's finetune: E5F on row 0 and E50 on row 4. The
             // plain C4 on row 8 has neither.
             put(m, 0, 0, {C4, 1, 0, 0xE, 0x5F});
             put(m, 4, 0, {C4, 1, 0, 0xE, 0x50});
             put(m, 8, 0, {C4, 1, 0, 0, 0});
             return m;
         }},
        {"finetune", "e5x-without-note", [] {
             xmw::Module m = song(1, 12);
             put(m, 0, 0, {C4, 1, 0, 0, 0});
             // E5C on a row with no note, then E54 beside a note with no instrument number.
             put(m, 4, 0, {0, 0, 0, 0xE, 0x5C});
             put(m, 8, 0, {C4, 0, 0, 0xE, 0x54});
             return m;
         }},
        {"periods", "slide-down-past-the-range", [] {
             xmw::Module m = song(1, 16);
             // 2FF from three octaves below C4 slides the pitch down at full speed for 16 rows.
             put(m, 0, 0, {C4 - 36, 1, 0, 0x2, 0xFF});
             for (int r = 1; r < 16; ++r) put(m, r, 0, {0, 0, 0, 0x2, 0xFF});
             return m;
         }},
        {"periods", "slide-up-past-the-range", [] {
             xmw::Module m = song(1, 16);
             // 1FF from two octaves above C4 slides up the same way.
             put(m, 0, 0, {C4 + 24, 1, 0, 0x1, 0xFF});
             for (int r = 1; r < 16; ++r) put(m, r, 0, {0, 0, 0, 0x1, 0xFF});
             return m;
         }},
        {"periods", "glissando", [] {
             xmw::Module m = song(1, 12);
             // E31 turns glissando on for the 306 slide towards C5.
             put(m, 0, 0, {C4, 1, 0, 0xE, 0x31});
             put(m, 1, 0, {C5, 0, 0, 0x3, 0x06});
             for (int r = 2; r < 12; ++r) put(m, r, 0, {0, 0, 0, 0x3, 0x00});
             return m;
         }},
        {"periods", "amiga-table-slides", [] {
             xmw::Module m = song(1, 12);
             // Flags 0 clears the header's linear-frequency bit, so this song uses Amiga periods.
             m.flags = 0;
             put(m, 0, 0, {C4, 1, 0, 0x1, 0x08});
             for (int r = 1; r < 6; ++r) put(m, r, 0, {0, 0, 0, 0x1, 0x08});
             for (int r = 6; r < 12; ++r) put(m, r, 0, {0, 0, 0, 0x2, 0x10});
             return m;
         }},
        {"instrument", "number-alone-restores-volume", [] {
             xmw::Module m = song(1, 12);
             put(m, 0, 0, {C4, 1, 0, 0, 0});
             // C08 turns the volume down to 8 before instrument 1 appears alone on row 5.
             put(m, 2, 0, {0, 0, 0, 0xC, 0x08});
             put(m, 5, 0, {0, 1, 0, 0, 0});
             return m;
         }},
        {"instrument", "number-alone-from-the-playing-sample", [] {
             xmw::Module m = song(1, 12);
             xmw::Instrument quiet = sine_instrument();
             // Instrument 2 differs from instrument 1 only in its sample's volume, 16, and
             // panning, 0.
             quiet.samples[0].volume = 16;
             quiet.samples[0].panning = 0;
             m.instruments.push_back(quiet);
             // C20 sets volume 0x20. Instrument 2 appears alone on row 4 while instrument 1's
             // sample plays, then G4 with no number on row 8.
             put(m, 0, 0, {C4, 1, 0, 0xC, 0x20});
             put(m, 4, 0, {0, 2, 0, 0, 0});
             put(m, 8, 0, {G4, 0, 0, 0, 0});
             return m;
         }},
    };
    out->insert(out->end(), list.begin(), list.end());
}

}  // namespace conform
