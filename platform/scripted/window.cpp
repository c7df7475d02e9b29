// window.cpp: the scripted machine's side of the emulated window system
// (platform/emulated/): every shared call logged and failed on demand, a
// window's first appearance activating the application, each pump starting
// the next frame of scripted input (script.cpp), the message box's configured
// answer, the configured metrics and frames, and the cursor and screen-saver
// settings, logged.
#include <cstdio>
#include <cstdlib>

#include "platform/scripted/scripted_state.h"
#include "platform/window.h"

namespace platform {

using script::detail::failing;
using script::detail::record;
using script::detail::state;

namespace emulated {

bool call_hook(Call call, int64_t a, int64_t b, int64_t c, int64_t d) {
    // The log's name of each shared call, and the failure a test can ask for.
    using Fails = script::Call;
    static const struct {
        const char* name;
        Fails fails;  // Fails::Count: never fails
    } calls[] = {
        {"RegisterClass", Fails::RegisterClass},   {"CreateWindow", Fails::CreateWindow},
        {"DestroyWindow", Fails::Count},           {"DefWindowProc", Fails::Count},
        {"LoadLibrary", Fails::LoadLibrary},       {"FreeLibrary", Fails::Count},
        {"GetProcAddress", Fails::GetProcAddress}, {"DirectDrawCreate", Fails::DirectDrawCreate},
        {"RestoreDisplayMode", Fails::Count},      {"ReleaseDirectDraw", Fails::Count},
        {"CreateClipper", Fails::CreateClipper},   {"ClipperSetHwnd", Fails::ClipperSetHwnd},
        {"SetClipper", Fails::SetClipper},
    };
    const auto& entry = calls[int(call)];
    record(entry.name, a, b, c, d);
    if (call == Call::LoadLibrary && !state().config.video_available) return false;
    return entry.fails == Fails::Count || !failing(entry.fails);
}

bool open_window(Window* window, const char*) {
    auto& s = state();
    if (s.config.activate_on_show && !s.activation_sent) {
        s.activation_sent = true;
        post(window, WM_ACTIVATEAPP, 1, 0);
    }
    return true;
}

void close_window(Window*) {}

// A pump is the run of peeks until one finds the queue empty; its first peek
// starts the next frame.
void collect_input() {
    auto& s = state();
    if (!s.pumping) {
        s.pumping = true;
        script::detail::start_frame();
    }
    if (queue_empty()) s.pumping = false;
}

void collect_keys() {}
bool open_display() { return true; }
void close_display() {}

}  // namespace emulated

int show_window(Window* window, int command) {
    record("ShowWindow", command);
    if (!window) return 0;
    window->visible = true;
    emulated::post(window, WM_PAINT, 0, 0);
    return 1;
}

int adjust_window_rect(Rect* rect, uint32_t style, int) {
    record("AdjustWindowRect", style);
    const auto& c = state().config;
    const int sizing = (style & 0x00040000u) ? c.sizing_frame_extra : 0;  // WS_THICKFRAME
    rect->left -= c.dlg_frame_x + sizing;
    rect->right += c.dlg_frame_x + sizing;
    rect->top -= c.dlg_frame_y + sizing + c.caption;
    rect->bottom += c.dlg_frame_y + sizing;
    return 1;
}

int get_system_metrics(int index) {
    const auto& c = state().config;
    switch (index) {
        case SM_CXSCREEN: return c.screen_width;
        case SM_CYSCREEN: return c.screen_height;
        case SM_CXDLGFRAME: return c.dlg_frame_x;
        case SM_CYDLGFRAME: return c.dlg_frame_y;
        case SM_CYCAPTION: return c.caption;
    }
    return 0;
}

int get_client_rect(Window* window, Rect* rect) {
    if (!window) return 0;
    *rect = {0, 0, 800, 600};
    const auto& c = state().config;
    if (!(window->style & WS_POPUP)) {
        rect->right = window->width - 2 * c.dlg_frame_x;
        rect->bottom = window->height - 2 * c.dlg_frame_y - c.caption;
    } else {
        rect->right = window->width;
        rect->bottom = window->height;
    }
    return 1;
}

int client_to_screen(Window* window, Point* point) {
    if (!window) return 0;
    point->x += window->x;
    point->y += window->y;
    return 1;
}

int message_box(Window*, const char* text, const char* caption, uint32_t style) {
    record("MessageBox", style);
    (void)text;
    (void)caption;
    return state().config.answer;
}

int show_cursor(int show) {
    record("ShowCursor", show);
    return state().cursor_counter += show ? 1 : -1;
}

void* set_cursor(void* cursor) {
    record("SetCursor", cursor ? 1 : 0);
    return nullptr;
}

int system_parameters_info(uint32_t action, uint32_t param, void*, uint32_t flags) {
    record("SystemParametersInfo", action, param, flags);
    if (action == SPI_SETSCREENSAVEACTIVE) state().screensaver = int(param);
    return 1;
}

void exit_process(int code) {
    record("ExitProcess", code);
    std::fflush(nullptr);
    std::_Exit(code);
}

}  // namespace platform
