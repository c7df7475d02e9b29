// corpus_test.cpp: real modules written elsewhere (the shared corpus, some
// of them deliberately malformed) played through the replayer: every one
// that loads runs for a few thousand ticks, and the state the mixer reads
// stays in range throughout. Run under the sanitizer preset this also proves
// that no table is read out of bounds. Every one also renders the same bytes
// with the mixer's wide loops as with its scalar ones.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>

#include "music/format.h"
#include "music/loader.h"
#include "music/mixer.h"
#include "music/offline.h"
#include "music/source.h"
#include "platform/heap.h"
#include "tests/replayer/song_fixture.h"
#include "tools/xmcorpus/xm_corpus.h"

using namespace music;

namespace {

namespace fs = std::filesystem;

std::vector<fs::path> corpus() { return xm_corpus::files(); }

TEST(Corpus, EveryLoadedModulePlaysThrough) {
    const std::vector<fs::path> files = corpus();
    if (files.empty()) GTEST_SKIP() << "no corpus at " << QUILLON_XM_CORPUS;
    int played = 0;
    // Under each rule set in turn: the viewer's and FastTracker 2's.
    struct Restore {
        ~Restore() { stream.next_rules = song.rules = Rules::viewer; }
    } restore;
    for (const Rules rules : {Rules::viewer, Rules::ft2})
    for (const fs::path& f : files) {
        SCOPED_TRACE(f.filename().string() + (rules == Rules::ft2 ? " (FastTracker 2's rules)" : ""));
        stream.next_rules = rules;
        const std::vector<uint8_t> bytes = xm_corpus::read(f);
        // Exactly the file's bytes, so that a read past them is seen.
        std::unique_ptr<uint8_t[]> block(new uint8_t[bytes.size()]);
        std::copy(bytes.begin(), bytes.end(), block.get());
        if (stream.heap) platform::heap_destroy(stream.heap);
        stream.heap = platform::heap_create();
        source_select(1, int32_t(bytes.size()));
        if (!module_load(block.get())) continue;
        replayer_reset();
        played++;
        for (int t = 0; t < 4000; t++) {
            replayer_tick();
            ASSERT_GE(song.order, 0);
            ASSERT_LT(song.order, 256);
            ASSERT_GE(song.global_volume, 0);
            ASSERT_LE(song.global_volume, 64);
            ASSERT_GT(song.samples_per_tick, 0);
            for (const Voice& v : voices) {
                ASSERT_GE(v.volume, 0);
                ASSERT_LE(v.volume, 128);
                ASSERT_GE(v.panning, 0);
                ASSERT_LE(v.panning, 255);
                ASSERT_GE(v.gain_left, 0);
                ASSERT_GE(v.gain_right, 0);
                ASSERT_LE(v.gain_left + v.gain_right, 128);
                ASSERT_GE(v.step_integer, 0);
                if (v.sample) {
                    ASSERT_GE(v.position, 0);
                    ASSERT_LE(v.position, std::max(v.sample->length, 0));
                }
            }
        }
    }
    EXPECT_GT(played, int(files.size()) / 2);
}

// Real modules bring what no hand-made case does: many voices at once,
// every pitch, loops of every size, ping-pong in both directions, ramps
// cut by segment ends. A few seconds of each, from the start.
TEST(Corpus, WideLoopsRenderTheScalarLoopsBytes) {
    const std::vector<fs::path> files = corpus();
    if (files.empty()) GTEST_SKIP() << "no corpus at " << QUILLON_XM_CORPUS;
    const bool was = mixer_use_wide_steps(true);
    if (!mixer_wide_steps()) GTEST_SKIP() << "no wide loops on this processor";
    const bool was_widest = mixer_use_widest_steps(true);
    constexpr int blocks = 160;  // 3.7 s
    for (const fs::path& f : files) {
        SCOPED_TRACE(f.filename().string());
        const std::vector<uint8_t> bytes = xm_corpus::read(f);
        std::vector<uint8_t> out[3];
        for (int wide = 0; wide < 3; ++wide) {  // scalar, eight frames a turn, sixteen where the processor can
            mixer_use_wide_steps(wide != 0);
            mixer_use_widest_steps(wide == 2);
            if (!offline_start(bytes.data(), int32_t(bytes.size()), 1)) break;
            for (int b = 0; b < blocks; ++b) {
                const uint8_t* block = offline_block();
                out[wide].insert(out[wide].end(), block, block + block_bytes);
            }
            offline_stop();
        }
        mixer_use_wide_steps(was);
        mixer_use_widest_steps(was_widest);
        for (int wide = 1; wide < 3; ++wide) {
            ASSERT_EQ(out[wide].size(), out[0].size());
            for (size_t i = 0; i < out[0].size(); ++i) ASSERT_EQ(out[wide][i], out[0][i]) << "byte " << i << ", " << wide;
        }
    }
}

}  // namespace
