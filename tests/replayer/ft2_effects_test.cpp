// ft2_effects_test.cpp: the effects under FastTracker 2's rules, tick by
// tick: a tiny module of a few rows (C-4 on row 0 unless a case says
// otherwise), the channel, voice or song field the behaviour drives, read
// after every tick. Each expectation was checked against openmpt123's render
// of the same module (loudness and pitch per tick).
#include <gtest/gtest.h>

#include "music/player.h"
#include "tests/replayer/song_fixture.h"

using namespace music;

namespace {

using Field = int (*)();
int volume() { return channels[0].volume; }
int heard_volume() { return channels[0].volume + channels[0].volume_offset; }
int volume_offset() { return channels[0].volume_offset; }
int pitch_offset() { return channels[0].pitch_offset; }
int panning() { return channels[0].panning; }
int final_volume() { return channels[0].voice->volume; }
int voice_index() { return voice_of(0); }
int env_value() { return channels[0].vol_env_value; }
int global_volume() { return song.global_volume; }
int speed() { return song.speed; }

struct Placed {
    int row, channel;
    xmw::Cell cell;
};

struct Case {
    const char* name;
    int speed;
    std::vector<Placed> cells;
    Field field;
    std::vector<int> expected;  // one value per tick
    void (*before)(xmw::Module&) = nullptr;
    void (*after_start)() = nullptr;
};

class Ft2Effects : public ::testing::Test {
protected:
    void SetUp() override { player_set_rules(1); }
    void TearDown() override { player_set_rules(0); }

