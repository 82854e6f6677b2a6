#!/usr/bin/env bash
# The installed program started as the applications menu starts it: the build is installed
# into a scratch tree (which also stands for an installation moved elsewhere), the menu entry's
# command runs from a scratch home under a virtual display, a race is timed (V, S, S, F), and
# then the working folder, the data files and the archive must be where they belong:
#   - ~/Zanto made on first start, or Zanto in the XDG documents folder when there is one;
#   - zanto.dat, risultati.csv and the day's sheet there, and no shipped file copied there but
#     the example start list;
#   - pictures and cues read from the installation's share/zanto, relative to the program.
# Usage: installed_menu_test.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
scripts=$(cd "$(dirname "$0")/../../scripts" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

DESTDIR="$work/root" cmake --install "$build" --prefix /usr >/dev/null
usr=$work/root/usr
entry=$usr/share/applications/org.example.zanto.desktop
# The entry's own command, not its actions'.
command=$(sed -n '1,/^\[Desktop Action/{s/^Exec=//p}' "$entry")
[[ $command == zanto\ * ]] || { echo "unexpected Exec line: $command"; exit 1; }
action=$(sed -n '/^\[Desktop Action rete\]/,${s/^Exec=//p}' "$entry")
[[ $action == "$command --rete" ]] ||
  { echo "unexpected action \"Con risultati in rete\": $action"; exit 1; }

# $1: the home folder. The menu runs the entry's command through PATH, in the home folder,
# with a clean environment. (TZ spares the trace a look at /etc/localtime at every clock read.)
run_from_menu() {
  local home=$1
  (cd "$home" && env -i HOME="$home" PATH="$usr/bin:/usr/bin:/bin" LANG=C.UTF-8 TZ=UTC \
    SDL_AUDIODRIVER=dummy python3 "$scripts/xsession.py" run --screen 1024x768 bash -c '
      strace --seccomp-bpf -f -qq -e trace=openat,newfstatat,statx -o "$1/trace" $2 \
        2>"$1/stderr" &
      tracer=$!
      # The "No joysticks!!!" box is the first window.
      timeout 60 xdotool search --sync --name "Cronometro Zanto" >/dev/null
      sleep 1
      # OK on the box; the main window is shown after the start splash: V, S, S, F.
      python3 "$3/xsession.py" schedule 0:Return "window:Cronometro versione" 1.5:v 2.7:s \
        3.1:s 3.6:f >/dev/null
      for _ in $(seq 150); do kill -0 "$tracer" 2>/dev/null || break; sleep 0.1; done
      if kill -0 "$tracer" 2>/dev/null; then
        echo "the timer did not end after F" >>"$1/stderr"
        for child in $(pgrep -P "$tracer"); do kill -9 "$child"; done
        kill -9 "$tracer"
      fi
      wait "$tracer" 2>/dev/null || true
    ' _ "$work" "$command" "$scripts")
}

check() {  # $1: the working folder that must have been used; $2: the home folder
  local folder=$1 home=$2 failed=0
  say() { echo "FAIL: $*"; failed=1; }
  [ -d "$folder" ] || say "no working folder $folder"
  grep -q '^START>' "$folder/zanto.dat" 2>/dev/null || say "no race in $folder/zanto.dat"
  [ "$(grep -c '^STOP' "$folder/zanto.dat" 2>/dev/null)" = 2 ] || say "not two stops in zanto.dat"
  python3 - "$folder/risultati.csv" <<'PY' || failed=1
import csv, sys
rows = list(csv.reader(open(sys.argv[1], encoding="utf-8-sig", newline=""), delimiter=";"))
assert rows[0][0] == "Data" and [r[3] for r in rows[1:]] == ["1", "2"], rows
PY
  # The example start list comes with the folder made on first start, for the teacher to copy.
  cmp -s "$folder/iscritti.csv" "$usr/share/zanto/iscritti.csv" ||
    say "no example iscritti.csv in the folder made on first start"
  ls "$folder"/classifica-*.html >/dev/null 2>&1 || say "no results sheet written by F"
  # zanto.lock is the lock that keeps a second timer out of the folder; zanto.dat.salvato what
  # the last save left in the archive, for the next start to see a mend.
  extra=$(cd "$folder" && ls -A | grep -v -x -e zanto.dat -e risultati.csv -e zanto.lock \
    -e zanto.dat.salvato \
    -e iscritti.csv -e 'classifica-[0-9-]*\.html' -e 'classifica-[0-9-]*\.csv' || true)
  [ -z "$extra" ] || say "files in the working folder besides the archive and results: $extra"
  [ ! -e "$home/zanto.dat" ] || [ "$folder" = "$home" ] || say "zanto.dat in the home folder"
  for file in fondus.bmp fondo2.bmp Stopwatch.wav; do
    grep -q "\"$folder/$file\"" "$work/trace" || say "$file not looked for in the working folder first"
    grep "openat(.*\"$usr/share/zanto/$file\"" "$work/trace" | grep -qv '= -1' ||
      say "$file not read from the installation's share/zanto"
  done
  if [ "$failed" != 0 ]; then
    echo "--- stderr"; cat "$work/stderr"; echo "--- zanto.dat"; cat "$folder/zanto.dat" || true
    exit 1
  fi
  echo "ok: $folder"
}

# A home without xdg-user-dirs: ~/Zanto.
home=$work/home-plain
mkdir -p "$home"
run_from_menu "$home"
check "$home/Zanto" "$home"

# A home whose documents folder xdg-user-dirs names: Zanto inside it.
home=$work/home-xdg
mkdir -p "$home/.config" "$home/Documenti"
echo 'XDG_DOCUMENTS_DIR="$HOME/Documenti"' >"$home/.config/user-dirs.dirs"
run_from_menu "$home"
check "$home/Documenti/Zanto" "$home"
