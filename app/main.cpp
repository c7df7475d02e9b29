// main.cpp: the program's entry. QUILLON reads no files and takes no
// options; the one exception is --version, which prints "quillon VERSION"
// and ends at once (for package tools and readers' bug reports). Any other
// argument is ignored.
//
// In the web edition the page's script also reads the shown page's text here
// (for the copy a screen reader reads): quillon_page_rows() gives the page's
// row count, quillon_page_row(i) and quillon_page_row_length(i) row i's CP437
// bytes. A new page has a new first row. quillon_page_scroll() is how far
// the text has moved up from the page's top, in pixels.
#include "app/pages.h"
#include "app/state/viewer_state.h"
#include "app/viewer.h"
#include "render/render.h"

#include <cstdio>
#include <cstring>
#include <quillon/version.h>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

extern "C" {
EMSCRIPTEN_KEEPALIVE int32_t quillon_page_rows() {
    int32_t n = app::viewer.page_length;
    return n < 0 ? 0 : n > app::current_page_rows ? app::current_page_rows : n;
}
EMSCRIPTEN_KEEPALIVE int32_t quillon_page_scroll() {
    return app::viewer.top_row * render::glyph_height + app::rest_row_offset - app::viewer.row_offset;
}
EMSCRIPTEN_KEEPALIVE const uint8_t* quillon_page_row(int32_t i) {
    return i >= 0 && i < app::current_page_rows ? app::CurrentPage[i].bytes : nullptr;
}
EMSCRIPTEN_KEEPALIVE int32_t quillon_page_row_length(int32_t i) {
    return i >= 0 && i < app::current_page_rows ? app::CurrentPage[i].length : 0;
}
}
#endif

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "--version") == 0) {
        std::fputs("quillon " QUILLON_VERSION_STRING "\n", stdout);
        return 0;
    }
    app::viewer_main();
}
