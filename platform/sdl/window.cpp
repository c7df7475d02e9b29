// window.cpp: the window system on SDL2, on the emulated window system
// (platform/emulated/): one window, its messages and key state made from
// SDL's events, the message box, metrics, screen saver and cursor.
//
// - A window counts as in the background while it is hidden or minimised,
//   and in full screen also while it has lost the keyboard focus.
// - The full-screen window covers the display that holds the pointer, and a
//   window is centred on that display; mouse positions are turned into frame
//   pixels with the placement the presentation uses (present.cpp).
// - The wheel becomes WM_MOUSEWHEEL in WHEEL_DELTA steps a notch; a
//   touch-pad's fine steps (SDL's precise amounts) keep their fractions, the
//   remainder carried to the next event so that slow strokes add up exactly.
// - Alt+Enter is WM_SYSKEYDOWN with the Alt bit, as on the desktop platform.
// - The borderless window asks its window procedure's WM_NCHITTEST where a
//   press lands (SDL's hit test): HTCAPTION there drags the window.
// - SDL_AUDIODEVICEREMOVED, pumped here with the window's events, goes to
//   the wave device (wave.cpp).
#include <SDL.h>

#include <cstdio>
#include <cstdlib>

#include "platform/sdl/hooks.h"
#include "platform/sdl/present.h"
#include "platform/sdl/sdl_state.h"
#include "platform/keys.h"
#include "platform/surfaces.h"
#include "platform/window.h"

namespace platform {

using emulated::post;
using sdl::sdl_window;

namespace {

void set_active(Window* w, bool active) {
    if (w->active == active) return;
    w->active = active;
    post(w, WM_ACTIVATEAPP, active ? 1u : 0u, 0);
}

intptr_t frame_point(int x, int y) {
    int fx = x, fy = y;
    sdl::present_frame_point(x, y, &fx, &fy);
    return emulated::pack_point(fx, fy);
}

bool fullscreen() { return (emulated::direct_draw().cooperative & DDSCL_FULLSCREEN) != 0; }

// The display that holds the pointer: the reader's screen, where the window
// or the full screen goes. The first display when the pointer is on none.
int pointer_display() {
    int x = 0, y = 0;
    SDL_GetGlobalMouseState(&x, &y);
    SDL_Point p{x, y};
    for (int i = 0, n = SDL_GetNumVideoDisplays(); i < n; ++i) {
        SDL_Rect b{};
        if (SDL_GetDisplayBounds(i, &b) == 0 && SDL_PointInRect(&p, &b)) return i;
    }
    return 0;
}

// The part of a unit (1/WHEEL_DELTA of a notch) still to hand over.
float wheel_rest;

void post_wheel(Window* w, const SDL_MouseWheelEvent& e) {
    float notches = e.preciseY;
    if (e.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
    const float units = notches * float(WHEEL_DELTA) + wheel_rest;
    const int whole = int(units);  // towards zero: the rest keeps its sign
    wheel_rest = units - float(whole);
    if (whole == 0) return;
    const int clamped = whole > 32767 ? 32767 : whole < -32768 ? -32768 : whole;
    int mx = 0, my = 0;
    SDL_GetMouseState(&mx, &my);
    post(w, WM_MOUSEWHEEL, uintptr_t(uint16_t(int16_t(clamped))) << 16, frame_point(mx, my));
}

// SDL's hit test: the window procedure's answer to WM_NCHITTEST at the
// press's point (in screen coordinates of frame pixels, as client_to_screen
// counts them).
SDL_HitTestResult hit_test(SDL_Window* sw, const SDL_Point* area, void* data) {
    Window* w = static_cast<Window*>(data);
    if (!w || sdl::window() != w || sdl_window(w) != sw) return SDL_HITTEST_NORMAL;
    int fx = area->x, fy = area->y, wx = 0, wy = 0;
    sdl::present_frame_point(area->x, area->y, &fx, &fy);
    SDL_GetWindowPosition(sw, &wx, &wy);
    const intptr_t r = w->window_class.proc(w, WM_NCHITTEST, 0, emulated::pack_point(fx + wx, fy + wy));
    return r == HTCAPTION ? SDL_HITTEST_DRAGGABLE : SDL_HITTEST_NORMAL;
}

// Turns one SDL event into window messages and key state.
void translate(const SDL_Event& e) {
    Window* w = sdl::window();
    if (!w) return;
    switch (e.type) {
        case SDL_QUIT: post(w, WM_CLOSE, 0, 0); break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_CLOSE: post(w, WM_CLOSE, 0, 0); break;
                case SDL_WINDOWEVENT_EXPOSED: post(w, WM_PAINT, 0, 0); break;
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_FOCUS_GAINED: set_active(w, true); break;
                case SDL_WINDOWEVENT_HIDDEN:
                case SDL_WINDOWEVENT_MINIMIZED: set_active(w, false); break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    if (fullscreen()) set_active(w, false);
                    break;
            }
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            int vk = sdl::virtual_key(e.key.keysym.sym);
            if (!vk) break;
            const bool down = e.type == SDL_KEYDOWN;
            if (down && vk == VK_RETURN && (e.key.keysym.mod & KMOD_ALT)) {
                // Alt+Enter: the key state sees Enter, the window the system key.
                emulated::key_message(nullptr, vk, true, e.key.repeat != 0);
                post(w, WM_SYSKEYDOWN, uintptr_t(vk), intptr_t(KF_ALT_DOWN | (e.key.repeat ? KF_REPEAT : 0u) | 1u));
                break;
            }
            emulated::key_message(w, vk, down, e.key.repeat != 0);
            break;
        }
        case SDL_MOUSEWHEEL:
            if (e.wheel.which != SDL_TOUCH_MOUSEID) post_wheel(w, e.wheel);
            break;
        case SDL_MOUSEMOTION: post(w, WM_MOUSEMOVE, 0, frame_point(e.motion.x, e.motion.y)); break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            bool down = e.type == SDL_MOUSEBUTTONDOWN;
            uint32_t m = 0;
            if (e.button.button == SDL_BUTTON_LEFT) m = down ? WM_LBUTTONDOWN : WM_LBUTTONUP;
            if (e.button.button == SDL_BUTTON_RIGHT) m = down ? WM_RBUTTONDOWN : WM_RBUTTONUP;
            if (m) post(w, m, 0, frame_point(e.button.x, e.button.y));
            break;
        }
        case SDL_AUDIODEVICEREMOVED:
            if (!e.adevice.iscapture) sdl::wave_device_removed(e.adevice.which);
            break;
    }
}

}  // namespace

