// keys.cpp: the emulated asynchronous key state. The back end reports keys
// going down and up as its platform delivers them (key_message, key_press);
// a query returns 0x8000 while the key is down and 0x0001 when it was pressed
// since the previous query of that key, as the desktop platform does.
#include "platform/emulated/emulated.h"
#include "platform/keys.h"

namespace platform {

namespace {

struct KeyTrack {
    bool down, pressed;
};

KeyTrack keys[256];

KeyTrack& key(int virtual_key) { return keys[virtual_key & 255]; }

}  // namespace

namespace emulated {

void key_message(Window* window, int virtual_key, bool down, bool repeat) {
    KeyTrack& k = key(virtual_key);
    if (down && !repeat) k.pressed = true;
    k.down = down;
    if (down && window) post(window, WM_KEYDOWN, uintptr_t(virtual_key & 255), 1);
}

void key_press(int virtual_key) { key(virtual_key).pressed = true; }

bool key_is_down(int virtual_key) { return key(virtual_key).down; }

void reset_keys() {
    for (KeyTrack& k : keys) k = KeyTrack{};
}

}  // namespace emulated

uint16_t get_async_key_state(int virtual_key) {
    emulated::collect_keys();
    KeyTrack& k = key(virtual_key);
    const uint16_t r = uint16_t((k.down ? 0x8000 : 0) | (k.pressed ? 1 : 0));
    k.pressed = false;
    return r;
}

}  // namespace platform
