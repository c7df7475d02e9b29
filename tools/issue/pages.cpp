// pages.cpp: finding the page files and expanding their insertions.
#include "tools/issue/pages.h"

#include <algorithm>
#include <filesystem>

#include "tools/issue/cp437.h"
#include "tools/issue/insert.h"
#include "tools/issue/typed.h"

namespace issue {

namespace fs = std::filesystem;

bool pages_find(const std::string& dir, std::vector<Page>& pages, Diagnostics& d) {
    const int errors_before = d.errors;
    // Every slot starts empty. An empty path means "no file yet", and both the duplicate check and
    // the missing-page loop below rely on that.
    pages.assign(page_count, Page{});
    std::error_code ec;
    std::vector<std::string> names;
    // The error_code overload reports an unreadable folder through ec instead of throwing, so it
    // can be turned into a diagnostic.
    for (const fs::directory_entry& e : fs::directory_iterator(dir, ec))
        if (e.path().filename().string()[0] != '.') names.push_back(e.path().filename().string());
    if (ec) {
        diag_error(d, dir, 0, 0, "the pages folder cannot be read: " + ec.message());
        return false;
    }
    // Sorting makes the reports come out in a steady order. It also decides which of two files for
    // one page is kept: with "01-a" and "1-b", "01-a" sorts first and takes page 1, so "1-b" is
    // the one reported.
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        const std::string path = (fs::path(dir) / name).string();
        if (!fs::is_regular_file(fs::path(path))) {
            diag_error(d, path, 0, 0, "is not a page file; the pages folder holds only the ten page files");
            continue;
        }
        size_t digits = 0;
        int number = 0;
        // The leading digits form the page number, so "0003-x" reads as 3. The number < 1000 test
        // stops a long digit run before int overflows: "12345-x" stops at 1234 and is then
        // reported as an extra page.
        while (digits < name.size() && name[digits] >= '0' && name[digits] <= '9' && number < 1000)
            number = number * 10 + (name[digits++] - '0');
        if (digits == 0) {
            diag_error(d, path, 0, 0,
                       "is not a page file: a page file's name starts with its page number, 1 to 10");
            continue;
        }
        if (number < 1 || number > page_count) {
            diag_error(d, path, 0, 0,
                       "an extra page: page " + std::to_string(number) + " is not one of the issue's pages 1 to 10");
            continue;
        }
        Page& p = pages[number - 1];
        // A non-empty path means an earlier name in sorted order has already claimed this page.
        if (!p.path.empty()) {
            diag_error(d, path, 0, 0, "a second file for page " + std::to_string(number) + " (the first is " +
                                          p.path + ")");
            continue;
        }
        p.number = number;
        p.path = path;
    }
    // Any slot still without a path after the scan is a missing page. The hint pads 1 to 9 with a
    // zero, so page 3 asks for "03-" and page 10 asks for "10-".
    for (int n = 1; n <= page_count; n++)
        if (pages[n - 1].path.empty())
            diag_error(d, dir, 0, 0,
                       "page " + std::to_string(n) + " is missing: add a file whose name starts with " +
                           (n < 10 ? "0" : "") + std::to_string(n) + "-");
    // Comparing with the count taken at entry keeps errors already in d from making this call
    // fail.
    return d.errors == errors_before;
}

namespace {

// columns holds one source column for each character of text, so later reports can point back into
// the source file.
void add_row(Page& page, std::u32string text, int line, std::vector<int> columns) {
    page.rows.push_back(PageRow{std::move(text), line, std::move(columns)});
}

// A line of prose that its insertions made too long goes on over more rows,
// broken at its spaces and with its own left margin, so a longer list of
// names next month needs no editing. Lines with box or block characters (a
// frame, a heading) and words that cannot be broken are left as they are.
bool wrap_prose(Page& page, const std::u32string& text, int line, const std::vector<int>& columns) {
    // A line that already fits is left to the caller, which adds it unchanged.
    if (static_cast<int>(text.size()) <= page_row_max) return false;
    // U+2500 to U+259F are the box-drawing and block-element ranges.
    for (char32_t c : text)
        if (c >= 0x2500 && c <= 0x259F) return false;
    // The run of leading spaces is the margin that every continuation row repeats.
    size_t margin = 0;
    while (margin < text.size() && text[margin] == U' ') margin++;
    std::vector<std::pair<size_t, size_t>> rows;  // [begin, end) of each row's words
    size_t begin = margin;
    while (begin < text.size()) {
        size_t end = begin, fit = begin;
        while (end < text.size()) {
            size_t word_end = text.find(U' ', end);
            if (word_end == std::u32string::npos) word_end = text.size();
            // A row's width is the margin plus the span from the row's first word to the end of
            // this word. The first word that would pass page_row_max ends the row.
            if (static_cast<int>(margin + word_end - begin) > page_row_max) break;
            // fit marks the end of the last word that fitted. end then skips the spaces after it,
            // so the next row starts on a word and the row itself drops its trailing spaces.
            fit = word_end;
            end = word_end;
            while (end < text.size() && text[end] == U' ') end++;
        }
        // No row has been added to page yet at this point, so returning false leaves it untouched
        // and the caller reports the whole line as too long.
        if (fit == begin) return false;  // a word longer than the row
        rows.emplace_back(begin, fit);
        begin = end;
    }
    for (const auto& [b, e] : rows) {
        // The margin's spaces take the source column of the row's first word, so a report about
        // them points at that word.
        std::vector<int> cols(margin, columns[b]);
        cols.insert(cols.end(), columns.begin() + static_cast<long>(b), columns.begin() + static_cast<long>(e));
        add_row(page, std::u32string(margin, U' ') + text.substr(b, e - b), line, std::move(cols));
    }
    return true;
}

}  // namespace

