// xmplay's play loop on the scripted wave device: keys pause, resume and
// change the volume, q and a lone Escape quit and other escape sequences do
// not; --seconds counts playing time only; Ctrl-Z pauses the sound while
// suspended; a signal ends it with 128 + its number; no device means no
// start; every end leaves the player stopped. Several files play in turn,
// n and p move between them and bad ones are reported and skipped; the
// status line shows the order, pattern and row being heard.
#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "cli/common/play.h"
#include "music/player.h"
#include "music/state.h"
#include "platform/heap.h"
#include "platform/scripted.h"
#include "platform/threads.h"
#include "songs.h"

namespace {

// The scripted terminal: bursts of keys, one per wait, and a clock that
// moves 50 ms per wait.
std::deque<std::string> bursts;
int64_t clock_ms = 0;
int signal_after = -1;  // waits before a SIGTERM arrives; -1: never
int waits = 0;
// The device takes 50 ms of sound at each wait, as a real one would.
bool consume = false;
struct Seen {
    bool paused;
    int32_t divisor;
};
std::vector<Seen> seen;  // the player as each wait found it
std::string last_line;

void waited() {
    if (consume) {
        platform::script::wave_consume(2205 * 4);
    }
    clock_ms += 50;
    waits += 1;
    seen.push_back({platform::script::wave_paused(), music::stream.volume_divisor.load()});
}

int read_keys(char* buffer, int capacity, int) {
    waited();
    if (bursts.empty()) return 0;
    const std::string b = bursts.front();
    bursts.pop_front();
    const int n = std::min(int(b.size()), capacity);
    std::copy(b.begin(), b.begin() + n, buffer);
    return n;
}
int64_t now_ms() { return clock_ms; }
void sleep_ms(int32_t) { waited(); }
std::vector<std::string> lines;  // every status line shown
void show(const std::string& line) {
    last_line = line;
    lines.push_back(line);
}
std::vector<std::string> reports, begun;  // report lines; files begun, by name
void report(const std::string& line) { reports.push_back(line); }
void begin(const std::string&, const std::string& path) { begun.push_back(path.substr(path.rfind('/') + 1)); }

int stop_signal() { return signal_after >= 0 && waits >= signal_after ? 15 : 0; }
// Ctrl-Z: asked once after that many waits; the suspension takes a minute of
// the clock and notes whether the sound was paused through it.
int suspend_after = -1;
std::vector<bool> paused_while_suspended;
bool stop_asked() {
    if (suspend_after < 0 || waits < suspend_after) return false;
    suspend_after = -1;
    return true;
}
void stop() {
    paused_while_suspended.push_back(platform::script::wave_paused());
    clock_ms += 60000;
}

const cli::PlayIo keyboard = {read_keys, now_ms, sleep_ms, show, report, begin, stop_signal, stop_asked, stop};
const cli::PlayIo no_keyboard = {nullptr, now_ms, sleep_ms, show, report, begin, stop_signal, stop_asked, stop};

const std::vector<uint8_t> song_bytes = xmw::xm_write(songs::plain(2));

// Starts the test song and returns the arguments for play_loop.
int32_t start(const cli::PlayArgs& a) {
    return cli::play_start(a, song_bytes.data(), int32_t(song_bytes.size()), 0) == cli::play_started;
}
cli::PlayEnd loop(const cli::PlayArgs& a, const cli::PlayIo& io) {
    cli::PlayStatus status;
    status.title = "Test song";
    status.orders = 2;
    return cli::play_loop(a, io, status);
}

void fresh() {
    music::player_start(nullptr, 0, 0);
    platform::script::reset();
    bursts.clear();
    clock_ms = 0;
    waits = 0;
    signal_after = -1;
    suspend_after = -1;
    paused_while_suspended.clear();
    seen.clear();
    last_line.clear();
    lines.clear();
    reports.clear();
    begun.clear();
    consume = false;
}

void expect_stopped() {
    EXPECT_FALSE(platform::script::wave_open());
    EXPECT_EQ(platform::live_threads(), 0);
    EXPECT_EQ(platform::live_heaps(), 0);
}

TEST(Play, KeysDriveThePlayer) {
    fresh();
    cli::PlayArgs a;
    a.volume = 60;
    ASSERT_EQ(start(a), 1);
    bursts = {" ", " ", "--", "+++++", "\x1b[A\x1bOP", "", "q never read"};
    EXPECT_EQ(loop(a, keyboard), cli::play_quit);
    expect_stopped();
    // What each wait saw: before any key, after each burst in turn.
    ASSERT_EQ(seen.size(), 7u);
    EXPECT_FALSE(seen[0].paused);
    EXPECT_EQ(seen[0].divisor, 20);  // volume 60
    EXPECT_TRUE(seen[1].paused);
    EXPECT_FALSE(seen[2].paused);
    EXPECT_EQ(seen[3].divisor, 28);  // 52
    EXPECT_EQ(seen[4].divisor, 16);  // up to 64, no further
    EXPECT_EQ(seen[6].divisor, 16);  // the cursor and F1 sequences changed nothing, and did not quit
    EXPECT_NE(last_line.find("Test song"), std::string::npos) << last_line;
    EXPECT_NE(last_line.find("vol 64"), std::string::npos) << last_line;
}

TEST(Play, QuitKeys) {
    // Each case is the reads in turn ("" a read that timed out); keys that a
    // sequence holds (its parameters, a space among them) do nothing.
    const struct {
        std::vector<std::string> reads;
        bool quit;
    } cases[] = {
        {{"q"}, true},
        {{"Q"}, true},
        {{"\x1b", ""}, true},
        {{"\x1bx"}, true},
        {{"  \x1b", ""}, true},
        {{"\x1b", "x"}, true},
        {{"\x1b[1;5C"}, false},
        {{"\x1bOQ"}, false},
        {{"x"}, false},
        {{"\x1b"}, false},  // undecided until the next read
        {{"\x1b", "[A", ""}, false},
        {{"\x1b", "OP", ""}, false},
        {{"\x1b[", "1; 5C", ""}, false},
        {{"\x1bO", "Q", ""}, false},
        {{"\x1b[1", "", " "}, false},  // a sequence cut off by a quiet read ends there
        {{"\x1b[A\x1b", "[B\x1b", ""}, true},
    };
    for (const auto& c : cases) {
        cli::PlayState s;
        std::string shown;
        for (const std::string& r : c.reads) {
            cli::play_keys(&s, r.data(), int(r.size()));
            shown += "|" + r;
        }
        EXPECT_EQ(s.quit, c.quit) << shown;
        EXPECT_EQ(s.paused, c.reads.back() == " ") << shown;
    }
}

TEST(Play, SplitEscapeSequenceDoesNotQuit) {
    // A cursor key cut after its Escape plays on; a lone Escape quits at the
    // next wait that brings nothing.
    fresh();
    cli::PlayArgs a;
    ASSERT_EQ(start(a), 1);
    bursts = {"\x1b", "[A", "\x1b"};
    EXPECT_EQ(loop(a, keyboard), cli::play_quit);
    EXPECT_EQ(waits, 4);
    expect_stopped();
}

TEST(Play, SecondsCountPlayingTimeOnly) {
    fresh();
    cli::PlayArgs a;
    a.seconds_ms = 1000;
    ASSERT_EQ(start(a), 1);
    EXPECT_EQ(loop(a, no_keyboard), cli::play_time_up);
    EXPECT_EQ(clock_ms, 1000);
    expect_stopped();

    fresh();
    ASSERT_EQ(start(a), 1);
    bursts = {" ", "", "", "", "", "", "", "", "", "", " "};  // paused for 500 ms
    EXPECT_EQ(loop(a, keyboard), cli::play_time_up);
    EXPECT_EQ(clock_ms, 1500);
    expect_stopped();
}

TEST(Play, SuspendPausesTheSoundAndTheClock) {
    // Ctrl-Z after two waits, playing or paused by Space: the sound is paused
    // while suspended, back as it was after, and the minute suspended does
    // not count against --seconds 1.
    for (const bool space_first : {false, true}) {
        SCOPED_TRACE(space_first ? "paused by Space" : "playing");
        fresh();
        cli::PlayArgs a;
        a.seconds_ms = 1000;
        ASSERT_EQ(start(a), 1);
        if (space_first) bursts = {" ", "", "", " "};  // Space again after the suspension
        suspend_after = 2;
        EXPECT_EQ(loop(a, keyboard), cli::play_time_up);
        EXPECT_EQ(paused_while_suspended, std::vector<bool>{true});
        ASSERT_GE(seen.size(), 3u);
        EXPECT_EQ(seen[2].paused, space_first);
        EXPECT_GE(clock_ms, 60000 + 1000);
        expect_stopped();
    }
}

TEST(Play, SignalEndsWithItsCode) {
    fresh();
    const std::string dir = songs::scratch_dir("play_signal");
    cli::PlayArgs a;
    a.files = {songs::write_file(dir, "a.xm", song_bytes), songs::write_file(dir, "b.xm", song_bytes)};
    signal_after = 3;
    EXPECT_EQ(cli::play_files(a, no_keyboard), 128 + 15);
    EXPECT_EQ(waits, 3);
    EXPECT_EQ(begun, std::vector<std::string>{"a.xm"});
    expect_stopped();
}

TEST(Play, NoDeviceNoStart) {
    fresh();
    platform::script::config().fail[int(platform::script::Call::WaveOutOpen)] = true;
    EXPECT_EQ(start(cli::PlayArgs{}), 0);
    expect_stopped();
    // play_files says so once and gives up: the next file would find no device either.
    const std::string dir = songs::scratch_dir("play_no_device");
    cli::PlayArgs a;
    a.files = {songs::write_file(dir, "a.xm", song_bytes), songs::write_file(dir, "b.xm", song_bytes)};
    EXPECT_EQ(cli::play_files(a, keyboard), 1);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].find("no audio output device could be opened to play '" + a.files[0] + "'"),
              std::string::npos);
    EXPECT_TRUE(begun.empty());
    expect_stopped();
}

