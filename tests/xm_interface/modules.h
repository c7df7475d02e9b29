// modules.h: the modules the C library's tests play: the built-in one, the
// corpus's complete songs (none when the corpus is absent) and small ones
// written for a test, and whole renders through the interface.
//
//   for (const tests::Song& s : tests::songs()) { ... s.bytes ... }
//   std::vector<int16_t> all = tests::render_all(1);   // the open module, one pass
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "tools/xmwriter/xmwriter.h"

namespace tests {

struct Song {
    std::string name;
    std::vector<uint8_t> bytes;
};

// The built-in module, then the corpus's songs.
std::vector<Song> songs();
std::vector<uint8_t> builtin();

// One channel holding a looped 32-frame sine at C-5 (522.7 Hz) for 2 orders
// of 16 rows, speed 6, BPM 125; struck on rows 0 and 8 of each pattern and
// cut on rows 6 and 14 (EC0).
xmw::Module tone();
// Two channels, each with its own instrument and notes on most rows.
xmw::Module duet();

// Renders the open module to its end (passes must be set) in odd-sized
// pieces, or `limit` frames at most; stereo samples.
std::vector<int16_t> render_all(int64_t limit = int64_t(1) << 40);

}  // namespace tests
