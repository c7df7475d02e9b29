// ft2_notes_test.cpp: FastTracker 2's rules for notes, pitch and samples,
// tick by tick: note delay, key-off, tone portamento, sample offset,
// arpeggio, E5x, glissando, the period range and an instrument without a
// note. Each case is a tiny module of a few rows (C-4 is period 4608 on the
// linear table) and the channel or voice field it drives, read after every
// tick. The expectations were checked against openmpt123's rendering of the
// same modules (pitch and loudness per tick).
#include <gtest/gtest.h>

#include "music/periods.h"
#include "tests/replayer/song_fixture.h"

using namespace music;

namespace {

using Field = int (*)();
int period() { return channels[0].period; }
int heard_period() { return channels[0].period - channels[0].pitch_offset; }  // linear table
int pitch_offset() { return channels[0].pitch_offset; }
int volume() { return channels[0].volume; }
int panning() { return channels[0].panning; }
int final_volume() { return channels[0].voice->volume; }
int released() { return channels[0].released; }
int vol_env_value() { return channels[0].vol_env_value; }
int voice_index() { return voice_of(0); }
int position() { return channels[0].voice->position; }
// 1 while the channel's voice holds a sample with frames in it.
int playing() { return channels[0].voice->sample != nullptr && channels[0].voice->sample->length > 0; }

struct Put {
    int row, channel;
    xmw::Cell cell;
};

struct Case {
    const char* name;
    std::vector<Put> cells;
    Field field;
    int skip_rows;              // rows played before the trace starts
    std::vector<int> expected;  // one value per tick
    uint16_t speed = 6;
    void (*tweak)(xmw::Module&) = nullptr;
};

class Ft2Notes : public ::testing::Test {
protected:
    void SetUp() override { stream.next_rules = Rules::ft2; }
    void TearDown() override {
        stream.next_rules = Rules::viewer;
        song.rules = Rules::viewer;  // the tests that follow may not start a song
    }

    static void run(const Case& c) {
        xmw::Module m = one_channel(2);
        m.speed = c.speed;
        for (const Put& p : c.cells) xmw::cell(m, 0, p.row, p.channel) = p.cell;
        if (c.tweak) c.tweak(m);
        start(m);
        ASSERT_TRUE(ft2_rules());
        for (int r = 0; r < c.skip_rows; r++) finish_row();
        std::vector<int> seen;
        for (size_t i = 0; i < c.expected.size(); i++) {
            tick();
            seen.push_back(c.field());
        }
        EXPECT_EQ(seen, c.expected) << c.name;
    }
};

// A volume envelope 64 -> (sustain) 64 at tick 4 -> 0 at tick 20.
void with_envelope(xmw::Module& m) {
    m.instruments[0].volume.points = {{0, 64}, {4, 64}, {20, 0}};
    m.instruments[0].volume.sustain = 1;
    m.instruments[0].volume.type = 3;
}

// A volume envelope falling from 64 to 0 over 10 ticks, no sustain.
void with_falling_envelope(xmw::Module& m) {
    m.instruments[0].volume.points = {{0, 64}, {10, 0}};
    m.instruments[0].volume.type = 1;
}

void long_sample(xmw::Module& m) { m.instruments[0].samples[0].data.assign(1024, 100); }

// A second instrument whose sample has volume 16 and panning 0.
void quiet_left_instrument(xmw::Module& m) {
    xmw::Instrument second = m.instruments[0];
    second.samples[0].volume = 16;
    second.samples[0].panning = 0;
    m.instruments.push_back(second);
}

// Notes from 60 up play a second sample an octave higher, at volume 32.
void two_samples(xmw::Module& m) {
    xmw::Sample high = m.instruments[0].samples[0];
    high.relative_note = 12;
    high.volume = 32;
    m.instruments[0].samples.push_back(high);
    for (int n = 60; n < 96; n++) m.instruments[0].sample_map[n] = 1;
}

}  // namespace

