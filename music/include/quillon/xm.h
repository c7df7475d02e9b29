/* quillon/xm.h: QUILLON's XM player as a C library. Load a FastTracker 2
 * module from memory or a file, render it into your own buffer at the rate
 * you choose, ask what it is and where it is, and seek in it.
 *
 *     #include <quillon/xm.h>
 *
 *     short frames[2 * 1024];                    interleaved left, right
 *     long n;
 *     if (!qxm_open_file("song.xm")) return 1;   refused: not an XM module
 *     qxm_set_passes(1);                         stop after one pass
 *     while ((n = qxm_render(frames, 1024)) > 0)
 *         write n frames (4 * n bytes) somewhere;
 *     qxm_close();
 *
 * One module at a time per process: the player's state is the process's
 * own, so the calls are not for several threads at once and a second
 * qxm_open replaces the first module. The settings (rate, rules,
 * interpolation, volume, passes) outlive qxm_close and apply from the next
 * qxm_open on; the rules, the interpolation and the rate also apply at once
 * to an open module, restarting it from its beginning; volume, passes and
 * mutes apply at once (sound the player has already mixed, at most 1,024
 * frames, keeps the old volume and mutes).
 *
 * Every call copes with being made before a module is open or after
 * qxm_close, and with null pointers and values out of range: it refuses
 * (0, -1, an empty string or nothing done, as each says) and never crashes.
 *
 * Build against it with CMake (find_package(QuillonXM) then link
 * QuillonXM::xm) or pkg-config (pkg-config --cflags --libs quillon-xm).
 */
#ifndef QUILLON_XM_H
#define QUILLON_XM_H

#include <stddef.h>

#if defined(_WIN32) && defined(QXM_SHARED)
#  if defined(QXM_BUILDING)
#    define QXM_API __declspec(dllexport)
#  else
#    define QXM_API __declspec(dllimport)
#  endif
#elif defined(__GNUC__) && defined(QXM_BUILDING)
#  define QXM_API __attribute__((visibility("default")))
#else
#  define QXM_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* The rule sets: FastTracker 2's (this interface's default), or the viewer's
 * own, which plays QUILLON's built-in module exactly as the viewer does. */
#define QXM_RULES_FT2 0
#define QXM_RULES_VIEWER 1

/* Interpolation between sample points. */
#define QXM_LINEAR 0 /* the default */
#define QXM_CUBIC 1  /* 4-point cubic */
#define QXM_SINC 2   /* 8-tap windowed sinc */

/* The library's version, "MAJOR.MINOR.PATCH". */
QXM_API const char *qxm_version(void);

/* Loads a module, replacing any open one, and sets it to its first order and
 * row. 1 loaded, 0 refused (not an XM module, a module the player cannot
 * load, a file that cannot be read); after a refusal no module is open. */
QXM_API int qxm_open(const void *data, size_t size);
QXM_API int qxm_open_file(const char *path);
/* Releases the module; harmless when none is open. */
QXM_API void qxm_close(void);

/* Output frames per second, 8,000 to 192,000 (default 44,100, where the
 * bytes equal those of the xmrender program). 1 set, 0 refused (the rate is
 * kept). */
QXM_API int qxm_set_rate(int frames_per_second);
/* QXM_RULES_FT2 or QXM_RULES_VIEWER; other values are ignored. */
QXM_API void qxm_set_rules(int rules);
/* QXM_LINEAR, QXM_CUBIC or QXM_SINC; other values are ignored. */
QXM_API void qxm_set_interpolation(int interpolation);
/* 0 (silent) to 64 (full, the default); values beyond are clamped. */
QXM_API void qxm_set_volume(int volume);
/* 0 plays for ever, looping as the song loops (the default); n ends the
 * render after n passes of the song. Negative values are ignored. */
QXM_API void qxm_set_passes(int passes);
/* Silences channel 0 .. qxm_channels() - 1 (muted non-zero) or lets it
 * sound again; other channels are ignored. qxm_open unmutes every channel. */
QXM_API void qxm_mute_channel(int channel, int muted);

/* Renders up to count stereo frames, interleaved left then right, into
 * frames (2 * count values). Returns the frames written: count, fewer only
 * where the last pass ends, 0 once it has ended, with no module open, with
 * a null buffer or a count below 1. */
QXM_API long qxm_render(short *frames, long count);
/* The same in floats, full scale -1.0 to 1.0 (each the 16-bit sample
 * divided by 32768). */
QXM_API long qxm_render_float(float *frames, long count);

/* The module's title (printable characters, trailing spaces cut); "" with
 * no module open. Valid until the module is closed. */
QXM_API const char *qxm_title(void);
/* Instrument 1 .. qxm_instruments()'s name as qxm_title gives it; "" for
 * other numbers or with no module open. */
QXM_API const char *qxm_instrument_name(int instrument);
/* Counts of the open module; 0 with none open. */
QXM_API int qxm_channels(void);
QXM_API int qxm_orders(void);
QXM_API int qxm_instruments(void);
/* The length in seconds of one pass of the song, found without rendering
 * sound; 0 with no module open. */
QXM_API double qxm_pass_seconds(void);
/* Where the render is: the order and row of the next frame and the seconds
 * rendered since the start of the song. Null pointers are skipped; with no
 * module open each is set to 0. */
QXM_API void qxm_position(int *order, int *row, double *seconds);
/* Goes to a row of an order (or a time from the start of the song) with the
 * song's state as if played there: speed, tempo, volumes, loops, and the
 * notes still sounding; the render then goes on sample for sample as one
 * from the start would. An order and row go to where the song's first pass
 * first plays them (a row never played there: the first row after it that
 * is). 1 done, 0 refused (no module open, an order or row the song does not
 * have or its first pass never plays, a time that is negative, not a number
 * or beyond where the song can be reached in one pass). */
QXM_API int qxm_seek_order(int order, int row);
QXM_API int qxm_seek_seconds(double seconds);

#ifdef __cplusplus
}
#endif

#endif /* QUILLON_XM_H */
