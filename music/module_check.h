// module_check.h: the checks that bytes handed in as a module pass before the
// player loads them, shared by the music programs and the C library so that
// both refuse the same modules: not empty, beginning with the XM id as the
// loader tests it (magic.h), and no larger than the player's heap could ever
// hold. What passes may still fail its load (counts or sizes beyond what the
// loader accepts).
//
//   switch (music::module_refusal(bytes, size)) { case music::ModuleRefusal::none: load; ... }
#pragma once
#include <cstddef>
#include <cstdint>

#include "music/magic.h"
#include "platform/heap.h"

namespace music {

enum class ModuleRefusal { none, empty, not_xm, too_large };

inline ModuleRefusal module_refusal(const uint8_t* bytes, size_t size) {
    if (!bytes || size == 0) return ModuleRefusal::empty;
    if (!xm_magic_matches(bytes, size)) return ModuleRefusal::not_xm;
    if (size > platform::heap_limit) return ModuleRefusal::too_large;
    return ModuleRefusal::none;
}

}  // namespace music