TEST_F(Ft2Notes, NoteDelay) {
    const Case cases[] = {
        // ED0 is no delay at all.
        {"ED0 plays at once", {{0, 0, {49, 1, 0, 0xE, 0xD0}}}, playing, 0, {1, 1, 1}},
        {"ED3 plays on tick 3", {{0, 0, {49, 1, 0, 0xE, 0xD3}}}, playing, 0, {0, 0, 0, 1, 1, 1}},
        {"ED6 at speed 6 never plays", {{0, 0, {49, 1, 0, 0xE, 0xD6}}}, playing, 0, {0, 0, 0, 0, 0, 0}},
        // EE1 repeats the row, and the held note starts again at tick 2 of the repetition.
        {"ED2 under a pattern delay",
         {{0, 0, {49, 1, 0, 0, 0}}, {1, 0, {49, 1, 0, 0xE, 0xD2}}, {1, 1, {0, 0, 0, 0xE, 0xE1}}},
         voice_index, 1, {0, 0, 32, 32, 32, 32, 32, 32, 0, 0, 0, 0}},
        // Without an instrument the held note keeps the channel's volume and panning.
        {"held note keeps the volume",
         {{0, 0, {49, 1, 0x20, 0x8, 0x20}}, {1, 0, {61, 0, 0, 0xE, 0xD2}}}, volume, 1, {16, 16, 16, 16, 16, 16}},
        {"held note keeps the panning",
         {{0, 0, {49, 1, 0x20, 0x8, 0x20}}, {1, 0, {61, 0, 0, 0xE, 0xD2}}}, panning, 1, {32, 32, 32, 32, 32, 32}},
        {"held note's period", {{0, 0, {49, 1, 0, 0, 0}}, {1, 0, {61, 0, 0, 0xE, 0xD2}}}, period, 1,
         {4608, 4608, 3840, 3840, 3840, 3840}},
        // A held key-off silences an instrument without a volume envelope at the delay tick.
        {"held key-off", {{0, 0, {49, 1, 0, 0, 0}}, {1, 0, {97, 0, 0, 0xE, 0xD3}}}, final_volume, 1,
         {128, 128, 128, 0, 0, 0}},
        // With an envelope the held key-off restarts it, so its sustain still holds.
        {"held key-off with an envelope", {{0, 0, {49, 1, 0, 0, 0}}, {1, 0, {97, 0, 0, 0xE, 0xD3}}}, vol_env_value, 1,
         {64, 64, 64, 64, 64, 64, 64, 64, 64, 64, 64, 64}, 6, with_envelope},
        // A held note without an instrument still starts the envelope again, from its first
        // point on the delay tick.
        {"held note restarts the envelope", {{0, 0, {49, 1, 0, 0, 0}}, {1, 0, {49, 0, 0, 0xE, 0xD2}}}, vol_env_value, 1,
         {25, 19, 64, 57, 51, 44}, 6, with_falling_envelope},
        // A tone portamento in the volume column does not slide a held note: it starts at tick 3.
        {"held note beside volume-column portamento", {{0, 0, {49, 1, 0, 0, 0}}, {1, 0, {61, 0, 0xF4, 0xE, 0xD3}}},
         heard_period, 1, {4608, 4608, 4608, 3840, 3840, 3840}},
    };
    for (const Case& c : cases) run(c);
}

TEST_F(Ft2Notes, KeyOffWithoutVolumeEnvelope) {
    const Case cases[] = {
        // The volume drops to 0 and the sample plays on: a volume column brings it back.
        {"volume after key-off", {{0, 0, {49, 1, 0, 0, 0}}, {1, 0, {97, 0, 0, 0, 0}}, {2, 0, {0, 0, 0x30, 0, 0}}},
         final_volume, 0, {128, 128, 0, 0, 64, 64}, 2},
        {"instrument after key-off", {{0, 0, {49, 1, 0, 0, 0}}, {1, 0, {97, 0, 0, 0, 0}}, {2, 0, {0, 1, 0, 0, 0}}},
         final_volume, 0, {128, 128, 0, 0, 128, 128}, 2},
        {"no new note for the instrument", {{0, 0, {49, 1, 0, 0, 0}}, {1, 0, {97, 0, 0, 0, 0}}, {2, 0, {0, 1, 0, 0, 0}}},
         voice_index, 0, {0, 0, 0, 0, 0, 0}, 2},
        // An instrument beside the key-off gives back the sample's volume: the old note sounds on.
        {"instrument beside key-off", {{0, 0, {49, 1, 0, 0, 0}}, {1, 0, {97, 1, 0, 0, 0}}}, final_volume, 1, {128, 128}, 2},
        // K00 turns the note beside it into a key-off: no new note, the instrument's volume.
        {"K00 beside a note: period", {{0, 0, {49, 1, 0, 0, 0}}, {1, 0, {61, 1, 0, 0x14, 0}}}, period, 1, {4608, 4608}, 2},
        {"K00 beside a note: volume", {{0, 0, {49, 1, 0, 0, 0}}, {1, 0, {61, 1, 0, 0x14, 0}}}, final_volume, 1,
         {128, 128}, 2},
        {"K00 beside a note: released", {{0, 0, {49, 1, 0, 0, 0}}, {1, 0, {61, 1, 0, 0x14, 0}}}, released, 1, {1, 1}, 2},
        // Kxx keys off at tick xx.
        {"K03", {{0, 0, {49, 1, 0, 0x14, 3}}}, final_volume, 0, {128, 128, 128, 0, 0, 0}},
        // With a volume envelope an instrument beside the key-off does not restart it: the
        // envelope leaves its sustain at once, 4 a tick.
        {"instrument beside key-off, envelope", {{0, 0, {49, 1, 0, 0, 0}}, {1, 0, {97, 1, 0, 0, 0}}}, vol_env_value, 1,
         {64, 60, 56, 52, 48, 44}, 6, with_envelope},
    };
    for (const Case& c : cases) run(c);
}

