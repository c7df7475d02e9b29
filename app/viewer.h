// viewer.h: the viewer's procedures. viewer_main is the program: start-up,
// the frame loop and shutdown; the others are its per-frame steps and the
// page table they work on.
#pragma once
#include <cstdint>

#include "app/text.h"

namespace render {
struct Frame;
}

namespace app {

// Runs the viewer and returns its exit code: 0 after Escape or the quit mark,
// -1 when the display cannot be opened.
int viewer_run();
// The program's entry: viewer_run, then ends the process with its code.
[[noreturn]] void viewer_main();

// Pages (page table and selection).
void build_page_table();
void select_page(int32_t page);

// The frame loop's picture: everything this frame shows, from the state
// (page rows, hover boxes, the ticker's window, the cursor at the pointer),
// and the mouse handlers' requests of this frame. render::draw_frame draws it.
void plan_frame(render::Frame& frame);

// Keyboard navigation and scroll motion.
void view_page_rows(render::Frame& frame);  // the rows in the pane's slots
void draw_page_rows();                      // ... drawn at once
void handle_keyboard();

// Mouse controls: hover boxes into the frame, and the requests.
void menu_hover(render::Frame& frame);
void button_hover(render::Frame& frame);
void handle_menu();     // menu_hover, its boxes drawn at once
void handle_buttons();  // button_hover, likewise
// The borderless window's grip: non-zero where a press on the cover picture
// drags the window (everywhere but the menu, the buttons and the text pane).
int32_t cover_grip(int32_t x, int32_t y);

// Message ticker.
void queue_ticker_messages();               // start-up: 101 spaces, then the built-in messages
void ticker_window(render::Frame& frame);   // this frame's window, position and colour
void advance_ticker();                      // one pixel on, after the frame is drawn
void draw_ticker();                         // per frame: draws the window and moves it on
// Draws text from (x, y), 8 pixels per character, hiding the tags and
// following the colour tags, from and into ticker_draw_colour.
void draw_ticker_text(int32_t x, int32_t y, Text text);
// One glyph cell (first atlas column) in ticker_draw_colour, clipped to the
// ticker's columns.
void draw_ticker_glyph(int32_t x, int32_t y, int32_t cell_column);
// Whether a colour tag starts at 1-based `position` of t; sets *colour if so.
bool ticker_tag_colour(Text t, int32_t position, uint32_t* colour);

}  // namespace app

// The built-in music module (data/).
extern const unsigned char builtin_module[];
extern const unsigned int builtin_module_size;
