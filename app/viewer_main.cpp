// viewer_main.cpp: the program's start-up, frame loop and shutdown, the only
// place where the order of work is decided. Every table is prepared before
// any window exists; each frame is then drawn from scratch and presented.
//
// A frame: the exit test, the one-frame requests cleared, the mouse read;
// plan_frame gathers what the frame shows (and the mouse handlers' requests)
// into a render::Frame, render::draw_frame draws it in one call, the ticker
// moves on, the keyboard carries out this frame's requests, and the frame is
// presented. The keyboard acts after the drawing, so what it changes (page,
// scroll position) shows from the next frame on.
#include <cstdlib>

#include "app/state/viewer_state.h"
#include "app/viewer.h"
#include "display/display.h"
#include "music/player.h"
#include "platform/keys.h"
#include "platform/window.h"
#include "render/frame.h"
#include "render/render.h"

namespace app {

namespace {

void start_music() { music::player_start(builtin_module, viewer.module_size, 1); }

// The Escape key's state when it went down since the last query and is still down.
constexpr int escape_pressed_now = 0x8001;

}  // namespace

void plan_frame(render::Frame& f) {
    const ViewerState& v = viewer;
    view_page_rows(f);
    menu_hover(f);
    button_hover(f);
    ticker_window(f);
    f.cursor_x = v.pointer_x;
    f.cursor_y = v.pointer_y;
}

int viewer_run() {
    ViewerState& v = viewer;

    // The built-in module's size, for every start of the music.
    v.module_size = int32_t(builtin_module_size);

    // Fixed geometry (the numbers the background picture is painted from)
    // and the scroll state before any page is selected.
    set_fixed_geometry();
    v.scroll_velocity = 0;
    v.row_offset = 0;
    v.top_row = 0;
    v.page_length = 1;
    v.top_row_min = 0;

    // The renderer's tables (picture, gradient, palette and font, cursor
    // colours), the page table and the ticker's text: all built once, never freed.
    render::set_up();
    v.cursor_table = render::cursor_table;
    build_page_table();
    queue_ticker_messages();

    // The display, asking first whether to go full screen. Closing the
    // window does nothing: only this loop ends the program.
    display::display_set_close_allowed(0);
    display::display_set_question(1, "GO FULL SCREEN?", 0, 1);
    display::display_set_drag_test(cover_grip);
    if (!display::display_open("QUILLON", render::frame_width, render::frame_height)) return -1;

    // The viewer draws its own cursor; the music plays; page 1 is shown.
    platform::show_cursor(0);
    start_music();
    select_page(1);

    for (;;) {
        if (platform::get_async_key_state(platform::VK_ESCAPE) == escape_pressed_now || v.quit_requested != 0) break;
        v.menu_choice = 0;
        if (v.music_toggle_wait >= 1) v.music_toggle_wait -= 1;
        v.scroll_request = 0;
        v.quit_requested = 0;
        v.pointer_x = display::display_mouse_x();
        v.pointer_y = display::display_mouse_y();
        v.pointer_left = display::display_mouse_left();
        v.wheel = display::display_mouse_wheel();

        render::Frame frame;
        plan_frame(frame);
        v.ticker_draw_colour = render::draw_frame(frame);
        advance_ticker();
        handle_keyboard();
        display::display_update(render::Framebuffer);
    }

    // The music stops, whether or not it is switched off, and the display closes.
    music::player_start(nullptr, 0, 0);
    display::display_close();
    return 0;
}

void viewer_main() { std::exit(viewer_run()); }

}  // namespace app
