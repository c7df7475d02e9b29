// The emulated window system that the SDL, web and scripted back ends share:
// the asynchronous key state as the desktop reports it, the messages a key
// queues, the class a window gets, and dispatch to live windows only. Run on
// the scripted back end, which supplies the hooks.
#include <gtest/gtest.h>

#include <vector>

#include "platform/emulated/emulated.h"
#include "platform/keys.h"
#include "platform/scripted.h"
#include "platform/window.h"

using namespace platform;

namespace {

std::vector<uint32_t> seen;  // messages the procedures below received, tagged
intptr_t first_proc(Window*, uint32_t message, uintptr_t, intptr_t) {
    seen.push_back(message);
    return 1;
}
intptr_t second_proc(Window*, uint32_t message, uintptr_t, intptr_t) {
    seen.push_back(message | 0x10000);
    return 2;
}

std::vector<Message> drain() {
    std::vector<Message> out;
    Message m;
    while (peek_message(&m, nullptr, 0, 0, PM_REMOVE)) out.push_back(m);
    return out;
}

}  // namespace

TEST(EmulatedKeys, StateAsTheDesktopReportsIt) {
    script::reset();
    // Each step reports key events, then queries VK_UP once.
    enum Event { Down, Repeat, Up, Tap };
    const struct {
        std::vector<Event> events;
        uint16_t state;
    } steps[] = {
        {{}, 0x0000},
        {{Down}, 0x8001},       // down now, pressed since the last query
        {{}, 0x8000},           // still down, already reported
        {{Repeat}, 0x8000},     // auto-repeat is no new press
        {{Up}, 0x0000},
        {{Down, Up}, 0x0001},   // pressed and released between two queries
        {{Tap}, 0x0001},
        {{Up, Down}, 0x8001},
        {{Up, Down, Up, Down}, 0x8001},
    };
    for (size_t i = 0; i < std::size(steps); ++i) {
        for (Event e : steps[i].events) {
            if (e == Tap)
                emulated::key_press(VK_UP);
            else
                emulated::key_message(nullptr, VK_UP, e != Up, e == Repeat);
        }
        EXPECT_EQ(get_async_key_state(VK_UP), steps[i].state) << "step " << i;
    }
    EXPECT_EQ(get_async_key_state(VK_DOWN), 0) << "other keys are untouched";
}

TEST(EmulatedKeys, KeysGoingDownQueueKeyDownForTheWindow) {
    script::reset();
    const WindowClass keyed{0, first_proc, false, "K"};
    ASSERT_TRUE(register_class(&keyed));
    Window* w = create_window(0, "K", "K", WS_POPUP, 0, 0, 800, 600);
    ASSERT_NE(w, nullptr);
    drain();  // the activation
    emulated::key_message(w, VK_F1, true, false);
    emulated::key_message(w, VK_F1, true, true);
    emulated::key_message(w, VK_F1, false, false);
    emulated::key_message(w, 'A' + 256, true, false);  // a code past 255 stands for its low byte
    EXPECT_EQ(get_async_key_state('A'), 0x8001);
    const auto got = drain();  // (a pump: the scripted machine's frame then sets the keys)
    ASSERT_EQ(got.size(), 3u) << "one per key going down, repeats included; none going up";
    for (const Message& m : got) {
        EXPECT_EQ(m.window, w);
        EXPECT_EQ(m.message, uint32_t(WM_KEYDOWN));
    }
    EXPECT_EQ(got[0].wparam, uintptr_t(VK_F1));
    EXPECT_EQ(got[2].wparam, uintptr_t('A'));
    destroy_window(w);
}

TEST(EmulatedWindows, LatestClassServesAndOnlyLiveWindowsAreDispatched) {
    script::reset();
    seen.clear();
    const WindowClass first{0, first_proc, false, "Q"}, second{0, second_proc, true, "Q"};
    ASSERT_TRUE(register_class(&first));
    ASSERT_TRUE(register_class(&second));
    EXPECT_EQ(create_window(0, "none", "x", WS_POPUP, 0, 0, 1, 1), nullptr) << "no such class";
    Window* a = create_window(0, "Q", "a", WS_POPUP, 0, 0, 800, 600);
    Window* b = create_window(0, "Q", "b", WS_POPUP | WS_VISIBLE, 0, 0, 800, 600);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(emulated::main_window(), b);
    EXPECT_TRUE(b->visible);
    EXPECT_FALSE(a->visible);

    drain();
    emulated::post(a, WM_PAINT, 0, 0);
    emulated::post(b, WM_MOUSEMOVE, 0, emulated::pack_point(799, 599));
    emulated::post(a, WM_CLOSE, 0, 0);
    ASSERT_EQ(destroy_window(a), 1);
    EXPECT_EQ(destroy_window(a), 0) << "already gone";
    EXPECT_EQ(emulated::main_window(), b);
    const auto got = drain();
    ASSERT_EQ(got.size(), 1u) << "the destroyed window's messages went with it";
    EXPECT_EQ(got[0].lparam, intptr_t((599 << 16) | 799));
    EXPECT_EQ(dispatch_message(&got[0]), 2) << "the class registered last";
    const Message stale{a, WM_PAINT, 0, 0};
    EXPECT_EQ(dispatch_message(&stale), 0);
    EXPECT_EQ(seen, std::vector<uint32_t>{WM_MOUSEMOVE | 0x10000});
    destroy_window(b);
}
