// module_file.cpp: reading and checking a module file (module_file.h).
#include "cli/common/module_file.h"

#include <cstdio>
#include <cstring>

#include "music/module_check.h"
#include "music/module_read.h"
#include "music/offline.h"
#include "music/source.h"
#include "music/state.h"

namespace cli {

namespace {

std::string quoted(const std::string& path) { return "'" + path + "'"; }

}  // namespace

std::string module_title_shown(const char* title) {
    std::string t = title ? title : "";
    while (!t.empty() && t.back() == ' ') t.pop_back();
    return t;
}

int32_t module_file_check(const std::string& name, ModuleFile* m, std::string* error) {
    const std::vector<uint8_t>& b = m->bytes;
    switch (music::module_refusal(b.data(), b.size())) {
    case music::ModuleRefusal::empty:
        *error = quoted(name) + ": empty file, not an XM module";
        return 0;
    case music::ModuleRefusal::not_xm:
        // The player's own test, so that what it would refuse is named for what it is.
        *error = quoted(name) + ": not an XM module (it does not begin with \"Extended Module: \")";
        return 0;
    case music::ModuleRefusal::too_large:
        *error = quoted(name) + ": too large for the player (more than 256 MiB)";
        return 0;
    case music::ModuleRefusal::none:
        break;
    }
    // The memory source reads nothing past the end but counts its position
    // on; a seek past the end stops at the end, though. Loaded with one zero
    // byte more (which reads as the missing bytes do, zero), a module that
    // ends where the file ends leaves the position at most at the file's
    // size, and one that claims more leaves it beyond.
    const int32_t size = int32_t(b.size());
    m->bytes.push_back(0);
    const int32_t loaded = music::offline_start(m->bytes.data(), size + 1, 1);
    m->bytes.pop_back();
    if (!loaded) {
        *error = quoted(name) + ": cannot be loaded (its counts or sizes are beyond what the player accepts)";
        return 0;
    }
    m->truncated = music::source_state.position > size;
    m->title = module_title_shown(music::song_title);
    music::offline_stop();
    return 1;
}

int32_t module_file_read(const std::string& path, ModuleFile* out, std::string* error) {
    *out = ModuleFile{};
    int error_number = 0;
    switch (music::module_read_file(path.c_str(), &out->bytes, &error_number)) {
    case music::ModuleRead::cannot_open:
        *error = quoted(path) + ": cannot open: " + std::strerror(error_number);
        return 0;
    case music::ModuleRead::directory:
        *error = quoted(path) + ": is a directory, not an XM module";
        return 0;
    case music::ModuleRead::not_regular:
        *error = quoted(path) + ": not a regular file";
        return 0;
    case music::ModuleRead::too_large:
        *error = quoted(path) + ": too large for the player (more than 256 MiB)";
        return 0;
    case music::ModuleRead::cannot_read:
        *error = quoted(path) + ": cannot read: " + std::strerror(error_number);
        return 0;
    case music::ModuleRead::ok:
        break;
    }
    return module_file_check(path, out, error);
}

int32_t module_file_open(const char* program, const std::string& path, ModuleFile* out, std::FILE* err) {
    std::string error;
    if (!module_file_read(path, out, &error)) {
        std::fprintf(err, "%s: %s\n", program, error.c_str());
        return 0;
    }
    if (out->truncated)
        std::fprintf(err, "%s: warning: '%s' is truncated; the missing part plays as silence\n", program,
                     path.c_str());
    return 1;
}

}  // namespace cli
