// headless.cpp: the headless back end, for programs that render sound into
// their own buffers and open no device (the C library, music/interface/):
// the shared POSIX heap, threads and resources (platform/posix/), and a wave
// output that is never there, so a streaming start fails cleanly. No window
// system: nothing that links it may call one.
#include <chrono>
#include <thread>

#include "platform/heap.h"
#include "platform/posix/posix.h"
#include "platform/threads.h"
#include "platform/wave.h"

namespace platform {

Heap* heap_create() { return posix::heap_new(); }

Thread* thread_create(ThreadFn fn) { return posix::thread_start(fn); }

void sleep_ms(uint32_t milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }

uint32_t wave_out_open(WaveOut** out, const WaveFormat*) {
    if (out) *out = nullptr;
    return MMSYSERR_ERROR;
}
uint32_t wave_out_prepare_header(WaveOut*, WaveHeader*) { return MMSYSERR_INVALHANDLE; }
uint32_t wave_out_write(WaveOut*, WaveHeader*) { return MMSYSERR_INVALHANDLE; }
uint32_t wave_out_pause(WaveOut*) { return MMSYSERR_INVALHANDLE; }
uint32_t wave_out_restart(WaveOut*) { return MMSYSERR_INVALHANDLE; }
uint32_t wave_out_reset(WaveOut*) { return MMSYSERR_INVALHANDLE; }
uint32_t wave_out_unprepare_header(WaveOut*, WaveHeader*) { return MMSYSERR_INVALHANDLE; }
uint32_t wave_out_close(WaveOut*) { return MMSYSERR_INVALHANDLE; }
uint32_t wave_out_get_position(WaveOut*, MMTime*) { return MMSYSERR_INVALHANDLE; }

}  // namespace platform
