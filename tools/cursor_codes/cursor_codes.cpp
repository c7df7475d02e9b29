// cursor_codes: turns data/assets/cursor.txt (14 rows of 14 codes 0..3,
// ';' comments) into the 196 bytes the program embeds, row by row. The
// sprite's size is the renderer's (render/render.h).
//
//   cursor_codes data/assets/cursor.txt cursor.bin
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "render/render.h"

using render::cursor_size;

// Exit code 2 means wrong usage and 1 means any read, content or write failure. The output file is
// opened only after every row and the total have passed, so a rejected text file leaves no output
// written.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: cursor_codes CURSOR.txt OUT.bin\n");
        return 2;
    }
    std::ifstream in(argv[1]);
    if (!in) {
        std::fprintf(stderr, "cursor_codes: cannot open %s\n", argv[1]);
        return 1;
    }
    std::vector<unsigned char> codes;
    std::string line;
    int lineno = 0;
    while (std::getline(in, line)) {
        ++lineno;
        // A comment counts only when ';' is the line's first character. A line holding just '\r'
        // is an empty line with a Windows line ending.
        if (line.empty() || line[0] == ';' || line[0] == '\r') continue;
        std::istringstream fields(line);
        int code, row = 0;
        // Extraction stops at the first field that is not an integer. A trailing '\r' is
        // whitespace and is skipped.
        while (fields >> code) {
            if (code < 0 || code > 3) {
                std::fprintf(stderr, "cursor_codes: %s:%d: code %d is not 0..3\n", argv[1], lineno, code);
                return 1;
            }
            codes.push_back((unsigned char)code);
            ++row;
        }
        // A field that is not a number leaves fields short of eof, so text after the codes rejects
        // the row just as a wrong count does.
        if (row != cursor_size || !fields.eof()) {
            std::fprintf(stderr, "cursor_codes: %s:%d: a row holds %d codes\n", argv[1], lineno, cursor_size);
            return 1;
        }
    }
    // Rows are checked one by one, so this only catches a wrong number of rows: if cursor_size is
    // 14, thirteen good rows give 182 codes, not 196.
    if (codes.size() != size_t(cursor_size * cursor_size)) {
        std::fprintf(stderr, "cursor_codes: %s: %zu codes, not %d rows of %d\n", argv[1], codes.size(), cursor_size,
                     cursor_size);
        return 1;
    }
    std::FILE* out = std::fopen(argv[2], "wb");
    // Short-circuit order: a failed open, a short write or a failed close each give the same
    // message.
    if (!out || std::fwrite(codes.data(), 1, codes.size(), out) != codes.size() || std::fclose(out) != 0) {
        std::fprintf(stderr, "cursor_codes: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
