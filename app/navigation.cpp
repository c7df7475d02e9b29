// navigation.cpp: the page rows in the pane and the keyboard: Home and End,
// the function keys and the chosen menu item, the music switch and the
// scroll motion, with the readers' extras: Page Up and Page Down (and Space,
// a page down) move a pane's height at once, and the wheel glides. Both run once per frame from the frame loop: draw_page_rows
// before the mouse handlers, handle_keyboard after them, so it carries out
// this frame's menu choice and scroll-arrow request.
//
// Scroll motion: while Up (or the up arrow) is held the speed falls by one
// pixel per frame to -7 and the rows move up by it; Down mirrors that to +7.
// A frame without either lets the speed decay towards zero without moving
// the text. Moving up stops with top_row at page_length - 34; End jumps to
// page_length - 33 instead.
//
// Page keys jump top_row by a pane's height (33 rows) within the limits Home
// and End keep (0 and page_length - 33) and keep the offset, as those do; a
// page key acts when pressed and, held, again after half a second and then
// every 5 frames.
//
// The wheel: a notch (WHEEL_DELTA) is three rows, 36 pixels, and a
// touch-pad's fraction of a notch the same fraction of that. The distance
// runs with the keys' motion (speed up by one a frame to 7, the same
// limits), each frame's step cut to what is left, so it ends exactly there;
// then the speed decays as after a key. Turns in a row add up; an Up or
// Down key, a page key or Home and End take over from it.
#include "app/pages.h"
#include "app/state/viewer_state.h"
#include "app/viewer.h"
#include "music/player.h"
#include "platform/keys.h"
#include "render/frame.h"
#include "render/render.h"

