// ticker.cpp: the message ticker along the bottom of the screen.
//
// queue_ticker_messages (start-up) builds the one long ticker text: 101
// spaces, then the six built-in messages. draw_ticker (once per frame) draws
// the 103-character window that starts at ticker_pos and moves it one pixel
// left; every 8 frames the window advances by one character, and after the
// last one the window stays empty for one cell before the text starts over.
//
// The text's drawing, colour tags included, is the renderer's
// (render::draw_ticker_text); the colour of the last tag that scrolled out
// at the left is carried here in ticker_colour to the next frames. The frame
// loop takes the window into its render::Frame (ticker_window) and moves the
// ticker on after drawing (advance_ticker); draw_ticker does both at once.
#include <vector>

#include "app/state/viewer_state.h"
#include "app/viewer.h"
#include "data/content.h"
#include "render/frame.h"
#include "render/layout.h"
#include "render/render.h"

namespace app {

namespace {

constexpr int32_t lead_in_spaces = 101;
constexpr int32_t cell_width = render::ticker_cell_width;

std::vector<uint8_t> ticker_storage;  // the bytes ticker_text refers to; built once

}  // namespace

bool ticker_tag_colour(Text t, int32_t position, uint32_t* colour) {
    return render::ticker_tag_colour(t.bytes, t.length, position - 1, colour);
}

void queue_ticker_messages() {
    ticker_storage.assign(size_t(lead_in_spaces), uint8_t(' '));
    for (const content::Line& m : content::ticker_messages)
        ticker_storage.insert(ticker_storage.end(), m.bytes, m.bytes + m.length);
    viewer.ticker_text = text_of(ticker_storage.data(), int32_t(ticker_storage.size()));
}

void ticker_window(render::Frame& f) {
    const ViewerState& v = viewer;
    const Text window = text_sub(v.ticker_text, v.ticker_pos, layout::ticker_window_chars);
    f.ticker = render::TextRun{window.bytes, window.length};
    f.ticker_x = v.ticker_x;
    f.ticker_colour = v.ticker_colour;
}

void advance_ticker() {
    ViewerState& v = viewer;
    v.ticker_x -= 1;
    if (v.ticker_x >= -cell_width) return;

    // The first cell has left the screen: advance by one character.
    uint32_t colour;
    if (ticker_tag_colour(v.ticker_text, v.ticker_pos, &colour)) v.ticker_colour = colour;
    v.ticker_pos += 1;
    if (v.ticker_pos > v.ticker_text.length) v.ticker_pos = 0;
    v.ticker_x += cell_width;
}

void draw_ticker() {
    ViewerState& v = viewer;
    v.ticker_draw_colour = v.ticker_colour;
    render::Frame f;
    ticker_window(f);
    draw_ticker_text(f.ticker_x, layout::ticker_y, text_of(f.ticker.bytes, f.ticker.length));
    advance_ticker();
}

void draw_ticker_text(int32_t x, int32_t y, Text text) {
    viewer.ticker_draw_colour = render::draw_ticker_text(x, y, text.bytes, text.length, viewer.ticker_draw_colour);
}

void draw_ticker_glyph(int32_t x, int32_t y, int32_t cell_column) {
    render::draw_ticker_glyph(x, y, cell_column, viewer.ticker_draw_colour);
}

}  // namespace app
