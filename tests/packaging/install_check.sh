#!/bin/sh
# Installs the build into a fresh folder and checks that every piece lands in
# its standard place: the programs, the desktop entry and its launcher, the
# icon, and the samples with their sounds, panel pictures and plug-ins.
set -eu
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
for f in bin/dez4 bin/dez4-data bin/dez4-edit bin/dez4-start; do
  [ -x "$prefix/$f" ] || { echo "missing program $f"; exit 1; }
done
for f in share/applications/dez4.desktop share/applications/dez4-edit.desktop share/icons/hicolor/scalable/apps/dez4.svg \
         share/dez4/samples/12.hy3 share/dez4/samples/3.hy3 share/dez4/samples/305tp.csv \
         share/dez4/samples/readings.csv share/dez4/samples/gtfs/stops.txt \
         share/dez4/samples/sounds/chime1.wav share/dez4/samples/plugins/barcode.4SP \
         share/dez4/samples/pictures/panel-on1.bmp share/dez4/samples/pictures/panel-on2.bmp \
         share/doc/dez4/README.md; do
  [ -s "$prefix/$f" ] || { echo "missing $f"; exit 1; }
done
# The manual pages: each renders without a warning, and names every option
# and command the programs' own usage names.
for page in dez4 dez4-data dez4-edit; do
  f="$prefix/share/man/man1/$page.1"
  [ -s "$f" ] || { echo "missing manual page $page.1"; exit 1; }
  if command -v groff >/dev/null; then
    warnings=$(groff -k -man -Tutf8 -ww -z "$f" 2>&1)
    [ -z "$warnings" ] || { echo "manual page $page.1: $warnings"; exit 1; }
  fi
done
for option in $("$prefix/bin/dez4" --help | grep -o -- '--[a-z][a-z-]*' | sort -u); do
  grep -qF -- "$(echo "$option" | sed 's/-/\\-/g')" "$prefix/share/man/man1/dez4.1" ||
    { echo "dez4.1 does not name $option"; exit 1; }
done
for command in $("$prefix/bin/dez4-data" --help | sed -n 's/^  dez4-data \([a-z][a-z-]*\).*/\1/p' | sort -u); do
  roff=$(echo "$command" | sed 's/-/\\-/g')
  grep -qF -e ".BI $roff " -e ".BR $roff " -e ".BI \"$roff " "$prefix/share/man/man1/dez4-data.1" ||
    { echo "dez4-data.1 does not name the command $command"; exit 1; }
done
grep -q "^Exec=dez4-start$" "$prefix/share/applications/dez4.desktop" || { echo "desktop entry does not start dez4-start"; exit 1; }
grep -q '^Icon=dez4$' "$prefix/share/applications/dez4.desktop" || { echo "desktop entry has no icon"; exit 1; }
grep -q "^Exec=dez4-edit %f$" "$prefix/share/applications/dez4-edit.desktop" || { echo "editor entry does not start dez4-edit"; exit 1; }
# The launcher's samples folder, seen from the installed bin folder.
[ -d "$prefix/bin/../share/dez4/samples/sounds" ] || { echo "launcher would not find the samples"; exit 1; }
# The installed program itself on a first run, started without the launcher
# (as from a terminal): with no settings file anywhere it writes the first
# run's settings from the installed samples before it reads them. The file
# lies beside the program when its folder can be written, else in the
# configuration folder. The program is ended once the file is there.
home="$prefix/home-direct"
mkdir -p "$home"
HOME="$home" XDG_CONFIG_HOME= QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy "$prefix/bin/dez4" >/dev/null 2>&1 &
pid=$!
written=
for _ in $(seq 100); do
  for f in "$prefix/bin/dez4.in4" "$home/.config/dez4/dez4.in4"; do
    [ -s "$f" ] && written=$f
  done
  [ -n "$written" ] && break
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
kill "$pid" 2>/dev/null
wait "$pid" 2>/dev/null || true
[ -n "$written" ] || { echo "dez4 started directly wrote no first-run settings"; exit 1; }
grep -q "share/dez4/samples" "$written" || { echo "dez4's first-run settings do not point at the samples"; exit 1; }
grep -q "samples/sounds/step1.wav" "$written" || { echo "dez4's first-run settings name no sample sound"; exit 1; }
rm -f "$written"
# The launcher on a user's first run: it writes the settings file into the
# configuration folder from the installed samples, then starts dez4 (here a
# stand-in that only reports its start).
rm -f "$prefix/bin/dez4"
printf '#!/bin/sh\necho started >"$HOME/started"\n' >"$prefix/bin/dez4"
chmod +x "$prefix/bin/dez4"
home="$prefix/home"
mkdir -p "$home"
HOME="$home" XDG_CONFIG_HOME= "$prefix/bin/dez4-start"
[ -f "$home/started" ] || { echo "launcher did not start dez4"; exit 1; }
[ -s "$home/.config/dez4/dez4.in4" ] || { echo "launcher wrote no settings file"; exit 1; }
grep -q "share/dez4/samples" "$home/.config/dez4/dez4.in4" || { echo "settings do not point at the samples"; exit 1; }
grep -q "samples/pictures/panel-on2.bmp" "$home/.config/dez4/dez4.in4" || { echo "settings do not name the ON2 picture"; exit 1; }
echo "installed layout complete"