namespace app {

namespace {

constexpr int32_t row_height = render::glyph_height;
constexpr int32_t max_speed = 7;
constexpr int32_t music_lock_frames = 40;
constexpr int32_t end_rows = 33;     // End puts the last row in slot 32
constexpr int32_t scroll_rows = 34;  // scrolling up stops one row later
constexpr int32_t pane_rows = 33;    // what a page key moves
constexpr int32_t wheel_delta = 120;           // one notch of the wheel
constexpr int32_t wheel_notch_pixels = 3 * row_height;
constexpr int32_t page_repeat_after = 30;      // frames a page key is held before it repeats
constexpr int32_t page_repeat_every = 5;

// One query per key per frame: down now, or pressed since the last query.
bool key_pressed(int virtual_key) { return platform::get_async_key_state(virtual_key) != 0; }

void switch_music() {
    ViewerState& v = viewer;
    if (v.music_off == 1 && v.music_toggle_wait <= 0) {
        v.music_off = 0;
        music::player_start(builtin_module, v.module_size, 1);  // from the module's start
        v.music_toggle_wait = music_lock_frames;
    }
    if (v.music_off == 0 && v.music_toggle_wait <= 0) {
        v.music_off = 1;
        music::player_start(nullptr, 0, 0);
        v.music_toggle_wait = music_lock_frames;
    }
}

void scroll_up() {
    ViewerState& v = viewer;
    if (v.top_row < v.page_length - scroll_rows && v.scroll_velocity > -max_speed) v.scroll_velocity -= 1;
    if (v.row_offset >= 0 && v.scroll_velocity < 0) v.row_offset += v.scroll_velocity;
    if (v.row_offset < 0 && v.top_row < v.page_length - scroll_rows) {
        v.top_row += 1;
        v.row_offset += row_height;
    }
}

void scroll_down() {
    ViewerState& v = viewer;
    if (v.top_row >= v.top_row_min && v.scroll_velocity < max_speed) v.scroll_velocity += 1;
    if (v.row_offset <= row_height && v.scroll_velocity > 0) v.row_offset += v.scroll_velocity;
    if (v.row_offset > row_height && v.top_row > v.top_row_min) {
        v.top_row -= 1;
        v.row_offset -= row_height;
    }
}

// Whether a page key acts this frame: pressed since the last query, or held
// long enough to repeat. `held` counts the frames it has been down.
bool page_key(int virtual_key, int32_t& held) {
    const uint16_t state = platform::get_async_key_state(virtual_key);
    const bool pressed = (state & 1) != 0;
    if (!(state & 0x8000)) {
        held = 0;
        return pressed;
    }
    held += 1;
    if (pressed || held == 1) return true;
    return held >= page_repeat_after && (held - page_repeat_after) % page_repeat_every == 0;
}

void page_down() {
    ViewerState& v = viewer;
    int32_t last = v.page_length - end_rows;
    if (last < 0) last = 0;
    if (v.top_row < last) v.top_row = v.top_row + pane_rows < last ? v.top_row + pane_rows : last;
}

void page_up() {
    ViewerState& v = viewer;
    v.top_row = v.top_row - pane_rows > 0 ? v.top_row - pane_rows : 0;
}

// This frame's turn of the wheel onto the distance still to glide.
void take_wheel(int32_t turn) {
    ViewerState& v = viewer;
    const int64_t units = int64_t(v.wheel_rest) + int64_t(turn) * wheel_notch_pixels;
    const int64_t pixels = units / wheel_delta;  // towards zero: the rest keeps its sign
    v.wheel_rest = int32_t(units - pixels * wheel_delta);
    v.wheel_pixels += int32_t(pixels);
}

// One frame of the wheel's glide: scroll_up or scroll_down, the step cut to
// the distance left. A frame that neither moves the text nor changes the
// speed has met a limit, and the rest of the distance is dropped.
void wheel_glide() {
    ViewerState& v = viewer;
    const int32_t speed = v.scroll_velocity, offset = v.row_offset, top = v.top_row;
    if (v.wheel_pixels < 0) {
        int32_t& left = v.wheel_pixels;  // negative: the text moves up
        if (v.top_row < v.page_length - scroll_rows && v.scroll_velocity > -max_speed) v.scroll_velocity -= 1;
        if (v.row_offset >= 0 && v.scroll_velocity < 0) {
            const int32_t step = -v.scroll_velocity < -left ? -v.scroll_velocity : -left;
            v.row_offset -= step;
            left += step;
        }
        if (v.row_offset < 0 && v.top_row < v.page_length - scroll_rows) {
            v.top_row += 1;
            v.row_offset += row_height;
        }
    } else {
        int32_t& left = v.wheel_pixels;
        if (v.top_row >= v.top_row_min && v.scroll_velocity < max_speed) v.scroll_velocity += 1;
        if (v.row_offset <= row_height && v.scroll_velocity > 0) {
            const int32_t step = v.scroll_velocity < left ? v.scroll_velocity : left;
            v.row_offset += step;
            left -= step;
        }
        if (v.row_offset > row_height && v.top_row > v.top_row_min) {
            v.top_row -= 1;
            v.row_offset -= row_height;
        }
    }
    if (v.scroll_velocity == speed && v.row_offset == offset && v.top_row == top) {
        v.wheel_pixels = 0;
        v.wheel_rest = 0;
    }
}

}  // namespace

void view_page_rows(render::Frame& f) {
    const ViewerState& v = viewer;
    f.rows_x = v.pane_left - 2;
    f.rows_y = v.pane_top + v.row_offset - row_height;
    for (int32_t i = 0; i < render::pane_row_slots; ++i) {
        const int32_t row = v.top_row + i;
        // rows past the page's end (and outside the array) leave their slot empty
        if (row >= v.page_length || row < 0 || row >= current_page_rows) {
            f.rows[i] = render::TextRun{};
            continue;
        }
        f.rows[i] = render::TextRun{CurrentPage[row].bytes, CurrentPage[row].length};
    }
}

void draw_page_rows() {
    render::Frame f;
    view_page_rows(f);
    render::draw_pane_rows(f);
}

void handle_keyboard() {
    ViewerState& v = viewer;

    bool jumped = false;  // a jump takes over from the wheel
    if (key_pressed(platform::VK_HOME)) {
        v.top_row = 0;
        jumped = true;
    }
    if (key_pressed(platform::VK_END)) {
        v.top_row = v.page_length - end_rows;
        if (v.top_row < 0) v.top_row = 0;
        jumped = true;
    }
    if (page_key(platform::VK_PRIOR, v.page_key_frames[0])) {
        page_up();
        jumped = true;
    }
    if (page_key(platform::VK_NEXT, v.page_key_frames[1])) {
        page_down();
        jumped = true;
    }
    if (page_key(platform::VK_SPACE, v.page_key_frames[2])) {
        page_down();
        jumped = true;
    }

    // Function keys: the highest held wins, over any menu click of this frame.
    for (int32_t n = 1; n <= page_count; ++n)
        if (key_pressed(platform::VK_F1 + n - 1)) v.menu_choice = n;

    bool f11 = key_pressed(platform::VK_F11);
    if (f11 || v.menu_choice == music_menu_row) switch_music();

    if (v.menu_choice >= 1 && v.menu_choice <= page_count) select_page(v.menu_choice);

    bool up = key_pressed(platform::VK_UP) || v.scroll_request == 1;
    if (up) scroll_up();
    bool down = key_pressed(platform::VK_DOWN) || v.scroll_request == -1;
    if (down) scroll_down();

    take_wheel(v.wheel);
    if (up || down || jumped) {
        v.wheel_pixels = 0;
        v.wheel_rest = 0;
    }
    if (!up && !down && v.wheel_pixels != 0) {
        wheel_glide();
    } else if (!up && !down) {
        if (v.scroll_velocity < 0) v.scroll_velocity += 1;
        if (v.scroll_velocity > 0) v.scroll_velocity -= 1;
    }
}

}  // namespace app
