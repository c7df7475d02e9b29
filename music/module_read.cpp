// module_read.cpp: reading a module file whole (module_read.h).
#include "music/module_read.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>

#include "platform/heap.h"

namespace music {

// Checks stat first, so a directory, a non-regular file or one whose stated size exceeds
// heap_limit is refused before it is opened; out is cleared first, so every refusal before reading
// leaves it empty.
ModuleRead module_read_file(const char* path, std::vector<uint8_t>* out, int* error_number) {
    out->clear();
    struct stat st{};
    if (::stat(path, &st) != 0) {
        *error_number = errno;
        return ModuleRead::cannot_open;
    }
    if (S_ISDIR(st.st_mode)) return ModuleRead::directory;
    if (!S_ISREG(st.st_mode)) return ModuleRead::not_regular;
    if (uint64_t(st.st_size) > platform::heap_limit) return ModuleRead::too_large;
    std::FILE* f = std::fopen(path, "rb");
    if (!f) {
        *error_number = errno;
        return ModuleRead::cannot_open;
    }
    uint8_t chunk[65536];
    for (;;) {
        const size_t n = std::fread(chunk, 1, sizeof chunk, f);
        out->insert(out->end(), chunk, chunk + n);
        // Stops reading once past heap_limit, for a file that grew after stat.
        if (out->size() > platform::heap_limit) break;
        // A short read means end of file or an error; ferror below tells which.
        if (n < sizeof chunk) break;
    }
    const bool failed = std::ferror(f) != 0;
    *error_number = errno;
    std::fclose(f);
    return failed ? ModuleRead::cannot_read : ModuleRead::ok;
}

}  // namespace music
