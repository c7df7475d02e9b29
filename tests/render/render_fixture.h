// render_fixture.h: puts the renderer into the state the viewer's start-up
// leaves it in (render::set_up: decoded picture, palette and font, gradient,
// cursor colours), for the renderer's tests.
//
//   TEST(Glyphs, X) { render_test::start_up(); render_test::clear(0); ... }
#pragma once
#include <cstdint>

#include "render/frame.h"
#include "render/layout.h"
#include "render/render.h"

namespace render_test {

inline void start_up() {
    static bool done = false;
    if (done) return;
    done = true;
    render::set_up();
}

// Fills the Framebuffer; the next draw_frame draws every row over it.
inline void clear(uint32_t colour) {
    for (uint32_t& p : render::Framebuffer) p = colour;
    render::redraw_whole_frame();
}
inline uint32_t& at(int x, int y) { return render::Framebuffer[y * render::frame_width + x]; }

}  // namespace render_test
