// play_main.cpp: xmplay as a program (play_main in play.h): the terminal,
// the signals, the status line and the messages around play_files.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "cli/common/play.h"
#include "cli/common/term.h"

namespace cli {

namespace {

bool status_on_terminal = false;
bool status_shown = false;  // a status line is on the terminal's last row

int64_t steady_ms() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The line in place: back to column 0, the line cut to the terminal's
// width (a wrapped line could not be redrawn), the rest of the row cleared.
void show_line(const std::string& line) {
    if (!status_on_terminal) return;
    const int columns = term_width();
    const size_t width = columns > 1 ? size_t(columns) : 80;
    const std::string shown = line.size() >= width ? line.substr(0, width - 1) : line;
    std::fprintf(stdout, "\r%s\033[K", shown.c_str());
    std::fflush(stdout);
    status_shown = true;
}

// A message on standard error, on a row of its own above the status line.
void report_line(const std::string& line) {
    if (status_shown) {
        std::fputs("\r\033[K", stdout);
        std::fflush(stdout);
        status_shown = false;
    }
    std::fprintf(stderr, "%s\n", line.c_str());
    std::fflush(stderr);
}

// Without a terminal there is no status line: one line names each song.
void begin_file(const std::string& title, const std::string& path) {
    if (status_on_terminal) return;
    std::printf("xmplay: playing \"%s\" from '%s'\n", title.c_str(), path.c_str());
    std::fflush(stdout);
}

}  // namespace

int play_main(int argc, const char* const* argv) {
    PlayArgs args;
    std::string error;
    switch (args_parse_play(argc, argv, &args, &error)) {
    case args_help:
        std::fputs(play_usage, stdout);
        return 0;
    case args_version:
        std::fputs(args_version_line("xmplay").c_str(), stdout);
        return 0;
    case args_error:
        std::fprintf(stderr, "xmplay: %s\n%s", error.c_str(), play_usage);
        return 2;
    case args_ok:
        break;
    }
    term_signals_install();
    status_on_terminal = isatty(STDOUT_FILENO);
    const bool keys = term_raw_enter();
    const PlayIo io = {keys ? term_read_keys : nullptr, steady_ms, term_sleep_ms, show_line, report_line, begin_file,
                       term_signal, term_stop_asked, term_stop};
    const int code = play_files(args, io);
    term_raw_leave();
    if (status_shown) std::fputs("\n", stdout);
    return code;
}

}  // namespace cli
