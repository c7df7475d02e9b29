// emulated.h: the window system for the back ends whose platform has none of
// its own (SDL, the web page, the scripted machine). platform/emulated/
// implements, once for all of them, the parts of window.h, keys.h and
// surfaces.h that do not depend on the platform: the class table, the
// windows, the message queue and dispatch, the asynchronous key state, and
// the DirectDraw calls that only hand out objects or do nothing. Each back
// end compiles these files into its own library and supplies the hooks at
// the bottom, which hold all it does differently (platform/CMakeLists.txt).
// Not for use outside platform/.
#pragma once
#include <cstdint>

#include "platform/surfaces.h"
#include "platform/window.h"

namespace platform {

// An emulated window: its class, the style and rectangle it was created
// with, and the back end's own handle (an SDL window; none elsewhere).
struct Window {
    WindowClass window_class;  // name cleared: the table keeps the names
    uint32_t style;
    int x, y, width, height;
    bool visible;
    bool active;   // what the last WM_ACTIVATEAPP the back end queued said
    void* native;  // the back end's own window, if any
};

struct Library {
    int unused;
};

// The one DirectDraw object: the cooperative level and display mode it was
// last given (each back end's calls store them).
struct DirectDraw {
    uint32_t cooperative;
    uint32_t mode_width, mode_height, mode_bits;
};

struct Clipper {
    Window* window;
};

namespace emulated {

// --- the shared state, for the back ends ---

Window* main_window();  // the window created last, null when there is none
DirectDraw& direct_draw();
// Appends a message to the queue that peek_message takes from.
void post(Window* window, uint32_t message, uintptr_t wparam, intptr_t lparam);
bool queue_empty();
// A pointer position as a mouse message's lParam: x in the low 16 bits, y in
// the high ones.
intptr_t pack_point(int x, int y);

// Key state. A key going down (not by auto-repeat) counts as pressed until
// the next query of that key; key_message also queues WM_KEYDOWN for a key
// going down (repeats included) when there is a window.
void key_message(Window* window, int virtual_key, bool down, bool repeat);
void key_press(int virtual_key);  // pressed and released between two queries
bool key_is_down(int virtual_key);

// Forgets every class, window, message and key (the scripted back end's
// reset); reset_keys only the keys.
void reset();
void reset_keys();

// --- what each back end supplies ---

// Calls of the shared code that a back end may watch or refuse (the scripted
// back end logs them and fails them on demand); a, b, c and d are the call's
// arguments as the log shows them.
enum class Call {
    RegisterClass,  // a: class style, b: arrow cursor
    CreateWindow,   // a: style, b: x, c: y, d: width << 32 | height
    DestroyWindow,
    DefWindowProc,  // a: message
    LoadLibrary,
    FreeLibrary,
    GetProcAddress,
    DirectDrawCreate,
    RestoreDisplayMode,
    ReleaseDirectDraw,
    CreateClipper,  // a: flags
    ClipperSetHwnd,
    SetClipper,
};
// False makes the call fail.
bool call_hook(Call call, int64_t a = 0, int64_t b = 0, int64_t c = 0, int64_t d = 0);

// A window made from a registered class, before it joins the table: the back
// end makes its own (false: creation fails).
bool open_window(Window* window, const char* caption);
// A window about to be forgotten.
void close_window(Window* window);
// Called by every peek_message before it looks at the queue: moves the
// platform's waiting input into the queue and the key state.
void collect_input();
// Called by every key-state query first: brings the key state up to date
// where the platform delivers keys between two pumps.
void collect_keys();
// load_library's part: whether a display can be reached; and free_library's.
bool open_display();
void close_display();

}  // namespace emulated
}  // namespace platform
