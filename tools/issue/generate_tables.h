// generate_tables.h: the tables the blocks show, each as rows of text at a
// left margin (see table.h for how a table is drawn).
#pragma once
#include "tools/issue/generate_shared.h"

namespace issue::gen {

// Kinds down, years across: one group's (g >= 0) or the whole scene's (g < 0).
Table kind_year_table(const Issue& is, int g);
// One group's block on the long group page: heading, table, latest release,
// blank rows up to gen_group_block_rows.
Rows group_block(const Issue& is, int g, int margin);
Rows group_index(const Issue& is, int margin);               // every group, by name
Rows month_chart(const Issue& is, int margin, int limit);    // the chart month's chart, cut at limit (< 0: all)
Rows month_table(const Issue& is, int margin);               // months of the chart year down, kinds across
Rows year_table(const Issue& is, int margin);                // years down, kinds across
Rows number_ones(const Issue& is, int margin);               // each month's number one
Rows year_groups(const Issue& is, int margin, int at_least); // groups of the chart year, ranked
Rows all_groups(const Issue& is, int margin);                // groups of all time, ranked
Rows busiest_groups(const Issue& is, int margin);            // each year's busiest group and runner-up
Rows staff_table(const Issue& is, int margin);               // the staff box of page 1

}  // namespace issue::gen
