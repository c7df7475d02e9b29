// wav.cpp: the WAV writer (wav.h).
#include "cli/common/wav.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "cli/common/files.h"
#include "music/format.h"

namespace cli {

namespace {

// Little-endian, as RIFF wants: put32 writes the low half, then the high half.
void put16(uint8_t* p, uint32_t v) {
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}
void put32(uint8_t* p, uint32_t v) {
    put16(p, v);
    put16(p + 2, v >> 16);
}

std::string failure(const WavFile& w, const char* what, int err) {
    return "'" + w.path + "': " + what + ": " + std::strerror(err);
}

}  // namespace

// The data size is frames times 4 bytes (16-bit stereo), and the RIFF size adds the 36 header
// bytes after its own field; 1,000 frames give 4,000 and 4,036. length_fits bounds frames before
// this runs.
void wav_header(uint8_t out[wav_header_bytes], uint32_t frames, uint32_t rate) {
    const uint32_t data = frames * 4;
    std::memcpy(out, "RIFF", 4);
    put32(out + 4, 36 + data);
    std::memcpy(out + 8, "WAVEfmt ", 8);
    put32(out + 16, 16);      // fmt chunk size
    put16(out + 20, 1);       // PCM
    put16(out + 22, 2);       // channels
    put32(out + 24, rate);                       // frames per second
    put32(out + 28, rate * music::frame_bytes);  // bytes per second
    put16(out + 32, music::frame_bytes);                      // bytes per frame
    put16(out + 34, 16);      // bits per sample
    std::memcpy(out + 36, "data", 4);
    put32(out + 40, data);
}

namespace {

// Negative counts are rejected as well as ones above wav_max_frames.
bool length_fits(const std::string& name, int64_t frames, std::string* error) {
    if (frames >= 0 && frames <= wav_max_frames) return true;
    *error = "'" + name + "': too long for a WAV file";
    return false;
}

// The stream is open: unbuffered (the caller's pieces are large, and copying
// them through a buffer only costs time); the header waits in front of the
// first write.
void start(WavFile* w, int64_t frames, int32_t rate) {
    (void)std::setvbuf(w->file, nullptr, _IONBF, 0);
    // wav_close checks the bytes written against this, so a render that comes up short fails
    // rather than leave a header whose sizes are wrong.
    w->expected = uint64_t(frames) * 4;
    wav_header(w->front, uint32_t(frames), uint32_t(rate));
    w->held = wav_header_bytes;
}

// The held bytes (the header, or a leftover under a page) and the caller's bytes go out in one
// write; held is emptied even on failure, since wav_write stops once error is set.
void write_pair(WavFile* w, const void* bytes, size_t count) {
    if (const int err = files_write_pair(w->file, w->front, w->held, bytes, count)) w->error = err;
    w->held = 0;
}

}  // namespace

int32_t wav_open_stream(WavFile* w, std::FILE* stream, const std::string& name, int64_t frames, int32_t rate,
                        std::string* error) {
    *w = WavFile{};
    w->path = name;
    if (!length_fits(name, frames, error)) return 0;
    w->file = stream;
    // Borrowed: wav_close flushes the caller's stream but does not close it.
    w->borrowed = true;
    files_binary(stream);
    start(w, frames, rate);
    return 1;
}

int32_t wav_open(WavFile* w, const std::string& path, int64_t frames, int32_t rate, std::string* error) {
    *w = WavFile{};
    w->path = path;
    if (!length_fits(path, frames, error)) return 0;
    struct stat st{};
    const bool exists = ::stat(path.c_str(), &st) == 0;
    if (exists && S_ISDIR(st.st_mode)) {
        *error = "'" + path + "': is a directory";
        return 0;
    }
    // A device or pipe is written in place: renaming a temporary over it would replace the node
    // instead of feeding it.
    if (exists && !S_ISREG(st.st_mode)) {
        w->file = std::fopen(path.c_str(), "wb");
        if (!w->file) {
            *error = failure(*w, "cannot open", errno);
            return 0;
        }
    } else {
        int err = 0;
        // Without an existing file the zeroed st gives mode 0, which only matters when existing is
        // true.
        w->file = files_create_beside(path, exists, unsigned(st.st_mode), &w->temporary, &err);
        if (!w->file) {
            *error = failure(*w, "cannot create", err);
            return 0;
        }
        files_reserve(w->file, wav_header_bytes + uint64_t(frames) * 4);
    }
    start(w, frames, rate);
    return 1;
}

void wav_write(WavFile* w, const void* bytes, size_t count) {
    if (!w->file || w->error) return;
    const uint8_t* b = static_cast<const uint8_t*>(bytes);
    w->written += count;
    // The held header counts toward total, so each write after the first starts on a page boundary
    // of the file. The mask needs wav_page_bytes to be a power of two. With 44 held, 10,000 new
    // bytes and a 4,096-byte page, 8,148 go now and 1,852 are held.
    const size_t total = w->held + count;
    if (total >= wav_page_bytes) {
        // Up to the last page boundary now, the rest held.
        const size_t now = (total & ~(wav_page_bytes - 1)) - w->held;
        write_pair(w, b, now);
        b += now;
        count -= now;
    }
    if (count > 0) std::memcpy(w->front + w->held, b, count);
    w->held += count;
}

int32_t wav_close(WavFile* w, std::string* error) {
    if (!w->file) {
        *error = "'" + w->path + "': not open";
        return 0;
    }
    // Sends what is still held.
    if (!w->error) write_pair(w, nullptr, 0);
    int err = w->error;
    if (!err && std::fflush(w->file) != 0) err = errno ? errno : EIO;
    if (!w->borrowed && std::fclose(w->file) != 0 && !err) err = errno ? errno : EIO;
    w->file = nullptr;
    if (!err && w->written != w->expected) err = EIO;
    // The temporary replaces the target only once every check has passed; on failure it is deleted
    // and the target keeps its old contents.
    if (!err && !w->temporary.empty()) err = files_replace(w->temporary, w->path);
    if (err) {
        if (!w->temporary.empty()) ::unlink(w->temporary.c_str());
        *error = failure(*w, "cannot write", err);
        return 0;
    }
    return 1;
}

// No error is reported here; an owned file is closed and a temporary removed.
void wav_abort(WavFile* w) {
    if (w->file && !w->borrowed) std::fclose(w->file);
    w->file = nullptr;
    if (!w->temporary.empty()) ::unlink(w->temporary.c_str());
}

}  // namespace cli
