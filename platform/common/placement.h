// placement.h: where a back end puts the frame on an output larger or smaller
// than the frame (a full screen that keeps its own mode, a scaled window), and
// which frame pixel a pointer position on that output falls on, as plain
// integer arithmetic (no platform calls), so every back end places the frame
// alike and the rules can be tested alone.
//
//   Placement p = place_frame(out_w, out_h, 800, 600, integer_only);
//   draw the frame into (p.x, p.y, p.w, p.h), black bars around it; a back
//   end that can, enlarges by p.factor with nearest-neighbour into a
//   p.factor * 800 x p.factor * 600 stage first and then reduces that stage
//   linearly into the rectangle (when p.w == p.factor * 800 the second pass
//   is a plain copy). A back end without stages uses area_scale.h, which
//   gives the same picture in one pass.
//   frame_point(p, 800, 600, ...) maps a pointer position back.
//
// The frame keeps its aspect and is centred. The stage factor is the next
// whole factor at or above the scale, so the linear pass only ever reduces:
// each output pixel then mixes at most two neighbouring frame pixels, and an
// edge between two frame pixels is at most one blended output pixel wide at
// any scale (1.28, 1.8, 2.4, ...). Enlarging the fraction linearly instead
// would smear every edge over up to two output pixels.
// integer_only keeps the blocks exact and leaves wider bars instead. An
// output smaller than the frame is fitted downwards (factor 1: one
// reduction, no row or column dropped).
#pragma once
#include <cstdint>

namespace platform::common {

struct Placement {
    int factor;      // whole-number factor of the nearest-neighbour stage, at least 1
    int x, y, w, h;  // the frame's rectangle on the output, in output pixels
};

inline Placement place_frame(int out_w, int out_h, int frame_w, int frame_h, bool integer_only) {
    Placement p{1, 0, 0, frame_w, frame_h};
    if (out_w <= 0 || out_h <= 0 || frame_w <= 0 || frame_h <= 0) return p;
    int kx = out_w / frame_w, ky = out_h / frame_h;
    p.factor = kx < ky ? kx : ky;
    if (p.factor < 1) p.factor = 1;
    if (integer_only && out_w >= frame_w && out_h >= frame_h) {
        p.w = frame_w * p.factor;
        p.h = frame_h * p.factor;
    } else if (int64_t(out_w) * frame_h <= int64_t(out_h) * frame_w) {  // the width decides
        p.w = out_w;
        p.h = int((int64_t(out_w) * frame_h + frame_w / 2) / frame_w);
    } else {
        p.h = out_h;
        p.w = int((int64_t(out_h) * frame_w + frame_h / 2) / frame_h);
    }
    if (!integer_only) {  // the smallest stage that holds the rectangle
        p.factor = (p.w + frame_w - 1) / frame_w;
        int fh = (p.h + frame_h - 1) / frame_h;
        if (fh > p.factor) p.factor = fh;
        if (p.factor < 1) p.factor = 1;
    }
    p.x = (out_w - p.w) / 2;
    p.y = (out_h - p.h) / 2;
    return p;
}

// The frame pixel under a pointer at (x, y) in window coordinates, on a window
// of win_w x win_h coordinates whose output has out_w x out_h pixels (more on
// a high-density screen). Positions over the bars give the nearest edge
// pixel, so the pointer is always somewhere on the frame.
inline void frame_point(const Placement& p, int frame_w, int frame_h, int win_w, int win_h, int out_w, int out_h,
                        int x, int y, int* fx, int* fy) {
    int64_t px = win_w > 0 ? int64_t(x) * out_w / win_w : x;
    int64_t py = win_h > 0 ? int64_t(y) * out_h / win_h : y;
    int64_t ux = p.w > 0 ? (px - p.x) * frame_w : 0;
    int64_t uy = p.h > 0 ? (py - p.y) * frame_h : 0;
    // floor division, also left of and above the frame
    int64_t cx = ux >= 0 ? ux / p.w : -((-ux + p.w - 1) / p.w);
    int64_t cy = uy >= 0 ? uy / p.h : -((-uy + p.h - 1) / p.h);
    *fx = int(cx < 0 ? 0 : cx >= frame_w ? frame_w - 1 : cx);
    *fy = int(cy < 0 ? 0 : cy >= frame_h ? frame_h - 1 : cy);
}

}  // namespace platform::common
