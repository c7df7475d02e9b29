#!/bin/bash
# The real programs' exit paths: one-line errors and exit codes for bad
# input, xmplay without an audio device, with the dummy device for a timed
# play of several files skipping a bad one, ended by SIGTERM, and stopped by
# SIGTSTP and continued by SIGCONT; xmrender on the built-in module twice,
# byte for byte the same, to standard output with "-" (a pipe, the summary on
# standard error, a terminal refused), at another rate, and in large writes
# (where strace is installed).
#   programs.sh XMRENDER XMPLAY MODULE.xm
set -u
render=$1 play=$2 module=$3
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail=0
check() {  # check NAME WANT_CODE GOT_CODE STDERR_FILE [TEXT]
    local lines
    lines=$(wc -l < "$4")
    if [ "$3" != "$2" ]; then echo "FAIL $1: exit $3, wanted $2"; cat "$4"; fail=1; fi
    if [ -n "${5:-}" ] && ! grep -qF -- "$5" "$4"; then echo "FAIL $1: no '$5' in:"; cat "$4"; fail=1; fi
    if [ "$2" = 1 ] && [ "$lines" != 1 ]; then echo "FAIL $1: $lines lines on stderr"; cat "$4"; fail=1; fi
}

: > "$dir/empty.xm"
head -c 3000 /dev/urandom > "$dir/random.xm"
mkdir "$dir/folder.xm"
for prog in "$render" "$play"; do
    name=$(basename "$prog")
    extra=(); [ "$name" = xmrender ] && extra=("$dir/out.wav")
    for f in missing.xm folder.xm empty.xm random.xm; do
        "$prog" "$dir/$f" "${extra[@]}" > /dev/null 2> "$dir/err"
        check "$name $f" 1 $? "$dir/err" "'$dir/$f'"
    done
    "$prog" --bogus > /dev/null 2> "$dir/err"
    check "$name usage" 2 $? "$dir/err" "usage: $name"
done
"$render" "$module" "$dir/out.wav" --rate 7999 > /dev/null 2> "$dir/err"
check "xmrender --rate 7999" 2 $? "$dir/err" "--rate wants"

[ -e "$dir/out.wav" ] && { echo "FAIL: a WAV file after failed renders"; fail=1; }

SDL_AUDIODRIVER=no_such_driver "$play" "$module" --seconds 1 < /dev/null > /dev/null 2> "$dir/err"
check "xmplay without a device" 1 $? "$dir/err" "no audio output device"

