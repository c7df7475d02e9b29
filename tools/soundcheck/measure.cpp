// measure.cpp: WAV reading, the loudness and pitch profiles and their
// comparison (measure.h).
#include "tools/soundcheck/measure.h"

#include <numbers>
#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

namespace conform {

namespace {

// Little-endian reads; the top byte is widened to uint32_t before the 24-bit shift so it cannot
// land in the sign bit of an int.
uint32_t le32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24; }
uint16_t le16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }

// Floors the RMS at 1e-12, so pure silence reads as -240 dB instead of minus infinity.
double db(double rms) { return 20 * std::log10(std::max(rms, 1e-12)); }

// Formats up to three doubles into a 160-character buffer; longer text is cut off, and arguments
// the format does not name are ignored.
std::string figure(const char* format, double a, double b = 0, double c = 0) {
    char text[160];
    std::snprintf(text, sizeof text, format, a, b, c);
    return text;
}

// In-place iterative radix-2 FFT; the length must be a power of two, which the `points` size of
// 16384 is.
void fft(std::vector<std::complex<double>>& x) {
    const size_t n = x.size();
    // Bit-reversal permutation: j holds i with its bits reversed, advanced by clearing its high
    // set bits and setting the next one, and each pair is swapped only once because of the i < j
    // test.
    for (size_t i = 1, j = 0; i < n; ++i) {
        size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(x[i], x[j]);
    }
    // Butterflies over spans of 2, 4, ... n, each using the twiddle factor e^(-2πi/len) raised to
    // the k-th power.
    for (size_t len = 2; len <= n; len <<= 1) {
        const double angle = -2 * std::numbers::pi / double(len);
        const std::complex<double> w(std::cos(angle), std::sin(angle));
        for (size_t i = 0; i < n; i += len) {
            std::complex<double> wk(1, 0);
            for (size_t k = 0; k < len / 2; ++k) {
                const std::complex<double> u = x[i + k], v = x[i + k + len / 2] * wk;
                x[i + k] = u + v;
                x[i + k + len / 2] = u - v;
                wk *= w;
            }
        }
    }
}

// Pearson correlation of the first n values; n must be positive, which loudness_fault makes sure
// of before calling it.
double pearson(const std::vector<double>& a, const std::vector<double>& b, size_t n) {
    double ma = 0, mb = 0;
    for (size_t i = 0; i < n; ++i) ma += a[i], mb += b[i];
    ma /= double(n), mb /= double(n);
    double sab = 0, saa = 0, sbb = 0;
    for (size_t i = 0; i < n; ++i) {
        sab += (a[i] - ma) * (b[i] - mb);
        saa += (a[i] - ma) * (a[i] - ma);
        sbb += (b[i] - mb) * (b[i] - mb);
    }
    // If either side has zero variance, the result is 1 when both are flat and 0 when only one is.
    if (saa <= 0 || sbb <= 0) return saa == sbb ? 1 : 0;
    return sab / std::sqrt(saa * sbb);
}

