// interpolation_hash_test: the built-in module's first 400 blocks (about
// 9.3 s) at each interpolation, hashed (64-bit FNV-1a over the 16-bit
// little-endian frames the player hands to the sound card). The values are
// the same on every processor: this test runs natively, on aarch64 under the
// emulator (scripts/test-aarch64) and as WebAssembly under node
// (scripts/test-web); a sum, product or rounding that differs anywhere moves
// them. A change meant to move them updates the values and says why.
#include <gtest/gtest.h>

#include <cstdint>

#include "music/format.h"
#include "music/offline.h"
#include "music/player.h"

extern const unsigned char builtin_module[];
extern const unsigned int builtin_module_size;

namespace {

TEST(BuiltinModule, EachInterpolationRendersTheSameBytesEverywhere) {
    const struct {
        int32_t interpolation;
        uint64_t hash;
    } cases[] = {{0, 0x352daa0499751723ull}, {1, 0xb91ade49b168a72bull}, {2, 0x4199c02611136af6ull}};
    music::player_set_volume(64);
    for (const auto& c : cases) {
        music::player_set_interpolation(c.interpolation);
        ASSERT_EQ(music::offline_start(builtin_module, int32_t(builtin_module_size), 1), 1);
        uint64_t hash = 0xcbf29ce484222325ull;
        for (int b = 0; b < 400; ++b) {
            const uint8_t* block = music::offline_block();
            ASSERT_EQ(block != nullptr, true);
            for (int32_t i = 0; i < music::block_bytes; ++i) hash = (hash ^ block[i]) * 0x100000001b3ull;
        }
        music::offline_stop();
        EXPECT_EQ(hash, c.hash) << "interpolation " << c.interpolation << ": " << hash;
    }
    music::player_set_interpolation(0);
}

}  // namespace
