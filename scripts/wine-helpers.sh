#!/usr/bin/env bash
# What every script that drives the Windows program under wine shares: the virtual display it
# runs on, the prefix made once, the program's windows found by their caption and its message
# boxes answered. Sourced by the scripts (scripts/wine-on-display, windows-test, windows-race,
# windows-web, measure-cpu-windows); run as
#   scripts/wine-helpers.sh make_wine_prefix PREFIX [unmanaged]
# by the CMake step that makes the prefix of the test suites. The X functions use $DISPLAY.

# The scripts' folder, found once: the caller may change its own folder after sourcing this.
wine_helpers_folder=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

# Runs the command, in place of this shell, on a virtual display of its own (1280 x 1024), made
# by the one helper of every script (scripts/xsession.py run), which waits until it is ready.
on_own_display() {
  exec python3 "$wine_helpers_folder/xsession.py" run --screen 1280x1024 -- "$@"
}

# At the top of a script, `need_display "$0" "$@"`: the script runs again on a virtual display
# of its own when it has none.
need_display() {
  [ -n "${DISPLAY:-}" ] || on_own_display "$@"
}

# Makes the wine prefix PREFIX unless it is made already, and waits until wine has finished.
# unmanaged: top-level windows without a window manager, so that they come and go in ms instead
# of 2 s and keys reach the focused window.
make_wine_prefix() {
  local prefix=$1 how=${2:-}
  local ready=$prefix/.zanto-ready
  [ "$how" = unmanaged ] || ready=$prefix/system.reg
  [ -f "$ready" ] && return 0
  (
    export WINEPREFIX=$prefix WINEDEBUG=${WINEDEBUG:--all}
    export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-winemenubuilder.exe=d}
    DISPLAY= wineboot --init >/dev/null 2>&1
    wineserver -w
    # Windows has Courier New, the fixed-width font of the program's lists; wine draws it with
    # the font of the same metrics that Debian has.
    wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v 'Courier New' \
      /d 'Liberation Mono' /f >/dev/null 2>&1
    wineserver -w
    if [ "$how" = unmanaged ]; then
      wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1
      wineserver -w
      touch "$ready"
    fi
  )
  [ -f "$prefix/system.reg" ] || { echo "wine could not make its prefix in $prefix" >&2; return 1; }
}

# The id of the first visible window whose caption matches, waiting up to the given seconds.
wine_window_named() {
  local pattern=$1 seconds=$2 id
  for _ in $(seq $((seconds * 10))); do
    id=$(xdotool search --onlyvisible --name "$pattern" 2>/dev/null | head -n1 || true)
    if [ -n "$id" ]; then
      echo "$id"
      return 0
    fi
    sleep 0.1
  done
  return 1
}

# Answers a message box with Enter (its default button), waiting up to the given seconds for it.
wine_answer_box() {
  local id
  id=$(wine_window_named "$1" "$2") || return 1
  sleep 0.3
  xdotool windowfocus --sync "$id" 2>/dev/null || true
  xdotool key Return
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
  set -euo pipefail
  "$@"
fi