    static void run(const Case& c) {
        int used = 1;
        for (const Placed& p : c.cells) used = p.channel + 1 > used ? p.channel + 1 : used;
        xmw::Module m = one_channel(used);
        m.speed = uint16_t(c.speed);
        for (const Placed& p : c.cells) xmw::cell(m, 0, p.row, p.channel) = p.cell;
        if (c.before) c.before(m);
        start(m);
        ASSERT_EQ(song.rules, Rules::ft2);
        if (c.after_start) c.after_start();
        std::vector<int> got;
        for (size_t i = 0; i < c.expected.size(); i++) {
            tick();
            got.push_back(c.field());
        }
        EXPECT_EQ(got, c.expected) << c.name;
    }
};

constexpr uint8_t R = 0x1B, T = 0x1D, G = 0x10, H = 0x11, K = 0x14;

TEST_F(Ft2Effects, MultiRetrigCountsAcrossRows) {
    // A retrigger moves the channel to the other voice of its pair, so the
    // voice index flips at every trigger.
    const Case cases[] = {
        // The counter runs on every tick of its rows, the first ones
        // included: R03 at speed 4 fires on ticks 2, 5, 8 (a first tick
        // without a note) and 11.
        {"R03 across rows", 4, {{0, 0, {49, 1, 0, R, 0x03}}, {1, 0, {0, 0, 0, R, 0}}, {2, 0, {0, 0, 0, R, 0}}},
         voice_index, {0, 0, 32, 32, 32, 0, 0, 0, 32, 32, 32, 0}},
        // A note without an instrument does not count on its tick: the note
        // on tick 8, then 9, 12, 15.
        {"note without instrument", 4,
         {{0, 0, {49, 1, 0, R, 0x03}}, {1, 0, {0, 0, 0, R, 0}}, {2, 0, {49, 0, 0, R, 0}}, {3, 0, {0, 0, 0, R, 0}}},
         voice_index, {0, 0, 32, 32, 32, 0, 0, 0, 32, 0, 0, 0, 32, 32, 32, 0}},
        // An instrument byte beside Rxy sets the counter back to 0: 10 and 13.
        {"instrument restarts the count", 4,
         {{0, 0, {49, 1, 0, R, 0x03}}, {1, 0, {0, 0, 0, R, 0}}, {2, 0, {0, 1, 0, R, 0}}, {3, 0, {0, 0, 0, R, 0}}},
         voice_index, {0, 0, 32, 32, 32, 0, 0, 0, 0, 0, 32, 32, 32, 0, 0, 0}},
        // Without a note, a first tick counts only once an interval was
        // remembered before the row: R04 from row 1 fires on ticks 7 and 11.
        {"R starting without a note", 3,
         {{0, 0, {49, 1, 0, 0, 0}}, {1, 0, {0, 0, 0, R, 0x04}}, {2, 0, {0, 0, 0, R, 0}}, {3, 0, {0, 0, 0, R, 0}}},
         voice_index, {0, 0, 0, 0, 0, 0, 0, 32, 32, 32, 32, 0}},
        // E9x's other ticks leave the same counter at 1, so R04 from tick 6
        // (now counted) fires on 8, and R02 after E90 on tick 6 itself.
        {"E9x runs the counter", 3, {{0, 0, {49, 1, 0, 0, 0}}, {1, 0, {0, 0, 0, 0xE, 0x9F}}, {2, 0, {0, 0, 0, R, 0x04}}},
         voice_index, {0, 0, 0, 0, 0, 0, 0, 0, 32}},
        {"R02 after E90", 3,
         {{0, 0, {49, 1, 0, 0, 0}}, {1, 0, {0, 0, 0, 0xE, 0x90}}, {2, 0, {0, 0, 0, R, 0x02}}, {3, 0, {0, 0, 0, R, 0}}},
         voice_index, {0, 0, 0, 32, 32, 32, 0, 0, 32, 32, 0}},
        // A note and instrument on a row without Rxy leave the counter: R05
        // fires on 7 (ticks 0, 1, 2, 6, 7 counted).
        {"note on a row without R", 3,
         {{0, 0, {49, 1, 0, R, 0x05}}, {1, 0, {49, 1, 0, 0, 0}}, {2, 0, {0, 0, 0, R, 0}}},
         voice_index, {0, 0, 0, 32, 32, 32, 32, 0, 0}},
        // R00 on a fresh channel retriggers on every tick.
        {"R00", 4, {{0, 0, {49, 1, 0, R, 0}}}, voice_index, {0, 32, 0, 32}},
    };
    for (const Case& c : cases) run(c);
}

TEST_F(Ft2Effects, MultiRetrigVolume) {
    const Case cases[] = {
        // A volume set in the volume column stops the first tick's count, and its volume
        // is taken again at every retrigger of its row: 64 until tick 6,
        // then 48; row 2 sets 32 and its retrigger on tick 10 keeps 32; 16
        // from tick 13.
        {"volume column", 4,
         {{0, 0, {49, 1, 0x50, R, 0x53}},
          {1, 0, {0, 0, 0, R, 0}},
          {2, 0, {0, 0, 0x30, R, 0}},
          {3, 0, {0, 0, 0, R, 0}}},
         volume, {64, 64, 64, 64, 64, 64, 48, 48, 32, 32, 32, 32, 32, 16, 16, 16}},
        // Each nibble is remembered on its own: R03 keeps the -16, R90 the
        // interval of 3.
        {"nibble memories", 6, {{0, 0, {49, 1, 0, R, 0x51}}, {1, 0, {0, 0, 0, R, 0x03}}, {2, 0, {0, 0, 0, R, 0x90}}},
         volume, {64, 48, 32, 16, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 2}},
        // Any other volume column byte lets it run: R B1 beside a fine slide
        // down (84) retriggers with +4 on the first tick too.
        {"volume column fine slide", 2, {{0, 0, {49, 1, 0x30, 0, 0}}, {1, 0, {0, 0, 0, R, 0x01}}, {2, 0, {0, 0, 0x84, R, 0xB1}}},
         volume, {32, 32, 32, 32, 32, 36}},
        // Volume code 6 scales by 10 / 16, in quarter steps: 256, 160, 100,
        // 62, 38, 23, 14, 8, 5 quarters, so the tail fades below whole steps.
        {"code 6", 6, {{0, 0, {49, 1, 0, R, 0x61}}, {1, 0, {0, 0, 0, R, 0x02}}}, volume,
         {64, 40, 25, 15, 9, 5, 5, 3, 3, 2, 2, 1}},
        // The quarters are heard (final volume 0..128): 62 quarters mix at
        // 31 where a whole 15 would give 30, 23 at 11 where 5 gives 10.
        {"code 6 heard", 6, {{0, 0, {49, 1, 0, R, 0x61}}, {1, 0, {0, 0, 0, R, 0x02}}}, final_volume,
         {128, 80, 50, 31, 19, 11, 11, 7, 7, 4, 4, 2}},
    };
    for (const Case& c : cases) run(c);
}

void decaying_envelope(xmw::Module& m) {
    m.instruments[0].volume.points = {{0, 64}, {16, 0}};
    m.instruments[0].volume.type = 1;
}

TEST_F(Ft2Effects, RetriggerNote) {
    const Case cases[] = {
        // E93 counts the ticks of its own row; a later row's first tick
        // without a note does not retrigger.
        {"E93", 8, {{0, 0, {49, 1, 0, 0xE, 0x93}}, {1, 0, {0, 0, 0, 0xE, 0x93}}}, voice_index,
         {0, 0, 0, 32, 32, 32, 0, 0, 0, 0, 0, 32, 32, 32, 0, 0}},
        // E90 restarts a playing note on the first tick.
        {"E90", 2, {{0, 0, {49, 1, 0, 0, 0}}, {1, 0, {0, 0, 0, 0xE, 0x90}}}, voice_index, {0, 0, 32, 32}},
        // E9x restarts the volume envelope too (Rxy does not).
        {"E94 envelope", 8, {{0, 0, {49, 1, 0, 0xE, 0x94}}}, env_value, {64, 60, 56, 52, 64, 60, 56, 52},
         decaying_envelope},
    };
    for (const Case& c : cases) run(c);
}

TEST_F(Ft2Effects, Tremor) {
    const Case cases[] = {
        // T21 counts on the other ticks only and on across rows: sounding
        // 3 ticks, silent 2; the first tick keeps the state of the tick
        // before; the instrument byte on row 2 starts the count again.
        {"T21", 8, {{0, 0, {49, 1, 0, T, 0x21}}, {1, 0, {0, 0, 0, T, 0}}, {2, 0, {49, 1, 0, T, 0}}}, final_volume,
         {128, 128, 128, 128, 0, 0, 128, 128, 128, 128, 0, 0, 128, 128, 128, 0,
          128, 128, 128, 128, 0, 0, 128, 128}},
        // The silence holds through a row without the tremor, and a volume
        // set or slide does not end it.
        {"silence holds", 5,
         {{0, 0, {49, 1, 0, T, 0x11}}, {1, 0, {0, 0, 0, 0xC, 0x20}}, {2, 0, {0, 0, 0, 0xA, 0x20}}}, final_volume,
         {128, 128, 128, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        // A note without an instrument does not end it; an instrument does.
        {"instrument ends it", 5, {{0, 0, {49, 1, 0, T, 0x11}}, {1, 0, {49, 0, 0, 0, 0}}, {2, 0, {0, 1, 0, 0, 0}}},
         final_volume, {128, 128, 128, 0, 0, 0, 0, 0, 0, 0, 128, 128, 128, 128, 128}},
    };
    for (const Case& c : cases) run(c);
}

void ramp_vibrato() { channels[0].wave_control = 0x01; }
void square_vibrato() { channels[0].wave_control = 0x02; }
void ramp_tremolo() { channels[0].wave_control = 0x10; }
void ramp_tremolo_vibrato_second_half() {
    channels[0].wave_control = 0x14;  // the positions stay at a new note
    channels[0].vib_pos = -32;
}

TEST_F(Ft2Effects, VibratoAndTremoloWaveforms) {
    const Case cases[] = {
        // Sine floor(255 |sin|), (depth x value) >> 5: 22 at an eighth of the
        // cycle, 31 at the top. The period goes up first.
        {"vibrato sine", 8, {{0, 0, {49, 1, 0, 0x4, 0x84}}}, pitch_offset, {0, 0, -22, -31, -22, 0, 22, 31}},
        // Ramp: 8 x the place in the half cycle, turned over in the second
        // half (255 at its start, then 223).
        {"vibrato ramp", 11, {{0, 0, {49, 1, 0, 0x4, 0x4F}}}, pitch_offset,
         {0, 0, -15, -30, -45, -60, -75, -90, -105, 119, 104}, nullptr, ramp_vibrato},
        {"vibrato square", 6, {{0, 0, {49, 1, 0, 0x4, 0x8F}}}, pitch_offset, {-119, -119, -119, -119, -119, 119},
         nullptr, square_vibrato},
        // Tremolo sine, (depth x value) >> 6, also on the first tick of a
        // later row where it stands (31 on tick 5).
        {"tremolo sine", 5, {{0, 0, {49, 1, 0x30, 0x7, 0x48}}, {1, 0, {0, 0, 0, 0x7, 0}}}, volume_offset,
         {0, 0, 12, 22, 29, 31, 31, 29, 22, 12}},
        // The tremolo's ramp is turned over by the vibrato's half, not its
        // own: with the vibrato at rest it climbs 4, 8, ... in the first
        // half and falls -0, -4, ... in the second; with the vibrato in its
        // second half it starts from the top (openmpt123, which keeps
        // quarter steps of volume, gives 31.75, 28, 24 there).
        {"tremolo ramp", 11, {{0, 0, {49, 1, 0x30, 0x7, 0x48}}}, volume_offset,
         {0, 0, 4, 8, 12, 16, 20, 24, 28, 0, -4}, nullptr, ramp_tremolo},
        {"tremolo ramp, vibrato in its second half", 4, {{0, 0, {49, 1, 0x20, 0x7, 0x48}}}, volume_offset,
         {31, 31, 27, 23}, nullptr, ramp_tremolo_vibrato_second_half},
        // A channel at volume 0 stays silent under the tremolo (1 does not),
        // while the tremolo moves on: from volume 16 on row 1 it stands at 16.
        {"tremolo on volume 0", 3, {{0, 0, {49, 1, 0x10, 0x7, 0x88}}, {1, 0, {0, 0, 0x20, 0x7, 0}}}, volume_offset,
         {0, 0, 0, 31, 31, 22}},
        {"tremolo on volume 1", 4, {{0, 0, {49, 1, 0x11, 0x7, 0x88}}}, volume_offset, {0, 0, 22, 31}},
        // A multi retrig's retrigger starts the tremolo's cycle again (R82
        // fires on tick 5).
        {"tremolo after a retrigger", 3,
         {{0, 0, {49, 1, 0x20, 0x7, 0x88}}, {1, 0, {0, 0, 0, R, 0x82}}, {2, 0, {0, 0, 0, 0x7, 0}}}, volume_offset,
         {0, 0, 22, 0, 0, 0, 0, 0, 22}},
        // The tremolo's offset goes with its row.
        {"tremolo ends", 5, {{0, 0, {49, 1, 0x30, 0, 0}}, {1, 0, {0, 0, 0, 0x7, 0x48}}, {2, 0, {0, 0, 0, 0, 0}}},
         heard_volume, {32, 32, 32, 32, 32, 32, 32, 44, 54, 61, 32, 32}},
    };
    for (const Case& c : cases) run(c);
}

TEST_F(Ft2Effects, Memories) {
    const Case cases[] = {
        // EAx and EBx remember apart: +4, -2, +4, -2, +4.
        {"EA and EB", 2,
         {{0, 0, {49, 1, 0x30, 0xE, 0xA4}},
          {1, 0, {0, 0, 0, 0xE, 0xB2}},
          {2, 0, {0, 0, 0, 0xE, 0xA0}},
          {3, 0, {0, 0, 0, 0xE, 0xB0}},
          {4, 0, {0, 0, 0, 0xE, 0xA0}}},
         volume, {36, 36, 34, 34, 38, 38, 36, 36, 40, 40}},
        // The volume column's fine slides set those memories too (but 80
        // and 90 do not use them).
        {"volume column into EA and EB", 2,
         {{0, 0, {49, 1, 0x84, 0, 0}},
          {1, 0, {0, 0, 0, 0xE, 0xB0}},
          {2, 0, {0, 0, 0x80, 0, 0}},
          {3, 0, {0, 0, 0x92, 0xE, 0xA0}}},
         volume, {60, 60, 56, 56, 56, 56, 60, 60}},
        // Hxy's memory belongs to the channel: channel 0's H00 slides down
        // by its own 2 after channel 1 slid up.
        {"H per channel", 2,
         {{0, 0, {49, 1, 0, H, 0x02}}, {1, 1, {0, 0, 0, H, 0x10}}, {2, 0, {0, 0, 0, H, 0}}, {3, 0, {0, 0, 0, H, 0}}},
         global_volume, {64, 62, 62, 63, 63, 61, 61, 59}},
    };
    for (const Case& c : cases) run(c);
}

TEST_F(Ft2Effects, VolumeColumn) {
    const Case cases[] = {
        // The slides act on the other ticks only.
        {"slides", 4, {{0, 0, {49, 1, 0x30, 0, 0}}, {1, 0, {0, 0, 0x64, 0, 0}}, {2, 0, {0, 0, 0x72, 0, 0}}}, volume,
         {32, 32, 32, 32, 32, 28, 24, 20, 20, 22, 24, 26}},
        // Every slide stops at 0 and 64 at once: the column's -2 from 0
        // leaves 0, then A70 adds 7.
        {"slides stop at the ends", 3, {{0, 0, {49, 1, 0x10, 0, 0}}, {1, 0, {0, 0, 0x62, 0xA, 0x70}}}, volume,
         {0, 0, 0, 0, 7, 12}},
        {"panning slide", 3, {{0, 0, {49, 1, 0xD4, 0, 0}}, {1, 0, {0, 0, 0xE2, 0, 0}}}, panning,
         {128, 124, 120, 120, 122, 124}},
        // Bx's vibrato acts on the first tick too, where it stands (position
        // 8 after row 0's 4 48, depth 8: 45), then moves on.
        {"vibrato depth on the first tick", 3, {{0, 0, {49, 1, 0, 0x4, 0x48}}, {1, 0, {0, 0, 0xB8, 0, 0}}},
         pitch_offset, {0, 0, -24, -45, -45, -58}},
        // A0 and B0 keep the speed and the depth; on the other ticks Bx
        // does not set the depth again (4 F8 of the same cell set 8).
        {"A0 and B0", 3, {{0, 0, {49, 1, 0, 0x4, 0x48}}, {1, 0, {0, 0, 0xA0, 0, 0}}, {2, 0, {0, 0, 0xB0, 0, 0}}},
         pitch_offset, {0, 0, -24, 0, 0, 0, -45, -45, -58}},
        {"Bx beside 4xy", 2, {{0, 0, {49, 1, 0xB5, 0x4, 0xF8}}}, pitch_offset, {0, -63}},
        // Bx's first tick takes the waveform the cell's E4x has just set.
        {"Bx beside E42", 2, {{0, 0, {49, 1, 0xB8, 0xE, 0x42}}}, pitch_offset, {-63, -63}},
        // A left slide by 0 takes the panning to the left end.
        {"left by 0", 3, {{0, 0, {49, 1, 0xD0, 0, 0}}}, panning, {128, 0, 0}},
        {"right by 0", 3, {{0, 0, {49, 1, 0xE0, 0, 0}}}, panning, {128, 128, 128}},
    };
    for (const Case& c : cases) run(c);
}

TEST_F(Ft2Effects, OtherEffects) {
    const Case cases[] = {
        // Global volume: channel 0 hears channel 1's G20 and H04 on the tick
        // they happen (final volume 64 x global / 64, on 0..128).
        {"G and H reach every channel", 4, {{0, 0, {49, 1, 0, 0, 0}}, {1, 1, {0, 0, 0, G, 0x20}}, {2, 1, {0, 0, 0, H, 0x04}}},
         final_volume, {128, 128, 128, 128, 64, 64, 64, 64, 64, 56, 48, 40}},
        // K03 releases on tick 3 of its row (no volume envelope: silent).
        {"K03", 6, {{0, 0, {49, 1, 0, 0, 0}}, {1, 0, {0, 0, 0, K, 0x03}}}, final_volume,
         {128, 128, 128, 128, 128, 128, 128, 128, 128, 0, 0, 0}},
        // EC0 cuts on the first tick, also beside a note.
        {"EC0", 2, {{0, 0, {49, 1, 0, 0, 0}}, {1, 0, {0, 0, 0, 0xE, 0xC0}}, {2, 0, {49, 1, 0, 0xE, 0xC0}}}, volume,
         {64, 64, 0, 0, 0, 0}},
        // F00 is ignored: the speed stays.
        {"F00", 3, {{0, 0, {49, 1, 0, 0xF, 0}}}, speed, {3, 3, 3}},
    };
    for (const Case& c : cases) run(c);
}

TEST_F(Ft2Effects, PatternLoopRowCarriesIntoTheNextPattern) {
    // Two 8-row patterns, orders 0 1. A loop over rows 2..4 of pattern 0
    // (E60, E61) plays them twice; pattern 0 then runs off its end and the
    // next pattern starts at the loop row, 2. A pattern reached by a break
    // starts where the break says.
    struct LoopCase {
        const char* name;
        std::vector<Placed> cells;
        std::vector<int> rows;  // the row of each row played, from the start
    } cases[] = {
        {"off the end", {{2, 0, {0, 0, 0, 0xE, 0x60}}, {4, 0, {0, 0, 0, 0xE, 0x61}}},
         {0, 1, 2, 3, 4, 2, 3, 4, 5, 6, 7, 2, 3, 4, 5, 6, 7, 0}},
        {"a break after the loop", {{2, 0, {0, 0, 0, 0xE, 0x60}}, {4, 0, {0, 0, 0, 0xE, 0x61}}, {5, 0, {0, 0, 0, 0xD, 0x03}}},
         {0, 1, 2, 3, 4, 2, 3, 4, 5, 3, 4, 5, 6, 7, 0}},
        // With a pattern delay on the row that goes back (EE1: two ticks a
        // row here), the loop lands one row after its loop row; the next
        // pattern still starts at the loop row.
        {"a delay where the loop goes back",
         {{1, 0, {0, 0, 0, 0xE, 0x60}}, {3, 0, {0, 0, 0, 0xE, 0x61}}, {3, 1, {0, 0, 0, 0xE, 0xE1}}},
         {0, 1, 2, 3, 3, 2, 3, 3, 4, 5, 6, 7, 1, 2}},
    };
    for (const LoopCase& c : cases) {
        int used = 1;
        for (const Placed& p : c.cells) used = p.channel + 1 > used ? p.channel + 1 : used;
        xmw::Module m = one_channel(used);
        m.speed = 1;
        m.patterns.resize(2);
        m.patterns[0].rows = m.patterns[1].rows = 8;
        m.orders = {0, 1};
        for (const Placed& p : c.cells) xmw::cell(m, 0, p.row, p.channel) = p.cell;
        start(m);
        std::vector<int> got;
        for (size_t i = 0; i < c.rows.size(); i++) {
            tick();
            got.push_back(song.row);
        }
        EXPECT_EQ(got, c.rows) << c.name;
    }
}

}  // namespace
