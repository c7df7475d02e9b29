// e2e_edges: how crisp a full-screen screenshot of the real viewer is. It
// takes the frame the viewer drew (800 x 600, from e2e_frames --write) and a
// screenshot of the whole screen, places the frame as the back ends do
// (platform/common/placement.h) and checks two things:
//
// - every frame pixel in the middle of a one-colour 3 x 3 patch shows its
//   colour at the centre of its place on the screen (so the picture, and the
//   hover box that the pointer's position chose, are where they belong);
// - every sharp edge of the page text (two frame pixels of different colour,
//   each the same as its outer neighbour and the rows above and below) is at
//   most one blended screen pixel wide; the share of wider edges is reported
//   and must not exceed LIMIT percent.
//
//   e2e_edges FRAME.ppm SHOT.ppm LIMIT [--integer]
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/common/placement.h"

namespace {

constexpr int W = 800, H = 600;
// The text pane, where the page's glyphs are; the ticker below it moves.
constexpr int pane_left = 44, pane_right = 762, pane_top = 185, pane_bottom = 579;

struct Picture {
    int w = 0, h = 0;
    std::vector<uint32_t> px;
    uint32_t at(int x, int y) const { return px[size_t(y) * size_t(w) + size_t(x)]; }
};

bool read_ppm(const char* path, Picture* p) {
    std::FILE* f = std::fopen(path, "rb");
    if (!f) return false;
    int maxval = 0;
    bool ok = std::fscanf(f, "P6 %d %d %d", &p->w, &p->h, &maxval) == 3 && maxval == 255 && std::fgetc(f) != EOF;
    if (ok) {
        std::vector<uint8_t> raw(size_t(p->w) * size_t(p->h) * 3);
        ok = std::fread(raw.data(), 1, raw.size(), f) == raw.size();
        p->px.resize(size_t(p->w) * size_t(p->h));
        for (size_t i = 0; ok && i < p->px.size(); ++i)
            p->px[i] = uint32_t(raw[3 * i]) << 16 | uint32_t(raw[3 * i + 1]) << 8 | raw[3 * i + 2];
    }
    std::fclose(f);
    return ok;
}

int channel_distance(uint32_t a, uint32_t b) {
    int d = 0;
    for (int s = 0; s <= 16; s += 8) {
        int c = std::abs(int((a >> s) & 0xFF) - int((b >> s) & 0xFF));
        if (c > d) d = c;
    }
    return d;
}

// Where the centre of frame pixel i lands on the screen, along one axis.
int centre(int origin, int size, int frame_size, int i) {
    return origin + int((int64_t(2 * i + 1) * size) / (2 * frame_size));
}

struct Counts {
    int edges = 0, wide = 0;
};

// One edge between frame pixels (x, y) and (x + dx, y + dy): the screen
// pixels from the centre of the pixel before it to the centre of the one after
// it must go from one colour to the other with at most one in between.
void measure(const Picture& frame, const Picture& shot, const platform::common::Placement& p, int x, int y, int dx,
             int dy, Counts* n) {
    uint32_t a = frame.at(x, y), b = frame.at(x + dx, y + dy);
    int contrast = channel_distance(a, b);
    if (contrast < 64) return;
    // Two-pixel plateaus on both sides, three rows (or columns) deep.
    for (int k = -1; k <= 1; ++k) {
        int ox = dy * k, oy = dx * k;  // across the edge's direction
        if (frame.at(x - dx + ox, y - dy + oy) != a || frame.at(x + ox, y + oy) != a) return;
        if (frame.at(x + dx + ox, y + dy + oy) != b || frame.at(x + 2 * dx + ox, y + 2 * dy + oy) != b) return;
    }
    ++n->edges;
    int tol = contrast / 6;
    int from, to, fixed;
    if (dx) {
        from = centre(p.x, p.w, W, x - 1);
        to = centre(p.x, p.w, W, x + 2);
        fixed = centre(p.y, p.h, H, y);
    } else {
        from = centre(p.y, p.h, H, y - 1);
        to = centre(p.y, p.h, H, y + 2);
        fixed = centre(p.x, p.w, W, x);
    }
    auto pixel = [&](int i) { return dx ? shot.at(i, fixed) : shot.at(fixed, i); };
    int last_a = -1, first_b = -1;
    for (int i = from; i <= to; ++i) {
        if (channel_distance(pixel(i), a) <= tol) last_a = i;
        if (first_b < 0 && channel_distance(pixel(i), b) <= tol) first_b = i;
    }
    if (last_a < 0 || first_b < 0 || first_b - last_a - 1 > 1) ++n->wide;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: e2e_edges FRAME.ppm SHOT.ppm LIMIT [--integer]\n");
        return 2;
    }
    Picture frame, shot;
    if (!read_ppm(argv[1], &frame) || frame.w != W || frame.h != H || !read_ppm(argv[2], &shot)) {
        std::fprintf(stderr, "FAIL: cannot read %s or %s\n", argv[1], argv[2]);
        return 1;
    }
    const double limit = std::atof(argv[3]);
    const bool integer = argc > 4 && std::strcmp(argv[4], "--integer") == 0;
    platform::common::Placement p = platform::common::place_frame(shot.w, shot.h, W, H, integer);

    int misplaced = 0, checked = 0;
    for (int y = 1; y < pane_bottom; ++y)
        for (int x = 1; x < W - 1; ++x) {
            uint32_t c = frame.at(x, y);
            bool flat = true;
            for (int k = -1; k <= 1 && flat; ++k)
                for (int j = -1; j <= 1 && flat; ++j) flat = frame.at(x + j, y + k) == c;
            if (!flat) continue;
            ++checked;
            if (channel_distance(shot.at(centre(p.x, p.w, W, x), centre(p.y, p.h, H, y)), c) > 8) {
                if (misplaced++ < 5)
                    std::fprintf(stderr, "frame pixel (%d, %d) %06X shows as %06X\n", x, y, c,
                                 shot.at(centre(p.x, p.w, W, x), centre(p.y, p.h, H, y)));
            }
        }

    Counts n;
    for (int y = pane_top + 1; y < pane_bottom - 1; ++y)
        for (int x = pane_left + 1; x < pane_right - 2; ++x) {
            measure(frame, shot, p, x, y, 1, 0, &n);
            if (y < pane_bottom - 2) measure(frame, shot, p, x, y, 0, 1, &n);
        }
    double share = n.edges ? 100.0 * n.wide / n.edges : 100.0;
    std::printf("%dx%d%s: %d of %d glyph edges wider than one pixel (%.1f%%); %d of %d flat pixels misplaced\n",
                shot.w, shot.h, integer ? " (whole factors)" : "", n.wide, n.edges, share, misplaced, checked);
    if (n.edges < 1000 || share > limit || misplaced > checked / 1000) {
        std::fprintf(stderr, "FAIL: %s is not crisp or not in place (limit %.1f%%)\n", argv[2], limit);
        return 1;
    }
    return 0;
}
