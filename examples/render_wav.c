/* render_wav.c: renders one pass of an XM module to a 16-bit stereo WAV
 * file with libquillon-xm.
 *
 *     render_wav SONG.xm OUT.wav [RATE [ORDER]]
 *
 * RATE is the output's frames per second (default 44,100, where the bytes
 * equal those of `xmrender SONG.xm OUT.wav`). With ORDER the render starts
 * at row 0 of that order (qxm_seek_order), as the song plays it there, and
 * the summary says at which frame of the whole pass it began. The WAV header
 * is written last, once the number of frames is known. Exit code 0 written,
 * 1 the module or the file failed, 2 a usage error.
 */
#include <stdio.h>
#include <stdlib.h>

#include <quillon/xm.h>

static void put16(unsigned char *p, unsigned long v) {
    p[0] = (unsigned char)(v & 0xFF);
    p[1] = (unsigned char)((v >> 8) & 0xFF);
}

static void put32(unsigned char *p, unsigned long v) {
    put16(p, v & 0xFFFF);
    put16(p + 2, (v >> 16) & 0xFFFF);
}

/* The 44-byte header of a PCM WAV file of `frames` 16-bit stereo frames. */
static void wav_header(unsigned char h[44], unsigned long frames, unsigned long rate) {
    const unsigned long data = frames * 4;
    const char *tags = "RIFF\0\0\0\0WAVEfmt ";
    int i;
    for (i = 0; i < 16; ++i) h[i] = (unsigned char)tags[i];
    put32(h + 4, 36 + data);
    put32(h + 16, 16);      /* fmt chunk size */
    put16(h + 20, 1);       /* PCM */
    put16(h + 22, 2);       /* channels */
    put32(h + 24, rate);
    put32(h + 28, rate * 4);
    put16(h + 32, 4);       /* bytes per frame */
    put16(h + 34, 16);      /* bits per sample */
    h[36] = 'd'; h[37] = 'a'; h[38] = 't'; h[39] = 'a';
    put32(h + 40, data);
}

int main(int argc, char **argv) {
    enum { chunk = 4096 };
    static short frames[2 * chunk];
    unsigned char bytes[4 * chunk];
    unsigned char header[44] = {0};
    unsigned long total = 0;
    long rate = 44100, order = 0, n, i;
    double from = 0;
    char *end = NULL;
    FILE *out;
    int ok;

    if (argc < 3 || argc > 5) {
        fprintf(stderr, "usage: render_wav SONG.xm OUT.wav [RATE [ORDER]]   (libquillon-xm %s)\n", qxm_version());
        return 2;
    }
    if (argc == 4) rate = strtol(argv[3], &end, 10);
    if ((end && *end) || rate < 1 || rate > 192000 || !qxm_set_rate((int)rate)) {
        fprintf(stderr, "render_wav: %s: not a rate from 8000 to 192000\n", argv[3]);
        return 2;
    }
    if (!qxm_open_file(argv[1])) {
        fprintf(stderr, "render_wav: %s: not an XM module this player can load\n", argv[1]);
        return 1;
    }
    qxm_set_passes(1);
    if (argc == 5) {
        order = strtol(argv[4], &end, 10);
        if (*end || order < 0 || order > 255 || !qxm_seek_order((int)order, 0)) {
            fprintf(stderr, "render_wav: %s: not an order this song plays\n", argv[4]);
            qxm_close();
            return 2;
        }
        qxm_position(NULL, NULL, &from);
    }
    out = fopen(argv[2], "wb");
    if (!out) {
        perror(argv[2]);
        qxm_close();
        return 1;
    }
    ok = fwrite(header, 1, sizeof header, out) == sizeof header;
    while (ok && (n = qxm_render(frames, chunk)) > 0) {
        /* Little-endian bytes whatever the machine's order. */
        for (i = 0; i < 2 * n; ++i) put16(bytes + 2 * i, (unsigned short)frames[i]);
        ok = fwrite(bytes, 4, (size_t)n, out) == (size_t)n;
        total += (unsigned long)n;
    }
    wav_header(header, total, (unsigned long)rate);
    ok = ok && fseek(out, 0, SEEK_SET) == 0 && fwrite(header, 1, sizeof header, out) == sizeof header;
    ok = fclose(out) == 0 && ok;
    if (!ok) {
        perror(argv[2]);
        remove(argv[2]);
        qxm_close();
        return 1;
    }
    printf("\"%s\": %d channels, %d orders, %d instruments; one pass %.3f s: %lu frames at %ld Hz",
           qxm_title(), qxm_channels(), qxm_orders(), qxm_instruments(), qxm_pass_seconds(), total, rate);
    if (argc == 5) printf(" from order %ld (frame %.0f)", order, from * (double)rate);
    printf(" -> %s\n", argv[2]);
    qxm_close();
    return 0;
}
