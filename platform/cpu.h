// cpu.h: the processor features the wide loops need (pixel conversion, the
// mixer, the buffer fill), checked in one place. On x86 it defines
// QUILLON_X86 and includes <immintrin.h>; code under #ifdef QUILLON_X86 may
// use the intrinsics in functions marked __attribute__((target("avx2"))),
// ("ssse3") or ("avx2,avx512f,avx512bw") and must call them only where
// cpu_has_avx2(), cpu_has_ssse3() or cpu_has_avx512() says so. Elsewhere all
// are false. Safe to call from static initialisers:
//
//   const bool has_avx2 = platform::cpu_has_avx2();
#pragma once

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define QUILLON_X86 1
#endif

namespace platform {

#ifdef QUILLON_X86
inline bool cpu_has_avx2() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2");
}
inline bool cpu_has_ssse3() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("ssse3");
}
// AVX-512 F and BW (with AVX2), for the mixer's sixteen-frame loops.
inline bool cpu_has_avx512() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw");
}
#else
inline bool cpu_has_avx2() { return false; }
inline bool cpu_has_ssse3() { return false; }
inline bool cpu_has_avx512() { return false; }
#endif

}  // namespace platform