TEST(Play, StatusLine) {
    cli::PlayStatus s;
    s.title = "Song";
    s.time_ms = 83456;
    s.order = 3;
    s.orders = 18;
    s.pattern = 11;
    s.row = 12;
    EXPECT_EQ(cli::play_status_line(s),
              "Song  1:23.4  order 3/18  pattern 11  row 12  L ............  R ............  vol 64");
    s = cli::PlayStatus{};
    s.file = 1;
    s.files = 3;
    s.levels = 0x7FFF0800;
    s.volume = 0;
    s.paused = true;
    EXPECT_EQ(cli::play_status_line(s),
              "[2/3] (untitled)  0:00.0  order 0/0  pattern 0  row 0  L ############  R ######......  vol 0  [paused]");
}

TEST(Play, StatusShowsThePositionHeard) {
    // Orders {1, 0}: the second order plays pattern 0. After 3 s of sound
    // taken by the device, row 25 of the song at 5,292 frames a row, the
    // line shows order 1, pattern 0, row 9 (give or take the block heard),
    // not where the player has rendered to, 16 blocks further.
    fresh();
    xmw::Module m = songs::plain(2);
    m.orders = {1, 0};
    const std::vector<uint8_t> bytes = xmw::xm_write(m);
    cli::PlayArgs a;
    a.seconds_ms = 3000;
    ASSERT_EQ(cli::play_start(a, bytes.data(), int32_t(bytes.size()), 0), cli::play_started);
    cli::PlayStatus status;
    status.orders = 2;
    consume = true;
    EXPECT_EQ(cli::play_loop(a, no_keyboard, status), cli::play_time_up);
    EXPECT_NE(last_line.find("order 1/2  pattern 0  row "), std::string::npos) << last_line;
    const int row = std::atoi(last_line.substr(last_line.find("row ") + 4).c_str());
    EXPECT_GE(row, 8);
    EXPECT_LE(row, 10);
    expect_stopped();
}

