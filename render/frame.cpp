// frame.cpp: draw_frame, the viewer's whole frame from a Frame (frame.h).
#include "render/frame.h"

namespace render {

void draw_pane_rows(const Frame& f) {
    for (int32_t i = 0; i < pane_row_slots; ++i)
        draw_pane_text(f.rows_x, f.rows_y + glyph_height * i, f.rows[i].bytes, f.rows[i].length);
}

void draw_hover_box(const Box& b) {
    blend_triangle(b.x0, b.y0, b.x1, b.y0, b.x1, b.y1, layout::highlight_colour);
    blend_triangle(b.x0, b.y0, b.x0, b.y1, b.x1, b.y1, layout::highlight_colour);
}

void draw_hover_boxes(const Frame& f) {
    for (int32_t i = 0; i < f.box_count && i < max_hover_boxes; ++i) draw_hover_box(f.boxes[i]);
}

uint32_t draw_frame(const Frame& f) {
    draw_background(0, 0);  // every pixel, so nothing of the last frame survives
    draw_pane_rows(f);
    draw_hover_boxes(f);
    draw_ticker_bar();
    const uint32_t colour = draw_ticker_text(f.ticker_x, layout::ticker_y, f.ticker.bytes, f.ticker.length,
                                             f.ticker_colour);
    draw_cursor(f.cursor_x, f.cursor_y);
    return colour;
}

}  // namespace render
