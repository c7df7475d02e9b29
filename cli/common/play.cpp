// play.cpp: xmplay's play loop and status line (play.h).
#include "cli/common/play.h"

#include <fcntl.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>

#include <quillon/xm.h>

#include "cli/common/module_file.h"
#include "cli/common/play_sound.h"

namespace cli {

namespace {

// Sixteen presses cover the whole 0..64 range.
constexpr int32_t volume_step = 4;
// The longest wait for keys in one loop turn. It is also how long a lone Escape waits before it
// counts as a quit.
constexpr int32_t poll_ms = 50;
constexpr int32_t meter_width = 12;
constexpr double meter_floor_db = -48.0;

// A bar of meter_width cells for a mean absolute level, on a dB scale from
// meter_floor_db to full scale.
std::string meter(int32_t level) {
    // The level is taken as a fraction of 32768 in dB, mapped from -48..0 dB onto 0..12 cells. For
    // example, 32768 gives 0 dB and 12 cells; 16384 gives about -6.02 dB, (41.98 / 48) * 12 =
    // 10.5, rounded to 10; 128 gives about -48.2 dB and 0 cells. A level of 0 skips log10
    // entirely.
    int32_t cells = 0;
    if (level > 0) {
        const double db = 20.0 * std::log10(double(level) / 32768.0);
        cells = int32_t(std::lround((db - meter_floor_db) / -meter_floor_db * meter_width));
        if (cells < 0) cells = 0;
        // A 16-bit level above 32768 would give more than 12 cells, so the count is clamped.
        if (cells > meter_width) cells = meter_width;
    }
    return std::string(size_t(cells), '#') + std::string(size_t(meter_width - cells), '.');
}

}  // namespace

void play_keys(PlayState* s, const char* keys, int count) {
    if (count == 0) {
        // Nothing came after the last burst: an Escape it ended was a lone one.
        if (s->sequence == keys_escape) s->quit = true;
        s->sequence = keys_plain;
        return;
    }
    for (int i = 0; i < count; ++i) {
        const char c = keys[i];
        // A lone Escape quits; "ESC [ ... final" and "ESC O x" come from other
        // keys, the cursor keys right and left ending in C and D.
        switch (s->sequence) {
        case keys_escape:
            // After Escape, any byte other than '[' or 'O' means the Escape stood alone. It quits,
            // and the rest of the burst is dropped.
            if (c != '[' && c != 'O') {
                s->quit = true;
                return;
            }
            s->sequence = c == '[' ? keys_csi : keys_ss3;
            continue;
        case keys_csi:
        case keys_ss3:
            // SS3 sequences end at the one byte after "ESC O". CSI sequences run through parameter
            // bytes until a final byte in 0x40..0x7E, so "ESC [ 1 ; 5 C" still counts as right.
            if (s->sequence == keys_ss3 || (c >= 0x40 && c <= 0x7E)) {
                if (c == 'C') s->order_step += 1;
                if (c == 'D') s->order_step -= 1;
                s->sequence = keys_plain;
            }
            continue;
        case keys_plain:
            break;
        }
        if (c == 27) {
            s->sequence = keys_escape;
        } else if (c == 'q' || c == 'Q') {
            s->quit = true;
            return;
        } else if (c == 'n' || c == 'N' || c == 'p' || c == 'P') {
            // Returning drops any bytes after n or p in the same burst, since the loop ends this
            // file anyway.
            s->file_step = c == 'n' || c == 'N' ? 1 : -1;
            return;
        } else if (c == ' ') {
            s->paused = !s->paused;
            sound_pause(s->paused);
        } else if (c == '+' || c == '=' || c == '-' || c == '_') {
            const bool up = c == '+' || c == '=';
            // For example, 62 + 4 = 66 is clamped to 64.
            s->volume += up ? volume_step : -volume_step;
            if (s->volume > 64) s->volume = 64;
            if (s->volume < 0) s->volume = 0;
            qxm_set_volume(s->volume);
        }
    }
}

std::string play_status_line(const PlayStatus& s) {
    const int32_t time_ms = s.time_ms < 0 ? 0 : s.time_ms;
    char t[96];
    std::string line;
    if (s.files > 1) line = "[" + std::to_string(s.file + 1) + "/" + std::to_string(s.files) + "] ";
    line += s.title.empty() ? std::string("(untitled)") : s.title;
    // For 83456 ms: 83456 / 60000 = 1 minute, 83456 / 1000 % 60 = 23 seconds, 83456 / 100 % 10 = 4
    // tenths, printed as "1:23.4".
    std::snprintf(t, sizeof t, "  %d:%02d.%d  order %d/%d  pattern %d  row %d", time_ms / 60000, time_ms / 1000 % 60,
                  time_ms / 100 % 10, s.order, s.orders, s.pattern, s.row);
    line += t;
    // levels holds the left level in its high 16 bits and the right in its low 16. The unsigned
    // shift keeps a set top bit from sign-extending into a negative level.
    line += "  L " + meter(int32_t(uint32_t(s.levels) >> 16)) + "  R " + meter(s.levels & 0xFFFF);
    line += "  vol " + std::to_string(s.volume);
    if (s.paused) line += "  [paused]";
    return line;
}

// The settings go to the player before qxm_open. The device is opened only after the module is
// accepted, with stderr pointed at /dev/null during sound_open.
PlayStart play_start(const PlayArgs& args, const void* module, int32_t size, int32_t passes) {
    qxm_set_volume(args.volume);
    qxm_set_rules(args.rules == rules_viewer ? QXM_RULES_VIEWER : QXM_RULES_FT2);
    qxm_set_interpolation(args.interpolation);
    qxm_set_passes(passes);
    if (!module || size <= 0 || !qxm_open(module, size_t(size))) return play_refused;
    // Flushing first lets pending stderr text go to the real stderr, not later into /dev/null.
    std::fflush(stderr);
    const int kept = dup(STDERR_FILENO);
    const int null = open("/dev/null", O_WRONLY);
    // stderr is redirected only when both descriptors exist; otherwise sound_open runs with stderr
    // untouched.
    if (kept >= 0 && null >= 0) dup2(null, STDERR_FILENO);
    const int32_t opened = sound_open();
    if (kept >= 0 && null >= 0) dup2(kept, STDERR_FILENO);
    if (kept >= 0) close(kept);
    if (null >= 0) close(null);
    if (!opened) {
        qxm_close();
        return play_no_device;
    }
    sound_play();
    return play_started;
}

// status arrives by value with the fixed fields already set; each turn fills in the live fields.
PlayEnd play_loop(const PlayArgs& args, const PlayIo& io, PlayStatus status) {
    PlayState s;
    s.volume = args.volume;
    int64_t played_ms = 0;  // playing time, for --seconds
    int64_t last = io.now_ms();
    PlayEnd end = play_quit;
    for (;;) {
        if (io.stop_signal()) {
            end = play_signal;
            break;
        }
        if (io.stop_asked()) {
            // Pausing only when not already paused, and resuming after, keeps a Space pause in
            // force across a suspension.
            if (!s.paused) sound_pause(true);
            io.stop();
            if (!s.paused) sound_pause(false);
            last = io.now_ms();  // the time suspended is not playing time
        }
        if (io.read_keys) {
            char keys[64];
            // A read that times out returns 0, which play_keys uses to settle an Escape left open
            // by the previous burst.
            const int n = io.read_keys(keys, sizeof keys, poll_ms);
            play_keys(&s, keys, n);
            if (s.quit) break;
            if (s.file_step) {
                end = s.file_step > 0 ? play_next : play_previous;
                break;
            }
        } else {
            io.sleep_ms(poll_ms);
        }
        sound_pump();
        const int64_t now = io.now_ms();
        // Paused turns add nothing, so a 50 ms turn spent paused does not count toward --seconds.
        if (!s.paused) played_ms += now - last;
        last = now;
        if (s.order_step) {
            // From the order being heard; left in the first order starts it
            // again, and an order the song does not play is not gone to.
            int32_t order = sound_heard().order + s.order_step;
            // Several presses made between turns add up: two rights in one burst move two orders
            // in a single seek.
            s.order_step = 0;
            if (order < 0) order = 0;
            if (order < qxm_orders()) sound_seek_order(order);
        }
        // Tested before sound_ended, so time running out wins when both happen in the same turn.
        if (args.seconds_ms > 0 && played_ms >= args.seconds_ms) {
            end = play_time_up;
            break;
        }
        if (sound_ended()) {
            end = play_song_end;
            break;
        }
        const SoundBlock heard = sound_heard();
        status.time_ms = heard.time_ms;
        status.order = heard.order;
        status.pattern = heard.pattern;
        status.row = heard.row;
        status.levels = heard.levels;
        status.volume = s.volume;
        status.paused = s.paused;
        io.show(play_status_line(status));
    }
    // Every way out of the loop reaches these closes, matching what play_start left open.
    sound_close();
    qxm_close();
    return end;
}

// i is moved by hand. bad marks files already reported, so stepping back past them or reaching
// them again skips them without a second report.
int play_files(const PlayArgs& args, const PlayIo& io) {
    const int32_t count = int32_t(args.files.size());
    std::vector<bool> bad(size_t(count), false);
    bool failed = false;
    for (int32_t i = 0; i < count;) {
        if (bad[size_t(i)]) {  // reported when it was tried
            i += 1;
            continue;
        }
        const std::string& path = args.files[size_t(i)];
        ModuleFile module;
        std::string error;
        if (!module_file_read(path, &module, &error)) {
            io.report("xmplay: " + error);
            bad[size_t(i)] = true;
            failed = true;
            i += 1;
            continue;
        }
        if (module.truncated) io.report("xmplay: warning: '" + path + "' is truncated; the missing part plays as silence");
        const void* data = module.bytes.data();
        const int32_t size = int32_t(module.bytes.size());
        // With several files each ends after one pass.
        const PlayStart started = play_start(args, data, size, count > 1 ? 1 : 0);
        if (started == play_no_device) {
            io.report("xmplay: no audio output device could be opened to play '" + path + "'");
            // Returns at once: without a device the remaining files are not tried.
            return 1;
        }
        if (started == play_refused) {  // checked above, so only if the player changed its mind
            io.report("xmplay: '" + path + "': cannot be loaded");
            bad[size_t(i)] = true;
            failed = true;
            i += 1;
            continue;
        }
        PlayStatus status;
        status.title = module.title;
        status.file = i;
        status.files = count;
        status.orders = qxm_orders();
        io.begin(module.title, path);
        const PlayEnd end = play_loop(args, io, status);
        // stop_signal is asked again here; for example, signal 2 gives exit code 130.
        if (end == play_signal) return 128 + io.stop_signal();
        if (end == play_quit) break;
        if (end == play_previous) {
            int32_t j = i - 1;
            while (j >= 0 && bad[size_t(j)]) --j;
            // With files a (bad) and b, p in b checks j = 0, finds it bad, reaches -1, and so
            // plays b again.
            if (j >= 0) i = j;  // none before: this one again
        } else {
            // Song end, time up and n all move on; n in the last file makes i reach count and ends
            // the walk.
            i += 1;
        }
    }
    // 1 if any file was skipped, even when others played through.
    return failed ? 1 : 0;
}

}  // namespace cli
