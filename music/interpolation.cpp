// interpolation.cpp: the cubic and sinc interpolations (see interpolation.h):
// their coefficient tables, the taps' reading of loops and sample ends, and
// the mixing loop.
//
// The tables are built on first use with +, -, *, / and sqrt only (all
// correctly rounded in IEEE double on every processor, and the build keeps
// the compiler from fusing them), the sine and the Bessel function from their
// series. Each phase's coefficients are rounded to 2.14 fixed point and
// sum to exactly 1 (the rounding's remainder goes to the largest), so a
// constant sample reads as itself.
//
// A frame's value is the integer sum of coefficient x sample value over the
// taps (at most about 1.3 x 2^29 in size), then one float conversion and a
// product by 2^-14, both exact or correctly rounded: nothing in it depends on
// the processor or on the order of the sum. Positions and gains move exactly
// as in the linear loops (mixer_loops.h), so a segment ends where the mixer
// counted it to end.
#include "music/interpolation.h"

#include <cmath>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "music/mixer_loops.h"
#include "music/state.h"

namespace music {

namespace {

constexpr double pi = 3.14159265358979323846;

// sin(x) for |x| up to a few turns, from its series after reducing x to
// [-pi, pi].
double series_sine(double x) {
    while (x > pi) x -= 2.0 * pi;
    while (x < -pi) x += 2.0 * pi;
    const double x2 = x * x;
    double term = x, sum = x;
    for (int k = 1; k < 16; ++k) {
        term = -term * x2 / double((2 * k) * (2 * k + 1));
        sum += term;
    }
    return sum;
}

// The modified Bessel function of the first kind, order 0.
double bessel_i0(double x) {
    const double half = x / 2.0;
    double term = 1.0, sum = 1.0;
    for (int k = 1; k < 40; ++k) {
        term = term * half / double(k);
        sum += term * term;
    }
    return sum;
}

// The sinc's design: cutoff as a share of the sample's own Nyquist
// frequency, and the Kaiser window's shape over the 8 taps.
constexpr double sinc_cutoff = 0.88;
constexpr double kaiser_beta = 7.0;
constexpr int32_t sinc_taps = 8, cubic_taps = 4;

struct Tables {
    alignas(16) int16_t cubic[interpolation_phases][cubic_taps];
    alignas(16) int16_t sinc[interpolation_phases][sinc_taps];
};

// Rounds the weights of one phase to 2.14 and puts the remainder of the sum
// on the largest.
void quantise(const double* w, int16_t* c, int32_t taps) {
    double sum = 0.0;
    for (int32_t j = 0; j < taps; ++j) sum += w[j];
    int32_t total = 0, largest = 0;
    for (int32_t j = 0; j < taps; ++j) {
        const double scaled = w[j] / sum * double(interpolation_one);
        c[j] = int16_t(scaled < 0.0 ? -std::floor(-scaled + 0.5) : std::floor(scaled + 0.5));
        total += c[j];
        if (w[j] > w[largest]) largest = j;
    }
    c[largest] = int16_t(c[largest] + (interpolation_one - total));
}

Tables build_tables() {
    Tables t;
    const double window_norm = bessel_i0(kaiser_beta);
    for (int32_t k = 0; k < interpolation_phases; ++k) {
        const double f = double(k) / double(interpolation_phases);  // exact
        // Catmull-Rom over s[i - 1], s[i], s[i + 1], s[i + 2].
        const double f2 = f * f, f3 = f2 * f;
        const double cubic[cubic_taps] = {(-f3 + 2.0 * f2 - f) / 2.0, (3.0 * f3 - 5.0 * f2 + 2.0) / 2.0,
                                          (-3.0 * f3 + 4.0 * f2 + f) / 2.0, (f3 - f2) / 2.0};
        quantise(cubic, t.cubic[k], cubic_taps);
        // Windowed sinc over s[i - 3] .. s[i + 4]; tap j sits x frames from
        // the position.
        double sinc[sinc_taps];
        for (int32_t j = 0; j < sinc_taps; ++j) {
            const double x = double(j - 3) - f;
            const double a = pi * sinc_cutoff * x;
            const double ideal = x == 0.0 ? 1.0 : series_sine(a) / a;
            const double r = x / 4.0;
            const double inside = 1.0 - r * r;
            sinc[j] = ideal * (inside > 0.0 ? bessel_i0(kaiser_beta * std::sqrt(inside)) / window_norm : 0.0);
        }
        quantise(sinc, t.sinc[k], sinc_taps);
    }
    return t;
}

const Tables& tables() {
    static const Tables t = build_tables();
    return t;
}

// Where a sample's frames are read as they are, and how the taps outside
// them read. Loop fields are taken as the mixer takes them: a loop that
// starts outside the sample or has no length does not loop, a loop end past
// the sample end is cut to it.
struct Reach {
    const int16_t* s;
    int64_t length, start, end;  // frames
    bool looped;                 // a forward or ping-pong loop
    bool ping_pong;
};

Reach reach_of(const SampleRecord* sample) {
    Reach r;
    r.s = sample->data;
    r.length = sample->length > 0 ? sample->length : 0;
    const int64_t ls = sample->loop_start, ll = sample->loop_length;
    const bool valid = ls >= 0 && ll > 0 && ls < r.length;
    r.looped = valid && (sample->loop_type == 1 || sample->loop_type == 2);
    r.ping_pong = r.looped && sample->loop_type == 2;
    r.start = r.looped ? ls : 0;
    r.end = r.looped ? (ls + ll < r.length ? ls + ll : r.length) : r.length;
    return r;
}

// Frame k of the looped data, for k outside the loop: the loop repeated
// (forward) or mirrored at its ends (ping-pong, whose turning points are the
// loop start and the loop end; the frame at the loop end, which the loop
// does not hold, reads as the last one).
int32_t looped_frame(const Reach& r, int64_t k) {
    const int64_t loop = r.end - r.start, period = r.ping_pong ? 2 * loop : loop;
    // Taps lie within a few frames of the loop; only short loops need the
    // division.
    int64_t j = k - r.start;
    if (j >= period && j < 2 * period)
        j -= period;
    else if (j < 0 && j >= -period)
        j += period;
    else if (j < 0 || j >= period) {
        j %= period;
        if (j < 0) j += period;
    }
    if (!r.ping_pong) return r.s[r.start + j];
    if (j < loop) return r.s[r.start + j];
    if (j == loop) return r.s[r.end - 1];
    return r.s[r.start + 2 * loop - j];
}

// Frame k as a voice at frame i reads it (see interpolation.h).
int32_t tap(const Reach& r, int64_t i, int64_t k) {
    if (r.looped && i >= r.start && i < r.end) return k >= r.start && k < r.end ? r.s[k] : looped_frame(r, k);
    if (r.looped && i < r.start) {
        if (k < 0) return 0;
        return k < r.end ? r.s[k] : looped_frame(r, k);
    }
    return k >= 0 && k < r.length ? r.s[k] : 0;
}

// The value at position p from taps frames around it (taps / 2 - 1 before).
template <int32_t taps>
inline int32_t read_sum(const Reach& r, const int16_t (*table)[taps], int64_t p) {
    const int64_t i = p >> 32;
    const int16_t* c = table[uint32_t(p) >> (32 - interpolation_phase_bits)];
    const int64_t first = i - (taps / 2 - 1);
    // The frames read as they are: the loop while inside it, else from the
    // sample start to the loop end (or the sample end).
    const bool in_loop_range = r.looped && i < r.end;
    const int64_t lo = in_loop_range && i >= r.start ? r.start : 0;
    const int64_t hi = in_loop_range ? r.end : r.length;
    int32_t sum = 0;
    if (first >= lo && first + taps <= hi) {
        const int16_t* s = r.s + first;
#if defined(__SSE2__)
        // The same integer sum, the products added in pairs by pmaddwd.
        if constexpr (taps == 8) {
            const __m128i p4 = _mm_madd_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s)),
                                              _mm_load_si128(reinterpret_cast<const __m128i*>(c)));
            const __m128i p2 = _mm_add_epi32(p4, _mm_shuffle_epi32(p4, 0x4E));
            return _mm_cvtsi128_si32(_mm_add_epi32(p2, _mm_shuffle_epi32(p2, 0xB1)));
        } else {
            const __m128i p2 = _mm_madd_epi16(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(s)),
                                              _mm_loadl_epi64(reinterpret_cast<const __m128i*>(c)));
            return _mm_cvtsi128_si32(_mm_add_epi32(p2, _mm_shuffle_epi32(p2, 0xB1)));
        }
