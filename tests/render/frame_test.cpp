// One frame composed by render::draw_frame against its known checksum:
// background, 36 page rows with box-drawing art, two hover boxes, the ticker
// bar, ticker cells and the cursor. On a mismatch the frame is written as
// frame_actual.png next to this test's binary, so a person can look at it;
// if the change is intended, put the printed checksum below.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "png.h"
#include "render/frame.h"
#include "render_fixture.h"

namespace {

constexpr uint64_t expected_checksum = 0xa5d0802c13df76afull;

uint64_t fnv1a(const uint32_t* p, size_t n) {
    uint64_t h = 1469598103934665603ull;
    for (size_t i = 0; i < n; ++i)
        for (int s = 0; s < 32; s += 8) h = (h ^ ((p[i] >> s) & 255)) * 1099511628211ull;
    return h;
}

std::string page_row(int i) {
    // a framed table with a heading, shade bars and accented text
    static const char* rows[] = {
        "   \xC9\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD"
        "\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xBB",
        "   \xBA  MONTHLY CHART  -  caf\x82, na\x8Bve, \x85 la carte     \xBA",
        "   \xC8\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD"
        "\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xBC",
    };
    if (i < 3) return rows[i];
    std::string s = "  " + std::to_string(i - 2) + ". Group " + char('A' + i % 26) + "\t";
    s.resize(24, ' ');
    for (int k = 0; k < (i * 7) % 40; ++k) s += k % 4 == 3 ? '\xB1' : '\xDB';
    s.resize(80, '\xB0');
    return s;
}

// The frame: 36 page rows at the rest offset, the hover boxes of menu row 3
// and the down arrow, a ticker window without tags in yellow, the cursor.
void compose() {
    static std::string rows[render::pane_row_slots];
    static const std::string ticker =
        "  WELCOME TO QUILLON - THE TEXT ART CHART MAGAZINE -- F1 TO F10 SELECT A PAGE";
    render::Frame f;
    f.rows_x = layout::pane_left - 2;
    f.rows_y = layout::pane_top + 13 - 12;
    for (int i = 0; i < render::pane_row_slots; ++i) {
        rows[i] = page_row(i);
        f.rows[i] = {reinterpret_cast<const uint8_t*>(rows[i].data()), int32_t(rows[i].size())};
    }
    const int32_t menu_top = layout::menu_row_top[3];
    f.boxes[f.box_count++] = {layout::menu_left, menu_top, layout::menu_left + layout::menu_width,
                              menu_top + layout::menu_row_height};
    const layout::Spot d = layout::down_arrow;
    f.boxes[f.box_count++] = {d.x, d.y, d.x + d.width, d.y + d.height};
    f.ticker = {reinterpret_cast<const uint8_t*>(ticker.data()), int32_t(ticker.size())};
    f.ticker_x = -3;
    f.ticker_colour = 0xFFFF55;
    f.cursor_x = 720;
    f.cursor_y = 190;
    EXPECT_EQ(render::draw_frame(f), 0xFFFF55u);
}

}  // namespace

TEST(Frame, ComposedFrameMatchesItsChecksum) {
    render_test::start_up();
    render_test::clear(0);
    compose();
    const uint64_t sum = fnv1a(render::Framebuffer, 800 * 600);
    if (sum != expected_checksum) {
        const std::string path = std::string(QUILLON_TEST_OUTPUT_DIR) + "/frame_actual.png";
        render_test::write_png(path, render::Framebuffer, 800, 600);
        ADD_FAILURE() << "frame checksum 0x" << std::hex << sum << ", expected 0x" << expected_checksum
                      << "; the frame is in " << path;
    }
    // drawing the same frame again over a dirty buffer gives the same pixels
    render_test::clear(0x00FF00FF);
    compose();
    EXPECT_EQ(fnv1a(render::Framebuffer, 800 * 600), sum);
}

// Frame after frame, draw_frame draws again only the rows that can have
// changed; each result must be the frame drawn whole. The sequence moves
// every input on its own and together: the ticker alone (a reader reading),
// the rows scrolling and changing page, hover boxes coming, going and
// moving (also over the pane and the ticker, and cut by the frame's edges),
// the cursor anywhere (over boxes, text and ticker, half off the frame).
TEST(Frame, FramesDrawnOverTheLastEqualFramesDrawnWhole) {
    render_test::start_up();
    static std::string rows[60];
    for (int i = 0; i < 60; ++i) rows[i] = page_row(i);
    static const std::string ticker = "  {R}RED {G}GREEN {W}WHITE -- THE TICKER RUNS ON AND ON AND ON {D}GREY";
    auto make = [&](int step) {
        render::Frame f;
        const int scroll = step < 20 ? 0 : (step - 20) * 5;  // scrolling from step 20
        const int top = std::min(scroll / 12, 20) + (step >= 40 ? 3 : 0);  // another page from step 40
        f.rows_x = layout::pane_left - 2;
        f.rows_y = layout::pane_top + 13 - 12 - scroll % 12;
        for (int i = 0; i < render::pane_row_slots; ++i)
            f.rows[i] = {reinterpret_cast<const uint8_t*>(rows[top + i].data()), int32_t(rows[top + i].size())};
        const struct {
            render::Box box;
            int from, to;
        } boxes[] = {
            {{layout::menu_left, 20, layout::menu_left + layout::menu_width, 30}, 3, 9},
            {{layout::menu_left, 32, layout::menu_left + layout::menu_width, 42}, 6, 12},
            {{700, 170, 760, 590}, 14, 16},   // over the pane and the ticker
            {{-20, -5, 30, 12}, 17, 18},       // cut by the frame's corner
            {{500, 595, 900, 640}, 18, 19},    // below the frame
        };
        for (const auto& b : boxes)
            if (step >= b.from && step <= b.to) f.boxes[f.box_count++] = b.box;
        const int32_t cursor[][2] = {{400, 300}, {400, 300}, {700, 25}, {702, 27}, {-5, -5}, {790, 590},
                                     {760, 575}, {10, 200},  {0, 0},    {401, 599}, {733, 185}};
        const int c = step < 4 ? 0 : (step * 3) % 11;
        f.cursor_x = cursor[c][0];
        f.cursor_y = cursor[c][1];
        f.ticker = {reinterpret_cast<const uint8_t*>(ticker.data()), int32_t(ticker.size())};
        f.ticker_x = -(step % 8);
        f.ticker_colour = step < 30 ? 0xFFFFFF : 0xBBBBBB;
        return f;
    };
    render_test::clear(0x00FF00FF);
    std::vector<uint32_t> drawn_over(800 * 600);
    for (int step = 0; step < 50; ++step) {
        const render::Frame f = make(step);
        const uint32_t colour_over = render::draw_frame(f);
        drawn_over.assign(render::Framebuffer, render::Framebuffer + 800 * 600);
        render_test::clear(0x00FF00FF);
        const uint32_t colour_whole = render::draw_frame(f);
        ASSERT_EQ(colour_over, colour_whole) << "step " << step;
        int differ = 0, first = -1;
        for (int i = 0; i < 800 * 600; ++i)
            if (drawn_over[size_t(i)] != render::Framebuffer[i]) {
                if (first < 0) first = i;
                ++differ;
            }
        ASSERT_EQ(differ, 0) << "step " << step << ", first at (" << first % 800 << ", " << first / 800 << ")";
    }
}
