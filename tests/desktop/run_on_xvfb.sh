#!/usr/bin/env bash
# Runs a test program on a private X server, the way a technician's desktop
# delivers events: Xvfb on a display it picks itself, with no window manager
# ("none") or with openbox ("openbox"). The program talks xcb to it and drives
# it with real input events (XTEST, through xdotool).
#
#   run_on_xvfb.sh none|openbox <test program> [arguments...]
#
# Exits 77 (a skip for CTest) with a message when a needed program is missing
# or the X server does not start; everything it started ends with it.
set -u

wm=$1
shift

skip() {
  echo "SKIPPED: $*"
  exit 77
}

for tool in Xvfb xdotool timeout; do
  command -v "$tool" >/dev/null 2>&1 || skip "$tool is not installed (scripts/install-deps.sh test installs it)"
done
if [ "$wm" = openbox ]; then
  command -v openbox >/dev/null 2>&1 || skip "openbox is not installed (scripts/install-deps.sh test installs it)"
fi

work=$(mktemp -d)
xvfb_pid=
wm_pid=
cleanup() {
  [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  [ -n "$wm_pid" ] && wait "$wm_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && wait "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# Xvfb writes its display number to the descriptor once it takes clients.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -dpi 96 -nolisten tcp -noreset \
  3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 1200); do
  [ -s "$work/display" ] && break
  kill -0 "$xvfb_pid" 2>/dev/null || break
  sleep 0.1
done
[ -s "$work/display" ] || { cat "$work/xvfb.log"; skip "no X server could start here"; }
export DISPLAY=":$(head -n1 "$work/display")"

if [ "$wm" = openbox ]; then
  mkdir -p "$work/home"
  HOME="$work/home" openbox --sm-disable >"$work/openbox.log" 2>&1 &
  wm_pid=$!
  # Ready once it announces itself on the root window.
  for _ in $(seq 1200); do
    xdotool get_num_desktops >/dev/null 2>&1 && break
    kill -0 "$wm_pid" 2>/dev/null || break
    sleep 0.1
  done
  xdotool get_num_desktops >/dev/null 2>&1 || { cat "$work/openbox.log"; echo "openbox did not start"; exit 1; }
fi

mkdir -m 700 "$work/runtime"
echo "X server $DISPLAY, window manager: $wm"
QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$work/runtime" \
  timeout --kill-after=10 1100 "$@"
status=$?
[ $status -eq 124 ] && echo "The test program did not end within 1100 s and was stopped."
exit $status
