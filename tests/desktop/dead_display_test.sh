#!/bin/sh
# The program with a display that is named but does not answer: one line on stderr, exit code 2,
# and nothing written in its working folder.
program="$1"
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
for display in ":97531" "unix:/nonexistent/socket"; do
    cd "$folder" || exit 1
    env -u QT_QPA_PLATFORM -u WAYLAND_DISPLAY DISPLAY="$display" SDL_AUDIODRIVER=dummy \
        "$program" >/dev/null 2>"$folder/../dead-display-$$.err"
    code=$?
    said=$(cat "$folder/../dead-display-$$.err")
    rm -f "$folder/../dead-display-$$.err"
    lines=$(printf '%s\n' "$said" | wc -l)
    echo "DISPLAY=$display: exit $code, stderr: $said"
    [ "$code" -eq 2 ] || { echo "FAIL: exit code $code, not 2"; exit 1; }
    [ "$lines" -eq 1 ] || { echo "FAIL: $lines lines on stderr, not 1"; exit 1; }
    case "$said" in
        *"schermo $display non si apre"*) ;;
        *) echo "FAIL: the line does not name the display"; exit 1 ;;
    esac
    [ -z "$(ls -A "$folder")" ] || { echo "FAIL: files written: $(ls -A "$folder")"; exit 1; }
done
echo "ok"
