// generate_blocks.cpp: gen_block and the blocks, one function each, found
// by name in block_table.
#include "tools/issue/generate_shared.h"
#include "tools/issue/generate_tables.h"
#include "tools/issue/source.h"

namespace issue {

namespace gen {
namespace {

// A non-negative result from banner_large or banner_small is the index in words of a character the
// font lacks. On failure rows is left as gen_block cleared it, and the margin is added only to a
// full set.
bool banner(const Ctx& c, const std::u32string& words, int margin, Rows& rows, std::string& why, bool large) {
    Rows set;
    const int bad = large ? banner_large(c.is.font, words, set) : banner_small(c.is.font, words, set);
    if (bad >= 0) {
        why = "the block-letter font has no glyph for " + source_describe(words[bad]);
        return false;
    }
    rows = margined(set, margin);
    return true;
}

// Large letters from the page's own text; text_arg has already rejected an empty argument.
bool block_title(const Ctx& c, int margin, Rows& rows, std::string& why) {
    return banner(c, c.arg, margin, rows, why, true);
}

bool block_banner(const Ctx& c, int margin, Rows& rows, std::string& why) {
    return banner(c, c.arg, margin, rows, why, false);
}

// Takes no argument. The text is the name of the chart month from c.s(), set in the small letters.
bool block_month_banner(const Ctx& c, int margin, Rows& rows, std::string& why) {
    return banner(c, u(month_name(c.s().chart_month)), margin, rows, why, false);
}

bool block_scene_table(const Ctx& c, int margin, Rows& rows, std::string&) {
    rows = table_render(kind_year_table(c.is, -1), margin);
    return true;
}

bool block_group_index(const Ctx& c, int margin, Rows& rows, std::string&) {
    rows = group_index(c.is, margin);
    return true;
}

// Appends one block per group in name order instead of assigning, so it depends on gen_block
// having cleared rows first. A log with no groups gives no rows.
bool block_group_blocks(const Ctx& c, int margin, Rows& rows, std::string&) {
    for (int g : groups_by_name(c.is)) append(rows, group_block(c.is, g, margin));
    return true;
}

// The same table as scene_table, but for the group check_arg found from the argument instead of
// -1.
bool block_group_table(const Ctx& c, int margin, Rows& rows, std::string&) {
    rows = table_render(kind_year_table(c.is, c.group), margin);
    return true;
}

// c.number is -1 for an empty argument, otherwise the row count given, e.g. "30" gives 30.
bool block_month_chart(const Ctx& c, int margin, Rows& rows, std::string&) {
    rows = month_chart(c.is, margin, c.number);
    return true;
}

bool block_month_table(const Ctx& c, int margin, Rows& rows, std::string&) {
    rows = month_table(c.is, margin);
    return true;
}

bool block_number_ones(const Ctx& c, int margin, Rows& rows, std::string&) {
    rows = number_ones(c.is, margin);
    return true;
}

// c.number is 0 for an empty argument, otherwise the N of "from N", always at least 1.
bool block_year_groups(const Ctx& c, int margin, Rows& rows, std::string&) {
    rows = year_groups(c.is, margin, c.number);
    return true;
}

bool block_year_table(const Ctx& c, int margin, Rows& rows, std::string&) {
    rows = year_table(c.is, margin);
    return true;
}

bool block_all_groups(const Ctx& c, int margin, Rows& rows, std::string&) {
    rows = all_groups(c.is, margin);
    return true;
}

bool block_busiest_groups(const Ctx& c, int margin, Rows& rows, std::string&) {
    rows = busiest_groups(c.is, margin);
    return true;
}

bool block_staff_table(const Ctx& c, int margin, Rows& rows, std::string&) {
    rows = staff_table(c.is, margin);
    return true;
}

using BlockFn = bool (*)(const Ctx&, int margin, Rows&, std::string&);
// arg selects how check_arg validates and parses the argument before make runs.
struct BlockEntry {
    const char* name;
    ArgKind arg;
    BlockFn make;
};

// Looked up by name through find_entry. gen_block_names reports the names in this order.
const BlockEntry block_table[] = {
    {"title", text_arg, block_title},
    {"banner", text_arg, block_banner},
    {"month_banner", no_arg, block_month_banner},
    {"scene_table", no_arg, block_scene_table},
    {"group_index", no_arg, block_group_index},
    {"group_blocks", no_arg, block_group_blocks},
    {"group_table", group_arg, block_group_table},
    {"month_chart", limit_arg, block_month_chart},
    {"month_table", no_arg, block_month_table},
    {"number_ones", no_arg, block_number_ones},
    {"year_groups", from_arg, block_year_groups},
    {"year_table", no_arg, block_year_table},
    {"all_groups", no_arg, block_all_groups},
    {"busiest_groups", no_arg, block_busiest_groups},
    {"staff_table", no_arg, block_staff_table},
};

}  // namespace
}  // namespace gen

using namespace gen;

std::vector<std::string> gen_block_names() {
    std::vector<std::string> out;
    for (const BlockEntry& e : block_table) out.push_back(e.name);
    return out;
}

// An unknown name returns gen_unknown with why untouched. A bad argument returns gen_bad with
// check_arg's reason. Otherwise the block's own result decides between gen_ok and gen_bad.
GenResult gen_block(const Issue& is, const std::u32string& name, const std::u32string& arg, int margin,
                    std::vector<std::u32string>& rows, std::string& why) {
    rows.clear();
    const BlockEntry* e = find_entry(block_table, name);
    if (!e) return gen_unknown;
    // check_arg sets both to -1 before anything else, so neither is read uninitialised.
    int group, number;
    if (!check_arg(is, e->arg, arg, group, number, why)) return gen_bad;
    return e->make(Ctx{is, arg, group, number}, margin, rows, why) ? gen_ok : gen_bad;
}

}  // namespace issue