#endif
        for (int32_t j = 0; j < taps; ++j) sum += int32_t(c[j]) * int32_t(s[j]);
    } else {
        for (int32_t j = 0; j < taps; ++j) sum += int32_t(c[j]) * tap(r, i, first + j);
    }
    return sum;
}

constexpr float value_scale = 1.0f / float(interpolation_one);

// How many of the next n frames from p, moving by delta, read only frames as
// they are (read_sum's first case) and stay on the same side of the loop
// start: the positions move monotonically, so the bounds on them are one
// interval, and the frames' count follows from the stride.
template <int32_t taps>
int32_t inside_run(const Reach& r, int64_t p, int64_t delta, int32_t n) {
    const int64_t i = p >> 32;
    const bool in_loop_range = r.looped && i < r.end;
    const bool in_loop = in_loop_range && i >= r.start;
    const int64_t lo = in_loop ? r.start : 0;
    const int64_t hi = in_loop_range ? r.end : r.length;
    const int64_t low = (lo + (taps / 2 - 1)) << 32;  // first tap at or after lo
    int64_t up = (hi - taps / 2) << 32;                // last tap before hi
    if (in_loop_range && !in_loop && up > (r.start << 32)) up = r.start << 32;
    if (p < low || p >= up) return 0;
    const int64_t p1 = next_position(p, delta);
    if (p1 < low || p1 >= up) return 1;
    const int64_t stride = stride_of(delta);
    if (stride == 0) return n;
    const int64_t more = stride > 0 ? (up - 1 - p1) / stride : (p1 - low) / -stride;
    return more + 2 < int64_t(n) ? int32_t(more + 2) : n;
}

