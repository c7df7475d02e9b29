// frame.cpp: draw_frame, the viewer's whole frame from a Frame (frame.h).
//
// The frame is the same as if every layer were drawn from scratch over the
// background, but only the bands of rows whose picture can differ from the
// last frame's are drawn again: the ticker's rows always, the pane when its
// rows moved or changed, and the rows of hover boxes and of the cursor that
// came, went or moved (where they were and where they are). Each band is
// drawn whole, background first, every layer cut to it (band_top,
// band_bottom). The first frame, and any after redraw_whole_frame, is drawn
// whole.
#include "render/frame.h"

#include <algorithm>

namespace render {

namespace {

struct LastFrame {
    bool valid = false;
    Frame frame;
};
LastFrame last;

struct Band {
    int32_t top, bottom;  // rows top .. bottom - 1
};

bool same_rows(const Frame& a, const Frame& b) {
    if (a.rows_x != b.rows_x || a.rows_y != b.rows_y) return false;
    for (int32_t i = 0; i < pane_row_slots; ++i)
        if (a.rows[i].bytes != b.rows[i].bytes || a.rows[i].length != b.rows[i].length) return false;
    return true;
}

bool same_boxes(const Frame& a, const Frame& b) {
    if (a.box_count != b.box_count) return false;
    for (int32_t i = 0; i < a.box_count && i < max_hover_boxes; ++i) {
        const Box &p = a.boxes[i], &q = b.boxes[i];
        if (p.x0 != q.x0 || p.y0 != q.y0 || p.x1 != q.x1 || p.y1 != q.y1) return false;
    }
    return true;
}

// Appends rows top .. bottom - 1, cut to the frame.
void add_band(Band* bands, int32_t& count, int64_t top, int64_t bottom) {
    top = std::max<int64_t>(top, 0);
    bottom = std::min<int64_t>(bottom, frame_height);
    if (top < bottom) bands[count++] = Band{int32_t(top), int32_t(bottom)};
}

void add_boxes(Band* bands, int32_t& count, const Frame& f) {
    for (int32_t i = 0; i < f.box_count && i < max_hover_boxes; ++i) {
        const Box& b = f.boxes[i];
        add_band(bands, count, std::min(b.y0, b.y1), int64_t(std::max(b.y0, b.y1)) + 1);
    }
}

uint32_t draw_layers(const Frame& f) {
    draw_background(0, 0);
    draw_pane_rows(f);
    draw_hover_boxes(f);
    draw_ticker_bar();
    const uint32_t colour = draw_ticker_text(f.ticker_x, layout::ticker_y, f.ticker.bytes, f.ticker.length,
                                             f.ticker_colour);
    draw_cursor(f.cursor_x, f.cursor_y);
    return colour;
}

}  // namespace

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

void redraw_whole_frame() { last.valid = false; }

uint32_t draw_frame(const Frame& f) {
    // What can differ from the last frame, as bands of rows.
    Band bands[2 * max_hover_boxes + 8];
    int32_t count = 0;
    if (!last.valid) {
        add_band(bands, count, 0, frame_height);
    } else {
        const Frame& p = last.frame;
        add_band(bands, count, layout::ticker_bar_top, layout::ticker_bar_bottom + 1);
        add_band(bands, count, layout::ticker_y, int64_t(layout::ticker_y) + glyph_height);
        if (!same_rows(p, f)) add_band(bands, count, layout::pane_top, int64_t(layout::pane_bottom) + 1);
        if (!same_boxes(p, f)) {
            add_boxes(bands, count, p);
            add_boxes(bands, count, f);
        }
        if (p.cursor_x != f.cursor_x || p.cursor_y != f.cursor_y) {
            add_band(bands, count, p.cursor_y, int64_t(p.cursor_y) + cursor_size);
            add_band(bands, count, f.cursor_y, int64_t(f.cursor_y) + cursor_size);
        }
    }
    // Overlapping or touching bands become one, each drawn once.
    std::sort(bands, bands + count, [](const Band& a, const Band& b) { return a.top < b.top; });
    int32_t merged = 0;
    for (int32_t i = 0; i < count; ++i) {
        if (merged && bands[i].top <= bands[merged - 1].bottom)
            bands[merged - 1].bottom = std::max(bands[merged - 1].bottom, bands[i].bottom);
        else
            bands[merged++] = bands[i];
    }

    // The ticker's colour after its window does not depend on the band: every
    // band draws the whole text, cut to its rows.
    uint32_t colour = f.ticker_colour;
    for (int32_t i = 0; i < merged; ++i) {
        band_top = bands[i].top;
        band_bottom = bands[i].bottom;
        colour = draw_layers(f);
    }
    band_top = 0;
    band_bottom = frame_height;
    last.valid = true;
    last.frame = f;
    return colour;
}

}  // namespace render
