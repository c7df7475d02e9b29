// frame.h: the viewer's whole frame in one call. A Frame says what the frame
// shows (the page rows in the pane's slots, the hover boxes, the ticker's
// window, the cursor position); draw_frame draws it over the background
// picture, in the order the layers stack, as if from scratch (it draws again
// only the rows that can have changed since the last frame):
//
//   background, page rows, hover boxes, ticker bar, ticker text, cursor
//
// The viewer's frame loop fills a Frame from its state and calls draw_frame;
// the benchmarks and tests call the same function with Frames of their own,
// so what they time and check is what the viewer draws.
//
//   render::Frame f;
//   f.rows_x = 42; f.rows_y = 186; f.rows[0] = {bytes, length};
//   f.boxes[f.box_count++] = {582, 20, 782, 30};
//   uint32_t colour_after = render::draw_frame(f);
#pragma once
#include <cstdint>

#include "render/layout.h"
#include "render/render.h"

namespace render {

// Row slots of the pane: enough for a row cut at the top, the rows between
// and one cut at the bottom at any scroll offset.
constexpr int32_t pane_row_slots = 36;
// One hover box per menu row and per button at most.
constexpr int32_t max_hover_boxes = layout::menu_rows + 3;

struct TextRun {
    const uint8_t* bytes = nullptr;
    int32_t length = 0;
};

// A hover highlight from corner (x0, y0) to corner (x1, y1), both included.
struct Box {
    int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

struct Frame {
    // Slot i's row is drawn with its first cell's top-left corner at
    // (rows_x, rows_y + glyph_height * i); an empty slot draws nothing.
    int32_t rows_x = 0, rows_y = 0;
    TextRun rows[pane_row_slots];
    // Hover boxes, drawn in this order.
    Box boxes[max_hover_boxes];
    int32_t box_count = 0;
    // The ticker's window, tags included: its first cell at ticker_x on row
    // layout::ticker_y, in ticker_colour until a tag changes it.
    TextRun ticker;
    int32_t ticker_x = 0;
    uint32_t ticker_colour = 0xFFFFFF;
    // The cursor sprite's hot spot.
    int32_t cursor_x = 0, cursor_y = 0;
};

// Draws the whole frame into Framebuffer; returns the ticker colour in
// effect after the window's last cell. Only the rows whose picture can
// differ from the last frame's are drawn again (the rest of the Framebuffer
// still holds them): whoever writes into the Framebuffer between two calls
// calls redraw_whole_frame first.
uint32_t draw_frame(const Frame& frame);
// The next draw_frame draws every row.
void redraw_whole_frame();

// The layers of draw_frame that the viewer's handlers also draw on their own.
void draw_pane_rows(const Frame& frame);
void draw_hover_boxes(const Frame& frame);
// Two translucent triangles in layout::highlight_colour, sharing the
// diagonal from the top-left to the bottom-right corner.
void draw_hover_box(const Box& box);

}  // namespace render
