// generate_tables.cpp: the tables of generate_tables.h, from the log's counts.
#include "tools/issue/generate_tables.h"

#include <algorithm>

#include "tools/issue/english.h"

namespace issue::gen {

// Kinds down, years across: one group's (g >= 0) or the whole scene's (g < 0).
Table kind_year_table(const Issue& is, int g) {
    // Builds one label column, then one column per year from first_year over s.years years, then a
    // total. With first_year 1994 and years 3 the heads are 1994, 1995, 1996 and total. Each body
    // row is one kind, and the foot sums all kinds.
    const Stats& s = is.stats;
    Table t;
    t.columns.push_back({U"", 8, false});
    for (int y = 0; y < s.years; y++) t.columns.push_back({num(s.first_year + y), 4, true});
    t.columns.push_back({U"total", 5, true});
    // The g >= 0 test picks the group's counts or the whole log's, so one loop serves both tables.
    // The row and foot below make the same choice for their totals.
    auto cell = [&](int year, int kind) {
        return g >= 0 ? stats_group_year_kind(s, g, year, kind) : stats_year_kind(s, year, kind);
    };
    for (int k = 0; k < kind_count; k++) {
        std::vector<std::u32string> row{u(kind_plural(k))};
        for (int y = 0; y < s.years; y++) row.push_back(table_count(cell(s.first_year + y, k)));
        row.push_back(table_count(g >= 0 ? stats_group_kind(s, g, k) : stats_kind(s, k)));
        t.body.push_back(row);
    }
    std::vector<std::u32string> foot{U"all"};
    for (int y = 0; y < s.years; y++)
        foot.push_back(table_count(g >= 0 ? stats_group_year(s, g, s.first_year + y) : stats_year(s, s.first_year + y)));
    foot.push_back(table_count(g >= 0 ? stats_group_total(s, g) : stats_total(s)));
    t.foot.push_back(foot);
    return t;
}

// The heading row of a group's block: name at the left, figures at the right.
std::u32string group_heading(const Issue& is, int g, int margin, int width) {
    // The left part is the margin, the mark and the upper-cased name. The right part holds the
    // figures and the closing mark. A run of ─ between them makes the line end at margin + width,
    // which is the width of the table drawn under it.
    const Stats& s = is.stats;
    std::u32string left = std::u32string(margin, U' ') + U"▐█▌ " + upper(is.log.groups[g].name) + U" ";
    std::u32string right;
    // A group_first_year of 0 or less shows "nothing logged yet" instead of a first year and a
    // release count.
    if (s.group_first_year[g] > 0)
        right = U" since " + num(s.group_first_year[g]) + U" · " + english_count(stats_group_total(s, g), U"release") + U" ";
    else
        right = U" nothing logged yet ";
    right += U"▐█▌";
    // Example: margin 2, width 40, a left part of 14 characters and a right part of 20 give a fill
    // of 8. If the name is so long that the fill comes to 0 or less, one ─ is still drawn so the
    // two parts never touch.
    const int fill = margin + width - static_cast<int>(left.size() + right.size());
    return left + std::u32string(fill > 0 ? fill : 1, U'─') + right;
}

std::u32string group_latest_line(const Issue& is, int g, int margin) {
    // group_latest is an index into log.releases, or negative when the group has no release. In
    // that case the line says so instead.
    const int latest = is.stats.group_latest[g];
    std::u32string line(margin + 1, U' ');
    if (latest < 0) return line + U"No release logged yet.";
    const Release& r = is.log.releases[latest];
    return line + U"Latest: \"" + r.title + U"\" (" + u(kind_name(r.kind)) + U", " + date_short(r.date) + U")";
}

Rows group_block(const Issue& is, int g, int margin) {
    // The heading's width comes from the table, so the table is built before the heading.
    const Table t = kind_year_table(is, g);
    Rows rows{group_heading(is, g, margin, table_width(t))};
    append(rows, table_render(t, margin));
    rows.push_back(group_latest_line(is, g, margin));
    // Every block comes out exactly gen_group_block_rows rows long. Rows past that count are
    // dropped.
    rows.resize(gen_group_block_rows);  // blank rows after, up to the block's height
    return rows;
}

// Rows come in name order from groups_by_name. The two middle count columns are the chart month
// and the chart year, headed by the month's short name and the year's number.
Rows group_index(const Issue& is, int margin) {
    const Stats& s = is.stats;
    Table t;
    t.columns = {{U"group", log_group_name_max, false},
                 {U"since", 5, true},
                 {U"latest release", 14, true},
                 {u(month_short(s.chart_month)), 4, true},
                 {num(s.chart_year), 4, true},
                 {U"total", 5, true}};
    for (int g : groups_by_name(is)) {
        const int latest = s.group_latest[g];
        // A group with no first year or no latest release shows · in those columns instead of a
        // year or a date.
        t.body.push_back({is.log.groups[g].name,
                          s.group_first_year[g] ? num(s.group_first_year[g]) : U"·",
                          latest >= 0 ? date_iso(is.log.releases[latest].date) : U"·",
                          table_count(stats_group_month(s, g, s.chart_month)),
                          table_count(stats_group_year(s, g, s.chart_year)),
                          table_count(stats_group_total(s, g))});
    }
    // The foot gives the number of groups and the whole log's counts for the same month, year and
    // all time. The since and latest cells stay empty.
    t.foot.push_back({num(s.groups) + U" groups", U"", U"",
                      table_count(stats_month(s, s.chart_month)), table_count(stats_year(s, s.chart_year)),
                      table_count(stats_total(s))});
    return table_render(t, margin);
}

Rows month_chart(const Issue& is, int margin, int limit) {
    // chart holds release indexes in chart order. ranks turns their points into competition
    // places, so points 40, 35, 35, 20 become places 1, 2, 2, 4.
    const std::vector<int> chart = stats_month_chart(is.log, is.log.chart_year, is.log.chart_month);
    const std::vector<int> rank = ranks(chart_points(is.log, chart));
    // shown is the number of rows to print: limit rows plus any tied with the last of them, or all
    // rows when limit < 0.
    const size_t shown = chart_cut(is.log, chart, limit);
    // The place column is as wide as the places shown, two digits at least:
    // a chart of up to 99 places is 78 characters wide and fits the pane at
    // a margin of 2.
    const int place_width = std::max<int>(2, shown ? static_cast<int>(num(rank[shown - 1]).size()) : 0);
    Table t;
    t.columns = {{U"#", place_width, true}, {U"title", log_title_max, false}, {U"group", log_group_name_max, false},
                 {U"kind", 8, false}, {U"points", 6, true}};
    for (size_t i = 0; i < shown; i++) {
        const Release& r = is.log.releases[chart[i]];
        t.body.push_back({num(rank[i]), r.title, is.log.groups[r.group].name, u(kind_name(r.kind)),
                          num(r.points)});
    }
    return table_render(t, margin);
}

// Months of the chart year down, kinds across.
Rows month_table(const Issue& is, int margin) {
    // Rows run from January to the chart month only. Later months of the year get no row.
    const Stats& s = is.stats;
    Table t;
    t.columns.push_back({U"month", 5, false});
    for (int k = 0; k < kind_count; k++) t.columns.push_back({u(kind_short[k]), 5, true});
    t.columns.push_back({U"total", 5, true});
    t.columns.push_back({U"groups", 6, true});
    // kind_total sums the shown months per kind for the foot. The foot's total and groups cells
    // come from the year's own counts instead.
    int kind_total[kind_count] = {};
    for (int m = 1; m <= s.chart_month; m++) {
        std::vector<std::u32string> row{u(month_short(m))};
        for (int k = 0; k < kind_count; k++) {
            const int n = stats_month_kind(is.log, m, k);
            kind_total[k] += n;
            row.push_back(table_count(n));
        }
        row.push_back(table_count(stats_month(s, m)));
        row.push_back(table_count(stats_active_groups_month(s, m)));
        t.body.push_back(row);
    }
    // The foot row is labelled with the chart year.
    std::vector<std::u32string> foot{num(s.chart_year)};
    for (int k = 0; k < kind_count; k++) foot.push_back(table_count(kind_total[k]));
    foot.push_back(table_count(stats_year(s, s.chart_year)));
    foot.push_back(table_count(stats_active_groups_year(s, s.chart_year)));
    t.foot.push_back(foot);
    return table_render(t, margin);
}

// Years down, kinds across, all groups.
Rows year_table(const Issue& is, int margin) {
    // Rows run from first_year to chart_year inclusive. The foot uses the all-time count for each
    // kind, the total and the active groups.
    const Stats& s = is.stats;
    Table t;
    t.columns.push_back({U"year", 5, false});
    for (int k = 0; k < kind_count; k++) t.columns.push_back({u(kind_short[k]), 5, true});
    t.columns.push_back({U"total", 5, true});
    t.columns.push_back({U"groups", 6, true});
    for (int y = s.first_year; y <= s.chart_year; y++) {
        std::vector<std::u32string> row{num(y)};
        for (int k = 0; k < kind_count; k++) row.push_back(table_count(stats_year_kind(s, y, k)));
        row.push_back(table_count(stats_year(s, y)));
        row.push_back(table_count(stats_active_groups_year(s, y)));
        t.body.push_back(row);
    }
    std::vector<std::u32string> foot{U"all"};
    for (int k = 0; k < kind_count; k++) foot.push_back(table_count(stats_kind(s, k)));
    foot.push_back(table_count(stats_total(s)));
    foot.push_back(table_count(stats_active_groups(s)));
    t.foot.push_back(foot);
    return table_render(t, margin);
}

// The month column is 9 wide to hold month_name's full names.
Rows number_ones(const Issue& is, int margin) {
    Table t;
    t.columns = {{U"month", 9, false}, {U"number one", log_title_max, false},
                 {U"group", log_group_name_max, false}, {U"points", 6, true}};
    // There is one entry per month up to the chart month. A month whose chart is empty gets a
    // single "no vote" row.
    for (int m = 1; m <= is.log.chart_month; m++) {
        const std::vector<int> chart = stats_month_chart(is.log, is.log.chart_year, m);
        if (chart.empty()) {
            t.body.push_back({u(month_name(m)), U"no vote", U"", U""});
            continue;
        }
        // chart_cut with limit 1 keeps the first release and every release tied with it. A shared
        // number one therefore takes several rows, and only the first of them names the month.
        for (size_t i = 0; i < chart_cut(is.log, chart, 1); i++) {
            const Release& r = is.log.releases[chart[i]];
            t.body.push_back({i ? U"" : u(month_name(m)), r.title, is.log.groups[r.group].name, num(r.points)});
        }
    }
    return table_render(t, margin);
}

// at_least > 0: only the groups with that many releases or more.
Rows year_groups(const Issue& is, int margin, int at_least) {
    const Stats& s = is.stats;
    const int year = s.chart_year;
    // order lists the groups as stats_rank_groups ranks them by chart-year count. counts holds the
    // same counts in that order so that ranks can place them.
    std::vector<int> order = stats_rank_groups(is.log, [&](int g) { return stats_group_year(s, g, year); });
    std::vector<int> counts;
    for (int g : order) counts.push_back(stats_group_year(s, g, year));
    const std::vector<int> rank = ranks(counts);
    // total is the whole year's release count. Each row's share is its count as a percentage of
    // it.
    const int total = stats_year(s, year);
    Table t;
    t.columns = {{U"#", 3, true}, {U"group", log_group_name_max, false}, {num(year), 5, true},
                 {U"share", 6, true}, {U"since", 5, true}, {U"all time", 8, true}};
    for (size_t i = 0; i < order.size(); i++) {
        const int g = order[i];
        // The table ends at the first group whose count is zero or below at_least. With at_least
        // of 0 or less, only the zero test matters.
        if (counts[i] == 0 || counts[i] < at_least) break;
        t.body.push_back({num(rank[i]), is.log.groups[g].name, num(counts[i]), percent(counts[i], total),
                          num(s.group_first_year[g]), num(stats_group_total(s, g))});
    }
    return table_render(t, margin);
}

Rows all_groups(const Issue& is, int margin) {
    const Stats& s = is.stats;
    // Ranking works as in year_groups, but on all-time totals. No row is cut, so groups with no
    // release are listed as well.
    std::vector<int> order = stats_rank_groups(is.log, [&](int g) { return stats_group_total(s, g); });
    std::vector<int> counts;
    for (int g : order) counts.push_back(stats_group_total(s, g));
    const std::vector<int> rank = ranks(counts);
    Table t;
    t.columns = {{U"#", 3, true},      {U"group", log_group_name_max, false}, {U"since", 5, true},
                 {U"latest", 6, true}, {U"releases", 8, true},                {U"best year", 9, true}};
    for (size_t i = 0; i < order.size(); i++) {
        const int g = order[i];
        // best keeps the earliest year with the highest count, because a later year must be
        // strictly greater to replace it. If the group has no release, best stays 0 and the column
        // shows ·.
        int best = 0, best_year = 0;
        for (int y = s.first_year; y <= s.chart_year; y++)
            if (stats_group_year(s, g, y) > best) best = stats_group_year(s, g, y), best_year = y;
        const int latest = s.group_latest[g];
        t.body.push_back({num(rank[i]), is.log.groups[g].name,
                          s.group_first_year[g] ? num(s.group_first_year[g]) : U"·",
                          latest >= 0 ? num(is.log.releases[latest].date.year) : U"·", table_count(counts[i]),
                          best ? num(best_year) + U": " + num(best) : U"·"});
    }
    return table_render(t, margin);
}

// One row per year; a tie adds a row under it for each further group.
Rows busiest_groups(const Issue& is, int margin) {
    const Stats& s = is.stats;
    Table t;
    t.columns = {{U"year", 4, false}, {U"busiest group", log_group_name_max, false}, {U"releases", 8, true},
                 {U"runner-up", log_group_name_max, false}, {U"releases", 8, true}};
    for (int y = s.first_year; y <= s.chart_year; y++) {
        // top_two gets the year's counts. Groups tied at the top all go to top_groups, and groups
        // tied for second go to second_groups.
        const TopTwo r = top_two(is, [&](int g) { return stats_group_year(s, g, y); });
        // lines is the longer of the two tie lists, and at least 1, so a year with no release
        // still gets a row. Two groups tied first and three tied second give three rows.
        const size_t lines = std::max<size_t>(1, std::max(r.top_groups.size(), r.second_groups.size()));
        for (size_t i = 0; i < lines; i++) {
            std::vector<std::u32string> row{i ? U"" : num(y)};
            // add fills the name and count cells for row i. It gives a group while the list
            // reaches that far, · on the year's first row when the list is empty, and blanks on
            // later rows.
            auto add = [&](const std::vector<int>& groups, int n) {
                const bool here = i < groups.size();
                row.push_back(here ? is.log.groups[groups[i]].name : i ? U"" : U"·");
                row.push_back(here ? table_count(n) : i ? U"" : U"·");
            };
            add(r.top_groups, r.top);
            add(r.second_groups, r.second);
            t.body.push_back(row);
        }
    }
    return table_render(t, margin);
}

// The staff box of page 1: a single frame, name and role.
Rows staff_table(const Issue& is, int margin) {
    const std::u32string pad(margin, U' ');
    const std::u32string name_rule(log_staff_name_max + 2, U'─'), role_rule(log_staff_role_max + 2, U'─');
    Rows rows{pad + U"┌" + name_rule + U"┬" + role_rule + U"┐"};
    // Each name and role is padded to log_staff_name_max and log_staff_role_max, so the │ marks
    // line up under ┬ and over ┴. The rules are two wider to cover the space on each side. This
    // needs no name or role to be longer than its maximum.
    for (const Staff& p : is.log.staff)
        rows.push_back(pad + U"│ " + p.name + std::u32string(log_staff_name_max - p.name.size(), U' ') + U" │ " +
                       p.role + std::u32string(log_staff_role_max - p.role.size(), U' ') + U" │");
    rows.push_back(pad + U"└" + name_rule + U"┴" + role_rule + U"┘");
    return rows;
}

}  // namespace issue::gen
