#!/usr/bin/env bash
# Runs the window placement tests on an X server of their own, with openbox
# framing the windows (MODE openbox) or with no window manager (MODE none).
# Everything started here is ended here, and every wait is bounded.
#
# usage: window_placement_test.sh TEST_PROGRAM MODE
# Exit code 0 pass, 1 fail, 77 skipped (no X server or no openbox).
set -u

readonly SKIP=77
[ $# -eq 2 ] || {
  echo "usage: $0 TEST_PROGRAM openbox|none" >&2
  exit 2
}
program=$(realpath "$1") mode=$2

skip() {
  echo "SKIPPED: $*" >&2
  exit $SKIP
}

command -v Xvfb >/dev/null || skip "Xvfb is not installed (scripts/setup-deps installs it)"
command -v timeout >/dev/null || skip "timeout is not installed"
if [ "$mode" = openbox ]; then
  command -v openbox >/dev/null || skip "openbox is not installed (scripts/setup-deps installs it)"
fi

work=$(mktemp -d)
xvfb_pid= wm_pid=
cleanup() {
  for pid in $wm_pid $xvfb_pid; do
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
  done
  rm -rf "$work"
}
trap cleanup EXIT

mkdir -p "$work/home" "$work/runtime"
chmod 700 "$work/runtime"
export HOME=$work/home XDG_RUNTIME_DIR=$work/runtime XDG_CONFIG_HOME=$work/home/.config
unset WAYLAND_DISPLAY XDG_SESSION_TYPE DBUS_SESSION_BUS_ADDRESS

# A free display: the server picks it and writes its number.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do
  [ -s "$work/display" ] && break
  kill -0 "$xvfb_pid" 2>/dev/null || break
  sleep 0.1
done
[ -s "$work/display" ] || skip "no X server could be started: $(cat "$work/xvfb.log")"
export DISPLAY=:$(head -n1 "$work/display")

if [ "$mode" = openbox ]; then
  openbox --sm-disable >"$work/openbox.log" 2>&1 &
  wm_pid=$!
  # openbox names itself on the root window once it manages the screen.
  for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    kill -0 "$wm_pid" 2>/dev/null || break
    sleep 0.1
  done
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' ||
    skip "openbox did not start: $(cat "$work/openbox.log")"
fi

DEZ4_TEST_WINDOW_MANAGER=$mode QT_QPA_PLATFORM=xcb SDL_AUDIODRIVER=dummy \
  timeout 120 "$program" --gtest_filter='WindowPlacementTest.*'
code=$?
[ $code -eq 124 ] && echo "FAIL: the tests did not end in time" >&2
exit $code
