// keys.h: the asynchronous key state of the keyboard's virtual keys (VK_*).
// Main thread only.
#pragma once
#include <cstdint>

namespace platform {

// Asynchronous key state of a virtual key: bit 0x8000 while the key is down
// now, bit 0x0001 when it was pressed since the previous query of that key.
// Letters and digits are their upper-case ASCII codes ('A', '7').
enum : int {
    VK_RETURN = 13,
    VK_ESCAPE = 27,
    VK_SPACE = 32,
    VK_PRIOR = 33,  // Page Up
    VK_NEXT = 34,   // Page Down
    VK_END = 35,
    VK_HOME = 36,
    VK_LEFT = 37,
    VK_UP = 38,
    VK_RIGHT = 39,
    VK_DOWN = 40,
    VK_F1 = 112,  // F1 to F12 follow on
    VK_F10 = 121,
    VK_F11 = 122,
    VK_F12 = 123,
};
uint16_t get_async_key_state(int virtual_key);

}  // namespace platform