TEST(Play, CursorKeysSeekByOrder) {
    // Orders 0, 1, 2 of 16 rows (1.92 s each). Right goes to row 0 of the
    // order after the one heard, left to the one before, left in the first
    // order starts it again; the sound plays from there at once (the time
    // jumps), and a seek while paused stays paused.
    fresh();
    const std::vector<uint8_t> bytes = xmw::xm_write(songs::plain(3));
    cli::PlayArgs a;
    ASSERT_EQ(cli::play_start(a, bytes.data(), int32_t(bytes.size()), 0), cli::play_started);
    cli::PlayStatus status;
    status.orders = 3;
    consume = true;
    // Each wait's keys and the status line after it; the device takes 50 ms
    // of sound at each wait, and shows the end of the block it plays.
    const struct {
        const char* keys;
        const char* line;
    } steps[] = {
        {"", "0:00.0  order 0/3  pattern 0  row 0 "},
        {"\x1b[C", "0:01.9  order 1/3  pattern 1  row 0 "},  // right: order 1 from its start
        {"", "0:01.9  order 1/3  pattern 1  row 0 "},
        {"\x1bOC", "0:03.8  order 2/3  pattern 2  row 0 "},  // right, as in application cursor mode
        {"\x1b[D", "0:01.9  order 1/3  pattern 1  row 0 "},  // left
        {"\x1b[D", "0:00.0  order 0/3  pattern 0  row 0 "},
        {"", "0:00.0  order 0/3"},
        {"", "0:00.1  order 0/3"},
        {"", "0:00.1  order 0/3  pattern 0  row 1 "},
        {"\x1b[D", "0:00.0  order 0/3  pattern 0  row 0 "},  // left in the first order: its start again
        {" ", "0:00.0  order 0/3  pattern 0  row 0 "},      // paused
        {"\x1b[C", "0:01.9  order 1/3  pattern 1  row 0 "},  // a seek while paused
    };
    for (const auto& step : steps) bursts.push_back(step.keys);
    bursts.push_back("q");
    EXPECT_EQ(cli::play_loop(a, keyboard, status), cli::play_quit);
    ASSERT_EQ(lines.size(), std::size(steps));
    for (size_t k = 0; k < lines.size(); ++k)
        EXPECT_NE(lines[k].find(steps[k].line), std::string::npos) << k << ": " << lines[k];
    EXPECT_NE(lines.back().find("[paused]"), std::string::npos) << lines.back();
    ASSERT_EQ(seen.size(), std::size(steps) + 1);
    EXPECT_TRUE(seen.back().paused);  // the device, after the seek
    expect_stopped();
}