// A line whose characters, insertions, block or values fail adds no row, but the following lines
// are still expanded. A line that is too wide is reported and still added. Because of this,
// page.rows holds the rows of every line that got through substitution.
bool page_expand(const Issue& is, const SourceFile& file, Page& page, Diagnostics& d) {
    const int errors_before = d.errors;
    const std::string& path = file.path;
    page.rows.clear();
    for (const SourceLine& l : file.lines) {
        if (!source_check_drawable(path, l.number, 1, l.text, 0, d)) continue;
        const Placed src = placed_line(l.text, l.number);
        std::vector<Insertion> ins;
        if (!insert_find(path, src, ins, d)) continue;

        // A line that is only an insertion may be a generated block.
        size_t lead = 0;
        while (lead < l.text.size() && l.text[lead] == U' ') lead++;
        // This applies only when a single insertion runs from the first non-space to the end of
        // the line. For example, "  @@name x@@" gives lead 2.
        if (ins.size() == 1 && ins[0].begin == lead && ins[0].end == l.text.size()) {
            std::vector<std::u32string> rows;
            std::string why;
            const GenResult r = gen_block(is, ins[0].name, ins[0].arg, static_cast<int>(lead), rows, why);
            if (r == gen_bad) {
                // lead + 3 is the 1-based column of the name: it comes after lead spaces and the
                // two '@' characters. With lead 2 the name is at column 5.
                diag_error(d, path, l.number, static_cast<int>(lead) + 3,
                           "@@" + utf8_encode(ins[0].name) + "@@ " + why);
                continue;
            }
            if (r == gen_ok) {
                if (ins[0].width != 0)
                    diag_error(d, path, l.number, static_cast<int>(lead) + 3, "a block takes no width");
                for (size_t i = 0; i < rows.size(); i++) {
                    // Only the first over-long row is reported because of the break, but every
                    // generated row is still added below.
                    if (static_cast<int>(rows[i].size()) > page_row_max) {
                        diag_error(d, path, l.number, static_cast<int>(lead) + 1,
                                   "row " + std::to_string(i + 1) + " of the generated @@" + utf8_encode(ins[0].name) +
                                       "@@ is " + std::to_string(rows[i].size()) + " characters long, " +
                                       std::to_string(rows[i].size() - page_row_max) + " over the pane's " +
                                       std::to_string(page_row_max) + " columns");
                        break;
                    }
                }
                for (std::u32string& row : rows) {
                    // Every character of a generated row traces back to the insertion's first '@',
                    // at column lead + 1.
                    std::vector<int> columns(row.size(), static_cast<int>(lead) + 1);
                    add_row(page, std::move(row), l.number, std::move(columns));
                }
                continue;
            }
            // Not a block name: it may still be a value on a line of its own.
        }

        Placed out;
        if (!insert_values(is, path, src, ins, out, d)) continue;
        typed_check(is.log, path, out, d);
        std::u32string& text = out.text;
        std::vector<int>& columns = out.columns;
        // Wrapping is tried only for lines that have insertions. A line that is too long as
        // written falls through to the width error instead.
        if (!ins.empty() && wrap_prose(page, text, l.number, columns)) continue;
        if (static_cast<int>(text.size()) > page_row_max) {
            // columns[page_row_max] is the source column of the first character beyond the pane,
            // so the report points to where the overflow begins.
            diag_error(d, path, l.number, columns[page_row_max],
                       "line is " + std::to_string(text.size()) + " characters long" +
                           (ins.empty() ? "" : " with its insertions") + ", " +
                           std::to_string(text.size() - page_row_max) + " over the pane's " +
                           std::to_string(page_row_max) + " columns");
        }
        if (text == U"<END>")
            diag_error(d, path, l.number, 1,
                       "a row that reads exactly \"<END>\" would end the page here in the viewer; "
                       "change its spelling or add a character");
        add_row(page, std::move(text), l.number, std::move(columns));
    }
    // page.rows[page_row_room] is the first row without room, so the report names the source line
    // that row came from.
    if (static_cast<int>(page.rows.size()) > page_row_room) {
        const PageRow& first_over = page.rows[page_row_room];
        diag_error(d, path, first_over.line, 1,
                   "page " + std::to_string(page.number) + " has " + std::to_string(page.rows.size()) +
                       " rows; the page table has room for " + std::to_string(page_row_room) +
                       " and its \"<END>\" row, so the rows from here on do not fit");
    }
    return d.errors == errors_before;
}

// Loading stops early only when finding the files fails. A page that cannot be read or that
// expands with errors makes the result false, but the other pages are still read, so one run
// reports every page's faults.
bool pages_load(const std::string& dir, const Issue& is, std::vector<Page>& pages, Diagnostics& d) {
    if (!pages_find(dir, pages, d)) return false;
    bool good = true;
    for (Page& p : pages) {
        SourceFile f;
        if (!source_read(p.path, f, d)) {
            good = false;
            continue;
        }
        // page_expand is written before && so that short-circuiting never skips it once good has
        // become false.
        good = page_expand(is, f, p, d) && good;
    }
    return good;
}

// Counts the rows whose expanded text is empty.
int page_blank_rows(const Page& p) {
    int n = 0;
    for (const PageRow& r : p.rows) n += r.text.empty();
    return n;
}

}  // namespace issue
