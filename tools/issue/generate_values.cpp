// generate_values.cpp: gen_value and the values, one function each, found
// by name in value_table.
#include <algorithm>
#include <tuple>

#include "tools/issue/english.h"
#include "tools/issue/generate_shared.h"

namespace issue {

namespace gen {
namespace {

// A value is a count (which may take a noun) or text.
struct Value {
    // count tells whether n or text holds the value. gen_value writes a count as digits or with a
    // noun, and refuses a noun for text.
    bool count = false;
    int n = 0;
    std::u32string text;
};

// These two helpers build each kind of Value, so the value functions below set the right field.
Value count(int n) { return Value{true, n, {}}; }
Value text(std::u32string t) { return Value{false, 0, std::move(t)}; }

// '"Title" by Group', for every release of `picks` in order.
std::u32string release_list(const Issue& is, const std::vector<int>& picks, bool with_month, bool with_year) {
    // Each pick becomes the quoted title, " by " and the group. " in " and the month name and/or
    // the year are added when asked. english_list then joins the items.
    std::vector<std::u32string> items;
    for (int i : picks) {
        const Release& r = is.log.releases[i];
        std::u32string item = quoted(r.title) + U" by " + is.log.groups[r.group].name;
        if (with_month) item += U" in " + u(month_name(r.date.month));
        if (with_year) item += U" " + num(r.date.year);
        items.push_back(item);
    }
    return english_list(items);
}

// The releases with the most points among those `take` accepts, by date.
template <class F>
std::vector<int> best_releases(const ReleaseLog& log, F take, int& best) {
    // best starts at -1, and releases with negative points or not accepted by take are skipped. So
    // best stays -1 and picks comes back empty when nothing qualifies. A higher score clears picks
    // and an equal one joins them: points 30, 50, 50 keep the two 50s.
    best = -1;
    std::vector<int> picks;
    for (size_t i = 0; i < log.releases.size(); i++) {
        const Release& r = log.releases[i];
        if (r.points < 0 || !take(r)) continue;
        if (r.points > best) best = r.points, picks.clear();
        if (r.points == best) picks.push_back(static_cast<int>(i));
    }
    // The picks are sorted by year, month and day. stable_sort keeps log order among releases with
    // the same date.
    std::stable_sort(picks.begin(), picks.end(), [&](int a, int b) {
        const Date &x = log.releases[a].date, &y = log.releases[b].date;
        return std::tie(x.year, x.month, x.day) < std::tie(y.year, y.month, y.day);
    });
    return picks;
}

// Months of the chart year with the most (most = true) or fewest releases.
std::vector<std::u32string> extreme_months(const Stats& s, bool most, int& n) {
    // n starts from January's count, which is a real count, so both min and max begin from an
    // actual month. Every month that matches n is then listed in calendar order.
    n = stats_month(s, 1);
    for (int m = 1; m <= s.chart_month; m++) n = most ? std::max(n, stats_month(s, m)) : std::min(n, stats_month(s, m));
    std::vector<std::u32string> months;
    for (int m = 1; m <= s.chart_month; m++)
        if (stats_month(s, m) == n) months.push_back(u(month_name(m)));
    return months;
}

std::vector<std::u32string> busiest_years(const Stats& s, int& n) {
    // n starts at 0. If no year has a release, every year from first_year to chart_year matches
    // and is listed.
    n = 0;
    for (int y = s.first_year; y <= s.chart_year; y++) n = std::max(n, stats_year(s, y));
    std::vector<std::u32string> years;
    for (int y = s.first_year; y <= s.chart_year; y++)
        if (stats_year(s, y) == n) years.push_back(num(y));
    return years;
}

std::u32string extreme_kinds(const Stats& s, bool most) {
    // The search is seeded with kind 0's count. Every kind that matches the extreme is listed by
    // its plural noun, in kind order.
    int n = stats_kind(s, 0);
    for (int k = 0; k < kind_count; k++) n = most ? std::max(n, stats_kind(s, k)) : std::min(n, stats_kind(s, k));
    std::vector<std::u32string> kinds;
    for (int k = 0; k < kind_count; k++)
        if (stats_kind(s, k) == n) kinds.push_back(english_plural(kind_noun[k]));
    return english_list(kinds);
}

// The most releases one group made in one year: "Group in 1996", every tie.
std::u32string year_record(const Issue& is, int& n) {
    // n becomes the highest count of any group in any single year. Ties are then listed year by
    // year, and by name within each year.
    const Stats& s = is.stats;
    n = 0;
    for (int g = 0; g < s.groups; g++)
        for (int y = s.first_year; y <= s.chart_year; y++) n = std::max(n, stats_group_year(s, g, y));
    std::vector<std::u32string> items;
    for (int y = s.first_year; y <= s.chart_year; y++)
        for (int g : groups_by_name(is))
            if (n > 0 && stats_group_year(s, g, y) == n) items.push_back(is.log.groups[g].name + U" in " + num(y));
    return english_list(items);
}

// Month after the chart month, `ahead` months on: {year, month}.
Date month_ahead(const Stats& s, int ahead) {
    // Months are counted from zero, so division carries into the year. Chart month 11 with ahead 2
    // gives m 12, so the next year and month 1. Chart month 12 with ahead 1 gives January of the
    // next year. The day is always 1.
    const int m = s.chart_month - 1 + ahead;
    return Date{s.chart_year + m / 12, m % 12 + 1, 1};
}

TopTwo all_ranking(const Issue& is) {
    // This ranks groups by all-time totals. month_ranking below does the same for the chart month
    // only.
    return top_two(is, [&](int g) { return stats_group_total(is.stats, g); });
}
TopTwo month_ranking(const Issue& is) {
    return top_two(is, [&](int g) { return stats_group_month(is.stats, g, is.stats.chart_month); });
}

// The issue and its months.
bool value_issue(const Ctx& c, Value& v, std::string&) {
    v = count(c.log().issue);
    return true;
}

bool value_next_issue(const Ctx& c, Value& v, std::string&) {
    v = count(c.log().issue + 1);
    return true;
}

bool value_chart_month(const Ctx& c, Value& v, std::string&) {
    v = text(u(month_name(c.s().chart_month)));
    return true;
}

bool value_chart_year(const Ctx& c, Value& v, std::string&) {
    v = count(c.s().chart_year);
    return true;
}

bool value_released(const Ctx& c, Value& v, std::string&) {
    v = text(date_long(c.log().released));
    return true;
}

bool value_vote_month(const Ctx& c, Value& v, std::string&) {
    // The vote month is one month after the chart month, and the next issue's month, below, is two
    // months after it.
    v = text(u(month_name(month_ahead(c.s(), 1).month)));
    return true;
}

bool value_vote_closes(const Ctx& c, Value& v, std::string&) {
    const Date d = month_ahead(c.s(), 1);
    // The vote closes on the last day of that month, taken from days_in_month, so a February vote
    // closes on the 28th or 29th.
    v = text(num(days_in_month(d.year, d.month)) + U" " + u(month_name(d.month)));
    return true;
}

bool value_next_issue_month(const Ctx& c, Value& v, std::string&) {
    v = text(u(month_name(month_ahead(c.s(), 2).month)));
    return true;
}

bool value_first_year(const Ctx& c, Value& v, std::string&) {
    v = count(c.s().first_year);
    return true;
}

bool value_log_begins(const Ctx& c, Value& v, std::string&) {
    // The search starts from the chart month itself, so an empty log gives the chart month. Any
    // release earlier by year and month replaces it, and days are not compared.
    Date first{c.s().chart_year, c.s().chart_month, 1};
    for (const Release& r : c.log().releases)
        if (std::tie(r.date.year, r.date.month) < std::tie(first.year, first.month)) first = r.date;
    v = text(u(month_name(first.month)) + U" " + num(first.year));
    return true;
}

bool value_year_months(const Ctx& c, Value& v, std::string&) {
    v = count(c.s().chart_month);
    return true;
}

bool value_year_months_left(const Ctx& c, Value& v, std::string&) {
    // This counts the months of the chart year after the chart month, so chart month 12 gives 0.
    v = count(12 - c.s().chart_month);
    return true;
}

bool value_staff_names(const Ctx& c, Value& v, std::string&) {
    std::vector<std::u32string> list;
    for (const Staff& p : c.log().staff) list.push_back(p.name);
    v = text(english_list(list));
    return true;
}

// The chart month.
bool value_month_releases(const Ctx& c, Value& v, std::string&) {
    v = count(stats_month(c.s(), c.s().chart_month));
    return true;
}

bool value_month_groups(const Ctx& c, Value& v, std::string&) {
    v = count(stats_active_groups_month(c.s(), c.s().chart_month));
    return true;
}

bool value_month_kinds(const Ctx& c, Value& v, std::string&) {
    std::vector<std::u32string> list;
    // Kinds with no release in the chart month are left out. Each remaining kind is given as a
    // count with its noun.
    for (int k = 0; k < kind_count; k++)
        if (const int n = stats_month_kind(c.log(), c.s().chart_month, k))
            list.push_back(english_count(n, kind_noun[k]));
    v = text(english_list(list));
    return true;
}

bool value_month_newcomers(const Ctx& c, Value& v, std::string&) {
    // A group is new when it has a release in the chart month and none in any other month of the
    // log, earlier or later.
    std::vector<int> fresh;
    for (int g : groups_by_name(c.is)) {
        bool before = false, now = false;
        for (const Release& r : c.log().releases) {
            if (r.group != g) continue;
            const bool this_month = r.date.year == c.s().chart_year && r.date.month == c.s().chart_month;
            now = now || this_month;
            before = before || !this_month;
        }
        if (now && !before) fresh.push_back(g);
    }
    // The count is always given. The names follow only when there is at least one newcomer.
    v = text(english_count(static_cast<int>(fresh.size()), U"newcomer") +
             (fresh.empty() ? U"" : U": " + names(c.is, fresh)));
    return true;
}

bool value_month_top_groups(const Ctx& c, Value& v, std::string&) {
    v = text(names(c.is, month_ranking(c.is).top_groups));
    return true;
}

bool value_month_top_count(const Ctx& c, Value& v, std::string&) {
    v = count(month_ranking(c.is).top);
    return true;
}

bool value_chart_top(const Ctx& c, Value& v, std::string&) {
    const std::vector<int> chart = stats_month_chart(c.log(), c.s().chart_year, c.s().chart_month);
    // A cut at 1 takes the number one and any release tied with it. An empty chart gives an empty
    // list.
    v = text(release_list(c.is, std::vector<int>(chart.begin(), chart.begin() + chart_cut(c.log(), chart, 1)), false,
                          false));
    return true;
}

bool value_chart_points(const Ctx& c, Value& v, std::string& why) {
    const std::vector<int> chart = stats_month_chart(c.log(), c.s().chart_year, c.s().chart_month);
    // check_arg has already made number a place from 1. Here it is also held to the chart's
    // length, so asking for place 5 of a 3-place chart fails with this reason.
    if (c.number > static_cast<int>(chart.size())) {
        why = "the chart has only " + std::to_string(chart.size()) + " places";
        return false;
    }
    v = count(c.log().releases[chart[c.number - 1]].points);
    return true;
}

bool value_chart_next(const Ctx& c, Value& v, std::string&) {
    // The N releases after the number one (or the releases sharing it).
    const std::vector<int> chart = stats_month_chart(c.log(), c.s().chart_year, c.s().chart_month);
    std::vector<std::u32string> items;
    // The list starts just after the number one and its ties and takes up to number releases.
    // Fewer come out when the chart ends first. Each item is the quoted title with its points.
    for (size_t i = chart_cut(c.log(), chart, 1); i < chart.size() && static_cast<int>(items.size()) < c.number; i++)
        items.push_back(quoted(c.log().releases[chart[i]].title) + U" (" + num(c.log().releases[chart[i]].points) +
                        U")");
    v = text(english_list(items));
    return true;
}

// The chart year.
bool value_year_releases(const Ctx& c, Value& v, std::string&) {
    v = count(stats_year(c.s(), c.s().chart_year));
    return true;
}

bool value_year_groups(const Ctx& c, Value& v, std::string&) {
    v = count(stats_active_groups_year(c.s(), c.s().chart_year));
    return true;
}

bool value_year_new_groups(const Ctx& c, Value& v, std::string&) {
    v = count(stats_new_groups_year(c.s(), c.s().chart_year));
    return true;
}

bool value_year_busiest_months(const Ctx& c, Value& v, std::string&) {
    int n;
    v = text(english_list(extreme_months(c.s(), true, n)));
    return true;
}

bool value_year_busiest_count(const Ctx& c, Value& v, std::string&) {
    int n;
    extreme_months(c.s(), true, n);
    v = count(n);
    return true;
}

bool value_year_quietest_months(const Ctx& c, Value& v, std::string&) {
    int n;
    v = text(english_list(extreme_months(c.s(), false, n)));
    return true;
}

bool value_year_quietest_count(const Ctx& c, Value& v, std::string&) {
    int n;
    extreme_months(c.s(), false, n);
    v = count(n);
    return true;
}

bool value_year_charts(const Ctx& c, Value& v, std::string&) {
    int n = 0;
    // This counts the months up to the chart month whose chart is not empty.
    for (int m = 1; m <= c.s().chart_month; m++) n += !stats_month_chart(c.log(), c.s().chart_year, m).empty();
    v = count(n);
    return true;
}

bool value_year_chart_leaders(const Ctx& c, Value& v, std::string&) {
    // led marks every group that held a number one, alone or shared, in any month of the year. A
    // group that led several months counts once.
    std::vector<bool> led(c.s().groups, false);
    for (int m = 1; m <= c.s().chart_month; m++) {
        const std::vector<int> chart = stats_month_chart(c.log(), c.s().chart_year, m);
        for (size_t i = 0; i < chart_cut(c.log(), chart, 1); i++) led[c.log().releases[chart[i]].group] = true;
    }
    v = count(static_cast<int>(std::count(led.begin(), led.end(), true)));
    return true;
}

bool value_year_best_release(const Ctx& c, Value& v, std::string&) {
    int best;
    const auto this_year = [&](const Release& r) { return r.date.year == c.s().chart_year; };
    // All releases tied for the year's best points are listed with their months, by date.
    v = text(release_list(c.is, best_releases(c.log(), this_year, best), true, false));
    return true;
}

bool value_year_best_points(const Ctx& c, Value& v, std::string&) {
    int best;
    const auto this_year = [&](const Release& r) { return r.date.year == c.s().chart_year; };
    best_releases(c.log(), this_year, best);
    // best is -1 when no release of the chart year has points, and it is shown as 0.
    v = count(std::max(best, 0));
    return true;
}

// All time.
bool value_all_releases(const Ctx& c, Value& v, std::string&) {
    v = count(stats_total(c.s()));
    return true;
}

bool value_all_groups(const Ctx& c, Value& v, std::string&) {
    // This uses stats_active_groups. log_groups, below, counts every group the log lists instead.
    v = count(stats_active_groups(c.s()));
    return true;
}

bool value_log_groups(const Ctx& c, Value& v, std::string&) {
    v = count(c.s().groups);
    return true;
}

bool value_releases_first_year(const Ctx& c, Value& v, std::string&) {
    v = count(stats_year(c.s(), c.s().first_year));
    return true;
}

bool value_releases_last_year(const Ctx& c, Value& v, std::string&) {
    // This gives the year before the chart year.
    v = count(stats_year(c.s(), c.s().chart_year - 1));
    return true;
}

bool value_all_busiest_years(const Ctx& c, Value& v, std::string&) {
    int n;
    v = text(english_list(busiest_years(c.s(), n)));
    return true;
}

bool value_all_busiest_count(const Ctx& c, Value& v, std::string&) {
    int n;
    busiest_years(c.s(), n);
    v = count(n);
    return true;
}

bool value_all_common_kinds(const Ctx& c, Value& v, std::string&) {
    v = text(extreme_kinds(c.s(), true));
    return true;
}

bool value_all_rare_kinds(const Ctx& c, Value& v, std::string&) {
    v = text(extreme_kinds(c.s(), false));
    return true;
}

bool value_all_top_groups(const Ctx& c, Value& v, std::string&) {
    v = text(names(c.is, all_ranking(c.is).top_groups));
    return true;
}

bool value_all_top_count(const Ctx& c, Value& v, std::string&) {
    v = count(all_ranking(c.is).top);
    return true;
}

bool value_all_second_groups(const Ctx& c, Value& v, std::string&) {
    v = text(names(c.is, all_ranking(c.is).second_groups));
    return true;
}

bool value_all_second_count(const Ctx& c, Value& v, std::string&) {
    v = count(all_ranking(c.is).second);
    return true;
}

bool value_all_record(const Ctx& c, Value& v, std::string&) {
    int n;
    v = text(year_record(c.is, n));
    return true;
}

bool value_all_record_count(const Ctx& c, Value& v, std::string&) {
    int n;
    year_record(c.is, n);
    v = count(n);
    return true;
}

bool value_all_steady_count(const Ctx& c, Value& v, std::string&) {
    // A group counts only if it has a release in every year from first_year to chart_year.
    int n = 0;
    for (int g = 0; g < c.s().groups; g++) {
        bool every = true;
        for (int y = c.s().first_year; y <= c.s().chart_year; y++) every = every && stats_group_year(c.s(), g, y) > 0;
        n += every;
    }
    v = count(n);
    return true;
}

bool value_all_best_release(const Ctx& c, Value& v, std::string&) {
    int best;
    const auto any = [](const Release&) { return true; };
    // All releases tied for the all-time best are listed with month and year, by date.
    v = text(release_list(c.is, best_releases(c.log(), any, best), true, true));
    return true;
}

bool value_all_best_points(const Ctx& c, Value& v, std::string&) {
    int best;
    const auto any = [](const Release&) { return true; };
    best_releases(c.log(), any, best);
    v = count(std::max(best, 0));
    return true;
}

// One group.
bool value_group(const Ctx& c, Value& v, std::string&) {
    v = text(c.log().groups[c.group].name);
    return true;
}

bool value_group_month(const Ctx& c, Value& v, std::string&) {
    v = count(stats_group_month(c.s(), c.group, c.s().chart_month));
    return true;
}

bool value_group_year(const Ctx& c, Value& v, std::string&) {
    v = count(stats_group_year(c.s(), c.group, c.s().chart_year));
    return true;
}

bool value_group_all(const Ctx& c, Value& v, std::string&) {
    v = count(stats_group_total(c.s(), c.group));
    return true;
}

bool value_group_since(const Ctx& c, Value& v, std::string& why) {
    // A first year of 0 means the group has no release. That is reported as a failure with a
    // reason instead of a number.
    if (!c.s().group_first_year[c.group]) {
        why = "the group has no release in the log";
        return false;
    }
    v = count(c.s().group_first_year[c.group]);
    return true;
}

bool value_group_year_place(const Ctx& c, Value& v, std::string&) {
    // Its place among the groups this year, by the shared-place rule.
    const int mine = stats_group_year(c.s(), c.group, c.s().chart_year);
    int above = 0, level = 0;
    for (int g = 0; g < c.s().groups; g++) {
        const int n = stats_group_year(c.s(), g, c.s().chart_year);
        above += n > mine;
        level += n == mine && g != c.group;
    }
    // With no group above it, the wording says the group leads, alone or level.
    if (above == 0)
        v = text(level ? U"as many as any other group" : U"more than any other group");
    else
        v = text((level ? U"shared place " : U"place ") + num(above + 1) + U" among the groups");
    return true;
}

bool value_group_month_best(const Ctx& c, Value& v, std::string&) {
    // The first of the group's releases in chart order is its best, and it is given its
    // competition place. The default text stays when none of its releases is in the chart.
    const std::vector<int> chart = stats_month_chart(c.log(), c.s().chart_year, c.s().chart_month);
    const std::vector<int> rank = ranks(chart_points(c.log(), chart));
    v = text(U"no release in the chart");
    for (size_t i = 0; i < chart.size(); i++)
        if (c.log().releases[chart[i]].group == c.group) {
            const Release& r = c.log().releases[chart[i]];
            v = text(quoted(r.title) + U", place " + num(rank[i]) + U" with " + english_count(r.points, U"point"));
            break;
        }
    return true;
}

bool value_group_year_best(const Ctx& c, Value& v, std::string&) {
    int best;
    const auto its_year = [&](const Release& r) { return r.group == c.group && r.date.year == c.s().chart_year; };
    // These are the group's highest-scoring releases of the chart year, all ties kept and ordered
    // by date.
    const std::vector<int> picks = best_releases(c.log(), its_year, best);
    std::vector<std::u32string> items;
    for (int i : picks)
        items.push_back(quoted(c.log().releases[i].title) + U" in " + u(month_name(c.log().releases[i].date.month)));
    // With no qualifying release, the fixed text is used. Otherwise each tie is listed with its
    // month, followed by the shared score.
    v = text(items.empty() ? U"nothing in the charts" : english_list(items) + U", " + english_count(best, U"point"));
    return true;
}

// Text meant as written: a figure or name that is not the log's.
bool value_fixed(const Ctx& c, Value& v, std::string&) {
    // The argument is returned unchanged. check_arg accepts any text for it.
    v = text(c.arg);
    return true;
}

using ValueFn = bool (*)(const Ctx&, Value&, std::string&);
// Each entry ties a name to the argument kind it takes and the function that makes it. gen_value
// checks the argument before make runs.
struct ValueEntry {
    const char* name;
    ArgKind arg;
    ValueFn make;
};

// find_entry searches this table in order, and the first name that matches wins. gen_value_names
// lists the names in this same order.
const ValueEntry value_table[] = {
    // The issue and its months.
    {"issue", no_arg, value_issue},
    {"next_issue", no_arg, value_next_issue},
    {"chart_month", no_arg, value_chart_month},
    {"chart_year", no_arg, value_chart_year},
    {"released", no_arg, value_released},
    {"vote_month", no_arg, value_vote_month},
    {"vote_closes", no_arg, value_vote_closes},
    {"next_issue_month", no_arg, value_next_issue_month},
    {"first_year", no_arg, value_first_year},
    {"log_begins", no_arg, value_log_begins},
    {"year_months", no_arg, value_year_months},
    {"year_months_left", no_arg, value_year_months_left},
    {"staff_names", no_arg, value_staff_names},
    // The chart month.
    {"month_releases", no_arg, value_month_releases},
    {"month_groups", no_arg, value_month_groups},
    {"month_kinds", no_arg, value_month_kinds},
    {"month_newcomers", no_arg, value_month_newcomers},
    {"month_top_groups", no_arg, value_month_top_groups},
    {"month_top_count", no_arg, value_month_top_count},
    {"chart_top", no_arg, value_chart_top},
    {"chart_points", place_arg, value_chart_points},
    {"chart_next", place_arg, value_chart_next},
    // The chart year.
    {"year_releases", no_arg, value_year_releases},
    {"year_groups", no_arg, value_year_groups},
    {"year_new_groups", no_arg, value_year_new_groups},
    {"year_busiest_months", no_arg, value_year_busiest_months},
    {"year_busiest_count", no_arg, value_year_busiest_count},
    {"year_quietest_months", no_arg, value_year_quietest_months},
    {"year_quietest_count", no_arg, value_year_quietest_count},
    {"year_charts", no_arg, value_year_charts},
    {"year_chart_leaders", no_arg, value_year_chart_leaders},
    {"year_best_release", no_arg, value_year_best_release},
    {"year_best_points", no_arg, value_year_best_points},
    // All time.
    {"all_releases", no_arg, value_all_releases},
    {"all_groups", no_arg, value_all_groups},
    {"log_groups", no_arg, value_log_groups},
    {"releases_first_year", no_arg, value_releases_first_year},
    {"releases_last_year", no_arg, value_releases_last_year},
    {"all_busiest_years", no_arg, value_all_busiest_years},
    {"all_busiest_count", no_arg, value_all_busiest_count},
    {"all_common_kinds", no_arg, value_all_common_kinds},
    {"all_rare_kinds", no_arg, value_all_rare_kinds},
    {"all_top_groups", no_arg, value_all_top_groups},
    {"all_top_count", no_arg, value_all_top_count},
    {"all_second_groups", no_arg, value_all_second_groups},
    {"all_second_count", no_arg, value_all_second_count},
    {"all_record", no_arg, value_all_record},
    {"all_record_count", no_arg, value_all_record_count},
    {"all_steady_count", no_arg, value_all_steady_count},
    {"all_best_release", no_arg, value_all_best_release},
    {"all_best_points", no_arg, value_all_best_points},
    // One group.
    {"group", group_arg, value_group},
    {"group_month", group_arg, value_group_month},
    {"group_year", group_arg, value_group_year},
    {"group_all", group_arg, value_group_all},
    {"group_since", group_arg, value_group_since},
    {"group_year_place", group_arg, value_group_year_place},
    {"group_month_best", group_arg, value_group_month_best},
    {"group_year_best", group_arg, value_group_year_best},
    // Text meant as written: a figure or name that is not the log's.
    {"fixed", text_arg, value_fixed},
};

}  // namespace
}  // namespace gen

using namespace gen;

std::vector<std::string> gen_value_names() {
    std::vector<std::string> out;
    for (const ValueEntry& e : value_table) out.push_back(e.name);
    return out;
}

GenResult gen_value(const Issue& is, const std::u32string& name, const std::u32string& arg,
                    const std::u32string& noun, std::u32string& out, std::string& why) {
    // out is cleared first so that it is empty on every failure. Then: find the entry (gen_unknown
    // if none), check the argument, make the value (gen_bad with why for either), and write it.
    out.clear();
    const ValueEntry* e = find_entry(value_table, name);
    if (!e) return gen_unknown;
    // group and number are set only by check_arg, which runs before make uses them.
    int group, number;
    if (!check_arg(is, e->arg, arg, group, number, why)) return gen_bad;
    Value v;
    if (!e->make(Ctx{is, arg, group, number}, v, why)) return gen_bad;
    if (!v.count) {
        if (!noun.empty()) {
            why = "is not a count and takes no noun";
            return gen_bad;
        }
        out = v.text;
    } else {
        // A count with no noun is written as digits alone. With a noun, english_count writes the
        // number and the noun together.
        out = noun.empty() ? num(v.n) : english_count(v.n, noun);
    }
    return gen_ok;
}

}  // namespace issue

