// files.h: the few file operations whose calls differ between POSIX
// (posix/files.cpp) and Windows (win32/files.cpp), for the WAV writer's
// never-partial output: a temporary file beside the target, written whole
// and then put in the target's place in one step. (It is not forced to the
// disk first: a WAV can always be rendered again, and the wait for the disk
// would be most of a render's wall time.)
//
//   std::string temp;
//   std::FILE* f = cli::files_create_beside(path, existing_mode, &temp, &err);
//   cli::files_reserve(f, size);
//   ... write, fflush ...
//   fclose(f);  err = cli::files_replace(temp, path);
#pragma once
#include <cstddef>
#include <cstdio>
#include <string>

namespace cli {

// Creates and opens "PATH.XXXXXX" for writing, with the permissions of the
// file it will replace (mode, when existing is true) or of a plain create.
// Null with *err set on failure.
std::FILE* files_create_beside(const std::string& path, bool existing, unsigned mode, std::string* temporary,
                               int* err);
// Asks the file system for room for a file of this many bytes before it is
// written, where it can (Linux's fallocate, Windows' allocation size): the
// blocks are found once instead of as each write comes, and a file put in
// another's place is not flushed at the rename. Best effort: nothing is
// reported, as the writes that follow say whether the room was there.
void files_reserve(std::FILE* file, unsigned long long bytes);
// Writes a's na bytes and then b's nb bytes in one go where the system can
// (writev): the WAV writer's held bytes and the start of the caller's piece
// reach the file as one page-aligned write, which the page cache takes in
// large pieces. 0 or an errno. The stream must have no buffer of its own.
int files_write_pair(std::FILE* file, const void* a, size_t na, const void* b, size_t nb);
// Puts from in to's place, replacing what is there: 0 or an errno.
int files_replace(const std::string& from, const std::string& to);

// Whether the two paths name one file (the same device and inode, or volume
// and file index): an output that would put the WAV in the module's place.
bool files_same(const std::string& a, const std::string& b);

// For a WAV sent down an open stream (standard output): the stream made
// binary (Windows would turn each 0x0A byte into two), whether it is a
// terminal (no place for a WAV), and whether it is the file at path (the
// input module; false where the system cannot tell).
void files_binary(std::FILE* stream);
bool files_is_terminal(std::FILE* stream);
bool files_stream_is(std::FILE* stream, const std::string& path);

}  // namespace cli
