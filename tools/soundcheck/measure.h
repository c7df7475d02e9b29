// measure.h: two renders of one module compared the way a listener would
// notice a difference: the length of the pass, the loudness over time and
// the pitch over time, in the mono mix and in each channel.
//
//   conform::Audio ours, ref;
//   std::string error;
//   if (!conform::wav_read("ours.wav", &ours, &error)) fail(error);
//   ...
//   conform::Verdict v = conform::compare(ours, ref, gain);
//   if (!v.agree) print(v.faults);   // "loudness L: ...; pitch: ..."
//
// The measures and their tolerances (Tolerances below):
//   length    the two passes within max(1%, 0.15 s) of each other;
//   loudness  RMS over 50 ms windows, mono (L+R)/2, left and right apart.
//             A reference that stays below -40 dBFS wants a render that
//             stays below -34 dBFS; a reference whose envelope hardly moves
//             (coefficient of variation below 0.1) wants the same level within
//             15%; otherwise the two envelopes correlate by at least 0.9, and
//             in at least 80% of the windows where the reference is audible
//             the levels are within 3 dB of each other (correlation alone
//             passes a note played at the wrong volume);
//   pitch     the dominant frequency of every 100 ms window of the mono mix
//             (Hann window, FFT zero-padded to 16384 points, parabolic peak)
//             within 1% in at least 90% of the windows where the reference is
//             audible (above max(-50 dBFS, its loudest window - 30 dB)); a
//             window where the render is silent there counts against it,
//             but where the reference has no pitch (its peak below 20 Hz: a
//             held level) a render window with none either agrees, and
//             so does one where each render has the other's dominant
//             frequency as a peak at least 0.9 as strong as its own (two
//             notes about as loud: either may come out on top).
// Differences of interpolation and of volume ramps move a window or two at
// the edges of notes; a wrong note moves every window it sounds in.
//
// The render's levels are divided by `gain` first: the ratio of the two
// players' output for the same full-volume note (the programs scale their
// mixes differently), measured once per run on a calibration module.
#pragma once
#include <string>
#include <vector>

namespace conform {

struct Audio {
    int rate = 0;
    std::vector<float> left, right;  // -1..1
};

// Reads a RIFF WAV file of 16-bit or 32-bit float PCM, mono or stereo.
bool wav_read(const std::string& path, Audio* out, std::string* error);

struct Tolerances {
    double length_fraction = 0.01, length_seconds = 0.15;
    double quiet_reference_db = -40, quiet_render_db = -34;
    double flat_variation = 0.1, flat_level = 0.15;
    double correlation = 0.9;
    double level_db = 3, level_share = 0.8;
    double pitch_fraction = 0.01, pitch_share = 0.9, unpitched_hz = 20, pitch_tie = 0.9;
    double audible_floor_db = -50, audible_below_peak_db = 30;
};

struct Verdict {
    bool agree = true;
    std::string faults;  // "; "-separated, each naming its measure and figures
};

double seconds(const Audio& a);
// RMS of each 50 ms window: channel 0 left, 1 right, 2 the mono mix.
std::vector<double> loudness(const Audio& a, int channel);
// The dominant frequency of each 100 ms window of the mono mix, and the
// window's RMS beside it.
void pitch(const Audio& a, std::vector<double>* hz, std::vector<double>* rms);

Verdict compare(const Audio& render, const Audio& reference, double gain, const Tolerances& t = Tolerances{});

}  // namespace conform