#if defined(__SSE2__)
// The integer sums of four frames whose taps are all inside, in one vector:
// the same sums as read_sum's, the products added in pairs by pmaddwd and
// the pairs gathered by lane shuffles.
template <int32_t taps>
inline __m128i sums_of_four(const Reach& r, const int16_t (*table)[taps], const int64_t* q) {
    auto frames = [&](int k) { return r.s + ((q[k] >> 32) - (taps / 2 - 1)); };
    auto phase = [&](int k) { return table[uint32_t(q[k]) >> (32 - interpolation_phase_bits)]; };
    if constexpr (taps == 8) {
        auto products = [&](int k) {
            return _mm_madd_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(frames(k))),
                                  _mm_load_si128(reinterpret_cast<const __m128i*>(phase(k))));
        };
        const __m128i m0 = products(0), m1 = products(1), m2 = products(2), m3 = products(3);
        const __m128i ab = _mm_add_epi32(_mm_unpacklo_epi32(m0, m1), _mm_unpackhi_epi32(m0, m1));
        const __m128i cd = _mm_add_epi32(_mm_unpacklo_epi32(m2, m3), _mm_unpackhi_epi32(m2, m3));
        return _mm_add_epi32(_mm_unpacklo_epi64(ab, cd), _mm_unpackhi_epi64(ab, cd));
    } else {
        auto pair = [&](int k) {
            const __m128i s = _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(frames(k))),
                                                 _mm_loadl_epi64(reinterpret_cast<const __m128i*>(frames(k + 1))));
            const __m128i c = _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(phase(k))),
                                                 _mm_loadl_epi64(reinterpret_cast<const __m128i*>(phase(k + 1))));
            return _mm_castsi128_ps(_mm_madd_epi16(s, c));
        };
        const __m128 a = pair(0), b = pair(2);
        return _mm_add_epi32(_mm_castps_si128(_mm_shuffle_ps(a, b, _MM_SHUFFLE(2, 0, 2, 0))),
                             _mm_castps_si128(_mm_shuffle_ps(a, b, _MM_SHUFFLE(3, 1, 3, 1))));
    }
}
#endif

