// mouse.cpp: the menu and the three buttons (quit cross, down and up arrow).
// Both are stateless: a hot spot under the pointer gets its hover box, and
// while the left button is down over it its request is made for this frame
// (menu_choice, quit_requested, scroll_request), to be carried out by
// handle_keyboard later in the frame or by the next exit test. The frame
// loop adds the boxes to its render::Frame (menu_hover, button_hover);
// handle_menu and handle_buttons draw them at once.
//
// The hot spots, their hover boxes and the highlight colour come from
// render/layout.h, the numbers the picture's buttons are painted from.
// Button hot spots are half-open rectangles (right and bottom excluded); a
// menu row spans menu_row_top .. menu_row_top + menu_row_height inclusive.
#include "app/state/viewer_state.h"
#include "app/viewer.h"
#include "render/frame.h"
#include "render/layout.h"
#include "render/render.h"

namespace app {

namespace {

void add_box(render::Frame& f, int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    if (f.box_count < render::max_hover_boxes) f.boxes[f.box_count++] = render::Box{x0, y0, x1, y1};
}

struct Button {
    layout::Spot spot;
    int32_t box_x1, box_y1;  // hover box from the spot's top-left corner to here
    int32_t* request;
    int32_t value;
};

// The first column and row past a spot; an arrow's hover box ends there.
constexpr int32_t right_of(const layout::Spot& s) { return s.x + s.width; }
constexpr int32_t below(const layout::Spot& s) { return s.y + s.height; }

}  // namespace

void menu_hover(render::Frame& f) {
    ViewerState& v = viewer;
    int32_t x = v.pointer_x, y = v.pointer_y;
    if (!(v.menu_left < x && x < v.menu_left + v.menu_width)) return;

    int32_t chosen = 0;
    for (int32_t k = 1; k <= layout::menu_rows; ++k) {
        int32_t top = v.menu_row_top[k];
        if (top <= y && y <= top + v.menu_row_height) {
            add_box(f, v.menu_left, top, v.menu_left + v.menu_width, top + v.menu_row_height);
            chosen = k;
        }
    }
    if (v.pointer_left == 1) v.menu_choice = chosen;
}

void button_hover(render::Frame& f) {
    using namespace layout;
    ViewerState& v = viewer;
    const Button buttons[3] = {
        {quit_spot, quit_highlight_right, quit_highlight_bottom, &v.quit_requested, 1},
        {down_arrow, right_of(down_arrow), below(down_arrow), &v.scroll_request, -1},
        {up_arrow, right_of(up_arrow), below(up_arrow), &v.scroll_request, 1},
    };
    for (const Button& b : buttons) {
        if (!inside(b.spot, v.pointer_x, v.pointer_y)) continue;
        add_box(f, b.spot.x, b.spot.y, b.box_x1, b.box_y1);
        if (v.pointer_left == 1) *b.request = b.value;
    }
}

int32_t cover_grip(int32_t x, int32_t y) {
    using namespace layout;
    const bool on_menu = x >= menu_left && x <= menu_left + menu_width && y >= menu_row_top[1] &&
                         y <= menu_row_top[menu_rows] + menu_row_height;
    const bool on_pane = x >= frame_left && x <= frame_right && y >= frame_top && y <= frame_bottom;
    const bool on_button = inside(quit_spot, x, y) || inside(down_arrow, x, y) || inside(up_arrow, x, y);
    return on_menu || on_pane || on_button ? 0 : 1;
}

void handle_menu() {
    render::Frame f;
    menu_hover(f);
    render::draw_hover_boxes(f);
}

void handle_buttons() {
    render::Frame f;
    button_hover(f);
    render::draw_hover_boxes(f);
}

}  // namespace app
