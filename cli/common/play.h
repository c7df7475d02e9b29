// play.h: xmplay's play loop on the player's C interface (quillon/xm.h) and
// a sound buffer of its own (play_sound.h), apart from the terminal so it
// can run against the scripted wave device.
//
//   cli::PlayIo io = {read_keys, now_ms, sleep_ms, show, report, begin, stop_signal, stop_asked, stop};
//   int code = cli::play_files(args, io);       // every file in turn
//
// Files: played in the order given. One file loops for ever (until a quit
// key, --seconds or a signal); with several, each plays once through (one
// pass by xmrender's pass rule, qxm_set_passes(1)) or for --seconds,
// whichever ends first, then the next, and the program ends after the last.
// A file that cannot be played is reported (one line through io.report) and
// skipped; the exit code is then 1 even if others played.
//
// Keys: Space pauses and resumes, + (or =) and - (or _) change the volume
// by 4 within 0..64, the cursor keys right and left go to the next and
// previous order (left in the first order starts it again), n and p to the
// next and previous file (p in the first file starts it again, n in the
// last ends), q, Q or a lone Escape quit; the escape sequences other keys
// send are skipped, also when a read ends inside one: an Escape that ends a
// read waits for the next, and quits when that read is empty (nothing
// followed within the poll time) or does not go on with a sequence.
// --seconds counts playing time (paused time does not). Ctrl-Z pauses the
// sound while the process is suspended; it plays on (unless paused by Space)
// when continued.
#pragma once
#include <cstdint>
#include <string>

#include "cli/common/args.h"

namespace cli {

struct PlayIo {
    // Waits up to timeout_ms for keys and returns how many it read into
    // buffer; null when there is no keyboard (then the loop only waits).
    int (*read_keys)(char* buffer, int capacity, int timeout_ms);
    int64_t (*now_ms)();             // a monotonic clock
    void (*sleep_ms)(int32_t ms);    // used when there is no keyboard
    void (*show)(const std::string& line);    // the status line, shown in place
    void (*report)(const std::string& line);  // a line for the user: a skipped file, a warning
    void (*begin)(const std::string& title, const std::string& path);  // a file starts playing
    int (*stop_signal)();            // 0, or the signal that ends the loop
    bool (*stop_asked)();            // true once for each request to suspend (Ctrl-Z)
    void (*stop)();                  // suspends the process until it is continued
};

enum PlayEnd { play_quit, play_time_up, play_signal, play_song_end, play_next, play_previous };

// How far an escape sequence has come, carried from one read to the next.
enum KeySequence : uint8_t { keys_plain, keys_escape, keys_csi, keys_ss3 };  // -, ESC, ESC [, ESC O

struct PlayState {
    bool paused = false;
    int32_t volume = 64;
    bool quit = false;
    int32_t file_step = 0;   // n: +1, p: -1; ends the file's play
    int32_t order_step = 0;  // right: +1, left: -1 for each press, until the loop seeks
    KeySequence sequence = keys_plain;
};

// What the status line shows.
struct PlayStatus {
    std::string title;
    int32_t file = 0, files = 1;  // the file's number from 0, of how many
    int32_t time_ms = 0;
    int32_t order = 0, orders = 0, pattern = 0, row = 0;
    int32_t levels = 0;
    int32_t volume = 64;
    bool paused = false;
};

// Applies a burst of key bytes to the state, calling the player for pause
// and volume; a count of 0 (a read that timed out) ends a sequence left open
// by the last burst.
void play_keys(PlayState* s, const char* keys, int count);
// "[2/3] Title  1:23.4  order 3/18  pattern 5  row 12  L ###...  R ##....  vol 64  [paused]"
// (the file's number only when there are several).
std::string play_status_line(const PlayStatus& s);
enum PlayStart { play_started, play_refused, play_no_device };
// Opens the module in the C interface (quillon/xm.h) with the volume,
// rules and interpolation of args, ending after `passes` passes (0: never),
// opens the sound device and starts playing (play_sound.h). The audio
// system's own complaints on stderr are held back meanwhile, so the
// caller's one-line error is all the user sees. Nothing stays open unless
// it started.
PlayStart play_start(const PlayArgs& args, const void* module, int32_t size, int32_t passes);
// Runs the started module until a quit or file key, the end of --seconds,
// the end of its render (its passes) or a signal, then closes the device and
// the module.
PlayEnd play_loop(const PlayArgs& args, const PlayIo& io, PlayStatus status);
// Plays args.files in turn as above. Exit code: 0, 1 when a file could not
// be played or no audio device opened, 128 + the signal that ended it.
int play_files(const PlayArgs& args, const PlayIo& io);
// The whole program behind main(): parse, set up the terminal and signals,
// play_files. Exit codes as play_files, and 2 for usage errors.
int play_main(int argc, const char* const* argv);

}  // namespace cli