// --- the emulated window system's hooks ---

namespace emulated {

bool call_hook(Call, int64_t, int64_t, int64_t, int64_t) { return true; }

bool open_window(Window* w, const char* caption) {
    if (main_window()) return false;  // one window
    // High-density screens: the window keeps its size in the desktop's
    // coordinates and its output gets the screen's pixels, scaled crisply.
    uint32_t flags = SDL_WINDOW_HIDDEN | SDL_WINDOW_ALLOW_HIGHDPI;
    if (w->style & WS_POPUP) flags |= SDL_WINDOW_BORDERLESS;
    SDL_Rect bounds{0, 0, 800, 600};
    SDL_GetDisplayBounds(pointer_display(), &bounds);
    int x = w->x, y = w->y, width = w->width, height = w->height;
    if (width <= 0 || height <= 0) {  // the full-screen window covers the pointer's display
        x = bounds.x;
        y = bounds.y;
        width = bounds.w;
        height = bounds.h;
    } else {  // centred on it by the caller, relative to its corner
        x += bounds.x;
        y += bounds.y;
    }
    SDL_Window* sw = SDL_CreateWindow(caption ? caption : "", x, y, width, height, flags);
    if (!sw) return false;
    w->native = sw;
    if ((w->style & WS_POPUP) && w->width > 0) SDL_SetWindowHitTest(sw, hit_test, w);
    if (w->style & WS_VISIBLE) SDL_ShowWindow(sw);
    return true;
}

void close_window(Window* w) { SDL_DestroyWindow(sdl_window(w)); }

void collect_input() {
    SDL_Event e;
    while (queue_empty() && SDL_PollEvent(&e)) translate(e);
}

void collect_keys() {}

}  // namespace emulated

// --- window system ---

int show_window(Window* w, int) {
    if (!w) return 0;
    SDL_ShowWindow(sdl_window(w));
    SDL_RaiseWindow(sdl_window(w));
    return 1;
}

int adjust_window_rect(Rect*, uint32_t, int) {
    // SDL sizes windows by their client area: no frame to add.
    return 1;
}

int get_system_metrics(int index) {
    switch (index) {
        case SM_CXSCREEN:  // the display holding the pointer, in its coordinates
        case SM_CYSCREEN: {
            SDL_Rect b{0, 0, 800, 600};
            SDL_GetDisplayBounds(pointer_display(), &b);
            return index == SM_CXSCREEN ? b.w : b.h;
        }
        default:
            return 0;  // frames and captions are the window manager's, outside the client size
    }
}

int get_client_rect(Window* w, Rect* r) {
    if (!w) return 0;
    int cw = 0, ch = 0;
    SDL_GetWindowSize(sdl_window(w), &cw, &ch);
    *r = {0, 0, cw, ch};
    return 1;
}

int client_to_screen(Window* w, Point* p) {
    if (!w) return 0;
    int x = 0, y = 0;
    SDL_GetWindowPosition(sdl_window(w), &x, &y);
    p->x += x;
    p->y += y;
    return 1;
}

int message_box(Window*, const char* text, const char* caption, uint32_t) {
    const SDL_MessageBoxButtonData buttons[] = {
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, IDNO, "No"},
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, IDYES, "Yes"},
    };
    SDL_MessageBoxData box{};
    box.flags = SDL_MESSAGEBOX_INFORMATION;
    box.title = caption;
    box.message = text;
    box.numbuttons = 2;
    box.buttons = buttons;
    int answer = IDNO;
    if (SDL_ShowMessageBox(&box, &answer) != 0) return IDNO;  // no box: stay windowed
    return answer == IDYES ? IDYES : IDNO;
}

int system_parameters_info(uint32_t action, uint32_t param, void*, uint32_t) {
    if (action != SPI_SETSCREENSAVEACTIVE) return 0;
    if (param)
        SDL_EnableScreenSaver();
    else
        SDL_DisableScreenSaver();
    return 1;
}

int show_cursor(int show) { return SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE) == SDL_ENABLE ? 0 : -1; }

void* set_cursor(void* cursor) {
    if (!cursor) SDL_ShowCursor(SDL_DISABLE);
    return nullptr;
}

void exit_process(int code) {
    std::fflush(nullptr);
    SDL_Quit();
    std::_Exit(code);
}

}  // namespace platform
