#!/usr/bin/env bash
# starting.sh PROGRAM: the display goes at every moment of a start, from before the window's first word to it until
# after the title is up. The game ends each time with status 1 and a line that says why, never by a signal.
set -euo pipefail
game=$1
work=$(mktemp -d)
trap 'kill -KILL $(jobs -p) 2>/dev/null || true; wait; rm -rf "$work"' EXIT
source "$(dirname "$0")/common.sh"

# The window opens some 20 to 90 ms in: the moments are dense there and sparser after. A fault there was met in
# about half of the starts, so each moment is met more than once.
moments=()
for millis in $(seq 0 3 120) $(seq 130 20 330); do moments+=("$millis" "$millis"); done

for millis in "${moments[@]}"; do
    start_display
    "$game" --size 908x512 --data-dir "$work/save" >"$work/said" 2>&1 &
    player=$!
    sleep "$(printf '0.%03d' "$millis")"
    kill -KILL "$display_server"
    { wait "$display_server" || true; } 2>/dev/null
    status=0
    timeout 20 tail --pid="$player" -f /dev/null || fail "the game was still there 20 s after its display went at $millis ms"
    wait "$player" || status=$?
    said=$(cat "$work/said")
    [ "$status" -eq 1 ] || fail "a display gone at $millis ms ended the game with status $status: $said"
    [[ $said == *"the display is gone"* || $said == *"no display"* ]] ||
        fail "a display gone at $millis ms ended the game without a word of it: $said"
done
echo "${#moments[@]} starts lost their display, and each ended as it should"
