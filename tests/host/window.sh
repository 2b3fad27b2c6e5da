#!/usr/bin/env bash
# window.sh PROGRAM: the real program in a real window, and the ways in which it must refuse to start.
set -euo pipefail
game=$1
work=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null || true; wait; rm -rf "$work"' EXIT
unset DISPLAY WAYLAND_DISPLAY SDL_VIDEODRIVER XDG_RUNTIME_DIR
export SDL_AUDIODRIVER=none

fail() {
    echo "FAILED: $*" >&2
    exit 1
}

await() {
    for _ in $(seq 600); do
        "${@:2}" && return
        sleep 0.2
    done
    fail "waited in vain for $1"
}

start_display() {
    rm -f "$work/display"
    Xvfb -displayfd 3 -noreset -screen 0 1024x600x24 "$@" 3>"$work/display" 2>/dev/null &
    await "the display" test -s "$work/display"
    DISPLAY=:$(cat "$work/display")
    export DISPLAY
}

# refuses WORDS COMMAND...: one line that has those words, a failure that is not a crash, and no data folder made.
refuses() {
    local status=0
    output=$(timeout 60 "${@:2}" 2>&1) || status=$?
    [ "$status" -ne 0 ] || fail "${*:2} started"
    [ "$status" -lt 128 ] || fail "${*:2} crashed with status $status"
    [[ $output == *"$1"* && $(wc -l <<<"$output") -eq 1 ]] || fail "${*:2} said: $output"
    [ ! -e "$work/untouched" ] || fail "${*:2} made its data folder"
}

# The save is keyed on a thread of its own from the first moment; a refusal soon after must still end cleanly.
for _ in $(seq 50); do refuses "no display" "$game" --data-dir "$work/untouched"; done
refuses "--help" "$game" --data-dir "$work/untouched" --no-such-option
refuses "--size" "$game" --data-dir "$work/untouched" --size 10x10
mkdir "$work/bin" && cp "$game" "$work/bin/"
refuses "content" "$work/bin/brannoch" --data-dir "$work/untouched"

start_display -extension GLX
refuses "OpenGL" env __EGL_VENDOR_LIBRARY_FILENAMES=/nonexistent "$game" --data-dir "$work/untouched"

find_box() {
    xwininfo -root -tree | awk '/"Brannoch cannot start"/ { print $1; found = 1; exit } END { exit !found }'
}

# refuses_in_a_box WORDS COMMAND...: as refuses, but once the window is up the refusal also waits in a box until the
# player closes it.
refuses_in_a_box() {
    "${@:2}" >"$work/said" 2>&1 &
    local refused=$!
    await "a box that says why ${*:2} will not start" find_box
    xdotool windowfocus --sync "$(find_box)" key Return
    if wait "$refused"; then fail "${*:2} started"; fi
    output=$(cat "$work/said")
    [[ $output == *"$1"* && $(wc -l <<<"$output") -eq 1 ]] || fail "${*:2} said: $output"
}

start_display
refuses_in_a_box "cannot write" "$game" --data-dir /proc/brannoch
touch "$work/a file"
refuses_in_a_box "cannot write" "$game" --data-dir "$work/a file"

"$game" --data-dir "$work/save" --size 908x512 --seed 1 &
player=$!
await "the save" test -s "$work/save/BattleDB.sqlite"
refuses_in_a_box "another copy" "$game" --data-dir "$work/save"

# Start logs in, which the preferences remember.
click_start() {
    xdotool mousemove --window "$(xdotool search --name '^Brannoch$')" 454 358 click 1
    grep -qs quick_uid "$work/save/preferences.plist"
}
await "a click on Start to be answered" click_start

kill -TERM "$player"
wait "$player" || fail "closing the game ended in status $?"

# A window asked wider than the screen is made to fit it, picture and all; a machine without a sound card plays in
# silence, and says so once, in the log alone.
env -u SDL_AUDIODRIVER "$game" --data-dir "$work/wide" --size 1792x768 --offline --verbose >"$work/said" 2>&1 &
player=$!
await "the wide window" xdotool search --name '^Brannoch$'
await "the wide game's save" test -s "$work/wide/BattleDB.sqlite"
geometry=$(xwininfo -id "$(xdotool search --name '^Brannoch$')")
width=$(awk '/Width:/ { print $2 }' <<<"$geometry")
height=$(awk '/Height:/ { print $2 }' <<<"$geometry")
[ "$width" -le 1024 ] && [ "$height" -le 600 ] && [ $((width * 768)) -ge $((height * 1790)) ] ||
    fail "a window of 1792x768 opened as ${width}x${height} on a screen of 1024x600"
[ -e /dev/snd ] || await "word of the silence" grep -q 'no sound device' "$work/said"
kill -TERM "$player"
wait "$player" || fail "closing the wide game ended in status $?"
! grep -q ALSA "$work/said" || fail "the sound system spoke: $(grep -m 1 ALSA "$work/said")"
[ -e /dev/snd ] || [ "$(grep -c 'no sound device' "$work/said")" -eq 1 ] || fail "silence was told more than once"
