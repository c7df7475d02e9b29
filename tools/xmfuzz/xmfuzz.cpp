// xmfuzz.cpp: a libFuzzer target for the music pipeline. Each input is a
// module in memory: it is loaded through offline_start (memory source, fresh
// private heap), the loaded tables are walked the way the replayer and the
// mixer follow them, and then up to render_blocks blocks (about three
// seconds) are rendered with fill_block, or fewer when the song's ticks are
// short: a header BPM of thousands gives a tick every few frames, so the
// render also stops after about tick_budget ticks (130 blocks hold 151
// ticks at BPM 125), which keeps such inputs as fast as the others. AddressSanitizer reports any access
// outside what the loader and the heap handed out, UBSan any undefined step,
// libFuzzer's -timeout any row loop that never ends a block.
//
//   scripts/fuzz xmfuzz 600            (builds the fuzz preset, seeds, runs)
//   build/fuzz/tools/xmfuzz/xmfuzz -rss_limit_mb=2048 -timeout=10 CORPUS_DIR
//
// QUILLON_FUZZ_BLOCKS=n in the environment renders n blocks instead; the
// replayer then runs on alone, without mixing, up to the tick budget.
//
// Then the same input goes through the C library (quillon/xm.h): opened at
// 8,000 Hz, rendered, sought to a time within its first three seconds (its
// bytes choose it), rendered again and asked where it is. One input in 32
// (by its size and two of its last bytes) is also asked its pass length and
// sought to an order and row its bytes choose: both may walk the song's whole
// first pass (up to 30 minutes of ticks, a second or more under the
// sanitizers and the coverage counters), which on every input would slow the
// run tenfold. A module whose header tempo is above 255 BPM (ticks of a few
// frames, which no effect can set) is not sought at all: its pass can be
// millions of ticks. QUILLON_FUZZ_INTERFACE=0 leaves the library out.
//
// Each input plays by one of the two rule sets: the low bit of its last byte
// picks the viewer's (0) or FastTracker 2's (1), so every input stays
// reproducible and the fuzzer explores both. QUILLON_FUZZ_RULES=0 or 1
// plays every input by that one set.
#include <quillon/xm.h>

#include <cstdint>
#include <cstdlib>

#include "music/offline.h"
#include "music/player.h"
#include "music/replayer.h"
#include "music/state.h"

using namespace music;

namespace {
int render_blocks = 130;
int forced_rules = -1;  // -1: chosen by each input
bool drive_interface = true;
constexpr int64_t tick_budget = 400;

void check(bool ok) {
    if (!ok) std::abort();
}

// What the loader promises its readers (loader.h).
void walk_tables() {
    check(song.channels >= 0 && song.channels <= max_channels);
    volatile int sink = 0;
    for (int k = 0; k < song.pattern_slots; ++k) {
        const PatternSlot& p = song.pattern_table[k];
        const size_t cells = size_t(p.rows) * size_t(song.channels);
        check((p.cells == nullptr) == (cells == 0));
        for (size_t i = 0; i < cells; ++i) check(p.cells[i].instrument <= uint8_t(song.instrument_count));
    }
    for (int i = 0; i < uint8_t(song.instrument_count); ++i) {
        const Instrument& ins = song.instruments[i];
        check(ins.sample_count >= 0 && ins.sample_count <= 255);
        check((ins.samples != nullptr) == (ins.sample_count > 0));
        for (int j = 0; j < ins.sample_count; ++j) {
            const SampleRecord* s = ins.samples[j];
            check(s && s->length >= 0);
            if (s->loop_type) check(s->loop_length > 0 && int64_t(s->loop_start) + s->loop_length <= s->length);
            else check(s->loop_start == 0 && s->loop_length == s->length);
            // The ends of the data: the first frame and the two zeros past the guard.
            sink = sink + s->data[0] + s->data[s->length + 2];
        }
    }
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    if (const char* n = std::getenv("QUILLON_FUZZ_BLOCKS")) render_blocks = std::atoi(n);
    if (const char* r = std::getenv("QUILLON_FUZZ_RULES")) forced_rules = std::atoi(r) == 1 ? 1 : 0;
    if (const char* i = std::getenv("QUILLON_FUZZ_INTERFACE")) drive_interface = std::atoi(i) != 0;
    return 0;
}

namespace {

// The C library on the input: open, render, seek, render, position.
void interface_run(const uint8_t* data, size_t size, int rules) {
    qxm_set_rules(rules == 1 ? QXM_RULES_FT2 : QXM_RULES_VIEWER);
    qxm_set_rate(8000);
    if (!qxm_open(data, size)) return;
    static short frames[2 * 1024];
    static float floats[2 * 512];
    check(qxm_render(frames, 700) <= 700);
    const uint8_t a = size > 400 ? data[size - 2] : 0, b = size > 400 ? data[size - 3] : 0;
    if (song.default_bpm <= 255) {
        const int ok = qxm_seek_seconds(3.0 * double(b) / 255.0);  // refused past a shorter pass
        check(qxm_render_float(floats, 512) <= 512 && (ok == 1 || b > 0));
        if (((a * 7u + b * 13u + size) & 31) == 31) {
            check(qxm_pass_seconds() >= 0);
            const int orders = qxm_orders();
            qxm_seek_order(orders > 0 ? a % (orders + 1) : 0, b % 80);
            check(qxm_render(frames, 1024) <= 1024);
        }
    }
    int order = -1, row = -1;
    double seconds = -1;
    qxm_position(&order, &row, &seconds);
    check(order >= 0 && order < 256 && row >= 0 && seconds >= 0);
    qxm_instrument_name(b);
    qxm_close();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (size_t(1) << 24)) return 0;
    const int rules = forced_rules >= 0 ? forced_rules : (size ? data[size - 1] & 1 : 0);
    player_set_rules(rules);
    // libFuzzer's buffer is exactly size bytes, so a read past it is caught.
    if (!offline_start(size ? data : reinterpret_cast<const uint8_t*>(""), int32_t(size), 1)) return 0;
    walk_tables();
    volatile uint8_t sink = 0;
    int64_t ticks = 0;
    for (int b = 0; b < render_blocks && ticks < tick_budget; ++b) {
        const int64_t per_tick = song.samples_per_tick > 0 ? song.samples_per_tick : 1;
        ticks += (block_frames + per_tick - 1) / per_tick;
        const uint8_t* out = offline_block();
        sink = sink ^ out[0] ^ out[4095];
    }
    // The rows after the rendered blocks, with no mixing: the replayer alone
    // runs on to the tick budget, which reaches later rows (and their
    // effects) at a fraction of the cost of rendering them.
    for (; ticks < tick_budget; ++ticks) replayer_tick();
    offline_stop();
    if (drive_interface) interface_run(data, size, rules);
    return 0;
}