// The loudness of one channel: the fault text, empty when it agrees.
std::string loudness_fault(const std::vector<double>& ours, const std::vector<double>& ref, const Tolerances& t) {
    const size_t n = std::min(ours.size(), ref.size());
    if (n == 0) return "";
    // Both peaks are taken over the common length only, so a longer render's tail does not count.
    const double ref_peak = *std::max_element(ref.begin(), ref.begin() + long(n));
    const double our_peak = *std::max_element(ours.begin(), ours.begin() + long(n));
    if (db(ref_peak) < t.quiet_reference_db) {
        if (db(our_peak) < t.quiet_render_db) return "";
        return figure("the reference stays below %.0f dBFS, the render reaches %.1f dBFS", t.quiet_reference_db,
                      db(our_peak));
    }
    double mean = 0, square = 0, our_mean = 0;
    for (size_t i = 0; i < n; ++i) mean += ref[i], square += ref[i] * ref[i], our_mean += ours[i];
    mean /= double(n), our_mean /= double(n);
    // Coefficient of variation of the reference: a mean of 0.1 with a deviation of 0.005 gives
    // 0.05, which is under the 0.1 default and so counts as flat.
    const double variation = std::sqrt(std::max(0.0, square / double(n) - mean * mean)) / mean;
    if (variation < t.flat_variation) {
        // A render mean 1.1 times the reference's is off by 0.1, inside the 0.15 default.
        if (std::fabs(our_mean / mean - 1) <= t.flat_level) return "";
        return figure("steady level %.2f of the reference's", our_mean / mean);
    }
    const double r = pearson(ours, ref, n);
    // Audible means above the larger of the floor (-50 dB is about 0.0032) and the peak less 30
    // dB: with a peak of 0.5 that is about 0.0158.
    const double audible = std::max(std::pow(10, t.audible_floor_db / 20), ref_peak * std::pow(10, -t.audible_below_peak_db / 20));
    size_t heard = 0, close = 0;
    for (size_t i = 0; i < n; ++i) {
        if (ref[i] < audible) continue;
        ++heard;
        if (std::fabs(db(ours[i]) - db(ref[i])) <= t.level_db) ++close;
    }
    // With no audible windows the share is 1, so only the correlation can fail.
    const double share = heard ? double(close) / double(heard) : 1;
    std::string fault;
    if (r < t.correlation) fault = figure("envelope correlation %.2f < %.2f", r, t.correlation);
    if (share < t.level_share) {
        if (!fault.empty()) fault += ", ";
        fault += figure("level within %.0f dB in %.0f%% of the windows", t.level_db, 100 * share);
    }
    return fault;
}

}  // namespace

