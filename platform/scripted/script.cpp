// script.cpp: configuration, call log, frames and scripted input of the
// scripted back end.
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "platform/scripted/scripted_state.h"

namespace platform {
namespace script {
namespace detail {

// The single State of the scripted back end, built on first use; reset() destroys and rebuilds it
// in place rather than replacing it.
State& state() {
    static State s;
    return s;
}

void record(const char* name, int64_t a, int64_t b, int64_t c, int64_t d) {
    // With keep_calls off, nothing is logged, but the counting in failing() still goes on.
    if (!state().keep_calls) return;
    state().calls.push_back({name, a, b, c, d});
}

bool failing(Call call) {
    State& s = state();
    int n = ++s.call_counts[int(call)];
    if (s.config.fail[int(call)]) return true;
    auto& at = s.fail_at[int(call)];
    auto it = std::find(at.begin(), at.end(), n);
    if (it == at.end()) return false;
    at.erase(it);
    return true;
}

// Both ends are inclusive, and any matching hold is enough, so overlapping holds of one key merge.
static bool held_at(const State& s, int vk, int frame) {
    for (const auto& h : s.held)
        if (h.vk == vk && frame >= h.first && frame <= h.last) return true;
    return false;
}

// Brings the key, mouse and message state to the current frame.
static void apply_frame_input() {
    State& s = state();
    Window* w = emulated::main_window();
    for (int vk = 0; vk < 256; ++vk) {
        const bool now = held_at(s, vk, s.frame);
        // A message goes out only when the schedule and the key state differ, so a key held over
        // many frames gives one down and one up.
        if (now != emulated::key_is_down(vk)) emulated::key_message(w, vk, now, false);
    }
    auto tap = s.taps.find(s.frame);
    if (tap != s.taps.end()) {
        for (int vk : tap->second) {
            emulated::key_press(vk);
            if (w) emulated::post(w, WM_KEYDOWN, uintptr_t(vk), 1);
        }
    }
    auto m = s.mouse.find(s.frame);
    // The move is posted every frame that has an entry. A button message follows only when the
    // left state changed since the last entry. Without a window, nothing is posted and mouse_left
    // keeps its old value.
    if (m != s.mouse.end() && w) {
        const intptr_t lp = emulated::pack_point(m->second.x, m->second.y);
        emulated::post(w, WM_MOUSEMOVE, 0, lp);
        if (m->second.left != s.mouse_left) emulated::post(w, m->second.left ? WM_LBUTTONDOWN : WM_LBUTTONUP, 0, lp);
        s.mouse_left = m->second.left;
    }
    auto p = s.posted.find(s.frame);
    if (p != s.posted.end()) {
        // Messages scheduled with no window go to the main window as it is at that frame.
        for (const Message& msg : p->second) emulated::post(msg.window ? msg.window : w, msg.message, msg.wparam, msg.lparam);
    }
}

void start_frame() {
    State& s = state();
    // The frame advances before input is applied, so the first pump plays frame 1. Frame-0 input
    // takes effect when it is scheduled.
    ++s.frame;
    apply_frame_input();
}

void present(const Surface* source) {
    State& s = state();
    Presented p;
    p.frame = s.frame;
    p.width = source->width;
    p.height = source->height;
    p.bits = source->bytes_per_pixel * 8;
    p.pitch = source->pitch;
    p.bytes = source->memory;
    ++s.presented_count;
    // The callback sees each present before it is stored. presented_count counts even when
    // keep_presented is off.
    if (s.on_present) s.on_present(p);
    if (s.keep_presented) s.presented.push_back(p);
    s.last = std::move(p);
}

}  // namespace detail

using detail::state;

void reset(const Config& c) {
    detail::State& s = state();
    // Destroying and constructing again returns every field to its default, including surfaces,
    // schedules and the callback; only then is the configuration set.
    s.~State();
    new (&s) detail::State();
    s.config = c;
    emulated::reset();
    // Keys held in frame 0 are down before the first pump.
}

Config& config() { return state().config; }

void fail_nth(Call call, int n) {
    detail::State& s = state();
    // n is relative to calls made so far: n = 1 fails the next call.
    s.fail_at[int(call)].push_back(s.call_counts[int(call)] + n);
}

void post(int frame, uint32_t message, uintptr_t wparam, intptr_t lparam) {
    state().posted[frame].push_back({nullptr, message, wparam, lparam});
}

void key_down(int virtual_key, int first_frame, int last_frame) {
    detail::State& s = state();
    s.held.push_back({virtual_key & 255, first_frame, last_frame});
    // A hold covering the current frame presses the key at once, as frame-0 holds need, instead of
    // waiting for the next pump.
    if (first_frame <= s.frame && s.frame <= last_frame && !emulated::key_is_down(virtual_key))
        emulated::key_message(nullptr, virtual_key, true, false);
}

void key_tap(int virtual_key, int frame) {
    detail::State& s = state();
    // A tap for the current frame is pressed at once without a posted WM_KEYDOWN. A tap for a
    // frame already passed is stored but never played.
    if (frame == s.frame)
        emulated::key_press(virtual_key);
    else
        s.taps[frame].push_back(virtual_key & 255);
}

// One entry per frame; a later call for the same frame replaces it.
void mouse(int frame, int x, int y, bool left) { state().mouse[frame] = {x, y, left}; }

// The turn goes in the high word of wparam: turn -120 becomes 0xFF88 << 16.
void wheel(int frame, int turn) { post(frame, WM_MOUSEWHEEL, uintptr_t(uint16_t(int16_t(turn))) << 16, 0); }

int frame() { return state().frame; }

const std::vector<CallRecord>& calls() { return state().calls; }

std::vector<std::string> call_names() {
    std::vector<std::string> out;
    for (const auto& c : state().calls) out.push_back(c.name);
    return out;
}

int count_calls(const std::string& name) {
    int n = 0;
    for (const auto& c : state().calls) n += c.name == name;
    return n;
}

void keep_calls(bool keep) { state().keep_calls = keep; }
void keep_presented(bool keep) { state().keep_presented = keep; }
const std::vector<Presented>& presented() { return state().presented; }
int presented_count() { return state().presented_count; }
const Presented& last_presented() { return state().last; }
void on_present(std::function<void(const Presented&)> callback) { state().on_present = std::move(callback); }
int paced_frames() { return state().paced; }
int cursor_shown() { return state().cursor_counter; }
int screensaver_active() { return state().screensaver; }
bool window_exists() { return emulated::main_window() != nullptr; }

}  // namespace script

}  // namespace platform
