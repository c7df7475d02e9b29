// voice_test.cpp: from channel to voice: note periods on both frequency
// tables, the frequency and the 32.32 step, the final volume and the gains,
// the panning law, auto-vibrato, instrument defaults and the voice pairs.
#include <gtest/gtest.h>

#include <algorithm>

#include "music/mixer.h"
#include "music/periods.h"
#include "tests/replayer/song_fixture.h"

using namespace music;

namespace {

// The cases show fractional results truncating: finetune 127 moves C-4 (1712) toward C#-4 (1616)
// by 96 * 127 / 128 = 95.25, giving 1616.75 and so 1616, and finetune 64 lands half-way at 1664.
TEST(Periods, AmigaPeriod) {
    struct Case {
        int real_note;
        int8_t finetune;
        int period;
    } cases[] = {
        {48, 0, 1712},   {0, 0, 27392},    {131, 0, 14},     {51, 0, 1440},   {55, 0, 1143},
        {48, 127, 1616}, {48, -128, 1814}, {48, 64, 1664},   {48, 1, 1711},   {48, -1, 1712},
        // Outside the table: notes below 0 play as 0, above 131 as 131, and
        // a neighbour outside the table gives no finetune.
        {-1, 0, 27392},  {0, -64, 27392},  {200, 0, 14},     {131, 64, 14},   {254, -128, 15},
    };
    for (const Case& c : cases) {
        // Only the finetune is set; amiga_period is expected to read nothing else from the record.
        SampleRecord s{};
        s.finetune = c.finetune;
        EXPECT_EQ(amiga_period(c.real_note, &s), c.period) << c.real_note << " " << int(c.finetune);
    }
}

// A pitch offset of 768 raises a linear period an octave, so 4608 with 768 sounds like 3840 at
// 16726. Periods past either end clamp to 100 or to INT32_MAX, and period 0 gives 0.
TEST(Periods, Frequency) {
    struct Case {
        bool linear;
        int period, pitch_offset, frequency;
    } cases[] = {
        {true, 4608, 0, 8363},     {true, 3840, 0, 16726},   {true, 5376, 0, 4182},   {true, 4608, 768, 16726},
        {true, 100000, 0, 100},    {true, 0, 0, 0},          {true, 64, -64, 0},      {true, -50000000, 0, 2147483647},
        {false, 1712, 0, 8362},    {false, 1712, -856, 16725}, {false, 200000, 0, 100}, {false, -5, 0, 100},
        {false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        // period_frequency is called here without a started song, so the table comes from
        // song.flags set by hand: 1 for linear, 0 for Amiga.
        song.flags = c.linear ? 1 : 0;
        EXPECT_EQ(period_frequency(c.period, c.pitch_offset), c.frequency)
            << (c.linear ? "linear " : "amiga ") << c.period << " + " << c.pitch_offset;
    }
}

// Each case plays its note through a written and loaded module and checks the whole chain from
// note to voice step.
TEST(Periods, NotesGiveTheirPeriodAndStep) {
    struct Case {
        const char* name;
        uint8_t note;
        int8_t relative_note, finetune;
        bool linear;
        int period, real_note;
        uint32_t step_fraction;
    } cases[] = {
        {"C-4, linear", 49, 0, 0, true, 4608, 48, 814485521u},
        {"C-4, Amiga", 49, 0, 0, false, 1712, 48, 814388129u},
        {"relative note +12", 49, 12, 0, true, 3840, 60, 1628971042u},
        {"finetune -128", 49, 0, -128, true, 4672, 48, 0},
        {"finetune 127", 49, 0, 127, true, 4545, 48, 0},
        {"finetune 64, Amiga", 49, 0, 64, false, 1664, 48, 0},
        {"real note -1", 1, -1, 0, true, 7744, 255, 0},
        {"real note -1, Amiga", 1, -1, 0, false, 27392, 255, 0},
    };
    for (const Case& c : cases) {
        xmw::Module m = one_channel();
        // Clearing the flags selects the Amiga table; the fixture's module otherwise plays linear.
        if (!c.linear) m.flags = 0;
        m.instruments[0].samples[0].relative_note = c.relative_note;
        m.instruments[0].samples[0].finetune = c.finetune;
        xmw::cell(m, 0, 0, 0) = {c.note, 1, 0, 0, 0};
        start(m);
        tick();
        // On the linear table the period is 7680 - real_note * 64 - finetune / 2: finetune 127
        // gives 4608 - 63 = 4545, and real note -1 gives 7744.
        EXPECT_EQ(channels[0].period, c.period) << c.name;
        EXPECT_EQ(channels[0].note_period, c.period) << c.name;
        // The real note is note - 1 + relative_note, so note 1 with -1 gives -1, read back as 255.
        EXPECT_EQ(channels[0].real_note, c.real_note) << c.name;
        // The step is the frequency over 44100 output frames in 32.32 form: 8363 / 44100 gives
        // integer 0 and fraction 8363 * 2^32 / 44100, about 814485521.
        int32_t f = period_frequency(c.period, 0);
        EXPECT_EQ(voices[0].step_integer, f / 44100) << c.name;
        // A zero step_fraction in a case means the fraction is not checked.
        if (c.step_fraction) {
            EXPECT_EQ(voices[0].step_fraction, c.step_fraction) << c.name;
        }
    }
}

// A channel on voice 0 and a fresh voice, for calling update_voice directly.
ChannelState& bare_channel() {
    // Each call starts from a default song and freshly reset channels and voices, so no earlier
    // case's values reach update_voice.
    song = SongState{};
    song.flags = 1;
    song.global_volume = 64;
    replayer_reset();
    return channels[0];
}

// The final volume runs 0 to 128 and each gain is final * side / 255: 128 at panning 128 gives 128
// * 128 / 255 = 64 right and 128 * 127 / 255 = 63 left.
TEST(Voice, FinalVolumeAndGains) {
    struct Case {
        int volume, offset, envelope, fadeout, global, panning;
        int final_volume, gain_right, gain_left;
    } cases[] = {
        {64, 0, 64, 65536, 64, 128, 128, 64, 63},  // 127.5 rounds to even
        {32, 0, 64, 65536, 64, 128, 64, 32, 31},   // 63.75
        {64, 0, 64, 32768, 64, 0, 64, 0, 64},
        {64, 0, 32, 65536, 64, 255, 64, 64, 0},
        {64, 0, 1, 65536, 64, 128, 2, 1, 0},       // 1.99
        {48, -16, 64, 65536, 64, 128, 64, 32, 31},
        {64, 0, 64, 65536, 0, 128, 0, 0, 0},
        {70, 0, 64, 65536, 64, 128, 128, 64, 63},  // the volume is limited to 64 first
        {-5, 0, 64, 65536, 64, 128, 0, 0, 0},
    };
    for (const Case& c : cases) {
        ChannelState& ch = bare_channel();
        ch.volume = c.volume;
        ch.volume_offset = c.offset;
        ch.vol_env_value = c.envelope;
        ch.fadeout_volume = c.fadeout;
        song.global_volume = c.global;
        voices[0].panning = c.panning;
        // Only the volume is asked for, so the voice panning set just above is used as it stands.
        ch.flags = flag_volume;
        update_voice(ch, &empty_sample, nullptr);
        EXPECT_EQ(voices[0].volume, c.final_volume) << c.volume << " " << c.envelope << " " << c.fadeout;
        EXPECT_EQ(voices[0].gain_right, c.gain_right) << c.volume;
        EXPECT_EQ(voices[0].gain_left, c.gain_left) << c.volume;
        // update_voice also clamps the channel's own volume: 70 is left at 64 and -5 at 0.
        EXPECT_EQ(ch.volume, std::clamp(c.volume, 0, 64));
    }
}

// The cases fit pan + (env - 32) * (128 - |pan - 128|) / 32, clamped to 0..255: 160 with 40 gives
// 160 + 8 * 96 / 32 = 184.
TEST(Voice, PanningLaw) {
    struct Case {
        int panning, envelope, voice_panning;
    } cases[] = {
        {128, 64, 255}, {0, 64, 0}, {128, 0, 0}, {255, 64, 255}, {160, 40, 184}, {-20, 32, 0}, {300, 32, 255},
    };
    for (const Case& c : cases) {
        ChannelState& ch = bare_channel();
        ch.panning = c.panning;
        ch.pan_env_value = c.envelope;
        // With only flag_panning set the gains are expected from this volume of 100, so the volume
        // is not recomputed.
        voices[0].volume = 100;
        ch.flags = flag_panning;
        update_voice(ch, &empty_sample, nullptr);
        EXPECT_EQ(voices[0].panning, c.voice_panning) << c.panning << " " << c.envelope;
        EXPECT_EQ(voices[0].gain_right, 100 * c.voice_panning / 255);
        EXPECT_EQ(voices[0].gain_left, 100 * (255 - c.voice_panning) / 255);
    }
}

TEST(Voice, ZeroPeriodKeepsTheStepAndRestartRewinds) {
    ChannelState& ch = bare_channel();
    voices[0].position = 77;
    voices[0].position_fraction = 5;
    voices[0].start_offset = 9;
    // The fresh channel's period is 0; the expected step is then 1.0 rather than 0, and the
    // restart clears the position, its fraction and the start offset.
    ch.flags = flag_pitch | flag_restart;
    update_voice(ch, &empty_sample, nullptr);
    EXPECT_EQ(voices[0].step_integer, 1);
    EXPECT_EQ(voices[0].step_fraction, 0u);
    EXPECT_EQ(voices[0].position, 0);
    EXPECT_EQ(voices[0].position_fraction, 0u);
    EXPECT_EQ(voices[0].start_offset, 0);
}

// The sweep case ramps the depth in over 4 ticks: the square's full 8 is reached by steps of 2,
// with rate 0 holding the wave position at 0.
TEST(Voice, AutoVibrato) {
    // Depth 64 makes the pitch offset the waveform value itself; rate 64
    // visits positions 0, 64, 128, 192.
    struct Case {
        const char* name;
        uint8_t type, sweep, depth, rate;
        std::vector<int> offsets;
    } cases[] = {
        {"sine", 0, 0, 64, 64, {0, 64, 0, -64, 0}},
        {"square", 1, 0, 64, 64, {64, 64, -64, -64, 64}},
        {"ramp down", 2, 0, 64, 64, {0, -32, 64, 32, 0}},
        {"ramp up", 3, 0, 64, 64, {0, 32, 64, -32, 0}},
        {"sweep 4", 1, 4, 8, 0, {0, 2, 4, 6, 8, 8}},
    };
    for (const Case& c : cases) {
        xmw::Module m = one_channel();
        // Speed 31 keeps every traced tick inside row 0, so no second note restarts the vibrato.
        m.speed = 31;
        xmw::Instrument& ins = m.instruments[0];
        ins.vibrato_type = c.type;
        ins.vibrato_sweep = c.sweep;
        ins.vibrato_depth = c.depth;
        ins.vibrato_rate = c.rate;
        xmw::cell(m, 0, 0, 0) = {49, 1, 0, 0, 0};
        start(m);
        std::vector<int> offsets;
        for (size_t i = 0; i < c.offsets.size(); i++) {
            tick();
            offsets.push_back(channels[0].pitch_offset);
        }
        EXPECT_EQ(offsets, c.offsets) << c.name;
    }
}

// Bit 0x04 of wave_control keeps the vibrato position and bit 0x40 the tremolo position; every
// other field is reset from the sample or to its start value.
TEST(Voice, InstrumentDefaultsKeepWavePositionsWhenAsked) {
    struct Case {
        uint8_t wave_control;
        int vib_pos, trem_pos;
    } cases[] = {{0x00, 0, 0}, {0x04, 10, 0}, {0x40, 0, -5}, {0x47, 10, -5}};
    for (const Case& c : cases) {
        ChannelState& ch = bare_channel();
        ch.wave_control = c.wave_control;
        ch.vib_pos = 10;
        ch.trem_pos = -5;
        ch.released = 1;
        ch.vol_env_point = 3;
        ch.tremor_count = 2;
        SampleRecord s{};
        s.volume = 40;
        s.panning = 99;
        apply_instrument_defaults(ch, &s);
        EXPECT_EQ(ch.vib_pos, c.vib_pos);
        EXPECT_EQ(ch.trem_pos, c.trem_pos);
        EXPECT_EQ(ch.volume, 40);
        EXPECT_EQ(ch.panning, 99);
        EXPECT_EQ(ch.fadeout_volume, 65536);
        EXPECT_EQ(ch.vol_env_value, 64);
        // A pan envelope value of 32 leaves the panning as it is, matching the panning law above.
        EXPECT_EQ(ch.pan_env_value, 32);
        EXPECT_EQ(ch.released + ch.vol_env_point + ch.tremor_count, 0);
        EXPECT_EQ(ch.flags, flag_volume | flag_panning);
    }
}

TEST(Voice, NotesAlternateBetweenThePairsVoices) {
    // Three notes on channel 1 of two: voice 1, then 33 (1 keeps its sample
    // with its gains at 0 so the mixer fades it), then 1 again.
    xmw::Module m = one_channel(2);
    // Speed 1 makes each tick a new row, so each tick brings one of the three notes.
    m.speed = 1;
    for (int row = 0; row < 3; row++) xmw::cell(m, 0, row, 1) = {uint8_t(49 + row), 1, 0, 0, 0};
    start(m);
    tick();
    EXPECT_EQ(voice_of(1), 1);
    // As the mixer would have moved it and ramped it up.
    voices[1].position = 5;
    voices[1].ramp_gain_left = voices[1].mix_target_left = voices[1].gain_left;
    voices[1].ramp_gain_right = voices[1].mix_target_right = voices[1].gain_right;
    // The second note moves channel 1 to voice 33, the partner 32 voices above.
    tick();
    EXPECT_EQ(voice_of(1), 33);
    EXPECT_NE(voices[1].sample, nullptr);
    EXPECT_EQ(voices[1].position, 5);
    EXPECT_EQ(voices[1].volume, 0);
    // Voice 1 keeps its sample and position with gains of 0, so the mixer ramps it down from the
    // ramp values set above.
    EXPECT_EQ(voices[1].gain_left + voices[1].gain_right, 0);
    EXPECT_EQ(voices[33].position, 0);
    EXPECT_EQ(voices[33].volume, 128);
    // The new voice's ramps start at 0, so it fades in rather than jumping to full gain.
    EXPECT_EQ(voices[33].ramp_gain_left + voices[33].ramp_gain_right + voices[33].ramp_left, 0);
    tick();
    EXPECT_EQ(voice_of(1), 1);
    EXPECT_EQ(voices[33].volume, 0);
    EXPECT_EQ(voices[1].volume, 128);
    // Channel 0 plays no note and keeps voice 0 throughout.
    EXPECT_EQ(voice_of(0), 0);
}

// The voice a new note left behind sounds until the mixer has ramped it
// down; from then on it is stopped, and the note on its partner plays on.
TEST(Voice, AFadedVoiceIsStoppedOnceItIsSilent) {
    xmw::Module m = one_channel(2);
    m.speed = 1;
    // A looped sample never ends by itself, so only the fade can stop the left-behind voice.
    m.instruments[0].samples[0].data.assign(64, 1000);
    m.instruments[0].samples[0].loop_start = 0;
    m.instruments[0].samples[0].loop_length = 64;
    m.instruments[0].samples[0].loop_type = 1;
    for (int row = 0; row < 2; row++) xmw::cell(m, 0, row, 1) = {uint8_t(49 + row), 1, 0, 0, 0};
    start(m);
    const int frames = 300;  // more than a gain ramp
    tick();
    mix_voices(0, frames);
    tick();  // the second note: voice 1 is left to fade
    ASSERT_EQ(voice_of(1), 33);
    EXPECT_NE(voices[1].sample, nullptr);
    mix_voices(0, frames);
    // After one mixing pass longer than a ramp, the old voice's ramps have reached 0 while it
    // still holds its sample.
    EXPECT_EQ(voices[1].ramp_gain_left + voices[1].ramp_gain_right + voices[1].ramp_left, 0);
    EXPECT_NE(voices[1].sample, nullptr);
    // The next tick finds that silence and stops voice 1; voice 33 plays on with gains above 0.
    tick();
    EXPECT_EQ(voices[1].sample, nullptr);
    EXPECT_NE(voices[33].sample, nullptr);
    EXPECT_GT(voices[33].gain_left + voices[33].gain_right, 0);
}

TEST(Voice, AnEndedVoiceIsReusedInPlace) {
    xmw::Module m = one_channel();
    m.speed = 1;
    xmw::cell(m, 0, 0, 0) = {49, 1, 0, 0, 0};
    xmw::cell(m, 0, 1, 0) = {49, 1, 0, 0, 0};
    start(m);
    tick();
    // With the voice already ended, the next note takes the same voice instead of moving to its
    // partner.
    voices[0].sample = nullptr;  // the mixer reached the end of the unlooped sample
    tick();
    EXPECT_EQ(voice_of(0), 0);
    EXPECT_NE(voices[0].sample, nullptr);
}

}  // namespace
