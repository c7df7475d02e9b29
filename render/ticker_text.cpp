// ticker_text.cpp: the message ticker's text on its bar: one glyph cell every
// 8 pixels in one colour at a time, which the colour tags in the text change.
//
//   uint32_t after = draw_ticker_text(x, layout::ticker_y, bytes, length, colour);
//
// A tag is "{", a letter, "}": R, G, B, W and D set a colour; any other
// "{", character, "}" triple is hidden all the same and sets none. A hidden
// triple keeps its three cells, as empty space. Ink is looked up pixel by
// pixel (glyph_ink), clipped to the ticker's columns; there is no vertical
// clip beyond the frame's own rows, and nothing beneath is read.
#include "render/layout.h"
#include "render/render.h"

namespace render {

namespace {
// The character code at index i, or -1 outside the text.
inline int32_t code_at(const uint8_t* text, int32_t length, int32_t i) {
    return i >= 0 && i < length ? int32_t(text[i]) : -1;
}
}  // namespace

bool ticker_tag_colour(const uint8_t* text, int32_t length, int32_t i, uint32_t* colour) {
    if (code_at(text, length, i) != '{' || code_at(text, length, i + 2) != '}') return false;
    switch (code_at(text, length, i + 1)) {
        case 'R': *colour = 0xFF5555; return true;
        case 'G': *colour = 0x55FF55; return true;
        case 'B': *colour = 0x5555FF; return true;
        case 'W': *colour = 0xFFFFFF; return true;
        case 'D': *colour = 0xBBBBBB; return true;
        default: return false;
    }
}

uint32_t draw_ticker_text(int32_t x, int32_t y, const uint8_t* text, int32_t length, uint32_t colour) {
    if (text == nullptr) return colour;
    int32_t hidden = 0;
    for (int32_t i = 0; i < length; ++i, x += ticker_cell_width) {
        ticker_tag_colour(text, length, i, &colour);
        if (text[i] == '{' && code_at(text, length, i + 2) == '}') hidden = 3;
        if (hidden <= 0) draw_ticker_glyph(x, y, glyph_cell_column(text[i]), colour);
        if (hidden > 0) hidden -= 1;
    }
    return colour;
}

void draw_ticker_glyph(int32_t x, int32_t y, int32_t cell_column, uint32_t colour) {
    // A cell column outside the atlas has no glyph to draw.
    if (cell_column < 0 || cell_column > last_cell_column) return;
    constexpr int32_t clip_left = layout::ticker_left - 2, clip_right = layout::ticker_right - 6;
    for (int32_t r = 0; r < glyph_height; ++r) {
        const int64_t row = int64_t(y) + r;
        if (row < band_top || row >= band_bottom) continue;  // off the frame, or the band
        uint32_t* out = Framebuffer + row * frame_width;
        for (int32_t k = 0; k < glyph_width; ++k) {
            const int64_t col = int64_t(x) + k;
            if (col < clip_left || col >= clip_right) continue;
            if (col < 0 || col >= frame_width) continue;  // off the frame
            if (glyph_ink(cell_column, k, r)) out[col] = colour;
        }
    }
}

}  // namespace render