TEST(Play, FilesInTurnSkippingBadOnes) {
    // Each case: the files, the key bursts (one per wait; none: each file
    // plays its one pass, 3.84 s) and what should come of it.
    const std::string dir = songs::scratch_dir("play_files");
    const std::string good_a = songs::write_file(dir, "a.xm", song_bytes);
    const std::string good_b = songs::write_file(dir, "b.xm", song_bytes);
    const std::string bad = songs::write_file(dir, "bad.xm", {'n', 'o', 'p', 'e'});
    const std::string missing = dir + "/missing.xm";
    const struct {
        std::vector<std::string> files;
        std::vector<std::string> keys;
        std::vector<std::string> begun;
        int reports;
        int code;
    } cases[] = {
        // Played through, the bad files reported once each and skipped.
        {{good_a, bad, good_b, missing}, {}, {"a.xm", "b.xm"}, 2, 1},
        {{good_a, good_b}, {}, {"a.xm", "b.xm"}, 0, 0},
        // n on, p back over the bad one (not reported again), p in the first
        // file starts it again, n past the last ends.
        {{good_a, bad, good_b}, {"n", "p", "p", "n", "n"}, {"a.xm", "b.xm", "a.xm", "a.xm", "b.xm"}, 1, 1},
        // A bad first file; q ends the list with the files after it untried.
        {{bad, good_a, good_b}, {"q"}, {"a.xm"}, 1, 1},
        // Nothing playable.
        {{bad, missing}, {}, {}, 2, 1},
        // One file: n ends it (a single file has no end of its own).
        {{good_a}, {"", "n"}, {"a.xm"}, 0, 0},
    };
    for (const auto& c : cases) {
        fresh();
        cli::PlayArgs a;
        a.files = c.files;
        bursts.assign(c.keys.begin(), c.keys.end());
        consume = true;
        EXPECT_EQ(cli::play_files(a, keyboard), c.code);
        EXPECT_EQ(begun, c.begun);
        EXPECT_EQ(int(reports.size()), c.reports);
        for (const std::string& r : reports) {
            const bool named = r.find("xmplay: '" + bad + "': not an XM module") == 0 ||
                               r.find("xmplay: '" + missing + "': cannot open") == 0;
            EXPECT_TRUE(named) << r;
        }
        expect_stopped();
    }
    // A single file plays on past its pass (5 s here) until n.
    fresh();
    consume = true;
    cli::PlayArgs one;
    one.files = {good_a};
    bursts.assign(100, "");
    bursts.push_back("n");
    EXPECT_EQ(cli::play_files(one, keyboard), 0);
    EXPECT_EQ(waits, 101);
    // Each of several files ends after its pass: 3.84 s of sound a file, no
    // longer (the device takes 50 ms at each wait).
    fresh();
    consume = true;
    cli::PlayArgs a;
    a.files = {good_a, good_b};
    EXPECT_EQ(cli::play_files(a, no_keyboard), 0);
    EXPECT_GE(clock_ms, 2 * 3840);
    EXPECT_LE(clock_ms, 2 * 3840 + 2 * 50);
}

}  // namespace
