// Scaling by area in software: exact factors give exact blocks, any factor
// keeps every edge at most one blended pixel wide and every source pixel's
// share of the picture, and a reduction averages without dropping anything.
#include <gtest/gtest.h>

#include <vector>

#include "platform/common/area_scale.h"

using namespace platform::common;

namespace {

std::vector<uint32_t> scale(const std::vector<uint32_t>& src, int sw, int sh, int dw, int dh) {
    AreaScaler s;
    std::vector<uint32_t> dst(size_t(dw) * size_t(dh), 0xDEADBEEF);
    area_scale(s, reinterpret_cast<const uint8_t*>(src.data()), sw, sh, sw * 4, reinterpret_cast<uint8_t*>(dst.data()),
               dw, dh, dw * 4);
    return dst;
}

}  // namespace

TEST(AreaScale, SmallPicturesByHand) {
    const struct {
        int sw, sh, dw, dh;
        std::vector<uint32_t> src, want;
    } cases[] = {
        {2, 1, 2, 1, {0x00112233, 0xFF445566}, {0x00112233, 0xFF445566}},        // same size: a copy, all four bytes
        {2, 1, 4, 1, {0x000000, 0xFFFFFF}, {0x000000, 0x000000, 0xFFFFFF, 0xFFFFFF}},  // 2x: blocks
        {2, 1, 3, 1, {0x000000, 0xFFFFFF}, {0x000000, 0x808080, 0xFFFFFF}},    // 1.5x: one blended pixel
        {4, 1, 2, 1, {0x000000, 0x202020, 0x404040, 0xFFFFFF}, {0x101010, 0xA0A0A0}},  // half: pairs averaged
        {3, 1, 2, 1, {0x000000, 0x606060, 0xC0C0C0}, {0x202020, 0xA0A0A0}},    // 2/3: the middle one shared
        {1, 2, 1, 3, {0x0000FF, 0x00FF00}, {0x0000FF, 0x008080, 0x00FF00}},    // down the columns alike
    };
    for (const auto& c : cases) {
        std::vector<uint32_t> got = scale(c.src, c.sw, c.sh, c.dw, c.dh);
        EXPECT_EQ(got, c.want) << c.sw << "x" << c.sh << " -> " << c.dw << "x" << c.dh;
    }
}

TEST(AreaScale, EdgesStayOnePixelWideAtAnyFactor) {
    // Columns of 1, 2 and 3 pixels, black and white: only an output pixel
    // that straddles an edge between two frame pixels may be blended (so an
    // edge is at most one pixel wide), and the white covers its share of the
    // row.
    std::vector<uint32_t> row;
    for (int run = 0; row.size() < 800; ++run)
        for (int k = 0; k <= run % 3; ++k) row.push_back(run % 2 ? 0xFFFFFF : 0);
    row.resize(800);
    int64_t white = 0;
    for (uint32_t p : row) white += p ? 255 : 0;
    for (int dw : {1024, 1440, 1920, 960, 500}) {
        std::vector<uint32_t> got = scale(row, 800, 1, dw, 1);
        int64_t sum = 0;
        for (int i = 0; i < dw; ++i) {
            const uint32_t v = got[size_t(i)] & 0xFF;
            sum += v;
            if (dw < 800 || v == 0 || v == 0xFF) continue;
            // A blended pixel must straddle an edge: blur nowhere else.
            bool straddles = false;
            for (int j = 1; j < 800 && !straddles; ++j)
                straddles = row[size_t(j)] != row[size_t(j - 1)] && int64_t(i) * 800 < int64_t(j) * dw &&
                            int64_t(j) * dw < int64_t(i + 1) * 800;
            ASSERT_TRUE(straddles) << dw << ": output pixel " << i << " is " << v;
        }
        EXPECT_NEAR(double(sum) * 800 / dw, double(white), 800.0) << dw;  // rounding, at most one level a pixel
    }
}
