// The display library's extras for readers, on the scripted platform: the
// wheel's turn per update, Alt+Enter switching between window and full
// screen while presenting, and the borderless window's grip (WM_NCHITTEST).
#include <gtest/gtest.h>

#include <vector>

#include "display/display.h"
#include "display/display_state.h"
#include "platform/keys.h"
#include "platform/scripted.h"
#include "platform/surfaces.h"
#include "platform/window.h"

using namespace display;
namespace script = platform::script;
using namespace platform;

namespace {

// One frame of 800 × 600 pixels, matching the size each test passes to display_open, every pixel
// the given colour.
std::vector<uint32_t> frame_pixels(uint32_t colour) { return std::vector<uint32_t>(800 * 600, colour); }

// Resets the scripted platform and the global display state so that no test sees another's windows
// or counts; the third and fourth arguments to display_set_question are windowed and borderless,
// as their use in the grip cases shows.
void open_borderless(const script::Config& c = script::Config()) {
    script::reset(c);
    display_state = DisplayState{};
    display_set_close_allowed(0);
    display_set_question(0, "", 1, 1);
    ASSERT_EQ(display_open("QUILLON", 800, 600), 1);
}

// The key-down data of a fresh Alt+Enter: the Alt flag and a repeat count of 1, with no KF_REPEAT.
constexpr intptr_t alt_enter = intptr_t(KF_ALT_DOWN | 1);

}  // namespace

TEST(DisplayWheel, TurnsOfOneUpdateAddUpAndTheNextStartsAtZero) {
    open_borderless();
    auto px = frame_pixels(0);
    struct Case {
        std::vector<int> turns;  // posted for the next update
        int32_t sum;
    } const cases[] = {{{120}, 120}, {{-120, -120, -360}, -600}, {{}, 0}, {{15, 15, -40}, -10}, {{-32768}, -32768}};
    for (const Case& c : cases) {
        // Turns are posted for the frame after the current one, so the update that follows is the
        // one that reads them.
        const int next = script::frame() + 1;
        for (int t : c.turns) script::wheel(next, t);
        display_update(px.data());
        EXPECT_EQ(display_mouse_wheel(), c.sum);
        EXPECT_EQ(display_mouse_wheel(), c.sum) << "the same until the next update";
    }
}

TEST(DisplaySwitch, AltEnterGoesToFullScreenAndBackWhilePresenting) {
    open_borderless();
    auto px = frame_pixels(0x123456);
    display_update(px.data());
    // Windows created so far; each switch below must add exactly one.
    const int windows = script::count_calls("CreateWindow");

    // Plain Enter and an auto-repeated Alt+Enter switch nothing.
    script::post(script::frame() + 1, WM_KEYDOWN, VK_RETURN, 1);
    // KF_REPEAT marks an auto-repeated key, and the next post is Alt with 'A', not Enter, so none
    // of the three starts a switch.
    script::post(script::frame() + 1, WM_SYSKEYDOWN, VK_RETURN, intptr_t(KF_ALT_DOWN | KF_REPEAT | 1));
    script::post(script::frame() + 1, WM_SYSKEYDOWN, 'A', alt_enter);
    display_update(px.data());
    EXPECT_EQ(script::count_calls("CreateWindow"), windows);
    EXPECT_EQ(display_state.windowed, 1);

    struct Step {
        int32_t windowed;
        uint32_t style;
        const char* present;
    } const steps[] = {{0, WS_POPUP, "Flip"}, {1, WS_POPUP | WS_VISIBLE, "Blt"}, {0, WS_POPUP, "Flip"}};
    int n = 0;
    for (const Step& s : steps) {
        ++n;
        script::post(script::frame() + 1, WM_SYSKEYDOWN, VK_RETURN, alt_enter);
        // Counted before the switching update, to show that the frame passed to that same update
        // is presented.
        const int presented = script::presented_count();
        display_update(px.data());
        EXPECT_EQ(display_state.windowed, s.windowed) << "switch " << n;
        EXPECT_EQ(script::count_calls("CreateWindow"), windows + n) << "switch " << n;
        EXPECT_EQ(script::count_calls("DestroyWindow"), n) << "the old window goes";
        ASSERT_TRUE(script::window_exists());
        // The frame of the switch is presented in the new mode, whole.
        EXPECT_GT(script::presented_count(), presented) << "switch " << n;
        const auto& last = script::last_presented();
        EXPECT_EQ(last.width, 800u);
        EXPECT_EQ(last.height, 600u);
        // Reads the centre pixel (row 300, column 400) and compares its low 24 bits, showing the
        // full frame reaches the new mode.
        EXPECT_EQ(reinterpret_cast<const uint32_t*>(last.bytes.data())[last.width * 300 + 400] & 0xFFFFFF, 0x123456u);
        int present_calls = script::count_calls(s.present);
        display_update(px.data());
        // (a new window's first paint may blit once more)
        EXPECT_GE(script::count_calls(s.present), present_calls + 1) << "switch " << n << " presents by " << s.present;
    }
    // Full screen sets the display mode each time; back in the window it is restored.
    EXPECT_EQ(script::count_calls("SetDisplayMode"), 2);
    // Full screen is entered twice, so SetDisplayMode is called twice; the mode may be restored
    // more often than it was set.
    EXPECT_GE(script::count_calls("RestoreDisplayMode"), 3);
}

