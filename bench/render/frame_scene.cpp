// frame_scene.cpp: the benchmarks' frame (frame_scene.h), from the built-in
// issue's content and the interface's layout.
#include "bench/render/frame_scene.h"

#include <algorithm>

#include "data/content.h"
#include "render/layout.h"
#include "render/render.h"

namespace frame_scene {

namespace {

render::Frame make_frame() {
    render::Frame f;
    // Page 1 as selected: slot i holds row i, the first row one pixel below
    // the pane's top (the rest offset of 13 less one row).
    f.rows_x = layout::pane_left - 2;
    f.rows_y = layout::pane_top + 13 - render::glyph_height;
    const int32_t rows = std::min<int32_t>(content::page_line_counts[0], render::pane_row_slots);
    for (int32_t i = 0; i < rows; ++i)
        f.rows[i] = {content::page_lines[0][i].bytes, int32_t(content::page_lines[0][i].length)};

    // The hover box of the menu row under the pointer.
    for (int32_t k = 1; k <= layout::menu_rows; ++k) {
        const int32_t top = layout::menu_row_top[k];
        if (top <= pointer_y && pointer_y <= top + layout::menu_row_height)
            f.boxes[f.box_count++] = {layout::menu_left, top, layout::menu_left + layout::menu_width,
                                      top + layout::menu_row_height};
    }

    // The ticker 821 frames in: the lead-in has passed and the window opens
    // with the first message, its first cell 4 pixels left of the frame.
    const content::Line& first = content::ticker_messages[0];
    f.ticker = {first.bytes, std::min<int32_t>(int32_t(first.length), layout::ticker_window_chars)};
    f.ticker_x = -4;
    f.ticker_colour = 0xFFFFFF;

    f.cursor_x = pointer_x;
    f.cursor_y = pointer_y;
    return f;
}

}  // namespace

void start_up() { render::set_up(); }

const render::Frame& frame() {
    static const render::Frame f = make_frame();
    return f;
}

void compose() {
    render::redraw_whole_frame();  // every row, as the first frame is drawn
    render::draw_frame(frame());
}

void compose_next(int32_t step) {
    render::Frame f = frame();
    f.ticker_x -= step % render::glyph_width;  // the ticker moved on; nothing else did
    render::draw_frame(f);
}

}  // namespace frame_scene
