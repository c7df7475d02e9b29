#!/usr/bin/env bash
# How crisp full screen is on a screen of the given size: the real binary
# under Xvfb, the pointer over menu row 5, a screenshot of the whole screen,
# and e2e_edges measures it against the scripted back end's frame of the same
# state (edge widths of the page text, every flat pixel in its place).
#   edges.sh QUILLON E2E_FRAMES E2E_GRAB E2E_EDGES WxH LIMIT [--integer]
# --integer runs the viewer with QUILLON_INTEGER_SCALE=1.
set -u
bin=$1
frames=$2
grab=$3
edges=$4
size=$5
limit=$6
integer=${7:-}
. "$(dirname "$0")/lib.sh"
export SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0:${ASAN_OPTIONS:-}
[ -n "$integer" ] && export QUILLON_INTEGER_SCALE=1
out=$(mktemp -d)
start_xvfb "${size}x24"
trap '[ -n "${app:-}" ] && kill $app 2>/dev/null; kill $xvfb 2>/dev/null; rm -f "$_dfile"; [ -n "${KEEP:-}" ] && cp "$out"/*.ppm "$KEEP"/; rm -rf "$out"' EXIT

printf '2 move 680 58\n30 shot\n' > "$out/script.txt"
"$frames" "$out/script.txt" --write 60 "$out/frame.ppm" >/dev/null || fail "no scripted frame"

start_viewer "$bin"
answer_question yes
w=${size%x*}; h=${size#*x}
win=$(wait_window "$w") || fail "no full-screen window"
sleep 0.5
win=$(wait_window "$w") || fail "the full-screen window went away"
# The screen pixel at the centre of frame pixel (680, 58), placed as the
# back end places the frame.
read -r sx sy < <(awk -v w="$w" -v h="$h" -v whole="${integer:+1}" 'BEGIN {
  k = (w / 800 < h / 600) ? w / 800 : h / 600
  if (whole) { k = int(k); if (k < 1) k = 1; pw = 800 * k; ph = 600 * k }
  else if (w * 600 <= h * 800) { pw = w; ph = int((w * 600 + 400) / 800) }
  else { ph = h; pw = int((h * 800 + 300) / 600) }
  px = int((w - pw) / 2); py = int((h - ph) / 2)
  print px + int(1361 * pw / 1600), py + int(117 * ph / 1200) }')
xdotool windowfocus --sync "$win" 2>/dev/null
xdotool mousemove --window "$win" $(( sx + 5 )) $(( sy + 5 ))
sleep 0.3
xdotool mousemove --window "$win" "$sx" "$sy"
sleep 1
timeout 20 "$grab" "$win" "$out/shot.ppm" || fail "no screenshot"
stop_viewer "$win"
[ "$rc" = 0 ] || fail "exit code $rc"
"$edges" "$out/frame.ppm" "$out/shot.ppm" "$limit" $integer