TEST(DisplaySwitch, AFailedSwitchKeepsTheWindow) {
    script::Config c;
    // With only an 8-bit mode offered, the switch to full screen cannot complete.
    c.display_modes = {8};  // no full-screen mode of 32, 24 or 16 bits
    open_borderless(c);
    auto px = frame_pixels(0x00FF00);
    display_update(px.data());
    script::post(script::frame() + 1, WM_SYSKEYDOWN, VK_RETURN, alt_enter);
    display_update(px.data());
    EXPECT_EQ(display_state.windowed, 1);
    ASSERT_TRUE(script::window_exists());
    const int blits = script::count_calls("Blt");
    // The update still returns 1 after the failed switch and presents into the window by Blt.
    EXPECT_EQ(display_update(px.data()), 1);
    EXPECT_GE(script::count_calls("Blt"), blits + 1) << "the window presents again";
}

TEST(DisplayGrip, OnlyTheBorderlessWindowIsDraggedWhereTheTestSays) {
    // The test's own grip: the left half of the frame.
    auto left_half = [](int32_t x, int32_t) -> int32_t { return x < 400 ? 1 : 0; };
    struct Case {
        const char* name;
        int32_t windowed;
        uint8_t borderless;
        bool with_test;
        int32_t x, y;
        bool drags;
    } const cases[] = {
        {"grip", 1, 1, true, 10, 300, true},
        {"outside the grip", 1, 1, true, 500, 300, false},
        {"left of the window", 1, 1, true, -3, 300, false},
        {"below the window", 1, 1, true, 10, 600, false},
        {"no test", 1, 1, false, 10, 300, false},
        {"framed window", 1, 0, true, 10, 300, false},
        {"full screen", 0, 0, true, 10, 300, false},
    };
    for (const Case& c : cases) {
        script::reset();
        display_state = DisplayState{};
        display_set_close_allowed(0);
        display_set_question(0, "", c.windowed, c.borderless);
        display_set_drag_test(c.with_test ? +left_half : nullptr);
        ASSERT_EQ(display_open("QUILLON", 800, 600), 1) << c.name;
        Point origin{0, 0};
        client_to_screen(display_state.window, &origin);
        // Packs screen coordinates into the message data: x in the low 16 bits and y in the high
        // 16. The uint16_t cast keeps a negative x as its two's-complement low word, as for x = −3
        // when the origin is 0.
        const intptr_t at = intptr_t((uint32_t(uint16_t(origin.y + c.y)) << 16) | uint16_t(origin.x + c.x));
        const intptr_t r = display_window_proc(display_state.window, WM_NCHITTEST, 0, at);
        EXPECT_EQ(r == HTCAPTION, c.drags) << c.name;
    }
    // A double click on the grip does not maximise the window (the default
    // procedure never sees it); elsewhere outside the client area it does.
    const int defaults = script::count_calls("DefWindowProc");
    // Handled and answered with 0, with no call to DefWindowProc.
    EXPECT_EQ(display_window_proc(display_state.window, WM_NCLBUTTONDBLCLK, uintptr_t(HTCAPTION), 0), 0);
    EXPECT_EQ(script::count_calls("DefWindowProc"), defaults);
    display_window_proc(display_state.window, WM_NCLBUTTONDBLCLK, 11 /* HTRIGHT */, 0);
    EXPECT_EQ(script::count_calls("DefWindowProc"), defaults + 1);
}

TEST(DisplaySwitch, AltEntersCharacterIsTakenOthersGoToTheDefault) {
    open_borderless();
    Window* w = display_state.window;
    const int defaults = script::count_calls("DefWindowProc");
    EXPECT_EQ(display_window_proc(w, WM_SYSCHAR, '\r', alt_enter), 0);
    EXPECT_EQ(script::count_calls("DefWindowProc"), defaults) << "no beep for Alt+Enter";
    display_window_proc(w, WM_SYSCHAR, 'a', alt_enter);
    display_window_proc(w, WM_SYSKEYDOWN, 'A', alt_enter);
    EXPECT_EQ(script::count_calls("DefWindowProc"), defaults + 2) << "other system keys keep their default";
    // WM_SYSKEYDOWN was sent only with 'A', never with Enter, so no switch was queued.
    EXPECT_EQ(display_state.switch_pending, 0);
}