bool wav_read(const std::string& path, Audio* out, std::string* error) {
    std::ifstream f(path, std::ios::binary);
    if (!f) {
        *error = "cannot open '" + path + "'";
        return false;
    }
    const std::vector<uint8_t> b((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(&b[8], "WAVE", 4) != 0) {
        *error = "'" + path + "' is not a WAV file";
        return false;
    }
    int format = 0, channels = 0, bits = 0;
    // A chunk is read only while its 8-byte header fits in the file.
    for (size_t p = 12; p + 8 <= b.size();) {
        const uint32_t size = le32(&b[p + 4]);
        // `end` is clamped to the file size, so a truncated chunk yields whatever bytes it has.
        const size_t body = p + 8, end = std::min(b.size(), body + size);
        if (std::memcmp(&b[p], "fmt ", 4) == 0 && size >= 16 && end - body >= 16) {
            format = le16(&b[body]);
            channels = le16(&b[body + 2]);
            out->rate = int(le32(&b[body + 4]));
            bits = le16(&b[body + 14]);
            // In the extensible form, the sub-format GUID at offset 24 begins with the ordinary
            // format code.
            if (format == 0xFFFE && size >= 26) format = le16(&b[body + 24]);  // the extensible form's sub-format
        } else if (std::memcmp(&b[p], "data", 4) == 0) {
            // The "fmt " chunk must come before "data"; otherwise format is still 0 and the file
            // is refused.
            const bool pcm16 = format == 1 && bits == 16, float32 = format == 3 && bits == 32;
            if ((!pcm16 && !float32) || channels < 1 || channels > 2 || out->rate <= 0) {
                *error = "'" + path + "': neither 16-bit nor float PCM, mono or stereo";
                return false;
            }
            const size_t frame = size_t(channels) * (pcm16 ? 2 : 4);
            // A trailing partial frame is dropped.
            const size_t frames = (end - body) / frame;
            out->left.resize(frames);
            out->right.resize(frames);
            for (size_t i = 0; i < frames; ++i) {
                float v[2];
                for (int c = 0; c < channels; ++c) {
                    const uint8_t* s = &b[body + i * frame + size_t(c) * (pcm16 ? 2 : 4)];
                    if (pcm16) {
                        // Dividing by 32768 maps -32768..32767 onto -1..just under 1.
                        v[c] = float(int16_t(le16(s))) / 32768.0f;
                    } else {
                        const uint32_t u = le32(s);
                        std::memcpy(&v[c], &u, 4);
                    }
                }
                out->left[i] = v[0];
                // Mono input is copied into both channels.
                out->right[i] = channels == 2 ? v[1] : v[0];
            }
            return true;
        }
        // Chunk bodies are padded to an even size: a 5-byte body puts the next chunk 6 bytes
        // further on.
        p = body + size + (size & 1);
    }
    *error = "'" + path + "' has no data";
    return false;
}

// Returns 0 for an Audio with no rate instead of dividing by zero.
double seconds(const Audio& a) { return a.rate ? double(a.left.size()) / a.rate : 0; }

std::vector<double> loudness(const Audio& a, int channel) {
    // A 50 ms window is 2205 frames at 44100 Hz; a trailing partial window is dropped, and a rate
    // under 20 gives window 0 and no output.
    const size_t window = size_t(a.rate) / 20;
    std::vector<double> out;
    for (size_t start = 0; window && start + window <= a.left.size(); start += window) {
        double sum = 0;
        for (size_t i = start; i < start + window; ++i) {
            const double v = channel == 0 ? a.left[i] : channel == 1 ? a.right[i] : (a.left[i] + a.right[i]) / 2;
            sum += v * v;
        }
        out.push_back(std::sqrt(sum / double(window)));
    }
    return out;
}

namespace {

// Must stay a power of two for fft.
constexpr size_t points = 16384;

// The spectrum of the 100 ms window `index` of the mono mix; its RMS.
double spectrum(const Audio& a, size_t index, std::vector<std::complex<double>>& x) {
    // A 100 ms window is 4410 samples at 44100 Hz, zero-padded to 16384 points; the caller keeps
    // the window within both `points` and the data.
    const size_t window = size_t(a.rate) / 10, start = index * window;
    double sum = 0;
    x.assign(points, 0);
    for (size_t i = 0; i < window; ++i) {
        const double v = (a.left[start + i] + a.right[start + i]) / 2;
        sum += v * v;
        // Hann taper, which lowers the spectral leakage from the window's hard edges.
        x[i] = v * (0.5 - 0.5 * std::cos(2 * std::numbers::pi * double(i) / double(window - 1)));
    }
    fft(x);
    // The returned RMS is that of the untapered mix.
    return std::sqrt(sum / double(window));
}

// Whether window `index` of `a` has a peak within `fraction` of `hz` nearly
// as strong as its dominant one: two notes about as loud, either of which
// the dominant frequency may name.
bool ties_with(const Audio& a, size_t index, double hz, double fraction, double share) {
    std::vector<std::complex<double>> x;
    spectrum(a, index, x);
    double top = 0, near = 0;
    // Bin width is about 2.69 Hz at 44100 Hz.
    const double bin = double(a.rate) / double(points);
    // Bin 0 (DC) is skipped; the search stops at the Nyquist bin.
    for (size_t k = 1; k < points / 2; ++k) {
        const double m = std::abs(x[k]);
        top = std::max(top, m);
        // The tolerance is never narrower than one bin: at 100 Hz, 1% is 1 Hz, less than a bin.
        if (std::fabs(double(k) * bin - hz) <= std::max(fraction * hz, bin)) near = std::max(near, m);
    }
    return top > 0 && near >= share * top;
}

}  // namespace

void pitch(const Audio& a, std::vector<double>* hz, std::vector<double>* rms) {
    const size_t window = size_t(a.rate) / 10;
    hz->clear();
    rms->clear();
    std::vector<std::complex<double>> x(points);
    // Requiring window ≤ points limits the rate to 163840 Hz; above that no windows are produced.
    for (size_t start = 0; window && window <= points && start + window <= a.left.size(); start += window) {
        const double level = spectrum(a, start / window, x);
        size_t best = 1;
        for (size_t k = 2; k < points / 2; ++k)
            if (std::abs(x[k]) > std::abs(x[best])) best = k;
        double offset = 0;
        // Parabolic fit on log magnitudes around the peak (best ≥ 1, so best - 1 is valid). With
        // l=1, m=2, r=1.5, d is -1.5 and the offset is +0.167 bin, towards the louder neighbour.
        if (best + 1 < points / 2) {
            const double l = std::log(std::abs(x[best - 1]) + 1e-30), m = std::log(std::abs(x[best]) + 1e-30),
                         r = std::log(std::abs(x[best + 1]) + 1e-30);
            const double d = l - 2 * m + r;
            if (d < 0) offset = 0.5 * (l - r) / d;
        }
        // The bin index is converted to Hz at rate/points per bin.
        hz->push_back((double(best) + offset) * a.rate / double(points));
        rms->push_back(level);
    }
}

Verdict compare(const Audio& render, const Audio& reference, double gain, const Tolerances& t) {
    Verdict v;
    auto fault = [&v](const std::string& text) {
        v.agree = false;
        if (!v.faults.empty()) v.faults += "; ";
        v.faults += text;
    };
    // Every later measure assumes equal rates, so a mismatch ends the comparison here.
    if (render.rate != reference.rate) {
        fault(figure("sample rates %.0f and %.0f", render.rate, reference.rate));
        return v;
    }
    const double ours = seconds(render), ref = seconds(reference);
    // For a 60 s reference the allowance is max(0.6, 0.15) = 0.6 s.
    if (std::fabs(ours - ref) > std::max(t.length_fraction * ref, t.length_seconds))
        fault(figure("length %.3f s against %.3f s", ours, ref));

    const char* names[3] = {"L", "R", "mono"};
    // Goes in the order mono, R, L, so the mono fault is listed first.
    for (int channel = 2; channel >= 0; --channel) {
        std::vector<double> a = loudness(render, channel);
        for (double& x : a) x /= gain;
        const std::string text = loudness_fault(a, loudness(reference, channel), t);
        if (!text.empty()) fault(std::string("loudness ") + names[channel] + ": " + text);
    }

    std::vector<double> our_hz, our_rms, ref_hz, ref_rms;
    pitch(render, &our_hz, &our_rms);
    pitch(reference, &ref_hz, &ref_rms);
    const size_t n = std::min(our_hz.size(), ref_hz.size());
    double peak = 0;
    for (size_t i = 0; i < n; ++i) peak = std::max(peak, ref_rms[i]);
    const double audible = std::max(std::pow(10, t.audible_floor_db / 20), peak * std::pow(10, -t.audible_below_peak_db / 20));
    // `silent` is in the render's own scale, because render RMS values here are not divided by
    // gain.
    const double silent = std::pow(10, t.audible_floor_db / 20) * gain;
    size_t heard = 0, same = 0;
    std::string first_miss;
    for (size_t i = 0; i < n; ++i) {
        if (ref_rms[i] < audible) continue;
        ++heard;
        // A reference window without a pitch (a held level, as a sample
        // stopped mid-wave leaves) agrees with a render window without one.
        const bool unpitched = ref_hz[i] < t.unpitched_hz && (our_rms[i] < silent || our_hz[i] < t.unpitched_hz);
        bool ok = unpitched || (our_rms[i] >= silent && std::fabs(our_hz[i] / ref_hz[i] - 1) <= t.pitch_fraction);
        // The tie is checked in both directions; it recomputes both spectra, so it runs only for
        // windows that already missed.
        if (!ok && our_rms[i] >= silent && ties_with(render, i, ref_hz[i], t.pitch_fraction, t.pitch_tie) &&
            ties_with(reference, i, our_hz[i], t.pitch_fraction, t.pitch_tie))
            ok = true;
        if (ok) {
            ++same;
        } else if (first_miss.empty()) {
            // The window index divided by 10 gives seconds, because each window is 100 ms.
            first_miss = our_rms[i] < silent ? figure("first at %.1f s: silent, %.1f Hz wanted", double(i) / 10, ref_hz[i])
                                             : figure("first at %.1f s: %.1f Hz, %.1f Hz wanted", double(i) / 10,
                                                      our_hz[i], ref_hz[i]);
        }
    }
    // With 50 heard windows and a 0.9 share, 44 matches fail (44 < 45) and the fault reads 88%.
    if (heard && double(same) < t.pitch_share * double(heard))
        fault(figure("pitch within 1%% in %.0f%% of %.0f windows", 100.0 * double(same) / double(heard), double(heard)) +
              " (" + first_miss + ")");
    return v;
}

}  // namespace conform
