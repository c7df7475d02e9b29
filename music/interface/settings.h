// settings.h: the C library's own settings (rate, rules, interpolation,
// volume, passes), shared by its files. They outlive qxm_close and are handed
// to the player before every load (interface_apply).
#pragma once
#include <cstdint>

namespace qxm {

struct Settings {
    int32_t rate = 44100;
    int32_t rules = 0;          // QXM_RULES_FT2
    int32_t interpolation = 0;  // QXM_LINEAR
    int32_t volume = 64;
    int32_t passes = 0;
};

extern Settings settings;

// Hands the settings to the player: what the next load (or restart) plays by.
void interface_apply();

}  // namespace qxm
