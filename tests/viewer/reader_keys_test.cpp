// The readers' extras on the scroll state: the wheel's glide (three rows a
// notch, the keys' speed and limits, turns adding up, fine steps in
// proportion) and the page keys (Page Up, Page Down, Space), frame by frame
// through handle_keyboard on the scripted back end.
#include <gtest/gtest.h>

#include <vector>

#include "platform/keys.h"
#include "viewer_fixture.h"

namespace {

using namespace platform;

// The text's position in pixels: grows as the text moves up (later rows).
int32_t position() { return app::viewer.top_row * 12 - app::viewer.row_offset; }

void fresh_page(int32_t rows) {
    viewer_test::fresh();
    viewer_test::make_page(1, rows);
    app::select_page(1);
}

// Frames without input until the text and the speed are still.
void settle() {
    for (int f = 0; f < 200; ++f) viewer_test::frame({});
}

TEST(Wheel, GlidesAsTheKeysDoAndEndsExactlyThreeRowsANotchOn) {
    // Ten notches towards the reader: the first frames are the Up key's.
    fresh_page(1000);
    struct Frame {
        int32_t velocity, offset, top;
    } const up_key[] = {{-1, 12, 0}, {-2, 10, 0}, {-3, 7, 0}, {-4, 3, 0}, {-5, 10, 1}, {-6, 4, 1}, {-7, 9, 2}};
    const int32_t start = position();
    viewer_test::frame({}, 0, 0, -10 * WHEEL_DELTA);
    const app::ViewerState& v = app::viewer;
    EXPECT_EQ(v.scroll_velocity, up_key[0].velocity);
    for (size_t i = 1; i < std::size(up_key); ++i) {
        viewer_test::frame({});
        EXPECT_EQ(v.scroll_velocity, up_key[i].velocity) << "frame " << i + 1;
        EXPECT_EQ(v.row_offset, up_key[i].offset) << "frame " << i + 1;
        EXPECT_EQ(v.top_row, up_key[i].top) << "frame " << i + 1;
    }
    settle();
    EXPECT_EQ(position() - start, 10 * 36);
    EXPECT_EQ(v.scroll_velocity, 0);

    // Back the other way by one notch, from the speed's decay onwards.
    viewer_test::frame({}, 0, 0, WHEEL_DELTA);
    settle();
    EXPECT_EQ(position() - start, 9 * 36);
}

TEST(Wheel, TurnsAddUpAndFineStepsMoveInProportion) {
    struct Case {
        const char* name;
        std::vector<int32_t> turns;  // one a frame
        int32_t moved;               // pixels up
    } const cases[] = {
        {"one notch", {-120}, 36},
        {"a fast spin: notches in a row", {-360, -120, -240}, 6 * 36},
        {"a notch while the last still glides", {-120, 0, 0, -120}, 72},
        {"touch-pad: twelve tenths of a notch", std::vector<int32_t>(12, -10), 36},
        {"touch-pad: a third", {-40}, 12},
        {"touch-pad: odd steps carry their fractions", {-7, -7, -7, -7, -7, -5}, 12},
        {"spin and counter-spin", {-240, 120}, 36},
    };
    for (const Case& c : cases) {
        fresh_page(1000);
        viewer_test::frame({}, 0, 0, -120);  // off the top, where only moving up is possible at once
        settle();
        const int32_t start = position();
        for (int32_t t : c.turns) viewer_test::frame({}, 0, 0, t);
        settle();
        EXPECT_EQ(position() - start, c.moved) << c.name;
        EXPECT_EQ(app::viewer.scroll_velocity, 0) << c.name;
    }
}

TEST(Wheel, StopsAtTheKeysLimits) {
    // Spun far past either end, the text rests where held keys leave it.
    struct Case {
        int32_t rows;
        int32_t turn;
        int key;
    } const cases[] = {{40, -20 * WHEEL_DELTA, VK_UP}, {34, -5 * WHEEL_DELTA, VK_UP}, {200, 3 * WHEEL_DELTA, VK_DOWN}};
    for (const Case& c : cases) {
        // The keys' rest: from a few rows down (for Down), held long enough.
        fresh_page(c.rows);
        if (c.key == VK_DOWN) viewer_test::frame({VK_END});
        for (int f = 0; f < 400; ++f) viewer_test::frame({c.key});
        settle();
        const int32_t key_top = app::viewer.top_row, key_offset = app::viewer.row_offset;

        fresh_page(c.rows);
        if (c.key == VK_DOWN) viewer_test::frame({VK_END});
        for (int f = 0; f < 100; ++f) viewer_test::frame({}, 0, 0, c.turn);
        settle();
        EXPECT_EQ(app::viewer.top_row, key_top) << c.rows << " rows";
        // The wheel's last step is cut to the distance, so the offset rests
        // within the keys' resting range rather than at the same pixel.
        if (c.key == VK_UP && c.rows > 34) {
            EXPECT_GE(app::viewer.row_offset, -7) << c.rows << " rows";
            EXPECT_LE(app::viewer.row_offset, -1) << c.rows << " rows";
        } else if (c.key == VK_UP) {
            EXPECT_EQ(app::viewer.row_offset, key_offset) << c.rows << " rows";
        } else {
            EXPECT_GE(app::viewer.row_offset, 13) << c.rows << " rows";
            EXPECT_LE(app::viewer.row_offset, 19) << c.rows << " rows";
        }
        EXPECT_EQ(app::viewer.wheel_pixels, 0) << c.rows << " rows: the rest is dropped at the limit";
    }
}

TEST(Wheel, KeysAndAPageChangeTakeOver) {
    struct Case {
        const char* name;
        int key;
        int32_t menu;
    } const cases[] = {{"Up", VK_UP, 0}, {"Down", VK_DOWN, 0}, {"Home", VK_HOME, 0}, {"a page", 0, 3}};
    for (const Case& c : cases) {
        fresh_page(1000);
        viewer_test::make_page(3, 1000);
        viewer_test::frame({}, 0, 0, -10 * WHEEL_DELTA);
        viewer_test::frame({});
        if (c.key)
            viewer_test::frame({c.key});
        else
            viewer_test::frame({}, c.menu);
        EXPECT_EQ(app::viewer.wheel_pixels, 0) << c.name;
        const int32_t at = position();
        settle();
        EXPECT_EQ(position(), at) << c.name << ": nothing left to glide";
    }
}

TEST(PageKeys, MoveAPaneWithinTheLimitsOfHomeAndEnd) {
    struct Case {
        const char* name;
        int32_t rows;
        std::vector<int> keys;  // one press a frame
        std::vector<int32_t> tops;
    } const cases[] = {
        {"Page Down to End's limit", 100, {VK_NEXT, VK_NEXT, VK_NEXT, VK_NEXT}, {33, 66, 67, 67}},
        {"Space is a page down", 100, {VK_SPACE, VK_SPACE, VK_SPACE}, {33, 66, 67}},
        {"Page Up back to the top", 100, {VK_END, VK_PRIOR, VK_PRIOR, VK_PRIOR, VK_PRIOR}, {67, 34, 1, 0, 0}},
        {"a short page stays", 20, {VK_NEXT, VK_SPACE, VK_PRIOR}, {0, 0, 0}},
        {"a page of 34 rows", 34, {VK_NEXT, VK_NEXT, VK_PRIOR}, {1, 1, 0}},
    };
    for (const Case& c : cases) {
        fresh_page(c.rows);
        for (size_t i = 0; i < c.keys.size(); ++i) {
            viewer_test::frame({c.keys[i]});
            viewer_test::frame({});  // released
            EXPECT_EQ(app::viewer.top_row, c.tops[i]) << c.name << ", press " << i + 1;
            EXPECT_EQ(app::viewer.row_offset, 13) << c.name << ": the offset is kept";
        }
    }
}

TEST(PageKeys, ActOncePerPressAndRepeatWhenHeld) {
    // Held for 40 frames: the press, then frames 30, 35 and 40.
    fresh_page(1000);
    const int first = platform::script::frame() + 1;
    platform::script::key_down(VK_NEXT, first, first + 39);
    std::vector<int32_t> tops;
    for (int f = 0; f < 41; ++f) {
        viewer_test::frame({});
        tops.push_back(app::viewer.top_row);
    }
    EXPECT_EQ(tops[0], 33);
    EXPECT_EQ(tops[28], 33);
    EXPECT_EQ(tops[29], 66);
    EXPECT_EQ(tops[34], 99);
    EXPECT_EQ(tops[39], 132);
    EXPECT_EQ(tops[40], 132);

    // A tap within one frame still counts.
    fresh_page(1000);
    platform::script::key_tap(VK_NEXT, platform::script::frame() + 1);
    viewer_test::frame({});
    EXPECT_EQ(app::viewer.top_row, 33);
}

}  // namespace
