// Seeking: to an order and row or to a time, then rendering, gives exactly
// the frames a render from the start gives from that point on, forwards and
// backwards, for the built-in module and the corpus's songs.
#include <gtest/gtest.h>
#include <quillon/xm.h>

#include <algorithm>
#include <cmath>

#include "modules.h"

namespace {

int64_t position_frame(int* order = nullptr, int* row = nullptr) {
    double seconds = -1;
    qxm_position(order, row, &seconds);
    return std::llround(seconds * 44100);
}

// Renders up to `frames` after a seek and compares them with the whole
// render's frames from `at` on.
void expect_from(const std::vector<int16_t>& all, int64_t at, int64_t frames, const std::string& what) {
    const int64_t total = int64_t(all.size() / 2);
    const int64_t n = std::min(frames, total - at);
    const std::vector<int16_t> got = tests::render_all(n);
    ASSERT_EQ(int64_t(got.size() / 2), n) << what;
    EXPECT_TRUE(std::equal(got.begin(), got.end(), all.begin() + 2 * at)) << what << " at frame " << at;
}

void check_song(const tests::Song& song) {
    qxm_set_passes(1);
    ASSERT_EQ(qxm_open(song.bytes.data(), song.bytes.size()), 1);
    const std::vector<int16_t> all = tests::render_all();
    const int64_t total = int64_t(all.size() / 2);
    const int orders = qxm_orders();
    ASSERT_EQ(qxm_open(song.bytes.data(), song.bytes.size()), 1);  // nothing rendered yet

    // Orders and rows: far ahead first, then back, then near ones.
    struct Target {
        int order, row;
    } targets[] = {{orders - 1, 0}, {1, 0}, {orders / 2, 16}, {orders / 2, 0}, {0, 0}, {orders / 2, 17}, {1, 5}};
    for (const Target& t : targets) {
        const std::string what = "order " + std::to_string(t.order) + " row " + std::to_string(t.row);
        if (!qxm_seek_order(t.order, t.row)) continue;  // not reached in a pass, or no such row
        int order = -1, row = -1;
        const int64_t at = position_frame(&order, &row);
        EXPECT_EQ(order, t.order) << what;
        EXPECT_GE(row, t.row) << what;
        ASSERT_LE(at, total) << what;
        expect_from(all, at, 3 * 44100, what);
    }
    // Times, and the pass's end (from which the render has ended).
    for (double fraction : {0.9, 0.3, 0.31, 0.0, 0.65}) {
        const double seconds = qxm_pass_seconds() * fraction;
        ASSERT_EQ(qxm_seek_seconds(seconds), 1) << fraction;
        const int64_t at = position_frame();
        EXPECT_EQ(at, std::llround(seconds * 44100));
        expect_from(all, at, 2 * 44100, "seconds " + std::to_string(seconds));
    }
    ASSERT_EQ(qxm_seek_seconds(qxm_pass_seconds()), 1);
    short piece[4];
    EXPECT_EQ(qxm_render(piece, 2), 0);
}

TEST(XmSeek, ThenRenderEqualsRenderFromTheStart) {
    qxm_set_rules(QXM_RULES_FT2);
    for (const tests::Song& song : tests::songs()) {
        SCOPED_TRACE(song.name);
        check_song(song);
    }
    qxm_close();
}

TEST(XmSeek, ByTheViewersRulesAndOtherInterpolations) {
    const std::vector<uint8_t> bytes = tests::builtin();
    struct Case {
        int rules, interpolation;
    } cases[] = {{QXM_RULES_VIEWER, QXM_LINEAR}, {QXM_RULES_FT2, QXM_CUBIC}, {QXM_RULES_FT2, QXM_SINC}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.rules) + " " + std::to_string(c.interpolation));
        qxm_set_rules(c.rules);
        qxm_set_interpolation(c.interpolation);
        check_song({"built-in", bytes});
    }
    qxm_close();
    qxm_set_rules(QXM_RULES_FT2);
    qxm_set_interpolation(QXM_LINEAR);
    qxm_set_passes(0);
}

// A pattern loop plays its rows more than once: a seek goes to the first
// time; a row never played goes to the first row after it that is.
TEST(XmSeek, RowsPlayedTwiceOrNever) {
    xmw::Module m = tests::tone();
    m.patterns.resize(3);
    m.patterns[2].rows = 16;
    m.orders = {0, 1, 2};
    xmw::cell(m, 0, 2, 0).effect = 0x0E, xmw::cell(m, 0, 2, 0).parameter = 0x60;   // loop from row 2
    xmw::cell(m, 0, 5, 0).effect = 0x0E, xmw::cell(m, 0, 5, 0).parameter = 0x61;   // once more
    xmw::cell(m, 1, 7, 0).effect = 0x0D, xmw::cell(m, 1, 7, 0).parameter = 0x08;   // order 2 from row 8
    const std::vector<uint8_t> bytes = xmw::xm_write(m);
    qxm_set_passes(1);
    ASSERT_EQ(qxm_open(bytes.data(), bytes.size()), 1);
    const int64_t row_frames = 6 * 882;
    struct Case {
        int order, row;
        int ok;
        int64_t rows_in;  // rows played before it
        int row_there;
    } cases[] = {
        {0, 3, 1, 3, 3},     // the loop's first turn
        {0, 6, 1, 10, 6},    // after the loop: rows 0..5, then 2..5 again
        // Played off its end after the loop, order 0 hands the loop's row to
        // order 1 (FastTracker 2's rules): its rows 0 and 1 are never played.
        {1, 0, 1, 20, 2},
        {1, 3, 1, 21, 3},
        {2, 0, 1, 26, 8},    // order 1 breaks to row 8 of order 2
        {2, 9, 1, 27, 9},
        {2, 16, 0, 0, 0},    // no such row
        {3, 0, 0, 0, 0},     // no such order
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.order) + ":" + std::to_string(c.row));
        ASSERT_EQ(qxm_seek_order(c.order, c.row), c.ok);
        if (!c.ok) continue;
        int order = -1, row = -1;
        EXPECT_EQ(position_frame(&order, &row), c.rows_in * row_frames);
        EXPECT_EQ(order, c.order);
        EXPECT_EQ(row, c.row_there);
    }
    qxm_close();
    qxm_set_passes(0);
}

}  // namespace
