// build.h: the pieces the conformance modules are made of.
//
//   xmw::Module m = conform::song(2, 16);     // 2 channels, one pattern of 16 rows
//   conform::put(m, 0, 0, {C4, 1, 0, 0, 0});  // row 0, channel 0
//   conform::put(m, 4, 0, {key_off});
//
// Instrument 1 is a looped sine of 32 frames (amplitude 0.5), volume 64,
// panning 128, every note mapped to it, no envelope.
#pragma once
#include <numbers>
#include <cmath>
#include <cstdint>

#include "tools/xmwriter/xmwriter.h"

namespace conform {

constexpr uint8_t C4 = 49, E4 = 53, G4 = 56, C5 = 61, key_off = 97;

inline xmw::Sample sine(int frames = 32, int periods = 1, bool looped = true) {
    xmw::Sample s;
    s.sixteen_bit = true;
    for (int i = 0; i < frames; ++i)
        s.data.push_back(int16_t(std::lround(16000 * std::sin(2 * std::numbers::pi * periods * i / frames))));
    if (looped) {
        s.loop_type = 1;
        s.loop_start = 0;
        s.loop_length = uint32_t(frames);
    }
    return s;
}

inline xmw::Instrument sine_instrument() {
    xmw::Instrument ins;
    ins.samples.push_back(sine());
    return ins;
}

inline xmw::Module song(int channels, int rows, int patterns = 1) {
    xmw::Module m;
    m.channels = uint16_t(channels);
    for (int p = 0; p < patterns; ++p) {
        m.orders.push_back(uint8_t(p));
        m.patterns.push_back({});
        m.patterns.back().rows = uint16_t(rows);
    }
    m.instruments.push_back(sine_instrument());
    return m;
}

inline void put(xmw::Module& m, int row, int channel, xmw::Cell c, int pattern = 0) {
    xmw::cell(m, pattern, row, channel) = c;
}

}  // namespace conform
