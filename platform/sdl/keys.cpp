// keys.cpp: SDL's keys as the program's virtual keys. The key state itself is
// the emulated window system's (platform/emulated/keys.cpp), which the
// window's events feed (window.cpp).
#include <SDL.h>

#include "platform/keys.h"
#include "platform/sdl/sdl_state.h"

namespace platform::sdl {

int virtual_key(SDL_Keycode k) {
    switch (k) {
        case SDLK_ESCAPE: return VK_ESCAPE;
        case SDLK_END: return VK_END;
        case SDLK_HOME: return VK_HOME;
        case SDLK_UP: return VK_UP;
        case SDLK_DOWN: return VK_DOWN;
        case SDLK_LEFT: return VK_LEFT;
        case SDLK_RIGHT: return VK_RIGHT;
        case SDLK_PAGEUP: return VK_PRIOR;
        case SDLK_PAGEDOWN: return VK_NEXT;
        case SDLK_RETURN: return VK_RETURN;
        case SDLK_SPACE: return VK_SPACE;
        default: break;
    }
    if (k >= SDLK_F1 && k <= SDLK_F12) return VK_F1 + int(k - SDLK_F1);
    if (k >= SDLK_a && k <= SDLK_z) return 'A' + int(k - SDLK_a);
    if (k >= SDLK_0 && k <= SDLK_9) return '0' + int(k - SDLK_0);
    return 0;
}

}  // namespace platform::sdl
