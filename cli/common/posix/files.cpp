// files.cpp: the WAV writer's file operations on POSIX (files.h).
#include "cli/common/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>

namespace cli {

std::FILE* files_create_beside(const std::string& path, bool existing, unsigned mode, std::string* temporary,
                               int* err) {
    std::string pattern = path + ".XXXXXX";
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0) {
        *err = errno;
        return nullptr;
    }
    // mkstemp makes the file private; give it the mode a plain create would.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    (void)::fchmod(fd, existing ? (mode & 07777) : (0666 & ~mask));
    std::FILE* f = ::fdopen(fd, "wb");
    if (!f) {
        *err = errno;
        ::close(fd);
        ::unlink(pattern.c_str());
        return nullptr;
    }
    *temporary = pattern;
    return f;
}

void files_reserve(std::FILE* file, unsigned long long bytes) {
#ifdef __linux__
    // Mode 0 sets the size too; the writes then fill it front to back.
    (void)::fallocate(::fileno(file), 0, 0, off_t(bytes));
#else
    (void)file;
    (void)bytes;
#endif
}

int files_write_pair(std::FILE* file, const void* a, size_t na, const void* b, size_t nb) {
    const int fd = ::fileno(file);
    iovec parts[2] = {{const_cast<void*>(a), na}, {const_cast<void*>(b), nb}};
    iovec* part = parts;
    int count = 2;
    while (count > 0) {
        if (part->iov_len == 0) {
            ++part;
            --count;
            continue;
        }
        const ssize_t done = ::writev(fd, part, count);
        if (done < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        if (done == 0) return EIO;  // nothing taken: it would never end
        // A short write (a pipe, a signal): go on from where it stopped.
        for (size_t left = size_t(done); left > 0;) {
            const size_t take = std::min(left, part->iov_len);
            part->iov_base = static_cast<char*>(part->iov_base) + take;
            part->iov_len -= take;
            left -= take;
            if (part->iov_len == 0) {
                ++part;
                --count;
            }
        }
    }
    return 0;
}

int files_replace(const std::string& from, const std::string& to) {
    return ::rename(from.c_str(), to.c_str()) != 0 ? errno : 0;
}

bool files_same(const std::string& a, const std::string& b) {
    struct stat sa{}, sb{};
    return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

void files_binary(std::FILE*) {}

bool files_is_terminal(std::FILE* stream) { return ::isatty(::fileno(stream)) == 1; }

bool files_stream_is(std::FILE* stream, const std::string& path) {
    struct stat a{}, b{};
    return ::fstat(::fileno(stream), &a) == 0 && ::stat(path.c_str(), &b) == 0 && a.st_dev == b.st_dev &&
           a.st_ino == b.st_ino;
}

}  // namespace cli
