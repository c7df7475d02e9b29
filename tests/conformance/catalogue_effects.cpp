// catalogue_effects.cpp: modules for retrigger, tremor, vibrato and
// tremolo, the effect memories, the volume column, pattern loops, global
// volume and the plain slides.
#include "tests/conformance/build.h"
#include "tests/conformance/catalogue.h"

namespace conform {

namespace {

// The same effect on rows first..last of channel 0.
void hold(xmw::Module& m, int first, int last, uint8_t effect, uint8_t parameter) {
    // Both ends are included, and only pattern 0 is touched. Only the effect and parameter are
    // replaced, so a note put on one of these rows earlier survives.
    for (int r = first; r <= last; ++r) {
        xmw::Cell& c = xmw::cell(m, 0, r, 0);
        c.effect = effect;
        c.parameter = parameter;
    }
}

// Instrument 2: the sine with a volume envelope that falls to silence over
// 12 ticks, so every retrigger shows as a new attack.
void add_decaying_instrument(xmw::Module& m) {
    // The copy keeps the same sine sample and adds an envelope. Because song() already holds
    // instrument 1, this push makes it instrument 2, and cells using 2 need this call first.
    xmw::Instrument ins = sine_instrument();
    ins.volume.points = {{0, 64}, {12, 0}};
    // Type 1 switches the envelope on; with no type set, the points would be ignored.
    ins.volume.type = 1;
    m.instruments.push_back(ins);
}

}  // namespace

// Builds this group's entries and appends them to the catalogue. Each lambda captures nothing, so
// it converts to the Entry's plain function pointer, and every call to build() makes a fresh
// module. Cells are written with put() before hold() on shared rows: hold keeps the note and
// instrument already there, while a later put would replace the effect.
void add_effect_entries(std::vector<Entry>* out) {
    const std::vector<Entry> list = {
        {"retrigger", "across-rows", [] {
             xmw::Module m = song(1, 12);
             // With 4 ticks a row and a retrigger step of 3 ticks, the retriggers fall across row
             // boundaries (ticks 3, 6, 9 and so on over 32 ticks), so the counter must carry from
             // row to row.
             m.speed = 4;
             put(m, 0, 0, {C4, 1, 0, 0, 0});
             hold(m, 0, 7, 27, 0x03);
             return m;
         }},
        {"retrigger", "restarts-with-a-note", [] {
             xmw::Module m = song(1, 12);
             put(m, 0, 0, {C4, 1, 0, 0, 0});
             hold(m, 0, 3, 27, 0x04);
             // The new note on row 4 carries the same retrigger, so the count can restart from
             // that note.
             put(m, 4, 0, {G4, 1, 0, 27, 0x04});
             hold(m, 5, 7, 27, 0x04);
             return m;
         }},
        {"retrigger", "volume-change", [] {
             xmw::Module m = song(1, 12);
             put(m, 0, 0, {C4, 1, 0, 0, 0});
             // Both halves keep the same step of 2; only the high digit changes, between rows 0–5
             // and rows 6–10.
             hold(m, 0, 5, 27, 0x62);
             hold(m, 6, 10, 27, 0xE2);
             return m;
         }},
        {"retrigger", "e9x", [] {
             xmw::Module m = song(1, 12);
             add_decaying_instrument(m);
             put(m, 0, 0, {C4, 2, 0, 0xE, 0x92});
             put(m, 4, 0, {G4, 2, 0, 0xE, 0x94});
             // Row 5 has no note, so the E94 from row 4 goes on retriggering the G-4.
             put(m, 5, 0, {0, 0, 0, 0xE, 0x94});
             return m;
         }},
        {"retrigger", "e90", [] {
             xmw::Module m = song(1, 12);
             add_decaying_instrument(m);
             put(m, 0, 0, {C4, 2, 0, 0, 0});
             // E90 appears once on a row with no note (row 3) and once with a new note (row 6).
             put(m, 3, 0, {0, 0, 0, 0xE, 0x90});
             put(m, 6, 0, {G4, 2, 0, 0xE, 0x90});
             return m;
         }},
        {"tremor", "not-on-the-first-tick", [] {
             xmw::Module m = song(1, 12);
             put(m, 0, 0, {C4, 1, 0, 0, 0});
             // The tremor starts two rows after the note, never on the row that starts it.
             hold(m, 2, 9, 29, 0x21);
             return m;
         }},
        {"tremor", "counter-across-rows", [] {
             xmw::Module m = song(1, 12);
             // At 3 ticks a row, the on/off cycle set by 0x42 does not fit a row, so the count has
             // to run on across rows.
             m.speed = 3;
             put(m, 0, 0, {C4, 1, 0, 0, 0});
             hold(m, 0, 11, 29, 0x42);
             return m;
         }},
        {"vibrato", "plain", [] {
             xmw::Module m = song(1, 12);
             put(m, 0, 0, {C4, 1, 0, 0x4, 0x48});
             // The parameter 00 on rows 1–11 must reuse the 0x48 set on row 0.
             hold(m, 1, 11, 0x4, 0x00);
             return m;
         }},
        {"vibrato", "volume-column-with-4xy", [] {
             xmw::Module m = song(1, 12);
             put(m, 0, 0, {C4, 1, 0xA6, 0x4, 0x08});
             // Every row feeds the vibrato from both the volume column and the effect column at
             // once.
             for (int r = 1; r < 12; ++r) put(m, r, 0, {0, 0, 0xB8, 0x4, 0x00});
             return m;
         }},
        {"tremolo", "plain", [] {
             xmw::Module m = song(1, 12);
             put(m, 0, 0, {C4, 1, 0, 0x7, 0x48});
             hold(m, 1, 11, 0x7, 0x00);
             return m;
         }},
        {"tremolo", "ramp-tied-to-vibrato", [] {
             xmw::Module m = song(1, 16);
             put(m, 0, 0, {C4, 1, 0, 0xE, 0x71});
             hold(m, 1, 7, 0x7, 0x6F);
             // Between the two tremolo runs, which share one parameter, row 8 runs a vibrato, so
             // the waveform that E71 set on row 0 can be compared before and after it.
             put(m, 8, 0, {0, 0, 0, 0x4, 0x20});
             hold(m, 9, 15, 0x7, 0x6F);
             return m;
         }},
        {"memory", "fine-volume-slides-apart", [] {
             xmw::Module m = song(1, 16);
             // The volume column sets the starting volume (0x30, that is volume 32). EA4 and EB8
             // set the two fine-slide memories, then EA0 and EB0 each recall only their own.
             put(m, 0, 0, {C4, 1, 0x30, 0xE, 0xA4});
             hold(m, 1, 2, 0xE, 0xB8);
             hold(m, 3, 5, 0xE, 0xA0);
             hold(m, 6, 8, 0xE, 0xB0);
             return m;
         }},
        {"memory", "fine-portamento-apart", [] {
             // E10 and E20 each repeat their own last step (15 up, 1 down),
             // not the other's.
             xmw::Module m = song(1, 16);
             put(m, 0, 0, {C4, 1, 0, 0xE, 0x1F});
             hold(m, 1, 1, 0xE, 0x21);
             hold(m, 2, 9, 0xE, 0x10);
             hold(m, 10, 15, 0xE, 0x20);
             return m;
         }},
        {"memory", "extra-fine-portamento-apart", [] {
             xmw::Module m = song(1, 16);
             // This has the same layout as the entry above, with effect 33 in place of E.
             put(m, 0, 0, {C4, 1, 0, 33, 0x1F});
             hold(m, 1, 1, 33, 0x21);
             hold(m, 2, 9, 33, 0x10);
             hold(m, 10, 15, 33, 0x20);
             return m;
         }},
        {"memory", "volume-slide", [] {
             xmw::Module m = song(1, 16);
             put(m, 0, 0, {C4, 1, 0, 0xA, 0x04});
             // A00 on rows 1–5 repeats the 0x04 step; from row 7 on, it repeats the 0x30 step
             // given on row 6.
             hold(m, 1, 5, 0xA, 0x00);
             put(m, 6, 0, {0, 0, 0, 0xA, 0x30});
             hold(m, 7, 11, 0xA, 0x00);
             return m;
         }},
        {"memory", "portamento-up-and-down-apart", [] {
             xmw::Module m = song(1, 16);
             put(m, 0, 0, {C4, 1, 0, 0x1, 0x08});
             put(m, 2, 0, {0, 0, 0, 0x2, 0x04});
             // 100 recalls only the 0x08 step of the up slide, and 200 recalls only the 0x04 step
             // of the down slide.
             hold(m, 4, 6, 0x1, 0x00);
             hold(m, 7, 10, 0x2, 0x00);
             return m;
         }},
        {"volume-column", "slides-after-the-first-tick", [] {
             xmw::Module m = song(1, 12);
             put(m, 0, 0, {C4, 1, 0x40, 0, 0});
             // Row 0 sets the volume, then a slide down by 3 (rows 1–5) and a slide up by 2 (rows
             // 6–10) run, with no change expected on each row's first tick.
             for (int r = 1; r < 6; ++r) put(m, r, 0, {0, 0, 0x63, 0, 0});
             for (int r = 6; r < 11; ++r) put(m, r, 0, {0, 0, 0x72, 0, 0});
             return m;
         }},
        {"volume-column", "fine-slides", [] {
             xmw::Module m = song(1, 12);
             put(m, 0, 0, {C4, 1, 0x40, 0, 0});
             // These are the fine counterparts: down by 8, then up by 4, each once per row.
             for (int r = 1; r < 6; ++r) put(m, r, 0, {0, 0, 0x88, 0, 0});
             for (int r = 6; r < 11; ++r) put(m, r, 0, {0, 0, 0x94, 0, 0});
             return m;
         }},
        {"volume-column", "panning-slide-zero", [] {
             xmw::Module m = song(1, 12);
             put(m, 0, 0, {C4, 1, 0xC8, 0, 0});
             // Slides with a step of 0 in both directions come before a real slide of 4 on rows
             // 9–11.
             for (int r = 1; r < 5; ++r) put(m, r, 0, {0, 0, 0xD0, 0, 0});
             for (int r = 5; r < 9; ++r) put(m, r, 0, {0, 0, 0xE0, 0, 0});
             for (int r = 9; r < 12; ++r) put(m, r, 0, {0, 0, 0xD4, 0, 0});
             return m;
         }},
        {"volume-column", "set-panning", [] {
             xmw::Module m = song(1, 12);
             put(m, 0, 0, {C4, 1, 0xC0, 0, 0});
             put(m, 4, 0, {0, 0, 0xCF, 0, 0});
             // Here the panning arrives on the same row as a new note.
             put(m, 8, 0, {G4, 1, 0xC4, 0, 0});
             return m;
         }},
        {"pattern-loop", "plain", [] {
             xmw::Module m = song(1, 8);
             put(m, 0, 0, {C4, 1, 0, 0, 0});
             // Row 2 marks the loop start and row 3 loops twice, so rows 2–3 play three times
             // before row 5.
             put(m, 2, 0, {E4, 1, 0, 0xE, 0x60});
             put(m, 3, 0, {G4, 1, 0, 0xE, 0x62});
             put(m, 5, 0, {C5, 1, 0, 0, 0});
             return m;
         }},
        {"pattern-loop", "kept-across-a-break", [] {
             xmw::Module m = song(1, 8, 2);
             put(m, 0, 0, {C4, 1, 0, 0, 0});
             put(m, 2, 0, {E4, 1, 0, 0xE, 0x60});
             put(m, 4, 0, {G4, 1, 0, 0xE, 0x62});
             // On its third pass, the D02 on row 6 of pattern 0 jumps to row 2 of pattern 1. There
             // the E61 on row 3 shows whether the loop state set in pattern 0 was kept.
             put(m, 6, 0, {C5, 1, 0, 0xD, 0x02}, 0);
             put(m, 0, 0, {C4, 1, 0, 0, 0}, 1);
             put(m, 3, 0, {G4, 1, 0, 0xE, 0x61}, 1);
             return m;
         }},
        {"pattern-loop", "carried-into-the-next-pattern", [] {
             xmw::Module m = song(1, 8, 2);
             put(m, 0, 0, {C4, 1, 0, 0, 0});
             // The loop start is set in pattern 0 and the loop end in pattern 1.
             put(m, 5, 0, {E4, 1, 0, 0xE, 0x60});
             put(m, 2, 0, {G4, 1, 0, 0xE, 0x62}, 1);
             put(m, 5, 0, {C5, 1, 0, 0, 0}, 1);
             return m;
         }},
        {"pattern-loop", "two-channels", [] {
             xmw::Module m = song(2, 8);
             // Each channel marks its own loop start and its own loop end, on different rows.
             put(m, 0, 0, {C4, 1, 0, 0xE, 0x60});
             put(m, 1, 1, {E4, 1, 0, 0xE, 0x60});
             put(m, 3, 0, {G4, 1, 0, 0xE, 0x61});
             put(m, 4, 1, {C5, 1, 0, 0xE, 0x62});
             return m;
         }},
        {"global-volume", "set", [] {
             xmw::Module m = song(2, 12);
             put(m, 0, 0, {C4, 1, 0, 0, 0});
             put(m, 0, 1, {G4, 1, 0, 0, 0});
             // Channel 1 sets the global volume on row 4 and channel 0 on row 8, and both channels
             // should hear each change.
             put(m, 4, 1, {0, 0, 0, 16, 0x10});
             put(m, 8, 0, {0, 0, 0, 16, 0x30});
             return m;
         }},
        {"global-volume", "slide-heard-by-every-channel", [] {
             xmw::Module m = song(2, 12);
             put(m, 0, 0, {C4, 1, 0, 0, 0});
             put(m, 0, 1, {G4, 1, 0, 0, 0});
             // Only channel 1 carries the slides, down and then up, yet the result should apply to
             // channel 0 as well.
             for (int r = 2; r < 6; ++r) put(m, r, 1, {0, 0, 0, 17, 0x08});
             for (int r = 6; r < 10; ++r) put(m, r, 1, {0, 0, 0, 17, 0x40});
             return m;
         }},
        {"global-volume", "set-by-a-later-channel", [] {
             xmw::Module m = song(2, 12);
             m.speed = 2;
             for (int r = 0; r < 12; r += 2) put(m, r, 0, {C4, 1, 0, 0, 0});
             // Channel 1 alternates global volume 0x08 and 0x40 on every row, after channel 0
             // within the same row. At 2 ticks a row, each note on channel 0 shows the order in
             // which the two channels are applied.
             for (int r = 0; r < 12; ++r) put(m, r, 1, {0, 0, 0, 16, uint8_t(r % 2 ? 0x40 : 0x08)});
             return m;
         }},
        {"slides", "portamento-up-down", [] {
             xmw::Module m = song(1, 12);
             put(m, 0, 0, {C4, 1, 0, 0x1, 0x04});
             hold(m, 1, 5, 0x1, 0x04);
             hold(m, 6, 11, 0x2, 0x06);
             return m;
         }},
        {"slides", "volume-slide", [] {
             xmw::Module m = song(1, 12);
             put(m, 0, 0, {C4, 1, 0, 0xA, 0x0F});
             hold(m, 1, 3, 0xA, 0x0F);
             // A0F slides down by 15 on rows 0–3, then A40 slides up by 4 on rows 4–9.
             hold(m, 4, 9, 0xA, 0x40);
             return m;
         }},
        {"slides", "panning-slide", [] {
             xmw::Module m = song(1, 16);
             put(m, 0, 0, {C4, 1, 0, 0x8, 0x80});
             // Row 0 centres the panning with 880; effect 25 then slides one way with 0x0F and
             // back the other with 0xF0.
             hold(m, 1, 6, 25, 0x0F);
             hold(m, 7, 15, 25, 0xF0);
             return m;
         }},
        {"tempo", "speed-and-bpm", [] {
             xmw::Module m = song(1, 16);
             // The parameters below 0x20 (03, 08) set the speed and the others (0x50, 0xA0) set
             // the BPM, changing every 4 rows.
             put(m, 0, 0, {C4, 1, 0, 0xF, 0x03});
             put(m, 4, 0, {G4, 1, 0, 0xF, 0x50});
             put(m, 8, 0, {C5, 1, 0, 0xF, 0x08});
             put(m, 12, 0, {C4, 1, 0, 0xF, 0xA0});
             return m;
         }},
        {"note-cut", "ecx", [] {
             xmw::Module m = song(1, 12);
             put(m, 0, 0, {C4, 1, 0, 0xE, 0xC3});
             put(m, 4, 0, {G4, 1, 0, 0xE, 0xC0});
             // The three notes are cut on ticks 3, 0 and 9 of their rows.
             put(m, 8, 0, {C5, 1, 0, 0xE, 0xC9});
             return m;
         }},
        {"pattern-delay", "eex", [] {
             xmw::Module m = song(1, 8);
             put(m, 0, 0, {C4, 1, 0, 0, 0});
             // EE3 plays row 2 three extra times, so the C-5 on row 3 arrives later.
             put(m, 2, 0, {G4, 1, 0, 0xE, 0xE3});
             put(m, 3, 0, {C5, 1, 0, 0, 0});
             return m;
         }},
    };
    // Appended in list order, after the note entries, since catalogue() calls add_note_entries
    // first.
    out->insert(out->end(), list.begin(), list.end());
}

}  // namespace conform
