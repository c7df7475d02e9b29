/* c_program.c: the header used from C89 (compiled with -std=c89
 * -pedantic-errors): a program's whole use of the library in one function,
 * which the tests call and check. */
#include <quillon/xm.h>

/* Opens the module, seeks to order 1 and renders one pass's rest in pieces
 * of 1,000 frames; returns the frames rendered (-1 when a call refused) and
 * the sum of the samples' absolute values. */
long c_render_rest(const void* data, size_t size, unsigned long* sum) {
    short piece[2 * 1000];
    long n, k, frames = 0;
    *sum = 0;
    qxm_set_passes(1);
    if (!qxm_open(data, size)) return -1;
    if (!qxm_seek_order(1, 0)) return -1;
    while ((n = qxm_render(piece, 1000)) > 0) {
        for (k = 0; k < 2 * n; ++k) *sum += (unsigned long)(piece[k] < 0 ? -piece[k] : piece[k]);
        frames += n;
    }
    qxm_close();
    qxm_set_passes(0);
    return frames;
}
