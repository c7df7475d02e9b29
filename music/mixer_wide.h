// mixer_wide.h: the mixer's AVX2 loops (mixer_wide.cpp) and AVX-512 loops
// (mixer_wide512.cpp), only on x86 and only to be called where the processor
// has AVX2, or AVX-512 F and BW. They add into out exactly what
// mix_plain_scalar and mix_ramp_scalar (mixer_loops.h) add. Both widths run
// one control flow (mixer_wide_loops.h) over their own lane primitives;
// QUILLON_AVX2 and QUILLON_AVX512 are their targets, which every function of
// a width's code carries.
#pragma once
#include <cstdint>

#include "music/mixer_cut.h"
#include "platform/cpu.h"

#ifdef QUILLON_X86
#define QUILLON_AVX2 __attribute__((target("avx2")))
#define QUILLON_AVX512 __attribute__((target("avx2,avx512f,avx512bw")))

namespace music {

// n frames at constant gains from position on, by delta a frame, into out
// (left, right, ...); length is the sample's length in frames. The last turn
// may add 0 to values of out up to 16 past its frames, as far as out_end.
QUILLON_AVX2 void mix_plain_avx2(const int16_t* s, int32_t length, int64_t& position, int64_t delta, float* out,
                                 const float* out_end, int32_t n, float left, float right);
// The same with the gains moving by their steps after every frame.
QUILLON_AVX2 void mix_ramp_avx2(const int16_t* s, int32_t length, int64_t& position, int64_t delta, float* out,
                                const float* out_end, int32_t n, float& left, float& right, float left_step,
                                float right_step);
// n frames at constant gains round a forward loop from start to end (32.32
// frames) from position on (whose frame is at most end's), pass by pass as
// the mixer makes them, each lap as mix_plain_avx2 mixes it (cut_pass and
// wrap_forward, mixer_cut.h; pace is the voice's, with products).
QUILLON_AVX2 void mix_laps_avx2(const int16_t* s, int32_t length, int64_t start, int64_t end, Pace& pace,
                                int64_t& position, float* out, const float* out_end, int32_t n, float left,
                                float right);
// The same three sixteen frames a turn, only where the processor has AVX-512
// F and BW (mixer_wide512.cpp); a part turn stores only its own frames.
QUILLON_AVX512 void mix_plain_avx512(const int16_t* s, int32_t length, int64_t& position, int64_t delta, float* out,
                                     int32_t n, float left, float right);
QUILLON_AVX512 void mix_laps_avx512(const int16_t* s, int32_t length, int64_t start, int64_t end, Pace& pace,
                                    int64_t& position, float* out, int32_t n, float left, float right);
QUILLON_AVX512 void mix_ramp_avx512(const int16_t* s, int32_t length, int64_t& position, int64_t delta, float* out,
                                    int32_t n, float& left, float& right, float left_step, float right_step);
}  // namespace music
#endif
