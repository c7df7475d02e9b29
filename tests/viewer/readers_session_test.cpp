// The whole viewer on the scripted back end with the readers' extras: the
// wheel and the page keys through the real message path, Alt+Enter switching
// to full screen and back in the middle of a session, and the cover
// picture's grip asked through the live window's WM_NCHITTEST.
#include <gtest/gtest.h>

#include <map>

#include "display/display_state.h"
#include "fake_player.h"
#include "platform/keys.h"
#include "platform/window.h"
#include "render/layout.h"
#include "viewer_fixture.h"

namespace {

using namespace platform;

void fresh_run() {
    script::reset();
    app::viewer = app::ViewerState{};
    display::display_state = display::DisplayState{};
    render::rewind_cursor_codes();
    viewer_test::player_calls.clear();
}

struct Seen {
    int32_t top_row, row_offset, windowed, pointer_x, pointer_y;
};

TEST(ViewerReaders, WheelPageKeysAndAltEnterInOneSession) {
    fresh_run();
    script::wheel(5, -WHEEL_DELTA);      // iteration 6: a notch towards the reader
    script::wheel(30, -2 * WHEEL_DELTA); // iteration 31: two more
    script::key_down(VK_NEXT, 60, 60);   // iteration 61: a page down
    script::post(70, WM_SYSKEYDOWN, VK_RETURN, intptr_t(KF_ALT_DOWN | 1));  // to full screen
    script::mouse(75, 700, 37, false);
    script::wheel(80, WHEEL_DELTA);      // a notch back, in full screen
    script::post(100, WM_SYSKEYDOWN, VK_RETURN, intptr_t(KF_ALT_DOWN | 1));  // back to the window
    script::mouse(105, 300, 400, false);
    script::key_down(VK_ESCAPE, 110, 110);

    std::map<int, Seen> seen;
    script::on_present([&](const script::Presented& p) {
        const app::ViewerState& v = app::viewer;
        seen[p.frame] = {v.top_row, v.row_offset, display::display_state.windowed, v.pointer_x, v.pointer_y};
    });
    ASSERT_EQ(app::viewer_run(), 0);

    const auto pos = [&](int frame) { return seen[frame].top_row * 12 - seen[frame].row_offset; };
    const int start = pos(5);
    EXPECT_EQ(pos(29), start + 36) << "one notch: three rows";
    EXPECT_EQ(pos(59), start + 3 * 36) << "three notches";
    EXPECT_EQ(seen[61].top_row, seen[59].top_row + 33) << "Page Down";
    EXPECT_EQ(seen[61].row_offset, seen[59].row_offset);

    EXPECT_EQ(seen[69].windowed, 1);
    EXPECT_EQ(seen[71].windowed, 0) << "Alt+Enter: full screen";
    EXPECT_EQ(seen[71].top_row, seen[69].top_row) << "the page stays where it was";
    EXPECT_EQ(seen[76].pointer_x, 700);
    EXPECT_EQ(seen[76].pointer_y, 37);
    EXPECT_EQ(pos(99), pos(79) - 36) << "the wheel in full screen";
    EXPECT_EQ(seen[101].windowed, 1) << "and back";
    EXPECT_EQ(seen[106].pointer_x, 300);
    EXPECT_EQ(seen[106].pointer_y, 400);

    // Every frame of the session was presented whole, in either mode.
    for (const auto& p : script::presented()) {
        ASSERT_EQ(p.width, 800u);
        ASSERT_EQ(p.height, 600u);
    }
    EXPECT_GE(script::presented_count(), 110);
}

TEST(ViewerReaders, TheCoverDragsTheWindowWhereThereIsNoButton) {
    using namespace layout;
    struct Case {
        const char* name;
        int x, y;
        bool drags;
    } const cases[] = {
        {"cover, top left", 100, 50, true},
        {"cover, beside the menu", 560, 100, true},
        {"cover, below the menu", 700, 150, true},
        {"ticker bar", 400, 590, true},
        {"left edge beside the pane", 20, 400, true},
        {"quit cross", 5, 5, false},
        {"just right of the quit cross", 10, 5, true},
        {"menu row 1", 583, 8, false},
        {"between menu rows", 700, 19, false},
        {"last menu row", 781, 133, false},
        {"down arrow", 712, 182, false},
        {"up arrow", 755, 197, false},
        {"text pane", 400, 300, false},
        {"pane frame", 38, 183, false},
    };
    fresh_run();
    script::key_down(VK_ESCAPE, 3, 3);
    std::map<std::string, intptr_t> answers;
    script::on_present([&](const script::Presented& p) {
        if (p.frame != 2) return;
        Window* w = display::display_state.window;
        Point origin{0, 0};
        client_to_screen(w, &origin);
        for (const Case& c : cases) {
            Message m{w, WM_NCHITTEST, 0,
                      intptr_t((uint32_t(uint16_t(origin.y + c.y)) << 16) | uint16_t(origin.x + c.x))};
            answers[c.name] = dispatch_message(&m);
        }
    });
    ASSERT_EQ(app::viewer_run(), 0);
    for (const Case& c : cases) {
        EXPECT_EQ(answers[c.name] == HTCAPTION, c.drags) << c.name;
        EXPECT_EQ(app::cover_grip(c.x, c.y) != 0, c.drags) << c.name;
    }
}

TEST(ViewerReaders, AClickOnTheCoverStillDoesNothing) {
    // Where the grip is, a press that reaches the program (as on a platform
    // without dragging) changes nothing: no page, no scroll, no quit.
    fresh_run();
    script::mouse(5, 100, 50, true);
    script::mouse(6, 100, 50, false);
    script::key_down(VK_ESCAPE, 10, 10);
    struct State {
        int32_t top_row, page_length, menu_choice, scroll_request, quit_requested;
    };
    std::map<int, State> seen;
    script::on_present([&](const script::Presented& p) {
        const app::ViewerState& v = app::viewer;
        seen[p.frame] = {v.top_row, v.page_length, v.menu_choice, v.scroll_request, v.quit_requested};
    });
    ASSERT_EQ(app::viewer_run(), 0);
    EXPECT_EQ(script::presented_count(), 1 + 10) << "ended by Escape, not by the click";
    for (int f : {6, 7}) {
        EXPECT_EQ(seen[f].page_length, seen[4].page_length) << "frame " << f;
        EXPECT_EQ(seen[f].top_row, 0) << "frame " << f;
        EXPECT_EQ(seen[f].menu_choice, 0) << "frame " << f;
        EXPECT_EQ(seen[f].scroll_request, 0) << "frame " << f;
        EXPECT_EQ(seen[f].quit_requested, 0) << "frame " << f;
    }
}

}  // namespace
