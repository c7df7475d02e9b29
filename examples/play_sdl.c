/* play_sdl.c: plays an XM module through SDL2's audio callback with
 * libquillon-xm, once through, showing where it is; Ctrl-C stops it sooner.
 *
 *     play_sdl SONG.xm
 *
 * The callback renders straight into SDL's buffer at whatever rate the
 * device took. The player's state is the process's own and not for two
 * threads at once, so the main thread asks for the position only with the
 * device locked (SDL_LockAudioDevice keeps the callback out meanwhile).
 * Exit code 0 played (or stopped by Ctrl-C), 1 the module or the device
 * failed, 2 a usage error.
 */
#include <signal.h>
#include <stdio.h>
#include <string.h>

#include <SDL.h>
#include <quillon/xm.h>

static volatile sig_atomic_t interrupted = 0;
static SDL_atomic_t finished;

static void on_interrupt(int signal_number) {
    (void)signal_number;
    interrupted = 1;
}

/* SDL's audio thread: fills the device's buffer; past the end of the pass,
 * silence, and the main thread is told. */
static void fill(void *user, Uint8 *stream, int bytes) {
    const long want = bytes / 4;
    const long got = qxm_render((short *)stream, want);
    (void)user;
    if (got < want) {
        memset(stream + 4 * got, 0, (size_t)(4 * (want - got)));
        SDL_AtomicSet(&finished, 1);
    }
}

int main(int argc, char **argv) {
    SDL_AudioSpec want, have;
    SDL_AudioDeviceID device;
    int order = 0, row = 0;
    double seconds = 0.0;

    if (argc != 2) {
        fprintf(stderr, "usage: play_sdl SONG.xm   (libquillon-xm %s)\n", qxm_version());
        return 2;
    }
    if (!qxm_open_file(argv[1])) {
        fprintf(stderr, "play_sdl: %s: not an XM module this player can load\n", argv[1]);
        return 1;
    }
    qxm_set_passes(1);

    /* Ctrl-C is ours, not SDL's. */
    signal(SIGINT, on_interrupt);
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_Init(SDL_INIT_AUDIO) != 0) {
        fprintf(stderr, "play_sdl: %s\n", SDL_GetError());
        qxm_close();
        return 1;
    }
    SDL_zero(want);
    want.freq = 44100;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = fill;
    device = SDL_OpenAudioDevice(NULL, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (device == 0 || !qxm_set_rate(have.freq)) {
        fprintf(stderr, "play_sdl: no sound device: %s\n", SDL_GetError());
        SDL_Quit();
        qxm_close();
        return 1;
    }
    printf("\"%s\": %d channels, %.1f s at %d Hz (%s)\n", qxm_title(), qxm_channels(), qxm_pass_seconds(),
           have.freq, SDL_GetCurrentAudioDriver());
    SDL_PauseAudioDevice(device, 0);

    while (!interrupted && !SDL_AtomicGet(&finished)) {
        SDL_Delay(100);
        SDL_LockAudioDevice(device);
        qxm_position(&order, &row, &seconds);
        SDL_UnlockAudioDevice(device);
        printf("\rorder %3d  row %2d  %6.1f s", order, row, seconds);
        fflush(stdout);
    }
    /* What the device still holds plays out before it closes. */
    if (!interrupted) SDL_Delay((Uint32)(2 * 1000 * (Uint32)have.samples / (Uint32)have.freq));
    printf("\n%s\n", interrupted ? "stopped" : "played");
    SDL_CloseAudioDevice(device);
    SDL_Quit();
    qxm_close();
    return 0;
}