TEST_F(Ft2Notes, TonePortamento) {
    const Case cases[] = {
        // A plain note does not move the target: a later 3xx without a note slides back to D-5.
        {"target only from rows with a note",
         {{0, 0, {49, 1, 0, 0, 0}}, {1, 0, {61, 0, 0, 3, 0xFF}}, {2, 0, {73, 1, 0, 0, 0}}, {3, 0, {0, 0, 0, 3, 0x10}}},
         period, 3, {3072, 3136, 3200, 3264, 3328, 3392}},
        // Mx and 3xx in one cell: the volume column's speed (M2: 32) wins and both slide, 256 a tick.
        {"volume-column speed wins", {{0, 0, {49, 1, 0, 0, 0}}, {1, 0, {61, 0, 0xF2, 3, 0x08}}}, period, 1,
         {4608, 4352, 4096, 3840, 3840, 3840}},
        // Inside an instrument of several samples the slide keeps the playing sample, its
        // relative note and its volume.
        {"several samples: period", {{0, 0, {49, 1, 0, 0, 0}}, {1, 0, {73, 1, 0, 3, 0x20}}}, period, 1,
         {4608, 4480, 4352, 4224, 4096, 3968}, 6, two_samples},
        {"several samples: volume", {{0, 0, {49, 1, 0, 0, 0}}, {1, 0, {73, 1, 0, 3, 0x20}}}, volume, 1,
         {64, 64, 64}, 6, two_samples},
        // E31: the slide is heard in semitones, each held until the next is reached.
        {"glissando", {{0, 0, {49, 1, 0, 0xE, 0x31}}, {1, 0, {61, 0, 0, 3, 0x08}}}, heard_period, 1,
         {4608, 4608, 4544, 4544, 4480, 4480, 4416, 4416}, 8},
        // 24 a tick: each tick the nearest semitone (4560 is C#-4, 4544), half-way the lower one.
        {"glissando to the nearest semitone", {{0, 0, {49, 1, 0, 0xE, 0x31}}, {1, 0, {61, 0, 0, 3, 0x06}}}, heard_period,
         1, {4608, 4608, 4544, 4544, 4544, 4480}},
    };
    for (const Case& c : cases) run(c);
}

TEST_F(Ft2Notes, SampleOffset) {
    const Case cases[] = {
        {"inside the sample", {{0, 0, {49, 1, 0, 9, 0x02}}}, position, 0, {512, 512}, 6, long_sample},
        // 16 frames: an offset of 256 starts nothing, where the viewer's rules restart the sample.
        {"at or past the end", {{0, 0, {49, 1, 0, 9, 0x01}}}, playing, 0, {0, 0}},
        // Beside a volume-column portamento the offset is not read, nor is its memory set.
        {"memory untouched by a portamento row",
         {{0, 0, {49, 1, 0, 0, 0}}, {1, 0, {49, 1, 0xF1, 9, 0x02}}, {2, 0, {49, 1, 0, 9, 0}}}, position, 2, {0}, 6,
         long_sample},
        {"no offset carried to a later note",
         {{0, 0, {49, 1, 0, 0, 0}}, {1, 0, {49, 1, 0xF1, 9, 0x02}}, {2, 0, {49, 1, 0, 0, 0}}}, position, 2, {0}, 6,
         long_sample},
    };
    for (const Case& c : cases) run(c);
}

