#!/usr/bin/env bash
# The board read through AT-SPI by a real client, from the real program.
#
# Starts an X server of its own (Qt's AT-SPI bridge comes with the xcb
# platform, not with offscreen) and a D-Bus session of its own with the
# accessibility bus of at-spi2-core, runs dez4 on route 305 with its own
# settings file, HOME and runtime folders, and lets the check script read
# the tree and the events. Everything started here is ended here, and every
# wait is bounded.
#
# usage: atspi_board_test.sh DEZ4 DEZ4_DATA WRITE_SETTINGS SAMPLES_FOLDER CHECK_SCRIPT
# (CHECK_SCRIPT: atspi_board_check.py or atspi_keyboard_ride_check.py)
# Exit code 0 pass, 1 fail, 77 skipped (no X server or no D-Bus session).
set -u

readonly SKIP=77
[ $# -eq 5 ] || {
  echo "usage: $0 DEZ4 DEZ4_DATA WRITE_SETTINGS SAMPLES_FOLDER CHECK_SCRIPT" >&2
  exit 2
}
program=$(realpath "$1") data_tool=$(realpath "$2") write_settings=$(realpath "$3")
samples=$(realpath "$4") check=$(realpath "$5")
python=/usr/bin/python3  # pyatspi is a Debian package: only the system python has it

skip() {
  echo "SKIPPED: $*" >&2
  exit $SKIP
}

for tool in Xvfb dbus-run-session dbus-send timeout; do
  command -v "$tool" >/dev/null || skip "$tool is not installed (scripts/setup-deps installs it)"
done
if ! "$python" -c 'import pyatspi' 2>/dev/null; then
  echo "FAIL: $python cannot import pyatspi (scripts/setup-deps installs python3-pyatspi)" >&2
  exit 1
fi

work=$(mktemp -d)
xvfb_pid=
cleanup() {
  if [ -n "$xvfb_pid" ]; then
    kill "$xvfb_pid" 2>/dev/null
    wait "$xvfb_pid" 2>/dev/null
  fi
  rm -rf "$work"
}
trap cleanup EXIT

# Nothing of this machine's user reaches the program or the bus.
mkdir -p "$work/home" "$work/runtime" "$work/program"
chmod 700 "$work/runtime"
export HOME=$work/home XDG_RUNTIME_DIR=$work/runtime
export XDG_CONFIG_HOME=$work/home/.config XDG_CACHE_HOME=$work/home/.cache XDG_DATA_HOME=$work/home/.local/share
unset AT_SPI_BUS_ADDRESS DBUS_SESSION_BUS_ADDRESS WAYLAND_DISPLAY XDG_SESSION_TYPE

# The settings file lives beside the executable: a copy of it gets its own.
cp "$program" "$work/program/dez4" || exit 1
"$write_settings" "$samples" "$work/program/dez4.in4" || exit 1
"$data_tool" dump "$samples/305.hy3" >"$work/305.csv" || exit 1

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

cat >"$work/session.sh" <<'EOF'
# Inside the D-Bus session. Qt watches for the accessibility bus and does not
# start it, so it is started first.
dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress >/dev/null || {
  echo "SKIPPED: the accessibility bus did not start" >&2
  exit 77
}
cd "$WORK" || exit 1
QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 SDL_AUDIODRIVER=dummy \
  "$WORK/program/dez4" >"$WORK/dez4.log" 2>&1 &
program_pid=$!
timeout 75 "$PYTHON" "$CHECK" "$WORK/305.csv"
code=$?
kill "$program_pid" 2>/dev/null
wait "$program_pid" 2>/dev/null
exit $code
EOF

if ! timeout 5 dbus-run-session -- true >/dev/null 2>&1; then
  skip "no D-Bus session could be started"
fi
WORK=$work PYTHON=$python CHECK=$check timeout 90 dbus-run-session -- bash "$work/session.sh" 2>"$work/session.log"
code=$?
if [ $code -ne 0 ]; then
  grep -v "fd limit" "$work/session.log" >&2
  echo "--- the program's output:" >&2
  cat "$work/dez4.log" >&2 2>/dev/null
fi
[ $code -eq 124 ] && echo "FAIL: the check did not end in time" >&2
exit $code
