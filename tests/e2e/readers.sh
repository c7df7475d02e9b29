#!/usr/bin/env bash
# The readers' extras in the real viewer under Xvfb, driven with xdotool and
# checked on the text pane's pixels (the ticker and the menu move on their
# own, the pane only when the reader scrolls):
#   - the wheel (buttons 5 and 4): three notches move the text, three back
#     bring exactly the same pane again;
#   - Page Down then Page Up: away and back to the same pane;
#   - Alt+Enter: full screen over the whole screen, where a click on menu row
#     3 (at the scaled position) selects page 3; Alt+Enter again: the
#     centred window, the cursor drawn where the pointer is without moving
#     it, F1 the same first page (cursor included) as at the start.
#   readers.sh QUILLON E2E_GRAB
set -u
bin=$1
grab=$2
export SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS=detect_leaks=0:${ASAN_OPTIONS:-}
. "$(dirname "$0")/lib.sh"
work=$(mktemp -d)

start_xvfb 1024x768x24
start_viewer "$bin"
answer_question no
wait_window 800 >/dev/null || fail "no window"
sleep 1
win=$(wait_window 800) || fail "the window went away"

# pane NAME: the pane's pixels (x 44..762, y 185..579) as NAME.ppm.
pane() {
  "$grab" "$win" "$work/full.ppm" || fail "cannot grab the window"
  convert "$work/full.ppm" -crop 719x395+44+185 +repage "$work/$1.ppm"
}
# same A B: whether two pane pictures agree pixel for pixel.
same() { [ "$(compare -metric AE "$work/$1.ppm" "$work/$2.ppm" null: 2>&1)" = 0 ]; }

xdotool mousemove --window "$win" 400 300
xdotool windowfocus --sync "$win" 2>/dev/null
sleep 0.5
pane start

xdotool click --repeat 3 --delay 30 5
sleep 1
pane wheeled
same start wheeled && fail "three notches of the wheel did not move the text"
xdotool click --repeat 3 --delay 30 4
sleep 1
pane back
same start back || fail "three notches back did not bring the same pane again"
echo "ok: the wheel"

xdotool key Next
sleep 0.5
pane paged
same start paged && fail "Page Down did not move the text"
xdotool key Prior
sleep 0.5
pane unpaged
same start unpaged || fail "Page Up did not bring the same pane again"
echo "ok: Page Down, Page Up"

xdotool key alt+Return
wait_window 1024 "$win" >/dev/null || fail "Alt+Enter: no full-screen window"
sleep 1
full=$(wait_window 1024 "$win") || fail "the full-screen window went away"
# Menu row 3 (frame y 32..42) at x 700, scaled by 768 / 600 onto the screen.
xdotool mousemove 896 47
sleep 0.3
# Held over a few frames: the viewer reads the button once a frame.
xdotool mousedown 1; sleep 0.2; xdotool mouseup 1
sleep 0.3
# The screen's centre is the frame's (400, 300) in full screen and in the
# centred window alike: the pointer stays there through the switch.
xdotool mousemove 512 384
xdotool windowfocus --sync "$full" 2>/dev/null
xdotool key alt+Return
sleep 1
wait_window 800 "$full" >/dev/null || fail "Alt+Enter again: no window"
sleep 0.5
win=$(wait_window 800 "$full") || fail "the window went away"
geometry=$(xwininfo -id "$win" | awk '/geometry/ {print $2}')
[ "$geometry" = "800x600+112+84" ] || fail "window geometry $geometry after full screen"
xdotool windowfocus --sync "$win" 2>/dev/null
sleep 0.5
pane page3
same start page3 && fail "the click on menu row 3 in full screen did not select page 3"
xdotool key F1
sleep 0.5
pane again
same start again || fail "back in the window, F1 does not show the first page as at the start"
echo "ok: Alt+Enter to full screen and back, the mouse exact in both"

stop_viewer "$win"
[ "$rc" = 0 ] || fail "exit code $rc"
rm -rf "$work"
echo "ok: exit 0"
