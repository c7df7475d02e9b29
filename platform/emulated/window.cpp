// window.cpp: the emulated window system's table of classes and windows, the
// message queue and its dispatch. The back end makes its own windows
// (open_window), fills the queue from its platform's events (collect_input)
// and does the rest of window.h itself.
#include <algorithm>
#include <deque>
#include <string>
#include <vector>

#include "platform/emulated/emulated.h"
#include "platform/window.h"

namespace platform {

namespace {

// Keeps the class name as its own string, since register_class clears the copied class's name
// pointer; find_class matches against this string.
struct ClassEntry {
    std::string name;
    WindowClass window_class;
};

struct WindowState {
    std::vector<ClassEntry> classes;
    std::vector<Window*> windows;
    std::deque<Message> queue;
};

// Built on first use; reset replaces the whole state at once.
WindowState& ws() {
    static WindowState s;
    return s;
}

// The class registered last under that name.
const WindowClass* find_class(const char* name) {
    // A null name is matched as empty, the same way register_class stores a class registered
    // without a name.
    const std::string wanted = name ? name : "";
    const auto& classes = ws().classes;
    // Searching from the back lets a class registered again under the same name shadow the earlier
    // entry, which stays in the table.
    for (auto it = classes.rbegin(); it != classes.rend(); ++it)
        if (it->name == wanted) return &it->window_class;
    return nullptr;
}

// False for null and for any pointer no longer in the table, so destroy_window and
// dispatch_message ignore destroyed windows.
bool known(const Window* w) {
    const auto& windows = ws().windows;
    return w && std::find(windows.begin(), windows.end(), w) != windows.end();
}

}  // namespace

namespace emulated {

// The table is in creation order, so destroying the last window makes the one created before it
// the main window again.
Window* main_window() { return ws().windows.empty() ? nullptr : ws().windows.back(); }

void post(Window* window, uint32_t message, uintptr_t wparam, intptr_t lparam) {
    ws().queue.push_back({window, message, wparam, lparam});
}

bool queue_empty() { return ws().queue.empty(); }

// Each coordinate keeps only its low 16 bits: x 100, y 200 give 0x00C80064, and x -1 gives 0xFFFF.
intptr_t pack_point(int x, int y) { return intptr_t((uint32_t(y & 0xFFFF) << 16) | uint32_t(x & 0xFFFF)); }

void reset() {
    WindowState& s = ws();
    for (Window* w : s.windows) delete w;
    s = WindowState{};
    reset_keys();
}

}  // namespace emulated

using emulated::call_hook;
using emulated::Call;

int register_class(const WindowClass* wc) {
    if (!call_hook(Call::RegisterClass, wc->style, wc->arrow_cursor)) return 0;
    ws().classes.push_back({wc->name ? wc->name : "", *wc});
    // The class keeps no pointer to the caller's name string.
    ws().classes.back().window_class.name = nullptr;
    return 1;
}

Window* create_window(uint32_t, const char* class_name, const char* caption, uint32_t style, int x, int y, int width,
                      int height) {
    // The hook sees the call before the class lookup; width and height share d: 800 x 600 gives
    // 800 << 32 | 600.
    if (!call_hook(Call::CreateWindow, style, x, y, (int64_t(width) << 32) | uint32_t(height))) return nullptr;
    const WindowClass* wc = find_class(class_name);
    if (!wc) return nullptr;
    // Starts inactive until the back end queues WM_ACTIVATEAPP.
    Window* w = new Window{*wc, style, x, y, width, height, (style & WS_VISIBLE) != 0, false, nullptr};
    if (!emulated::open_window(w, caption)) {
        delete w;
        return nullptr;
    }
    ws().windows.push_back(w);
    return w;
}

int destroy_window(Window* w) {
    call_hook(Call::DestroyWindow);
    if (!known(w)) return 0;
    emulated::close_window(w);
    WindowState& s = ws();
    s.windows.erase(std::find(s.windows.begin(), s.windows.end(), w));
    // Drops the window's queued messages, so peek_message never returns one for the deleted
    // window.
    s.queue.erase(std::remove_if(s.queue.begin(), s.queue.end(), [w](const Message& m) { return m.window == w; }),
                  s.queue.end());
    delete w;
    return 1;
}

int peek_message(Message* m, Window*, uint32_t, uint32_t, uint32_t remove) {
    // Runs first so input the platform delivered since the last call can fill an empty queue.
    emulated::collect_input();
    WindowState& s = ws();
    if (s.queue.empty()) return 0;
    *m = s.queue.front();
    // Without PM_REMOVE the next call returns the same message again.
    if (remove & PM_REMOVE) s.queue.pop_front();
    return 1;
}

int translate_message(const Message*) { return 0; }

intptr_t dispatch_message(const Message* m) {
    if (!known(m->window)) return 0;
    return m->window->window_class.proc(m->window, m->message, m->wparam, m->lparam);
}

intptr_t def_window_proc(Window*, uint32_t message, uintptr_t, intptr_t) {
    call_hook(Call::DefWindowProc, message);
    return 0;
}

}  // namespace platform
