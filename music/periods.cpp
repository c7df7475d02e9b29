// periods.cpp: amiga_period, the linear periods and the frequency of a
// period under either table.
//
// Amiga table: P(k) = round(13.375 x 2^((132 - k) / 12)), built once for the
// real notes 0..131 (P(0) = 27392, P(48) = 1712, P(131) = 14); a finetune f
// moves a note |f| / 128 of the way towards its neighbour (above for f >= 0,
// below for f < 0). Outside 0..131 there is no table entry: real notes below
// 0 play as note 0 and notes above 131 as note 131, and a neighbour outside
// the table is the note itself, so at the ends the finetune has no effect
// (C-0 with a negative finetune stays at P(0)).
#include <cmath>
#include <cstdlib>

#include "music/periods.h"

namespace music {
namespace {

constexpr int32_t amiga_notes = 132;

struct AmigaTable {
    int32_t period[amiga_notes];
};

const AmigaTable& amiga_table() {
    static const AmigaTable table = [] {
        AmigaTable t{};
        for (int32_t k = 0; k < amiga_notes; k++)
            t.period[k] = int32_t(std::nearbyint(13.375 * std::exp2(double(132 - k) / 12.0)));
        return t;
    }();
    return table;
}

// FastTracker 2 takes a linear period apart into an octave and a step of
// 1/768 octave from 9983 - period, the octave from that value's low 16 bits
// and the shift that applies it from the octave's low 5 bits. Past period
// 9983 that wraps: the pitch climbs back up and falls again every 16 or so
// octaves of slide. Within the table's range the result is the exact curve.
constexpr int64_t ft2_wrap_period = 9983;

double ft2_wrapped_frequency(int64_t period) {
    const int64_t from_top = ft2_wrap_period - period;
    const int64_t step = ((from_top % 768) + 768) % 768;
    const int64_t octave = (from_top & 0xFFFF) / 768;
    const int32_t shift = int32_t((14 - octave) & 31);
    const double base = double(13.375f) * double(625.2710571289062f);
    const double top = std::floor(base * std::exp2(8.0 + double(step - 767) / 768.0));
    return std::floor(std::ldexp(top, -shift));
}

int32_t clamp_note(int32_t n) { return n < 0 ? 0 : (n >= amiga_notes ? amiga_notes - 1 : n); }

}  // namespace

int32_t amiga_period(int32_t real_note, const SampleRecord* sample) {
    return amiga_period_tuned(real_note, sample ? sample->finetune : 0);
}

int32_t amiga_period_tuned(int32_t real_note, int32_t f) {
    const AmigaTable& t = amiga_table();
    int32_t n = clamp_note(real_note);
    int32_t neighbour = clamp_note(n + (f < 0 ? -1 : 1));
    int32_t p = t.period[n];
    return p + ((std::abs(f) * (t.period[neighbour] - p)) >> 7);
}

int32_t linear_period(int32_t real_note, const SampleRecord* sample) {
    int32_t f = sample ? sample->finetune : 0;
    return linear_c0_period - 64 * real_note - f / 2;
}

int32_t note_period(int32_t real_note, const SampleRecord* sample) {
    return linear_table() ? linear_period(real_note, sample) : amiga_period(real_note, sample);
}

int32_t tuned_period(int32_t real_note, int32_t finetune) {
    return linear_table() ? linear_c0_period - 64 * real_note - finetune / 2 : amiga_period_tuned(real_note, finetune);
}

int32_t semitone_of(int32_t period, int32_t finetune) {
    // Periods fall as notes rise. Find the last note whose period is not
    // below the given one (a binary search over 0..top_note), then take the
    // note above it when that one is strictly nearer.
    if (tuned_period(0, finetune) < period) return 0;
    int32_t lo = 0, hi = top_note;
    while (lo < hi) {
        int32_t mid = (lo + hi + 1) / 2;
        if (tuned_period(mid, finetune) >= period)
            lo = mid;
        else
            hi = mid - 1;
    }
    if (lo < top_note) {
        int64_t below = int64_t(tuned_period(lo, finetune)) - period;
        int64_t above = int64_t(period) - tuned_period(lo + 1, finetune);
        if (above < below) lo += 1;
    }
    return lo;
}

int32_t semitone_offset(int32_t period, int32_t finetune, int32_t semitones) {
    int32_t n = semitone_of(period, finetune) + semitones;
    // Past the table the note stays at its top entry, whatever the finetune.
    int32_t target = n >= top_note ? tuned_period(top_note, 0) : tuned_period(n, finetune);
    return linear_table() ? period - target : target - period;
}

int32_t period_frequency(int32_t period, int32_t pitch_offset) {
    int64_t s = int64_t(period) + pitch_offset;
    if (s == 0) return 0;
    double f;
    if (ft2_rules() && linear_table() && int64_t(period) - pitch_offset > ft2_wrap_period) {
        f = ft2_wrapped_frequency(int64_t(period) - pitch_offset);
    } else if (linear_table()) {
        // 8363.0004: the frequency of real note 48, as two single-precision factors.
        const double base = double(13.375f) * double(625.2710571289062f);
        f = std::nearbyint(base * std::exp2(double(int64_t(linear_base_period) - period + pitch_offset) / 768.0));
    } else {
        f = double(amiga_clock / s);
    }
    // FastTracker 2 lets the frequency fall to nearly nothing.
    const int32_t lowest = ft2_rules() ? 1 : min_frequency;
    if (!(f >= lowest)) return lowest;  // also catches NaN
    if (f > 2147483647.0) return 2147483647;
    return int32_t(f);
}

void set_voice_step(Voice& voice, int32_t frequency) {
    const int32_t rate = song.rate > 0 ? song.rate : output_rate;
    voice.step_integer = frequency / rate;
    voice.step_fraction = uint32_t((uint64_t(frequency % rate) << 32) / rate);
}

int32_t slide_period(int32_t period, int32_t delta) {
    int64_t p = int64_t(period) + delta;
    if (p > period_bound) p = period_bound;
    if (p < -period_bound) p = -period_bound;
    return int32_t(p);
}

}  // namespace music
