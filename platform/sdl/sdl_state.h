// sdl_state.h: the SDL back end's one state record and the surface type its
// files share (window.cpp, keys.cpp, surfaces.cpp); windows, messages and keys
// are the emulated window system's (platform/emulated/). Not for use outside
// platform/sdl/.
#pragma once
#include <SDL.h>

#include <cstdint>

#include "platform/emulated/emulated.h"
#include "platform/surfaces.h"
#include "platform/window.h"

namespace platform {

struct Surface {
    bool primary;
    SDL_Texture* texture;  // back buffer or offscreen surface
    Surface* attached;
    uint32_t width, height;
    uint32_t format;  // SDL pixel format
    bool direct;      // the window's own pixels (present.cpp), not a texture
};

namespace sdl {

struct SdlState {
    SDL_Renderer* renderer;
    Surface primary, back, offscreen;
};

inline SdlState& st() {
    static SdlState s{};
    return s;
}

// The one window (null when none) and its SDL window.
inline Window* window() { return emulated::main_window(); }
inline SDL_Window* sdl_window(const Window* w) { return static_cast<SDL_Window*>(w->native); }

// keys.cpp: the virtual key of an SDL key (0 for keys the program has no
// code for).
int virtual_key(SDL_Keycode key);

}  // namespace sdl
}  // namespace platform
