// render.h: the software renderer. Every frame is drawn from scratch into the
// one 800 x 600 Framebuffer of 0x00RRGGBB words by a handful of primitives,
// each with its own clip window, from tables built once at start-up:
//
//   start-up:  set_up();            // every table below, in one call
//   per frame: draw_frame(frame);   // render/frame.h: the whole frame
//
// draw_frame is made of the primitives declared here (draw_background,
// draw_pane_text, blend_triangle, draw_ticker_bar, the ticker's glyphs,
// draw_cursor), which the tests also call one by one. The pane's bounds are
// render/layout.h's, the constants the background picture is painted from.
// The renderer includes nothing of the viewer. Nothing here allocates while
// drawing.
#pragma once
#include <cstdint>

namespace render {

constexpr int32_t frame_width = 800;
constexpr int32_t frame_height = 600;
constexpr int32_t background_width = 800;
constexpr int32_t background_height = 600;

// The font atlas: atlas_rows rows of atlas_width palette indices. Each glyph
// is a glyph_width x glyph_height cell; codes first_glyph_code..255 have one
// each, side by side from column 0, and lower codes use the first (blank) one.
constexpr int32_t atlas_width = 2048;
constexpr int32_t atlas_rows = 12;
constexpr int32_t glyph_width = 9;
constexpr int32_t glyph_height = 12;
constexpr int32_t first_glyph_code = 32;
constexpr int32_t glyph_count = 256 - first_glyph_code;
// The last atlas column at which a whole glyph cell still fits.
constexpr int32_t last_cell_column = atlas_width - glyph_width;
// One text colour per screen row, rows 0..600.
constexpr int32_t gradient_rows = 601;
// The mouse cursor: cursor_size x cursor_size colours, row by row, and one
// more entry (the read past the codes' end, transparent).
constexpr int32_t cursor_size = 14;
constexpr int32_t cursor_entries = cursor_size * cursor_size + 1;

// The frame: pixel (x, y) is element y * 800 + x. All zero before the first frame.
extern uint32_t Framebuffer[frame_width * frame_height];
// The band of frame rows band_top .. band_bottom - 1 that every primitive
// below writes in (besides its own clip window): the whole frame unless
// draw_frame redraws a part of it.
extern int32_t band_top, band_bottom;

// --- built-in assets and their prepared forms ---
extern uint32_t* background_pixels;  // 800 x 600 + 1 entries, allocated by set_up
extern uint32_t palette_colours[256];
extern uint32_t font_atlas[atlas_rows * atlas_width];
extern uint32_t row_gradient[gradient_rows];

// Prepares every table the drawing reads, once before the first frame:
// allocates and decodes background_pixels, builds the row gradient, fills
// palette_colours and font_atlas, and turns the cursor codes into
// cursor_table. Calling it again prepares them afresh.
void set_up();

void decode_background();                      // fills background_pixels from the built-in picture
void draw_background(int32_t x0, int32_t y0);  // copies the picture into the Framebuffer
void prepare_palette_and_font();               // fills palette_colours and font_atlas
// The built-in cursor codes, one per call, row by row; a read after the last yields 0.
int32_t read_cursor_code();
// Starts the cursor codes over from the first (for tests and tools).
void rewind_cursor_codes();

// --- glyphs ---
// First atlas column of the glyph cell of a character code (0..255).
inline int32_t glyph_cell_column(uint32_t code) {
    return (code < uint32_t(first_glyph_code) ? 0 : int32_t(code) - first_glyph_code) * glyph_width;
}
// Whether cell pixel (k, r) of the cell starting at atlas column `column` is ink.
inline bool glyph_ink(int32_t column, int32_t k, int32_t r) {
    return palette_colours[font_atlas[r * atlas_width + column + k] & 255] != 0;
}
// The ink of cell row r (0..11) as 9 bits, bit k = glyph_ink(column, k, r):
// from the table prepare_palette_and_font builds when the column is a
// glyph's first, else tested pixel by pixel. For loops that draw many cells.
uint32_t glyph_row_mask(int32_t column, int32_t r);
void build_row_gradient();
// Draws `length` bytes (up to a zero byte) from (x, y), 9 pixels apart, with the
// row gradient, clipped to the pane.
void draw_pane_text(int32_t x, int32_t y, const uint8_t* text, int32_t length);
void draw_pane_glyph(int32_t x, int32_t y, int32_t cell_column);

// --- ticker text ---
// Ticker cells lie ticker_cell_width pixels apart (glyphs are one wider, so
// neighbours may touch).
constexpr int32_t ticker_cell_width = 8;
// Draws text from (x, y), one cell per character, starting in `colour`. The
// colour tags "{R}", "{G}", "{B}", "{W}" and "{D}" change the colour for the
// cells after them, and every "{", character, "}" triple is hidden: its
// three cells stay empty. Returns the colour in effect after the last cell.
uint32_t draw_ticker_text(int32_t x, int32_t y, const uint8_t* text, int32_t length, uint32_t colour);
// One glyph cell (its first atlas column) in one colour, clipped to the
// ticker's columns, layout::ticker_left - 2 <= X < layout::ticker_right - 6,
// and to the frame.
void draw_ticker_glyph(int32_t x, int32_t y, int32_t cell_column, uint32_t colour);
// Whether a colour tag starts at index i (from 0) of the text; sets *colour if so.
bool ticker_tag_colour(const uint8_t* text, int32_t length, int32_t i, uint32_t* colour);

// --- primitives ---
// Translucent triangle: colour is 0xAARRGGBB with the blend weight in the top byte.
void blend_triangle(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3, uint32_t colour);
// One pixel of the blend: each channel (s * a + d * (256 - a)) >> 8, alpha 0..255.
uint32_t blend_colour(uint32_t dst, uint32_t src, uint32_t alpha);
// Nearest integer, exact halves to the even neighbour (values beyond +-1e9 clamp there).
int64_t round_half_even(double v);
void draw_ticker_bar();
// The cursor sprite's colours: cursor_entries entries, cursor_size per
// sprite row, 0 transparent; filled by set_up (all 0 before, so the cursor
// draws nothing).
extern uint32_t cursor_table[cursor_entries];
// The colour of a cursor code: 1 white, 2 near-black outline, 3 grey; 0 (and
// anything else) transparent.
uint32_t cursor_colour(int32_t code);
void draw_cursor(int32_t x, int32_t y);

}  // namespace render
