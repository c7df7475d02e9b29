#!/usr/bin/env bash
# Drives the aarch64 viewer under qemu-aarch64 on Xvfb as a person would,
# against the native build of the same tree.
#   qemu_window.sh AARCH64_QUILLON NATIVE_QUILLON
# Each program in turn: the question box comes first (not the window); No
# gives the centred 800 x 600 window; F2 with the pointer parked on the title
# shows page 2; Escape ends it with 0. The two screenshots after F2 must be
# the same bytes above the ticker (rows 0 to 579: the title, the menu, the
# pane with page 2, the arrows and the cursor); the ticker moves a pixel a
# frame, and the emulated program draws fewer frames, so its strip is left
# out. Each program must also have left page 1: its shot before F2 differs
# from the one after.
# The emulator runs on the multiarch root (Debian's arm64 libraries in
# /usr/lib/aarch64-linux-gnu, libc6:arm64's loader), as ctest's runs do (see
# cmake/aarch64-linux-gnu.cmake). Sound goes to SDL's dummy driver.
# Screenshots go to OUT_DIR when it is set.
set -u
arm=$1
native=$2
export SDL_AUDIODRIVER=dummy
. "$(dirname "$0")/lib.sh"
out=${OUT_DIR:-$(mktemp -d)}
mkdir -p "$out"
start_xvfb 1024x768x24
# Emulated start-up and frames are slow on a loaded machine: 60 s a window.
wait_tenths=600

# shoot WIN BASE: the window as BASE.ppm, and its rows 0 to 579 as raw RGB
# bytes in BASE.rgb.
shoot() {
  import -window "$1" -depth 8 "ppm:$2.ppm" 2>/dev/null || fail "no screenshot of $1"
  convert "$2.ppm" -crop 800x580+0+0 +repage -depth 8 "rgb:$2.rgb"
}

# run NAME COMMAND...: question, window, F2, Escape; leaves $out/NAME-page1.ppm
# and $out/NAME-page2.ppm.
run() {
  local name=$1 box win geometry
  shift
  start_viewer "$@"
  box=$(wait_window "") || fail "$name: no question box appeared"
  geometry=$(xwininfo -id "$box" | awk '/geometry/ {print $2}')
  case "$geometry" in 800x600*|1024x768*) fail "$name: the main window appeared before the question ($geometry)";; esac
  xdotool windowfocus --sync "$box" || fail "$name: cannot focus the question box"
  xdotool key Escape
  wait_window 800x600 "$box" >/dev/null || fail "$name: no 800x600 window after answering No"
  sleep 1
  # Look again: the window may be made anew when its renderer starts.
  win=$(wait_window 800x600 "$box") || fail "$name: the window went away"
  geometry=$(xwininfo -id "$win" | awk '/geometry/ {print $2}')
  [ "$geometry" = "800x600+112+84" ] || fail "$name: window geometry $geometry, expected 800x600+112+84"
  xdotool mousemove --window "$win" 300 60
  sleep 1
  shoot "$win" "$out/$name-page1"
  xdotool windowfocus --sync "$win" 2>/dev/null
  xdotool keydown F2; sleep 0.3; xdotool keyup F2
  # Page 2 is drawn in the next frame: wait for the change (20 s at most),
  # then let a few more frames pass before the shot that counts.
  for _ in $(seq 40); do
    sleep 0.5
    shoot "$win" "$out/$name-page2"
    cmp -s "$out/$name-page1.rgb" "$out/$name-page2.rgb" || break
  done
  sleep 1
  shoot "$win" "$out/$name-page2"
  kill -0 $app 2>/dev/null || fail "$name: the viewer ended early"
  stop_viewer "$win"
  [ "$rc" = 0 ] || fail "$name: exit code $rc after Escape"
}

started=$SECONDS
run native "$native"
native_s=$((SECONDS - started))
started=$SECONDS
run aarch64 qemu-aarch64 "$arm"
arm_s=$((SECONDS - started))

for name in native aarch64; do
  cmp -s "$out/$name-page1.rgb" "$out/$name-page2.rgb" && fail "$name: F2 did not change the window"
done
cmp -s "$out/native-page2.rgb" "$out/aarch64-page2.rgb" ||
  fail "aarch64: after F2 the window differs from the native one ($(cmp -l "$out/native-page2.rgb" "$out/aarch64-page2.rgb" | wc -l) bytes above the ticker)"
echo "ok: question, 800x600+112+84 window, after F2 the same pixels as the native build above the ticker, exit 0 (aarch64 ${arm_s} s, native ${native_s} s)"