template <int32_t taps>
void mix_loop(const Reach& r, const int16_t (*table)[taps], int64_t& position, int64_t delta, float* out, int32_t n,
              float& left, float& right, float left_step, float right_step) {
    int64_t p = position;
    float l = left, rg = right;
    auto one_frame = [&] {
        const float v = float(read_sum<taps>(r, table, p)) * value_scale;
        p = next_position(p, delta);
        out[0] += v * l;
        out[1] += v * rg;
        out += 2;
        l += left_step;
        rg += right_step;
    };
    while (n > 0) {
        int32_t run = inside_run<taps>(r, p, delta, n);
        if (run == 0) {  // a frame with taps outside
            one_frame();
            --n;
            continue;
        }
        n -= run;
#if defined(__SSE2__)
        // Four frames a turn: the same products and sums, frame by frame,
        // as one_frame's.
        const __m128 scale4 = _mm_set1_ps(value_scale);
        const bool steady = left_step == 0.0f && right_step == 0.0f;
        for (; run >= 4; run -= 4) {
            int64_t q[4];
            q[0] = p;
            q[1] = next_position(q[0], delta);
            q[2] = next_position(q[1], delta);
            q[3] = next_position(q[2], delta);
            const __m128 v = _mm_mul_ps(_mm_cvtepi32_ps(sums_of_four<taps>(r, table, q)), scale4);
            if (steady) {  // l + 0 is l: no chain of additions to wait for
                const __m128 pl = _mm_mul_ps(v, _mm_set1_ps(l)), pr = _mm_mul_ps(v, _mm_set1_ps(rg));
                _mm_storeu_ps(out, _mm_add_ps(_mm_loadu_ps(out), _mm_unpacklo_ps(pl, pr)));
                _mm_storeu_ps(out + 4, _mm_add_ps(_mm_loadu_ps(out + 4), _mm_unpackhi_ps(pl, pr)));
                out += 8;
                p = next_position(q[3], delta);
                continue;
            }
            const float l1 = l + left_step, l2 = l1 + left_step, l3 = l2 + left_step;
            const float r1 = rg + right_step, r2 = r1 + right_step, r3 = r2 + right_step;
            const __m128 pl = _mm_mul_ps(v, _mm_setr_ps(l, l1, l2, l3));
            const __m128 pr = _mm_mul_ps(v, _mm_setr_ps(rg, r1, r2, r3));
            _mm_storeu_ps(out, _mm_add_ps(_mm_loadu_ps(out), _mm_unpacklo_ps(pl, pr)));
            _mm_storeu_ps(out + 4, _mm_add_ps(_mm_loadu_ps(out + 4), _mm_unpackhi_ps(pl, pr)));
            out += 8;
            l = l3 + left_step;
            rg = r3 + right_step;
            p = next_position(q[3], delta);
        }
#endif
        for (; run > 0; --run) one_frame();
    }
    position = p;
    left = l;
    right = rg;
}

}  // namespace

void mix_taps(const SampleRecord* sample, int64_t& position, int64_t delta, float* out, int32_t n, float& left,
              float& right, float left_step, float right_step) {
    const Reach r = reach_of(sample);
    const Tables& t = tables();
    if (song.interpolation == Interpolation::cubic)
        mix_loop<cubic_taps>(r, t.cubic, position, delta, out, n, left, right, left_step, right_step);
    else
        mix_loop<sinc_taps>(r, t.sinc, position, delta, out, n, left, right, left_step, right_step);
}

float interpolation_value(const SampleRecord* sample, int64_t p, int32_t taps) {
    const Reach r = reach_of(sample);
    const Tables& t = tables();
    const int32_t sum = taps == cubic_taps ? read_sum<cubic_taps>(r, t.cubic, p) : read_sum<sinc_taps>(r, t.sinc, p);
    return float(sum) * value_scale;
}

const int16_t* interpolation_coefficients(int32_t taps, int32_t phase) {
    const Tables& t = tables();
    return taps == cubic_taps ? t.cubic[phase] : t.sinc[phase];
}

}  // namespace music
