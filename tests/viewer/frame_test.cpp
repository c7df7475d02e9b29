// The frame the benchmarks time is the viewer's: the viewer runs on the
// scripted back end with the benchmarks' pointer until the frame their scene
// describes, and that presented frame must be, pixel for pixel, the one
// frame_scene composes through render::draw_frame.
#include <gtest/gtest.h>

#include <vector>

#include "bench/render/frame_scene.h"
#include "display/display_state.h"
#include "fake_player.h"
#include "platform/keys.h"
#include "viewer_fixture.h"

namespace {

using namespace platform;

TEST(ViewerFrame, TheBenchmarksComposeTheViewersFrame) {
    script::reset();
    script::keep_presented(false);
    script::keep_calls(false);
    app::viewer = app::ViewerState{};
    display::display_state = display::DisplayState{};
    viewer_test::player_calls.clear();

    const int n = frame_scene::viewer_frame;
    script::mouse(1, frame_scene::pointer_x, frame_scene::pointer_y, false);
    script::key_down(VK_ESCAPE, n, n);
    std::vector<uint32_t> viewer_frame;
    script::on_present([&](const script::Presented& p) {
        if (p.frame != n) return;
        ASSERT_EQ(p.width, 800u);
        ASSERT_EQ(p.height, 600u);
        viewer_frame.assign(size_t(p.width) * p.height, 0);
        for (uint32_t y = 0; y < p.height; ++y)
            for (uint32_t x = 0; x < p.width; ++x) {
                const uint8_t* b = p.bytes.data() + size_t(p.pitch) * y + size_t(x) * 4;
                viewer_frame[size_t(y) * p.width + x] = uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16;
            }
    });
    ASSERT_EQ(app::viewer_run(), 0);
    ASSERT_EQ(script::presented_count(), 1 + n);
    ASSERT_EQ(viewer_frame.size(), size_t(800 * 600));

    viewer_test::clear_frame(0x00FF00FF);
    frame_scene::start_up();
    frame_scene::compose();
    int differ = 0, first = -1;
    for (size_t i = 0; i < viewer_frame.size(); ++i)
        if (render::Framebuffer[i] != viewer_frame[i]) {
            if (first < 0) first = int(i);
            ++differ;
        }
    EXPECT_EQ(differ, 0) << "first at (" << first % 800 << ", " << first / 800 << ")";

    // The scene shows what makes a frame dear: a full pane, a hover box and
    // ticker text inside the window.
    const render::Frame& f = frame_scene::frame();
    EXPECT_EQ(f.box_count, 1);
    int filled = 0;
    for (const render::TextRun& row : f.rows) filled += row.length > 0;
    EXPECT_GE(filled, render::pane_row_slots / 2);
    bool ticker_ink = false;
    for (int x = 42; x < 759 && !ticker_ink; ++x)
        for (int y = 587; y < 599; ++y) ticker_ink |= viewer_test::pixel(x, y) != 0x001122;
    EXPECT_TRUE(ticker_ink);
}

}  // namespace
