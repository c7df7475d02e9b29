// window.cpp: the window system on the page, on the emulated window system
// (platform/emulated/). The one window is the page's canvas; its messages and
// the key state come from the page's events, queued by page/quillon-web.js in
// the order they happened (keys, the mouse in frame pixels, the page being
// hidden or shown) and taken over here. The page names messages and keys; the
// numbers they stand for are this side's, handed to the page when the display
// is first reached (define_numbers). The question box is the page's own
// dialog: message_box waits for its answer, yielding to the browser
// meanwhile, and the answer's click or key is the user gesture on which the
// page asks for full screen (Yes) and starts its audio context (either
// answer). Closing the window leaves the still page that says the issue is
// closed.
#include <emscripten.h>

#include <cstdlib>

#include "platform/emulated/emulated.h"
#include "platform/keys.h"
#include "platform/web/web_state.h"
#include "platform/window.h"

// clang-format off
EM_JS(int, web_screen_size, (int vertical), {
    return vertical ? (window.innerHeight | 0) : (window.innerWidth | 0);
});
EM_JS(void, web_number, (const char* name, int value), { QuillonWeb.numbers[UTF8ToString(name)] = value; });
EM_JS(void, web_show_canvas, (int show), { QuillonWeb.showCanvas(!!show); });
EM_JS(void, web_closed, (), { QuillonWeb.closed(); });
EM_JS(void, web_ask, (const char* text), { QuillonWeb.ask(UTF8ToString(text)); });
EM_JS(int, web_answer, (), { return QuillonWeb.answer | 0; });
EM_JS(void, web_cursor, (int show), { QuillonWeb.showCursor(!!show); });
EM_JS(int, web_next_event, (int32_t* out), {
    var e = QuillonWeb.nextEvent();
    if (!e) return 0;
    for (var i = 0; i < 4; i++) HEAP32[(out >> 2) + i] = e[i] | 0;
    return 1;
});
// clang-format on

namespace platform {

namespace {

int cursor_count;

// One page event, [message, wparam, x, y], as messages and key state: a key
// (wparam its virtual key, x 1 for an auto-repeat), the mouse (x, y in frame
// pixels; for the wheel, wparam its turn) or the page hidden (wparam 0) or
// shown.
void take_event(Window* w, const int32_t* e) {
    const uint32_t message = uint32_t(e[0]);
    switch (message) {
        case WM_KEYDOWN:
        case WM_KEYUP: emulated::key_message(w, e[1], message == WM_KEYDOWN, e[2] != 0); break;
        case WM_ACTIVATEAPP: emulated::post(w, message, uintptr_t(e[1]), 0); break;
        case WM_MOUSEWHEEL:
            emulated::post(w, message, uintptr_t(uint16_t(int16_t(e[1]))) << 16, emulated::pack_point(e[2], e[3]));
            break;
        default: emulated::post(w, message, 0, emulated::pack_point(e[2], e[3])); break;
    }
}

}  // namespace

namespace web {

void define_numbers() {
    static const struct {
        const char* name;
        int value;
    } numbers[] = {
        {"WM_ACTIVATEAPP", WM_ACTIVATEAPP}, {"WM_KEYDOWN", WM_KEYDOWN},         {"WM_KEYUP", WM_KEYUP},
        {"WM_MOUSEMOVE", WM_MOUSEMOVE},     {"WM_LBUTTONDOWN", WM_LBUTTONDOWN}, {"WM_LBUTTONUP", WM_LBUTTONUP},
        {"WM_RBUTTONDOWN", WM_RBUTTONDOWN}, {"WM_RBUTTONUP", WM_RBUTTONUP},     {"WM_MOUSEWHEEL", WM_MOUSEWHEEL},
        {"IDYES", IDYES},
        {"IDNO", IDNO},                     {"VK_RETURN", VK_RETURN},           {"VK_ESCAPE", VK_ESCAPE},
        {"VK_SPACE", VK_SPACE},             {"VK_PRIOR", VK_PRIOR},             {"VK_NEXT", VK_NEXT},
        {"VK_END", VK_END},                 {"VK_HOME", VK_HOME},               {"VK_LEFT", VK_LEFT},
        {"VK_UP", VK_UP},                   {"VK_RIGHT", VK_RIGHT},             {"VK_DOWN", VK_DOWN},
        {"VK_F1", VK_F1},
    };
    for (const auto& n : numbers) web_number(n.name, n.value);
}

}  // namespace web

// --- the emulated window system's hooks ---

namespace emulated {

bool call_hook(Call, int64_t, int64_t, int64_t, int64_t) { return true; }

bool open_window(Window* w, const char*) {
    if (main_window()) return false;  // one window
    if (w->style & WS_VISIBLE) show_window(w, SW_SHOWNORMAL);
    return true;
}

void close_window(Window*) { web_closed(); }

void collect_input() {
    Window* w = main_window();
    int32_t e[4];
    while (w && queue_empty() && web_next_event(e)) take_event(w, e);
}

// The page delivers keys whenever the program yields, not only at a pump:
// a query sees every key event so far, as on the desktop.
void collect_keys() {
    Window* w = main_window();
    int32_t e[4];
    while (w && web_next_event(e)) take_event(w, e);
}

}  // namespace emulated

// --- window system ---

int show_window(Window* w, int) {
    if (!w) return 0;
    web_show_canvas(1);
    emulated::post(w, WM_ACTIVATEAPP, 1, 0);
    return 1;
}

int adjust_window_rect(Rect*, uint32_t, int) { return 1; }  // the canvas has no frame

int get_system_metrics(int index) {
    switch (index) {
        case SM_CXSCREEN: return web_screen_size(0);
        case SM_CYSCREEN: return web_screen_size(1);
        default: return 0;
    }
}

int get_client_rect(Window* w, Rect* r) {
    if (!w) return 0;
    *r = {0, 0, 800, 600};  // the canvas's backing store; the page scales it
    return 1;
}

int client_to_screen(Window* w, Point*) { return w ? 1 : 0; }

int message_box(Window*, const char* text, const char*, uint32_t) {
    web_ask(text);
    while (web_answer() == 0) web::wait_ms(20);
    return web_answer() == IDYES ? IDYES : IDNO;
}

int system_parameters_info(uint32_t action, uint32_t, void*, uint32_t) {
    return action == SPI_SETSCREENSAVEACTIVE ? 1 : 0;  // the browser keeps its own screen saver
}

int show_cursor(int show) {
    cursor_count += show ? 1 : -1;
    web_cursor(cursor_count >= 0);
    return cursor_count;
}

void* set_cursor(void* cursor) {
    if (!cursor) web_cursor(0);
    return nullptr;
}

void exit_process(int code) {
    if (Window* w = emulated::main_window()) destroy_window(w);
    emscripten_force_exit(code);
    std::_Exit(code);
}

}  // namespace platform
