// generate_shared.cpp: the helpers of generate_shared.h.
#include "tools/issue/generate_shared.h"

#include <cstdio>

#include "tools/issue/cp437.h"
#include "tools/issue/english.h"

namespace issue::gen {

// Both are indexed by kind: the short forms label tables, and the nouns are used in running text.
const char* const kind_short[kind_count] = {"demo", "intro", "music", "gfx", "mag", "tool"};
const char32_t* const kind_noun[kind_count] = {U"demo", U"intro", U"music disk", U"art pack", U"diskmag", U"tool"};

std::u32string date_long(const Date& d) {
    return num(d.day) + U" " + u(month_name(d.month)) + U" " + num(d.year);
}

std::u32string date_short(const Date& d) {
    return num(d.day) + U" " + u(month_short(d.month)) + U" " + num(d.year);
}

// %04d and %02d zero-pad the year to four digits and the month and day to two. 16 bytes hold any
// date in that form.
std::u32string date_iso(const Date& d) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", d.year, d.month, d.day);
    return u(buf);
}

// Only ASCII a..z are raised; accented and other letters pass through unchanged.
std::u32string upper(std::u32string s) {
    for (char32_t& c : s)
        if (c >= 'a' && c <= 'z') c -= 'a' - 'A';
    return s;
}

// A zero whole gives a middle dot instead of dividing by zero. Otherwise one decimal, e.g. 1 of 3
// gives "33.3%".
std::u32string percent(int part, int whole) {
    if (whole == 0) return U"·";
    char buf[16];
    std::snprintf(buf, sizeof buf, "%.1f%%", 100.0 * part / whole);
    return u(buf);
}

void append(Rows& rows, const Rows& more) { rows.insert(rows.end(), more.begin(), more.end()); }

// Competition ranking: equal counts share a rank ("1, 2, 2, 4").
std::vector<int> ranks(const std::vector<int>& counts_in_order) {
    // Only neighbours are compared, so counts must already be sorted; equal counts that are not
    // adjacent do not share a rank.
    std::vector<int> r(counts_in_order.size());
    for (size_t i = 0; i < r.size(); i++)
        r[i] = (i > 0 && counts_in_order[i] == counts_in_order[i - 1]) ? r[i - 1] : static_cast<int>(i) + 1;
    return r;
}

std::vector<int> groups_by_name(const Issue& is) {
    // Every group gets the same key, so the order is the ranking's tie order, which by the
    // header's rule is by name.
    return stats_rank_groups(is.log, [](int) { return 0; });
}

// A negative limit, or one at least the chart's length, keeps the whole chart. Otherwise the cut
// grows past the limit while points tie. Example: points 50,40,40,40,30 with limit 2: chart[2]
// ties chart[1] giving 3, chart[3] ties giving 4, and 30 stops it at 4.
size_t chart_cut(const ReleaseLog& log, const std::vector<int>& chart, int limit) {
    if (limit < 0 || static_cast<size_t>(limit) >= chart.size()) return chart.size();
    if (limit == 0) return 0;
    size_t n = static_cast<size_t>(limit);
    while (n < chart.size() && log.releases[chart[n]].points == log.releases[chart[n - 1]].points) n++;
    return n;
}

std::vector<int> chart_points(const ReleaseLog& log, const std::vector<int>& chart) {
    std::vector<int> points;
    for (int i : chart) points.push_back(log.releases[i].points);
    return points;
}

Rows margined(Rows rows, int margin) {
    // Empty rows stay empty, so spacer lines get no trailing spaces.
    for (std::u32string& r : rows)
        if (!r.empty()) r = std::u32string(margin, U' ') + r;
    return rows;
}

std::u32string names(const Issue& is, const std::vector<int>& groups) {
    std::vector<std::u32string> list;
    for (int g : groups) list.push_back(is.log.groups[g].name);
    return english_list(list);
}

std::u32string quoted(const std::u32string& s) { return U"\"" + s + U"\""; }

namespace {

// An empty argument means no limit (-1). The bound is checked before each digit, so n stays at
// most 1,000,009 and cannot overflow int.
bool parse_limit(const std::u32string& arg, int& limit, std::string& why) {
    limit = -1;
    if (arg.empty()) return true;
    int n = 0;
    for (char32_t c : arg) {
        if (c < '0' || c > '9' || n > 100000) {
            why = "the argument is a number of rows";
            return false;
        }
        n = n * 10 + static_cast<int>(c - '0');
    }
    limit = n;
    return true;
}

bool find_group(const Issue& is, const std::u32string& arg, int& g, std::string& why) {
    g = log_find_group(is.log, arg);
    if (g < 0) why = "no group \"" + utf8_encode(arg) + "\" in the release log";
    return g >= 0;
}

}  // namespace

// Both outputs start at -1, so each kind sets only what it uses. An empty argument passes for
// no_arg, limit_arg (as -1) and from_arg (as 0), and fails for the others.
bool check_arg(const Issue& is, ArgKind kind, const std::u32string& arg, int& group, int& number, std::string& why) {
    group = -1;
    number = -1;
    switch (kind) {
    case no_arg:
        if (arg.empty()) return true;
        why = "takes no argument";
        return false;
    case group_arg:
        return find_group(is, arg, group, why);
    case text_arg:
        if (!arg.empty()) return true;
        why = "needs its text";
        return false;
    case place_arg:
        if (parse_limit(arg, number, why) && number >= 1) return true;
        why = "needs a place in the chart, from 1";
        return false;
    case limit_arg:
        if (parse_limit(arg, number, why)) return true;
        why = "the argument is a number of rows";
        return false;
    case from_arg:
        if (arg.empty()) return number = 0, true;
        // The prefix must be exactly "from " at the start. "from " alone parses as -1 and fails
        // the at-least-1 test.
        if (arg.rfind(U"from ", 0) == 0 && parse_limit(arg.substr(5), number, why) && number >= 1) return true;
        why = "from N: the groups with at least N releases this year";
        return false;
    }
    // Reached only for a kind value outside the enum.
    return false;
}

}  // namespace issue::gen
