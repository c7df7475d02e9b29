// files.cpp: the WAV writer's file operations on Windows (files.h). Paths
// are in the process's code page, which the programs' manifest makes UTF-8.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "cli/common/files.h"

namespace cli {

namespace {

HANDLE open_for_identity(const std::string& path) {
    // No access asked, every sharing allowed, and folders too: only the
    // identity is read.
    return CreateFileA(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                       FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

bool same_as(HANDLE h, const std::string& path) {
    const HANDLE other = open_for_identity(path);
    if (other == INVALID_HANDLE_VALUE) return false;
    BY_HANDLE_FILE_INFORMATION a{}, b{};
    const bool same = GetFileInformationByHandle(h, &a) && GetFileInformationByHandle(other, &b) &&
                      a.dwVolumeSerialNumber == b.dwVolumeSerialNumber && a.nFileIndexHigh == b.nFileIndexHigh &&
                      a.nFileIndexLow == b.nFileIndexLow;
    CloseHandle(other);
    return same;
}

}  // namespace

std::FILE* files_create_beside(const std::string& path, bool, unsigned, std::string* temporary, int* err) {
    // The new file takes the folder's permissions, as a plain create would.
    std::string name = path + ".XXXXXX";
    if (_mktemp_s(name.data(), name.size() + 1) != 0) {
        *err = errno ? errno : EEXIST;
        return nullptr;
    }
    const int fd = _open(name.c_str(), _O_CREAT | _O_EXCL | _O_WRONLY | _O_BINARY, _S_IREAD | _S_IWRITE);
    if (fd < 0) {
        *err = errno;
        return nullptr;
    }
    std::FILE* f = _fdopen(fd, "wb");
    if (!f) {
        *err = errno;
        _close(fd);
        _unlink(name.c_str());
        return nullptr;
    }
    *temporary = name;
    return f;
}

void files_reserve(std::FILE* file, unsigned long long bytes) {
    const HANDLE h = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file)));
    if (h == INVALID_HANDLE_VALUE) return;
    FILE_ALLOCATION_INFO info{};
    info.AllocationSize.QuadPart = LONGLONG(bytes);
    (void)SetFileInformationByHandle(h, FileAllocationInfo, &info, sizeof info);
}

int files_write_pair(std::FILE* file, const void* a, size_t na, const void* b, size_t nb) {
    if (std::fwrite(a, 1, na, file) != na || std::fwrite(b, 1, nb, file) != nb) return errno ? errno : EIO;
    return 0;
}

int files_replace(const std::string& from, const std::string& to) {
    if (MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) return 0;
    return GetLastError() == ERROR_ACCESS_DENIED ? EACCES : EIO;
}

void files_binary(std::FILE* stream) { (void)_setmode(_fileno(stream), _O_BINARY); }

bool files_is_terminal(std::FILE* stream) { return _isatty(_fileno(stream)) != 0; }

// The C library's stat has no inode on Windows (st_ino is always 0), so
// files are told apart by the volume and file index the system gives.
bool files_stream_is(std::FILE* stream, const std::string& path) {
    const HANDLE out = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
    return out != INVALID_HANDLE_VALUE && same_as(out, path);
}

bool files_same(const std::string& a, const std::string& b) {
    const HANDLE h = open_for_identity(a);
    if (h == INVALID_HANDLE_VALUE) return false;
    const bool same = same_as(h, b);
    CloseHandle(h);
    return same;
}

}  // namespace cli