TEST_F(Ft2Notes, Arpeggio) {
    // x = 4 semitones is 256, y = 7 is 448 on the linear table.
    const Case cases[] = {
        // Phases read at speed - tick: speed 8 plays x, 0, y, x, 0, y, x.
        {"order at speed 8", {{0, 0, {49, 1, 0, 0, 0x47}}}, pitch_offset, 0, {0, 256, 0, 448, 256, 0, 448, 256}, 8},
        // Speed 20: the reads from 19 down to 17 give y, 16 and 15 give 0, then the table's order.
        {"past the table at speed 20", {{0, 0, {49, 1, 0, 0, 0x47}}}, pitch_offset, 0,
         {0, 448, 448, 448, 0, 0, 448, 256, 0, 448, 256, 0, 448, 256, 0, 448, 256, 0, 448, 256}, 20},
        // G-7 (real note 91) + 12 and + 7 are both held at the top note, 96.
        {"held at the top note", {{0, 0, {92, 1, 0, 0, 0xC7}}}, pitch_offset, 0, {0, 320, 320}, 3},
        // The top entry ignores the finetune: A#-7 tuned a semitone down (E50, period 1728)
        // still reaches C-8's 1536.
        {"top note whatever the finetune", {{0, 0, {95, 1, 0, 0xE, 0x50}}, {1, 0, {0, 0, 0, 0, 0x7C}}}, pitch_offset, 1,
         {0, 192, 192}, 3},
        // E28 slides C-4 to 4640, half-way to B-3: the arpeggio takes the lower, B-3 (4672),
        // as its base; E2A (4648) is nearer to B-3 as well, E26 (4632) to C-4.
        {"slid period rounded to its semitone", {{0, 0, {49, 1, 0, 0xE, 0x28}}, {1, 0, {0, 0, 0, 0, 0x0C}}},
         pitch_offset, 1, {0, 4640 - 3904, 4640 - 4672}, 3},
        {"slid period nearer the lower semitone", {{0, 0, {49, 1, 0, 0xE, 0x2A}}, {1, 0, {0, 0, 0, 0, 0x0C}}},
         pitch_offset, 1, {0, 4648 - 3904, 4648 - 4672}, 3},
        {"slid period nearer the upper semitone", {{0, 0, {49, 1, 0, 0xE, 0x26}}, {1, 0, {0, 0, 0, 0, 0x0C}}},
         pitch_offset, 1, {0, 4632 - 3840, 4632 - 4608}, 3},
    };
    for (const Case& c : cases) run(c);
}

TEST_F(Ft2Notes, SetFinetuneTunesItsOwnNote) {
    // E5x gives this note the finetune (x - 8) x 16; the next note without E5 has the
    // sample's again, and the shared sample is never changed.
    const Case cases[] = {
        {"E5F, then a plain note, then E50",
         {{0, 0, {49, 1, 0, 0xE, 0x5F}}, {1, 0, {49, 0, 0, 0, 0}}, {2, 0, {49, 1, 0, 0xE, 0x50}}, {3, 0, {0, 0, 0, 0xE, 0x5F}}},
         period, 0, {4608 - 56, 4608, 4608 + 64, 4608 + 64}, 1},
    };
    for (const Case& c : cases) run(c);
    EXPECT_EQ(song.instruments[0].samples[0]->finetune, 0);
}

TEST_F(Ft2Notes, InstrumentWithoutNoteTakesThePlayingSample) {
    // Instrument 2's sample has volume 16 and panning 0; with no note the volume and
    // panning come from the sample that plays (instrument 1's: 64, 128).
    const Case cases[] = {
        {"volume", {{0, 0, {49, 1, 0x20, 0x8, 0xFF}}, {1, 0, {0, 2, 0, 0, 0}}}, volume, 0, {16, 64}, 1,
         quiet_left_instrument},
        {"panning", {{0, 0, {49, 1, 0x20, 0x8, 0xFF}}, {1, 0, {0, 2, 0, 0, 0}}}, panning, 0, {255, 128}, 1,
         quiet_left_instrument},
    };
    for (const Case& c : cases) run(c);
}

TEST_F(Ft2Notes, PeriodRange) {
    // Portamento up goes on to period 1 (the viewer's rules stop at 56).
    run({"portamento up", {{0, 0, {96, 1, 0, 1, 0xFF}}}, period, 0, {1600, 580, 1, 1}, 4});

    // Linear periods past 9983 wrap as FastTracker 2's do: the pitch falls to nearly
    // nothing (frequency 1), climbs back above the table and falls again. openmpt123's
    // pitch at each period, in frames per second, in the comments.
    struct Wrap {
        int32_t period, frequency;
    } wraps[] = {
        {7932, 416},     // inside the table: the usual curve
        {12012, 1},      // 0.4 frames per second, as good as frozen
        {16092, 552894}, // back above the top of the table
        {17112, 440419},
        {19152, 34935},
        {22212, 2207},
    };
    start(one_channel());
    for (const Wrap& w : wraps) EXPECT_NEAR(period_frequency(w.period, 0), w.frequency, w.frequency / 200 + 1) << w.period;

    // A pitch stepping more than 32 frames per output frame ends the note (Amiga period
    // 9: 1.59 million frames per second).
    xmw::Module m = one_channel();
    m.flags = 0;
    xmw::cell(m, 0, 0, 0) = {49, 1, 0, 0, 0};
    start(m);
    tick();
    EXPECT_TRUE(playing());
    channels[0].period = 9;
    tick();
    EXPECT_EQ(channels[0].voice->sample, nullptr);
}
