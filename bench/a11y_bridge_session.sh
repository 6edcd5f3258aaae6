#!/usr/bin/env bash
# Run by bench_a11y inside a D-Bus session of its own:
#   a11y_bridge_session.sh off|quiet|changed|board READER BENCH ARGUMENTS...
# "quiet", "changed" and "board" start at-spi2-core's accessibility bus (Qt watches for it and does
# not start it), then, but for "quiet", a reader on it (READER, with the system
# python, which has pyatspi; it reads the changed object, or the whole
# board), then BENCH with Qt's AT-SPI bridge on; "off" runs BENCH alone.
# The reader is ended when BENCH ends, and every wait is bounded.
set -u
mode=$1 reader=$2
shift 2
if [ "$mode" = off ]; then
  exec "$@"
fi
dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress >/dev/null || {
  echo "the accessibility bus did not start" >&2
  exit 1
}
if [ "$mode" = quiet ]; then
  QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 exec timeout 170 "$@"
fi
ready=$(mktemp)
rm -f "$ready"
/usr/bin/python3 "$reader" "$ready" "$mode" &
reader_pid=$!
for _ in $(seq 100); do
  [ -s "$ready" ] && break
  sleep 0.1
done
rm -f "$ready"
QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 timeout 170 "$@"
code=$?
kill -TERM "$reader_pid" 2>/dev/null
wait "$reader_pid"
exit $code
