// area_scale.h: scales a picture of 32-bit pixels by area, in software, for a
// back end that has no stage to enlarge into (the Win32 full screen that keeps
// the desktop's mode). Each output pixel is the average of the source pixels
// it covers, weighted by how much of each it covers, channel by channel (the
// four bytes of a pixel each on their own, so any 32-bit layout works). That
// is the picture of placement.h's two passes: an edge between two source
// pixels is at most one blended output pixel wide when enlarging, and no row
// or column is dropped when reducing.
//
//   platform::common::AreaScaler s;
//   area_scale(s, src, src_w, src_h, src_pitch, dst, dst_w, dst_h, dst_pitch);
//
// Pitches are in bytes. The scaler keeps its weight tables and one
// intermediate picture between calls, made anew when a size changes.
#pragma once
#include <cstdint>
#include <vector>

namespace platform::common {

struct AreaTaps {
    std::vector<int> first, count;   // per output pixel: its first source pixel and how many
    std::vector<uint32_t> weight;    // per tap, out of 65,536; count[i] taps per output pixel in order
    std::vector<int> start;          // per output pixel: its first tap in weight
};

struct AreaScaler {
    int src_w = 0, src_h = 0, dst_w = 0, dst_h = 0;
    AreaTaps across, down;
    std::vector<uint32_t> rows;  // src_h rows of dst_w pixels, scaled across
};

// The taps of every output pixel on an axis of `from` source pixels shown as
// `to` output pixels: output pixel i covers [i * from, (i + 1) * from) in
// units of 1 / to source pixel.
inline void area_taps(int from, int to, AreaTaps* t) {
    t->first.assign(size_t(to), 0);
    t->count.assign(size_t(to), 0);
    t->start.assign(size_t(to), 0);
    t->weight.clear();
    for (int i = 0; i < to; ++i) {
        const int64_t lo = int64_t(i) * from, hi = int64_t(i + 1) * from;
        const int j0 = int(lo / to), j1 = int((hi - 1) / to);
        t->first[size_t(i)] = j0;
        t->count[size_t(i)] = j1 - j0 + 1;
        t->start[size_t(i)] = int(t->weight.size());
        uint32_t left = 65536;
        for (int j = j0; j <= j1; ++j) {
            const int64_t a = lo > int64_t(j) * to ? lo : int64_t(j) * to;
            const int64_t b = hi < int64_t(j + 1) * to ? hi : int64_t(j + 1) * to;
            uint32_t w = j == j1 ? left : uint32_t(((b - a) * 65536 + from / 2) / from);
            if (w > left) w = left;
            left -= w;
            t->weight.push_back(w);
        }
    }
}

inline uint32_t area_mix(const uint32_t* px, int step, const uint32_t* w, int n) {
    uint32_t c[4] = {32768, 32768, 32768, 32768};  // rounding
    for (int k = 0; k < n; ++k) {
        const uint32_t p = px[size_t(k) * size_t(step)];
        for (int ch = 0; ch < 4; ++ch) c[ch] += ((p >> (8 * ch)) & 0xFF) * w[k];
    }
    return (c[0] >> 16) | (c[1] >> 16) << 8 | (c[2] >> 16) << 16 | (c[3] >> 16) << 24;
}

inline void area_scale(AreaScaler& s, const uint8_t* src, int src_w, int src_h, int32_t src_pitch, uint8_t* dst,
                       int dst_w, int dst_h, int32_t dst_pitch) {
    if (src_w <= 0 || src_h <= 0 || dst_w <= 0 || dst_h <= 0) return;
    if (s.src_w != src_w || s.dst_w != dst_w) area_taps(src_w, dst_w, &s.across);
    if (s.src_h != src_h || s.dst_h != dst_h) area_taps(src_h, dst_h, &s.down);
    s.src_w = src_w;
    s.src_h = src_h;
    s.dst_w = dst_w;
    s.dst_h = dst_h;
    s.rows.resize(size_t(src_h) * size_t(dst_w));
    for (int y = 0; y < src_h; ++y) {
        const uint32_t* in = reinterpret_cast<const uint32_t*>(src + size_t(y) * size_t(src_pitch));
        uint32_t* out = s.rows.data() + size_t(y) * size_t(dst_w);
        for (int x = 0; x < dst_w; ++x)
            out[x] = area_mix(in + s.across.first[size_t(x)], 1, s.across.weight.data() + s.across.start[size_t(x)],
                              s.across.count[size_t(x)]);
    }
    for (int y = 0; y < dst_h; ++y) {
        uint32_t* out = reinterpret_cast<uint32_t*>(dst + size_t(y) * size_t(dst_pitch));
        const uint32_t* col = s.rows.data() + size_t(s.down.first[size_t(y)]) * size_t(dst_w);
        const uint32_t* w = s.down.weight.data() + s.down.start[size_t(y)];
        for (int x = 0; x < dst_w; ++x) out[x] = area_mix(col + x, dst_w, w, s.down.count[size_t(y)]);
    }
}

}  // namespace platform::common
