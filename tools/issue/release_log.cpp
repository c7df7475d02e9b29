// release_log.cpp: reading and checking the release log.
#include "tools/issue/release_log.h"

#include <cstring>

#include "tools/issue/cp437.h"

namespace issue {

namespace {

// The index into kind_names is the kind number stored in Release::kind, and read_release matches
// these exact spellings. kind_plurals must keep the same order.
const char* const kind_names[kind_count] = {"demo", "intro", "music", "graphics", "diskmag", "tool"};
const char* const kind_plurals[kind_count] = {"demos", "intros", "music", "graphics", "diskmags", "tools"};
const char* const month_names[12] = {"January", "February", "March",     "April",   "May",      "June",
                                     "July",    "August",   "September", "October", "November", "December"};
const char* const month_shorts[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                      "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// A field is a trimmed piece of a line together with its position, so an error can point straight
// at it.
struct Field {
    std::u32string text;
    int column = 0;  // 1-based column of the field's first character (or of where it would be)
};

// Only ' ' counts as a space; a tab does not.
bool is_space(char32_t c) { return c == ' '; }

// Narrows [begin, end) past spaces on both sides and makes the column 1-based. For "a |  b " with
// begin 3 and end 7, begin moves to 5 and end to 6, giving "b" at column 6. An all-space range
// gives empty text at the column where begin stopped.
Field trimmed(const std::u32string& line, size_t begin, size_t end) {
    while (begin < end && is_space(line[begin])) begin++;
    while (end > begin && is_space(line[end - 1])) end--;
    return Field{line.substr(begin, end - begin), static_cast<int>(begin) + 1};
}

// The line is cut at every '|' and once more at its end, so n bars give n + 1 fields and an empty
// line gives one empty field. For "a | b", "a" is at column 1 and "b" at column 5.
std::vector<Field> split_bars(const std::u32string& line) {
    std::vector<Field> fields;
    size_t start = 0;
    for (size_t i = 0; i <= line.size(); i++) {
        if (i == line.size() || line[i] == '|') {
            fields.push_back(trimmed(line, start, i));
            start = i + 1;
        }
    }
    return fields;
}

// Reads exactly count digits starting at begin. It fails on a zero count, a span past the end of
// s, or any non-digit. Each step multiplies a value of at most 100000000 by 10, so int never
// overflows.
bool parse_number(const std::u32string& s, size_t begin, size_t count, int& value) {
    if (begin + count > s.size() || count == 0) return false;
    value = 0;
    for (size_t i = begin; i < begin + count; i++) {
        if (s[i] < '0' || s[i] > '9') return false;
        value = value * 10 + static_cast<int>(s[i] - '0');
        if (value > 100000000) return false;
    }
    return true;
}

bool parse_int(const std::u32string& s, int& value) { return parse_number(s, 0, s.size(), value); }

// "YYYY-MM" or "YYYY-MM-DD"; with_day selects which.
bool parse_date(const std::u32string& s, bool with_day, Date& date) {
    // The size and dash checks come first, so the fixed offsets below always stay inside s. A
    // one-digit month fails on size alone.
    if (s.size() != (with_day ? 10u : 7u) || s[4] != '-' || (with_day && s[7] != '-')) return false;
    if (!parse_number(s, 0, 4, date.year) || !parse_number(s, 5, 2, date.month)) return false;
    if (date.year < 1900 || date.month < 1 || date.month > 12) return false;
    // A month-only date gets day 1, so every Date is complete.
    date.day = 1;
    // The upper bound comes from days_in_month, so February 29 passes only in a leap year.
    if (with_day && (!parse_number(s, 8, 2, date.day) || date.day < 1 ||
                     date.day > days_in_month(date.year, date.month)))
        return false;
    return true;
}

std::string quoted(const std::u32string& s) { return "\"" + utf8_encode(s) + "\""; }

// Matches the word followed by at least one space, then hands back the trimmed remainder and its
// column. "issue" alone fails the size test, and "issues 3" fails the space test.
bool starts_with_word(const std::u32string& line, const char* word, std::u32string& rest, int& rest_column) {
    const size_t n = std::strlen(word);
    if (line.size() <= n) return false;
    for (size_t i = 0; i < n; i++)
        if (line[i] != static_cast<char32_t>(word[i])) return false;
    if (!is_space(line[n])) return false;
    const Field f = trimmed(line, n, line.size());
    rest = f.text;
    rest_column = f.column;
    return true;
}

// The log being read: the file's path, what it has given so far and where.
struct Reader {
    // Reader holds references to the caller's path, log and diagnostics. Each *_line field keeps
    // the line where that header was given, and 0 means not yet, so the fields also serve as
    // "seen" flags.
    const std::string& path;
    ReleaseLog& out;
    Diagnostics& d;
    int issue_line = 0, chart_line = 0, released_line = 0;
    // Releases read, their groups still to be found (groups may be declared
    // after their releases).
    struct Pending {
        Release release;
        // The group is kept as a Field, with its column, so that settle_releases can point at the
        // name.
        Field group;
    };
    std::vector<Pending> pending;
};

std::string twice(const char* what, int line) {
    return std::string(what) + " is given twice (also on line " + std::to_string(line) + ")";
}

// issue N
void read_issue(Reader& r, int ln, const std::u32string& rest, int rest_col) {
    // A repeat is reported and its value ignored, but issue_line still moves to this line. A third
    // copy therefore names the second. A line with a bad number still counts as given, so it is
    // not reported missing as well.
    if (r.issue_line) diag_error(r.d, r.path, ln, 1, twice("the issue number", r.issue_line));
    else if (!parse_int(rest, r.out.issue) || r.out.issue < 1)
        diag_error(r.d, r.path, ln, rest_col, "the issue number is a whole number from 1 on");
    r.issue_line = ln;
}

// chart YYYY-MM
void read_chart(Reader& r, int ln, const std::u32string& rest, int rest_col) {
    Date m;
    if (r.chart_line) diag_error(r.d, r.path, ln, 1, twice("the chart month", r.chart_line));
    else if (!parse_date(rest, false, m))
        diag_error(r.d, r.path, ln, rest_col, "the chart month is written YYYY-MM");
    else
        r.out.chart_year = m.year, r.out.chart_month = m.month;
    r.chart_line = ln;
}

// released YYYY-MM-DD
void read_released(Reader& r, int ln, const std::u32string& rest, int rest_col) {
    if (r.released_line) diag_error(r.d, r.path, ln, 1, twice("the release date", r.released_line));
    else if (!parse_date(rest, true, r.out.released))
        diag_error(r.d, r.path, ln, rest_col, "the release date is a real date written YYYY-MM-DD");
    r.released_line = ln;
}

// group NAME
void read_group(Reader& r, int ln, const std::u32string& rest, int rest_col) {
    // rest_col + log_group_name_max is the column of the first character beyond the room.
    if (rest.size() > static_cast<size_t>(log_group_name_max)) {
        diag_error(r.d, r.path, ln, rest_col + log_group_name_max,
                   "group name " + quoted(rest) + " is longer than the " + std::to_string(log_group_name_max) +
                       " characters the tables have room for");
    } else if (rest.find_first_of(U"|{}") != std::u32string::npos || rest.find(U"@@") != std::u32string::npos) {
        diag_error(r.d, r.path, ln, rest_col, "a group name cannot contain '|', '{', '}' or \"@@\"");
    } else if (int other = log_find_group(r.out, rest); other >= 0) {
        diag_error(r.d, r.path, ln, rest_col,
                   "group " + quoted(rest) + " is declared twice (also on line " +
                       std::to_string(r.out.groups[other].line) + ")");
    } else {
        r.out.groups.push_back(Group{rest, ln});
    }
}

// staff NAME | ROLE
void read_staff(Reader& r, int ln, const std::u32string& rest, int rest_col) {
    // Needs exactly one bar with text on both sides; "A | B | C" gives three fields and fails.
    // Only the name is checked for '{', '}' and '@'.
    const std::vector<Field> f = split_bars(rest);
    if (f.size() != 2 || f[0].text.empty() || f[1].text.empty()) {
        diag_error(r.d, r.path, ln, rest_col, "a staff line is: staff NAME | ROLE");
    } else if (f[0].text.size() > static_cast<size_t>(log_staff_name_max) ||
               f[1].text.size() > static_cast<size_t>(log_staff_role_max)) {
        diag_error(r.d, r.path, ln, rest_col,
                   "a staff name has room for " + std::to_string(log_staff_name_max) + " characters and a role for " +
                       std::to_string(log_staff_role_max));
    } else if (f[0].text.find_first_of(U"{}@") != std::u32string::npos) {
        diag_error(r.d, r.path, ln, rest_col, "a staff name cannot contain '{', '}' or '@'");
    } else {
        r.out.staff.push_back(Staff{f[0].text, f[1].text, ln});
    }
}

// date | kind | group | title [| points]; kept for settle_releases when
// every field is good.
void read_release(Reader& r, int ln, const std::u32string& line) {
    Diagnostics& d = r.d;
    const std::string& path = r.path;
    const std::vector<Field> f = split_bars(line);
    // A release line has four fields without points and five with them.
    if (f.size() < 4 || f.size() > 5) {
        diag_error(d, path, ln, 1,
                   "a release line is: date | kind | group | title [| points], found " + std::to_string(f.size()) +
                       " fields");
        return;
    }
    Reader::Pending p;
    p.release.line = ln;
    bool good = true;
    // Every field is checked and all its errors are reported before good decides whether the
    // release is kept.
    if (!parse_date(f[0].text, true, p.release.date)) {
        diag_error(d, path, ln, f[0].column, "the date is a real date written YYYY-MM-DD");
        good = false;
    }
    // -1 stands for "no match". The field's UTF-8 text must equal a name exactly, including its
    // case.
    p.release.kind = -1;
    for (int k = 0; k < kind_count; k++)
        if (utf8_encode(f[1].text) == kind_names[k]) p.release.kind = k;
    if (p.release.kind < 0) {
        diag_error(d, path, ln, f[1].column,
                   "unknown kind " + quoted(f[1].text) + "; the kinds are demo, intro, music, graphics, diskmag and tool");
        good = false;
    }
    // The group is not looked up here, because its group line may come later in the file;
    // settle_releases resolves it.
    p.group = f[2];
    p.release.title = f[3].text;
    if (p.release.title.empty()) {
        diag_error(d, path, ln, f[3].column, "the release has no title");
        good = false;
    } else if (p.release.title.size() > static_cast<size_t>(log_title_max)) {
        diag_error(d, path, ln, f[3].column + log_title_max,
                   "title " + quoted(p.release.title) + " is longer than the " + std::to_string(log_title_max) +
                       " characters the tables have room for");
        good = false;
    } else if (p.release.title.find(U"@@") != std::u32string::npos ||
               p.release.title.find_first_of(U"{}") != std::u32string::npos) {
        diag_error(d, path, ln, f[3].column, "a title cannot contain '{', '}' or \"@@\"");
        good = false;
    }
    // An empty fifth field is treated like leaving the points out.
    if (f.size() == 5 && !f[4].text.empty() && !parse_int(f[4].text, p.release.points)) {
        diag_error(d, path, ln, f[4].column, "points are a whole number (or leave the field out)");
        good = false;
    }
    if (good) r.pending.push_back(p);
}

// One line of the file: a comment, a blank line or one of the kinds above.
void read_line(Reader& r, const SourceLine& sl) {
    const std::u32string& line = sl.text;
    const int ln = sl.number;
    if (!source_check_drawable(r.path, ln, 1, line, 0, r.d)) return;
    size_t first = 0;
    while (first < line.size() && is_space(line[first])) first++;
    // A line that is blank or all spaces is skipped, and so is a '#' comment, which may be
    // indented. Any other line must start in column 1.
    if (first == line.size() || line[first] == '#') return;
    if (first != 0) {
        diag_error(r.d, r.path, ln, 1, "a log line starts in the first column");
        return;
    }
    using Read = void (*)(Reader&, int, const std::u32string&, int);
    // starts_with_word needs a space after the keyword, so a release line, which starts with a
    // digit, never matches one of these words.
    static const struct {
        const char* word;
        Read read;
    } words[] = {{"issue", read_issue},
                 {"chart", read_chart},
                 {"released", read_released},
                 {"group", read_group},
                 {"staff", read_staff}};
    std::u32string rest;
    int rest_col = 0;
    for (const auto& w : words)
        if (starts_with_word(line, w.word, rest, rest_col)) return w.read(r, ln, rest, rest_col);
    if (line[0] >= '0' && line[0] <= '9') return read_release(r, ln, line);
    diag_error(r.d, r.path, ln, 1,
               "not a log line: expected issue, chart, released, group, staff or a release starting with its date");
}

// After the whole file: the releases whose group is declared, not dated after
// the chart month, and voted on where they are of the chart month.
void settle_releases(Reader& r) {
    // Runs only after every line has been read, so groups declared after their releases are found.
    // The checks run in a fixed order (group, then date, then points), and a failing release gets
    // just its first error and is dropped.
    for (Reader::Pending& p : r.pending) {
        Release& rel = p.release;
        rel.group = log_find_group(r.out, p.group.text);
        if (rel.group < 0) {
            diag_error(r.d, r.path, rel.line, p.group.column,
                       "group " + quoted(p.group.text) + " is not declared; add a \"group\" line or mend the name");
            continue;
        }
        // Compares the year first and then the month, so any later year, or a later month of the
        // same year, counts as after. The check is skipped when no chart line was given.
        if (r.chart_line && (rel.date.year > r.out.chart_year ||
                             (rel.date.year == r.out.chart_year && rel.date.month > r.out.chart_month))) {
            diag_error(r.d, r.path, rel.line, 1, "the release is dated after the chart month");
            continue;
        }
        // A negative points value counts here as not voted on.
        if (rel.date.year == r.out.chart_year && rel.date.month == r.out.chart_month && rel.points < 0) {
            diag_error(r.d, r.path, rel.line, 1, "a release of the chart month needs its points from the vote");
            continue;
        }
        // Releases that pass keep their file order in out.releases.
        r.out.releases.push_back(rel);
    }
}

// After the whole file: the issue number, chart month and release date each
// given, the release date after the chart month.
void check_issue_lines(Reader& r) {
    if (!r.issue_line) diag_error(r.d, r.path, 0, 0, "the issue number (\"issue N\") is missing");
    if (!r.chart_line) diag_error(r.d, r.path, 0, 0, "the chart month (\"chart YYYY-MM\") is missing");
    if (!r.released_line) diag_error(r.d, r.path, 0, 0, "the release date (\"released YYYY-MM-DD\") is missing");
}

void check_release_date(Reader& r) {
    const ReleaseLog& out = r.out;
    // The comparison runs only when both lines were given and both years parsed as positive, so a
    // missing or bad line is not reported a second time. A release in the chart month itself does
    // not count as after it.
    if (r.chart_line && r.released_line && out.chart_year > 0 && out.released.year > 0) {
        const bool after = out.released.year > out.chart_year ||
                           (out.released.year == out.chart_year && out.released.month > out.chart_month);
        if (!after) diag_error(r.d, r.path, r.released_line, 1, "the issue's release date must lie after the chart month");
    }
}

}  // namespace

// These lookups have no range checks: kind must be 0 to kind_count - 1 and month must be 1 to 12.
const char* kind_name(int kind) { return kind_names[kind]; }
const char* kind_plural(int kind) { return kind_plurals[kind]; }
const char* month_name(int month) { return month_names[month - 1]; }
const char* month_short(int month) { return month_shorts[month - 1]; }

int days_in_month(int year, int month) {
    static const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Gregorian rule: a year divisible by 4 but not by 100, or divisible by 400, is a leap year,
    // so 2000 has 29 days in February and 1900 has 28.
    if (month == 2 && ((year % 4 == 0 && year % 100 != 0) || year % 400 == 0)) return 29;
    return days[month - 1];
}

// A linear search for an exact name match that returns the first index, or -1 when the name is
// absent.
int log_find_group(const ReleaseLog& log, const std::u32string& name) {
    for (size_t i = 0; i < log.groups.size(); i++)
        if (log.groups[i].name == name) return static_cast<int>(i);
    return -1;
}

// Resets out, reads every line, then runs the whole-file checks in order. The missing headers come
// first. Releases are settled next, since that needs every group and the chart month. The release
// date is checked last. The result is true only if this call added no errors.
bool log_parse(const SourceFile& file, ReleaseLog& out, Diagnostics& d) {
    const int errors_before = d.errors;
    out = ReleaseLog{};
    out.path = file.path;
    // Reader keeps references to file.path, out and d, so it lives only for the length of this
    // call.
    Reader r{file.path, out, d, 0, 0, 0, {}};
    for (const SourceLine& sl : file.lines) read_line(r, sl);
    check_issue_lines(r);
    settle_releases(r);
    check_release_date(r);
    return d.errors == errors_before;
}

bool log_load(const std::string& path, ReleaseLog& out, Diagnostics& d) {
    SourceFile file;
    if (!source_read(path, file, d)) return false;
    return log_parse(file, out, d);
}

}  // namespace issue