if SDL_AUDIODRIVER=dummy "$play" "$module" --seconds 0.3 < /dev/null > "$dir/out" 2> "$dir/err"; then
    grep -qF '"Quillon' "$dir/out" || { echo "FAIL: xmplay did not name the song"; cat "$dir/out"; fail=1; }
    # Several files in turn, the bad one said once and skipped: exit 1.
    SDL_AUDIODRIVER=dummy "$play" "$module" "$dir/random.xm" "$module" --seconds 0.2 < /dev/null > "$dir/out" 2> "$dir/err"
    check "xmplay with a bad file among good ones" 1 $? "$dir/err" "'$dir/random.xm': not an XM module"
    [ "$(grep -c '^xmplay: playing "Quillon' "$dir/out")" = 2 ] || { echo "FAIL: xmplay did not play both good files"; cat "$dir/out"; fail=1; }
    SDL_AUDIODRIVER=dummy "$play" "$module" < /dev/null > /dev/null 2>&1 &
    pid=$!
    sleep 0.5
    kill -TERM $pid
    wait $pid
    code=$?
    [ $code = 143 ] || { echo "FAIL: xmplay ended by SIGTERM gave $code"; fail=1; }

    # Ctrl-Z: SIGTSTP stops xmplay (no CPU while stopped), SIGCONT lets it
    # play on, and it still ends on SIGTERM. Job control gives it a process
    # group of its own that is not orphaned, so a stop signal is not dropped.
    if [ -r /proc/self/stat ]; then
        state() { sed 's/.*) \(.\).*/\1/' "/proc/$1/stat"; }
        cpu() { sed 's/.*) //' "/proc/$1/stat" | awk '{print $12 + $13}'; }
        set -m
        SDL_AUDIODRIVER=dummy "$play" "$module" < /dev/null > /dev/null 2>&1 &
        pid=$!
        set +m
        sleep 0.5
        kill -TSTP $pid
        sleep 0.3
        stopped=$(state $pid) ticks=$(cpu $pid)
        sleep 0.5
        [ "$stopped" = T ] || { echo "FAIL: xmplay after SIGTSTP is in state $stopped, not stopped"; fail=1; }
        [ "$(cpu $pid)" = "$ticks" ] || { echo "FAIL: xmplay used the processor while stopped"; fail=1; }
        kill -CONT $pid
        sleep 0.3
        [ "$(state $pid)" != T ] || { echo "FAIL: xmplay did not continue on SIGCONT"; fail=1; }
        kill -TERM $pid
        wait $pid
        code=$?
        [ $code = 143 ] || { echo "FAIL: xmplay continued and ended by SIGTERM gave $code"; fail=1; }
    fi
else
    echo "note: no dummy audio driver here; the timed play and SIGTERM checks are skipped"
fi

"$render" "$module" "$dir/a.wav" > "$dir/out" 2> "$dir/err"
check "xmrender module" 0 $? "$dir/err"
"$render" "$module" "$dir/b.wav" > /dev/null 2>&1
cmp -s "$dir/a.wav" "$dir/b.wav" || { echo "FAIL: two renders differ"; fail=1; }
# The WAV goes out in large blocks, straight from the player's 64 KiB ring:
# a 21 MB file in a few hundred writes (one a ring's turn), not thousands.
if command -v strace > /dev/null && strace -o "$dir/trace" -e trace=write "$render" "$module" "$dir/c.wav" > /dev/null 2>&1; then
    writes=$(grep -c '^write(' "$dir/trace")
    most=$(( $(stat -c %s "$dir/c.wav") / 65536 + 16 ))
    [ "$writes" -le "$most" ] || { echo "FAIL: xmrender made $writes writes (at most $most)"; fail=1; }
else
    echo "note: no strace here; the count of writes is not checked"
fi
# "-": the same bytes down a pipe, the summary on standard error; a terminal
# is no place for a WAV (where script(1) can make one).
"$render" "$module" - --rules viewer 2> "$dir/err" | cat > "$dir/d.wav"
"$render" "$module" "$dir/v.wav" --rules viewer > /dev/null 2>&1
cmp -s "$dir/d.wav" "$dir/v.wav" || { echo "FAIL: xmrender - wrote other bytes than to a file"; fail=1; }
grep -qF -- '-> standard output' "$dir/err" || { echo "FAIL: no summary on stderr for -"; cat "$dir/err"; fail=1; }
if command -v script > /dev/null; then
    script -qec "'$render' '$module' -" /dev/null > "$dir/tty" 2>&1
    code=$?
    [ $code = 2 ] && grep -qF "standard output is a terminal" "$dir/tty" || { echo "FAIL: xmrender - on a terminal gave $code"; head -c 300 "$dir/tty"; fail=1; }
fi
# Another rate: the header says it, and the pass lasts as long.
"$render" "$module" "$dir/r.wav" --rate 48000 --seconds 2 > /dev/null 2>&1
[ "$(od -An -tu4 -j24 -N8 "$dir/r.wav" | tr -s ' ')" = " 48000 192000" ] || { echo "FAIL: --rate 48000 header"; fail=1; }
[ "$(stat -c %s "$dir/r.wav")" = $((44 + 96000 * 4)) ] || { echo "FAIL: --rate 48000 --seconds 2 length"; fail=1; }
cat "$dir/out"
exit $fail
