// generate_shared.h: what the blocks (generate_blocks.cpp), their tables
// (generate_tables.cpp) and the values (generate_values.cpp) share: short
// text helpers, rankings and chart cuts, and the context every block or value
// gets (the issue and its checked argument). Internal to the issue builder;
// the interface is generate.h.
#pragma once
#include <string>
#include <vector>

#include "tools/issue/generate.h"
#include "tools/issue/table.h"

namespace issue::gen {

using Rows = std::vector<std::u32string>;

inline std::u32string u(const char* s) { return table_ascii(s); }
inline std::u32string num(int n) { return table_number(n); }

// Column titles of the kinds where a table has one column per kind.
extern const char* const kind_short[kind_count];
// Prose nouns of the kinds, for counts in sentences.
extern const char32_t* const kind_noun[kind_count];

std::u32string date_long(const Date& d);   // "3 March 1996"
std::u32string date_short(const Date& d);  // "3 Mar 1996"
std::u32string date_iso(const Date& d);    // "1996-03-03"
std::u32string upper(std::u32string s);
std::u32string percent(int part, int whole);  // "12.5%", "·" of nothing
// Plain quotes: the font has no curly ones.
std::u32string quoted(const std::u32string& s);
// The groups' names as an English list.
std::u32string names(const Issue& is, const std::vector<int>& groups);

void append(Rows& rows, const Rows& more);
Rows margined(Rows rows, int margin);  // every row not empty moved right by margin

// Competition ranking: equal counts share a rank ("1, 2, 2, 4").
std::vector<int> ranks(const std::vector<int>& counts_in_order);
std::vector<int> groups_by_name(const Issue& is);
// The first `limit` releases of the chart and every one tied with the last
// of them; all of them when limit < 0.
size_t chart_cut(const ReleaseLog& log, const std::vector<int>& chart, int limit);
std::vector<int> chart_points(const ReleaseLog& log, const std::vector<int>& chart);

// The groups with the highest count, and with the next highest, by name.
struct TopTwo {
    int top = 0, second = 0;
    std::vector<int> top_groups, second_groups;
};

template <class F>
TopTwo top_two(const Issue& is, F count) {
    TopTwo r;
    for (int g : stats_rank_groups(is.log, count)) {
        const int n = count(g);
        if (n == 0) break;
        if (r.top_groups.empty() || n == r.top) {
            r.top = n;
            r.top_groups.push_back(g);
        } else if (r.second_groups.empty() || n == r.second) {
            r.second = n;
            r.second_groups.push_back(g);
        }
    }
    return r;
}

// What a value or block gets to work with: the issue and its checked argument.
struct Ctx {
    const Issue& is;
    const std::u32string& arg;
    int group;   // group_arg: the group's index
    int number;  // place_arg, limit_arg: the number (-1 when left out)
    const Stats& s() const { return is.stats; }
    const ReleaseLog& log() const { return is.log; }
};

enum ArgKind {
    no_arg,
    group_arg,  // a group of the log
    place_arg,  // a number from 1
    limit_arg,  // a number, or nothing
    from_arg,   // "from N", or nothing
    text_arg,   // any text
};

// Checks `arg` against what the name takes and fills the context's group and
// number.
bool check_arg(const Issue& is, ArgKind kind, const std::u32string& arg, int& group, int& number, std::string& why);

template <class Entry, size_t N>
const Entry* find_entry(const Entry (&table)[N], const std::u32string& name) {
    for (const Entry& e : table)
        if (u(e.name) == name) return &e;
    return nullptr;
}

}  // namespace issue::gen
