// wav.h: writing a 16-bit stereo PCM WAV file whose length is known before
// the first sample, so the header is right from the start and the file is
// written front to back, never rewritten (it can go down a pipe).
//
//   cli::WavFile w;
//   if (!cli::wav_open(&w, "out.wav", frames, 44100, &error)) fail;
//   cli::wav_write(&w, bytes, count);          // as often as needed
//   if (!cli::wav_close(&w, &error)) fail;     // and no file is left behind
//
// cli::wav_open_stream(&w, stdout, "standard output", frames, rate) writes
// to a stream that stays open (standard output, a pipe): the same bytes, but
// what a failure leaves there stays there.
//
// A regular file (or a new one) is written under a temporary name in the
// same directory and renamed into place only when every byte, the flush and
// the close have succeeded; any failure removes it, so an OUT.wav that
// exists after a failed render is the one that was there before. A path that
// names an existing non-regular file (/dev/null, a pipe) is written directly.
// Errors name the file and the system's reason. The stream has no buffer of
// its own: a wav_write writes the caller's bytes as they are, in one write
// ending on a 4 KiB boundary of the file, with the few bytes held back from
// the last (at first the header) in front; the bytes past the boundary are
// held for the next. So callers hand over large pieces (xmrender: up to the
// player's whole ring of blocks, 64 KiB, straight from where they were
// rendered), and the file's pages are each written whole, once.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

namespace cli {

constexpr size_t wav_header_bytes = 44;
constexpr size_t wav_page_bytes = 4096;
// Frames a WAV file's 32-bit sizes can count.
constexpr int64_t wav_max_frames = (int64_t(0xFFFFFFFF) - 36) / 4;

struct WavFile {
    std::FILE* file = nullptr;
    std::string path;       // where the WAV ends up
    std::string temporary;  // written first; empty when writing directly
    int error = 0;          // errno of the first failed write, 0 while all is well
    uint64_t written = 0;   // bytes after the header
    uint64_t expected = 0;  // data bytes the header announces
    bool borrowed = false;  // the caller's stream: flushed at the end, not closed
    size_t held = 0;        // bytes waiting in front of the next write (fewer than a page)
    uint8_t front[wav_page_bytes];
};

// The 44-byte header for this many frames at this many frames a second.
void wav_header(uint8_t out[wav_header_bytes], uint32_t frames, uint32_t rate);
int32_t wav_open(WavFile* w, const std::string& path, int64_t frames, int32_t rate, std::string* error);
// The same onto an open stream, which is made unbuffered and binary; `name`
// is for messages.
int32_t wav_open_stream(WavFile* w, std::FILE* stream, const std::string& name, int64_t frames, int32_t rate,
                        std::string* error);
// Appends sample bytes; after a failure it does nothing (wav_close reports it).
void wav_write(WavFile* w, const void* bytes, size_t count);
// Finishes the file; 0 with *error set (and the temporary removed) on any
// failure, also when fewer bytes were written than the header announced.
int32_t wav_close(WavFile* w, std::string* error);
// Gives up: closes and removes the temporary.
void wav_abort(WavFile* w);

}  // namespace cli
