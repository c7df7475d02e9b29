// corpus_bytes_test.cpp: the bytes that real modules render to, held fixed.
// Every module of the shared corpus and its songs/ folder is rendered from
// its start for 20 s under each rule set, at full volume, and the 64-bit
// FNV-1a hash of the blocks must be the one stored below. A change to the
// mixer or the replayer that is meant to be faster, not different, keeps
// every line; one that changes the sound changes a line on purpose (the
// failure message gives the new value).
#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>

#include "music/offline.h"
#include "music/player.h"
#include "tools/xmcorpus/xm_corpus.h"

using namespace music;

namespace {

namespace fs = std::filesystem;

// At about 23.2 ms a block, 862 blocks give about 20 s.
constexpr int blocks = 862;  // 20 s

// One line per module file name. viewer is the hash under rule set 0 and ft2 the hash under rule
// set 1, as render_hash is called below.
struct Stored {
    const char* name;
    uint64_t viewer, ft2;  // the hash under each rule set
};

// Modules that do not load are absent.
const Stored stored[] = {
    {"bidi_sync.xm", 0x9b88586bf527a325ull, 0x9b88586bf527a325ull},
    {"f-load_xm_invalid_comment_length.xm", 0x588c67178ed03748ull, 0x95d153faee948f9dull},
    {"f-load_xm_invalid_instsize.xm", 0x9b88586bf527a325ull, 0x9b88586bf527a325ull},
    {"f-load_xm_invalid_pattern_length.xm", 0x9b88586bf527a325ull, 0x9b88586bf527a325ull},
    {"f-load_xm_orders_mismatch.xm", 0x9b88586bf527a325ull, 0x9b88586bf527a325ull},
    {"f-load_xm_zero_samples.xm", 0x9b88586bf527a325ull, 0x9b88586bf527a325ull},
    {"f-play_xm_bad_env_sustain.xm", 0xa85e261c0dd52e1full, 0x4146449dda5b00edull},
    {"f-play_xm_bad_instrument.xm", 0x9b88586bf527a325ull, 0x9b88586bf527a325ull},
    {"f-play_xm_vol_env_clamp.xm", 0x4e00d744b694d694ull, 0x82be25cca18fd4e5ull},
    {"finefx_ft2.xm", 0xa2a251a3449df03eull, 0x78ca560051914572ull},
    {"format_xm_pattrunc.xm", 0x9b88586bf527a325ull, 0x9b88586bf527a325ull},
    {"ft2_delay_defaults.xm", 0x5fbe9c65d7a99fb8ull, 0x48e73fa5fdfb091dull},
    {"ft2_delay_envelope_off.xm", 0x867d2931f67bf86aull, 0x8f1daebb655d1916ull},
    {"ft2_delay_envelope_on.xm", 0xd5cee4d1d6b4cbfbull, 0x42904f6ecdaf666bull},
    {"ft2_delay_envelope_sustain.xm", 0x747c4f013c95758dull, 0xc9d74ac626a3ba25ull},
    {"ft2_delay_note_memory.xm", 0x122f0f4b4020b470ull, 0x7a15fa73bea644f9ull},
    {"ft2_delay_volume_column.xm", 0x58eb9ac1e1bc376bull, 0x9614f61f2419620eull},
    {"ft2_double_toneporta.xm", 0x688a02165618315eull, 0x89841b42950dc161ull},
    {"ft2_envelope_invalid_ins.xm", 0x6ac658fa4f0f70f9ull, 0xfa8f6c079facce82ull},
    {"ft2_envelope_reset.xm", 0xdad98092ce2db175ull, 0x841efbdecbbba3ddull},
    {"ft2_instrument_fade_update.xm", 0x8032d17c0250edaaull, 0xae1af12534ddf777ull},
    {"ft2_instrument_memory_default.xm", 0xef08cc2eebf819b5ull, 0xf57b7634a65e1fd8ull},
    {"ft2_invalid_ins_defaults.xm", 0x2cc8a45a7e880718ull, 0x1d62a697949ebd7bull},
    {"ft2_invalid_porta_target.xm", 0x9a3aee65fb3aa411ull, 0xf3c0e196b1b855beull},
    {"ft2_k00_defaults.xm", 0x5387bc269f0850b8ull, 0xcfb985a4117a7050ull},
    {"ft2_k00_is_note_off.xm", 0x5247cc8807cda568ull, 0x0099da785638a3e4ull},
    {"ft2_kxx.xm", 0x98b5cad50cd2cc7full, 0xf4a51ba10e218bc6ull},
    {"ft2_no_note_ins_envelope.xm", 0xf51bf11b624a0133ull, 0xa35dc89f6b72e1f7ull},
    {"ft2_note_invalid_subins.xm", 0x4e12357b51980039ull, 0xd5acf77d6a1591d9ull},
    {"ft2_note_no_fadeout_reset.xm", 0x4d09428fcc91d37full, 0x30f8571d97fd392bull},
    {"ft2_note_off_after_invalid_ins.xm", 0xdd2a7ce1f68ce435ull, 0x72db3d5de7c56445ull},
    {"ft2_note_off_fade.xm", 0x0be4dd13e9ff527bull, 0xe444f6f59a7e7236ull},
    {"ft2_note_off_sustain.xm", 0x894795ea6066b6feull, 0x5b90ab5b02e698d1ull},
    {"ft2_note_range.xm", 0x20726c6ad533aa5cull, 0x5abf617b4b015916ull},
    {"ft2_note_range_instrument_fade.xm", 0x6c83b25a14cfe9f0ull, 0xb673a067c2c37488ull},
    {"ft2_offset_memory.xm", 0x894a5f31ccd5d000ull, 0xcbc5398ad9161facull},
    {"ft2_tremor_delay.xm", 0x19c969cc53b4cbf5ull, 0x600adc7b34148b63ull},
    {"ft2_tremor_reset.xm", 0xc7e8f66b79f0c818ull, 0xefc5da988e718ae2ull},
    {"ft2_volume_fadeout.xm", 0xc4eccd77d495ad45ull, 0x1f0d2a2f8ddfa67aull},
    {"lib-test.xm", 0x3180589941bd0f3full, 0xc988b7382fb94adcull},
    {"lxx_after_loop.xm", 0x3aa4df1f35ed7bcdull, 0xbfdd3b5e785e2701ull},
    {"mpt_xm_double_toneporta.xm", 0xb40783dd4a5f2442ull, 0x2b977be5854b2308ull},
    {"mt2_xm_double_toneporta.xm", 0xf2e95d70f4e5de42ull, 0xfbc6664e9bf2572cull},
    {"p-roadblas.xm", 0x698c9fb25139b6d1ull, 0x588b1a0a24e02a1dull},
    {"pattern_jump_ft2_break.xm", 0x46b32a45630f8a2dull, 0x850b3752c010ecadull},
    {"pattern_jump_mpt_break.xm", 0x3a1ada58de03a9b6ull, 0xc15d1ab93b37ec05ull},
    {"pattern_jump_skale_break.xm", 0x3491141ddca6e1f9ull, 0xa8f18612746ac8e5ull},
    {"pattern_loop_mpt.xm", 0x8b0b44567277bd72ull, 0x5725adad6fbfda85ull},
    {"pattern_loop_mpt_breakjump.xm", 0xa32a9110be98945cull, 0x920bc2b3f180ebcdull},
    {"read_event_ft2.xm", 0x730b4f3d7fb10fa8ull, 0x6e1822100eaf20a2ull},
    {"reverse_xm.xm", 0xce6033a3df951e52ull, 0xd0e8d3b08281fa61ull},
    {"rstst_double_toneporta.xm", 0xa123753c24555939ull, 0x2cb9926c78c31377ull},
    {"set_position_mid_pattdelay.xm", 0x7f5c3259b4012199ull, 0xde9b0d6777b9f41dull},
    {"stereo.xm", 0xf14f396c33b79f93ull, 0x39538e85f5b32a38ull},
    {"test.xm", 0x9b88586bf527a325ull, 0x9b88586bf527a325ull},
    {"xm_no_cxx_dxx_memory.xm", 0x49dfc41089a213baull, 0x054ff671cf77b7f9ull},
    {"xm_portamento_envelope_reset.xm", 0x4f74c948703c5508ull, 0x6367bc4835a829e5ull},
    {"xm_portamento_target.xm", 0xea751f85384dbe97ull, 0xf64d5c067dbd6fb4ull},
    {"milky.xm", 0x0ed7f572ae458762ull, 0xf81f6879174f63d9ull},
    {"universalnetwork2_real.xm", 0x0cc9604c6a913f96ull, 0xb6c6e15129ac5001ull},
    {"theday.xm", 0x4a5a84fcb81cd794ull, 0xa79aec3bb62ee496ull},
    {"sv_ttt.xm", 0x549467330c948ccaull, 0x437e356d0d68ad0full},
    {"slumberjack.xm", 0x6d7039a76262db31ull, 0x7d75e3b318228336ull},
};

// Sets the rule set and volume as player-wide state before offline_start, so they must come first.
// If loading fails, the hash stays at the FNV-1a offset basis and no block is read, but
// offline_stop still runs.
uint64_t render_hash(const std::vector<uint8_t>& bytes, int32_t rules, bool* loaded) {
    player_set_rules(rules);
    player_set_volume(64);
    *loaded = offline_start(bytes.data(), int32_t(bytes.size()), 1) != 0;
    uint64_t h = 0xcbf29ce484222325ull;
    // Checking loaded in the condition keeps offline_block from being called after a failed start.
    for (int b = 0; *loaded && b < blocks; ++b) {
        const uint8_t* block = offline_block();
        // FNV-1a over every byte of the block: xor the byte, then multiply by the 64-bit prime,
        // with wrap-around modulo 2^64.
        for (int32_t i = 0; i < block_bytes; ++i) h = (h ^ block[i]) * 0x100000001b3ull;
    }
    offline_stop();
    // Returns the player to rule set 0 for whatever renders next; the volume stays at 64.
    player_set_rules(0);
    return h;
}

TEST(CorpusBytes, EveryModuleRendersItsStoredBytesUnderBothRules) {
    std::vector<fs::path> files = xm_corpus::files();
    // A missing corpus skips the test instead of failing it.
    if (files.empty()) GTEST_SKIP() << "no corpus at " << QUILLON_XM_CORPUS;
    std::error_code error;
    // The error_code overload means a missing songs folder adds nothing instead of throwing.
    for (const auto& entry : fs::directory_iterator(fs::path(QUILLON_XM_CORPUS) / "songs", error))
        if (entry.path().extension() == ".xm") files.push_back(entry.path());
    // Lookup by bare file name, so the same name in the corpus and in songs/ meets one stored
    // line.
    std::map<std::string, const Stored*> by_name;
    for (const Stored& s : stored) by_name[s.name] = &s;
    for (const fs::path& f : files) {
        const std::string name = f.filename().string();
        SCOPED_TRACE(name);
        const std::vector<uint8_t> bytes = xm_corpus::read(f);
        bool loaded = false;
        const uint64_t viewer = render_hash(bytes, 0, &loaded);
        // This call overwrites loaded, so only the load result under rule set 1 decides the branch
        // below.
        const uint64_t ft2 = render_hash(bytes, 1, &loaded);
        const auto it = by_name.find(name);
        // A module that does not load must have no stored line. If it has one, it loaded before
        // and now fails.
        if (!loaded) {
            EXPECT_EQ(it, by_name.end()) << "no longer loads";
            continue;
        }
        char line[160];
        // Builds a line in the table's own format, ready to paste. snprintf cuts it at 159
        // characters if a name is very long.
        std::snprintf(line, sizeof line, "{\"%s\", 0x%016" PRIx64 "ull, 0x%016" PRIx64 "ull},", name.c_str(), viewer,
                      ft2);
        // A module that loads but has no line fails and prints the line to add, then moves on to
        // the next file.
        if (it == by_name.end()) {
            ADD_FAILURE() << "not stored: " << line;
            continue;
        }
        // Each rule set is checked on its own, so a change shows which rule set it affects.
        EXPECT_EQ(viewer, it->second->viewer) << "now " << line;
        EXPECT_EQ(ft2, it->second->ft2) << "now " << line;
    }
}

}  // namespace
