// ft2_envelope_test.cpp: where FastTracker 2's rules step the envelopes and
// share out the volume differently from the viewer's: the loop end that is
// also the sustain point once released, a loop whose start lies after its
// end, the panning envelope's sustain against a key-off, and the panning
// law. Each table gives the values tick by tick under both rule sets.
#include <gtest/gtest.h>

#include "music/player.h"
#include "tests/replayer/song_fixture.h"

using namespace music;

namespace {

// Starts m under the given rule set (0 viewer, 1 FastTracker 2); the next
// start of any other test plays by the viewer's again.
struct RulesFor {
    explicit RulesFor(int32_t rules) { player_set_rules(rules); }
    ~RulesFor() { player_set_rules(0); }
};

void start_with(const xmw::Module& m, int32_t rules) {
    RulesFor r(rules);
    start(m);
    ASSERT_EQ(ft2_rules(), rules == 1);
}

// Speed 8, instrument 1 with the envelopes given, C-4 on row 0, key-off on
// row 1 (tick 8) when asked.
xmw::Module enveloped(const xmw::Envelope& volume, const xmw::Envelope& panning, bool key_off) {
    xmw::Module m = one_channel();
    m.speed = 8;
    m.instruments[0].volume = volume;
    m.instruments[0].panning = panning;
    xmw::cell(m, 0, 0, 0) = {49, 1, 0, 0, 0};
    if (key_off) xmw::cell(m, 0, 1, 0) = {97, 0, 0, 0, 0};
    return m;
}

std::vector<int> values(size_t ticks, const int32_t ChannelState::*field) {
    std::vector<int> out;
    for (size_t i = 0; i < ticks; i++) {
        tick();
        out.push_back(channels[0].*field);
    }
    return out;
}

TEST(Ft2Envelope, VolumeLoops) {
    // Points (0, 64), (4, 32), (8, 0), (12, 32): 8 per tick between them.
    const std::vector<xmw::EnvelopePoint> points = {{0, 64}, {4, 32}, {8, 0}, {12, 32}};
    const uint8_t on = envelope_on, sustain = envelope_sustain, loop = envelope_loop;
    const struct {
        const char* name;
        uint8_t type, sustain_point, loop_start, loop_end;
        bool key_off;  // on row 1, tick 8, when point 1 is reached the third time
        std::vector<int> viewer, ft2;
    } cases[] = {
        {"released on a loop end that is the sustain point", uint8_t(on | sustain | loop), 1, 0, 1, true,
         {64, 56, 48, 40, 64, 56, 48, 40, 64, 56, 48, 40, 64, 56, 48, 40, 64, 56},
         {64, 56, 48, 40, 64, 56, 48, 40, 32, 24, 16, 8, 0, 8, 16, 24, 32, 32}},
        {"loop start after the loop end", uint8_t(on | loop), 0, 2, 1, false,
         {64, 56, 48, 40, 0, 8, 16, 24, 32, 32, 32, 32, 32, 32},
         {64, 56, 48, 40, 32, 24, 16, 8, 0, 8, 16, 24, 32, 32}},
        {"a loop end apart from the sustain point loops after the key-off", uint8_t(on | sustain | loop), 0, 1, 2,
         true, {64, 64, 64, 64, 64, 64, 64, 64, 64, 56, 48, 40, 32, 24, 16, 8, 32, 24},
         {64, 64, 64, 64, 64, 64, 64, 64, 64, 56, 48, 40, 32, 24, 16, 8, 32, 24}},
    };
    for (const auto& c : cases) {
        const xmw::Envelope e{.points = points, .sustain = c.sustain_point, .loop_start = c.loop_start,
                              .loop_end = c.loop_end, .type = c.type};
        for (int32_t rules : {0, 1}) {
            start_with(enveloped(e, {}, c.key_off), rules);
            const std::vector<int>& want = rules ? c.ft2 : c.viewer;
            EXPECT_EQ(values(want.size(), &ChannelState::vol_env_value), want) << c.name << (rules ? " (ft2)" : " (viewer)");
        }
    }
}

TEST(Ft2Envelope, PanningSustainAgainstKeyOff) {
    // Points (0, 0), (S, 0), (S + 8, 64); sustain on point 1; key-off at tick
    // 8. A volume envelope that holds keeps the note sounding after it.
    const xmw::Envelope volume{.points = {{0, 64}, {1, 64}}, .sustain = 0,
                               .type = uint8_t(envelope_on | envelope_sustain)};
    const struct {
        uint16_t sustain_x;
        std::vector<int> viewer, ft2;
    } cases[] = {
        // Held from tick 7: FastTracker 2's panning envelope stays there.
        {7, {0, 0, 0, 0, 0, 0, 0, 0, 0, 8, 16, 24, 32, 40, 48, 56, 64, 64},
         {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        // Reached on the key-off's own tick: both go on.
        {8, {0, 0, 0, 0, 0, 0, 0, 0, 0, 8, 16, 24, 32, 40, 48, 56, 64, 64},
         {0, 0, 0, 0, 0, 0, 0, 0, 0, 8, 16, 24, 32, 40, 48, 56, 64, 64}},
        {9, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 8, 16, 24, 32, 40, 48, 56, 64},
         {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 8, 16, 24, 32, 40, 48, 56, 64}},
    };
    for (const auto& c : cases) {
        const uint16_t s = c.sustain_x;
        const xmw::Envelope panning{.points = {{0, 0}, {s, 0}, {uint16_t(s + 8), 64}}, .sustain = 1,
                                    .type = uint8_t(envelope_on | envelope_sustain)};
        for (int32_t rules : {0, 1}) {
            start_with(enveloped(volume, panning, true), rules);
            const std::vector<int>& want = rules ? c.ft2 : c.viewer;
            EXPECT_EQ(values(want.size(), &ChannelState::pan_env_value), want)
                << "sustain at " << s << (rules ? " (ft2)" : " (viewer)");
        }
    }
}

TEST(Ft2Mix, PanningLaw) {
    // Full volume (128) shared out by the panning: out of 255 by the viewer's
    // rules, out of 256 by FastTracker 2's (the middle exactly halves it).
    const struct {
        uint8_t panning;
        int viewer_left, viewer_right, ft2_left, ft2_right;
    } cases[] = {
        {0x00, 128, 0, 128, 0}, {0x40, 95, 32, 96, 32}, {0x80, 63, 64, 64, 64}, {0xFF, 0, 128, 0, 127},
    };
    for (const auto& c : cases) {
        xmw::Module m = one_channel();
        xmw::cell(m, 0, 0, 0) = {49, 1, 0, 0x8, c.panning};
        for (int32_t rules : {0, 1}) {
            start_with(m, rules);
            tick();
            const Voice& v = voices[voice_of(0)];
            EXPECT_EQ(v.volume, 128);
            EXPECT_EQ(v.gain_left, rules ? c.ft2_left : c.viewer_left) << int(c.panning);
            EXPECT_EQ(v.gain_right, rules ? c.ft2_right : c.viewer_right) << int(c.panning);
        }
    }
}

}  // namespace
