// module_read.h: a module file read whole into memory, as the music programs
// and the C library take it: a regular file, no larger than the player's
// heap could ever hold, read to its end whatever its size said (a file that
// changes size while it is read is taken as it then is, and still no larger
// than the limit). What it reads still goes through module_check.h.
//
//   std::vector<uint8_t> bytes;
//   int error_number = 0;
//   if (music::module_read_file("song.xm", &bytes, &error_number) != music::ModuleRead::ok) refuse;
#pragma once
#include <cstdint>
#include <vector>

namespace music {

enum class ModuleRead { ok, cannot_open, directory, not_regular, too_large, cannot_read };

// Replaces *out with the file's bytes. On cannot_open and cannot_read,
// *error_number is the system's errno for the failure.
ModuleRead module_read_file(const char* path, std::vector<uint8_t>* out, int* error_number);

}  // namespace music
