#!/usr/bin/env bash
# ending.sh signals|display PROGRAM DRIVER: the real program in a real window, told to end by a signal, or losing its
# display, at the title, in town, in a battle and in each box that refuses a start. It and every process it started
# must be gone within seconds, and the save must hold what was done.
set -euo pipefail
mode=$1 game=$2 drive=$3
package=$(realpath "$(dirname "$game")/../package")
work=$(mktemp -d)
trap 'kill -KILL $(jobs -p) 2>/dev/null || true; wait; rm -rf "$work"' EXIT
source "$(dirname "$0")/common.sh"

# A logout or a shutdown gives a program a moment before it is killed: the game must be gone well within it.
readonly most_millis=3000

alive() { [ -e "/proc/$1" ] && [ "$(sed 's/.*) //' "/proc/$1/stat" 2>/dev/null | cut -c1)" != Z ]; }
# descendants PID: the processes that it started, and those that they started.
descendants() {
    local child
    for child in $(cat "/proc/$1"/task/*/children 2>/dev/null); do
        echo "$child"
        descendants "$child"
    done
}

# play NAME [OPTION...]: the game in a window of 908x512, its log in $work/NAME.log and its process in $player.
play() {
    "$game" --size 908x512 --seed 1 --verbose "${@:2}" >"$work/$1.log" 2>&1 &
    player=$!
    log=$work/$1.log
}
on_screen() { grep -q "the screen is $1" "$log"; }
# Start, at the middle of the title's lower part, is pressed until the game has left the title.
press_start() {
    xdotool mousemove --window "$(xdotool search --name '^Brannoch$' | head -1)" 454 358 click 1 2>/dev/null || true
    on_screen "$1"
}

# ends WHAT STATUS PLAYER...: ends the players by $how (a signal's name, or "display" for the loss of the display's
# server), and fails unless they and all they started are gone in time, each with STATUS.
ends() {
    local processes=("${@:3}") player process started status
    for player in "${@:3}"; do mapfile -t -O "${#processes[@]}" processes < <(descendants "$player"); done
    started=$(date +%s%N)
    if [ "$how" = display ]; then kill -KILL "$display_server"; else kill "-$how" "${@:3}"; fi
    for process in "${processes[@]}"; do
        while alive "$process"; do
            [ $(($(date +%s%N) - started)) -lt $((most_millis * 1000000)) ] ||
                fail "$(tr '\0' ' ' <"/proc/$process/cmdline")was still there $most_millis ms after $how $1"
            sleep 0.02
        done
    done
    echo "$1: ${#processes[@]} processes gone $((($(date +%s%N) - started) / 1000000)) ms after $how"
    for player in "${@:3}"; do
        status=0
        wait "$player" || status=$?
        [ "$status" -eq "$2" ] || fail "$how $1 ended a game with status $status"
    done
}

# The game, not the display's library, saw that its display went, and stored what waited.
saw_display_go() { [ "$how" != display ] || grep -q "the display is gone" "$log" || fail "the game did not see $1"; }

# resumes SAVE SCRIPT: the save opens where the player left it, as the driver sees it.
resumes() {
    "$drive" run - --data-dir "$1" <<<"$2" >"$work/resumed.log" 2>&1 ||
        fail "$1 did not resume: $(tail -5 "$work/resumed.log")"
}

# Each case has a display of its own, for the loss of the display ends it.
next_display() {
    [ -z "${display_server:-}" ] || { kill "$display_server" 2>/dev/null || true; wait "$display_server" || true; }
    start_display
}

"$drive" run - --data-dir "$work/town" <<<"do castle" >"$work/made.log" 2>&1 || fail "no town: $(tail -5 "$work/made.log")"
"$drive" run - --data-dir "$work/battle" <<<"do ambushed" >"$work/made.log" 2>&1 ||
    fail "no battle: $(tail -5 "$work/made.log")"

# A game told to end ends as after a close; one whose display went could not, and says so by its status. A box ends
# as the refusal it shows.
if [ "$mode" = display ]; then how=display ended=1 enders=(display); else how=TERM ended=0 enders=(TERM INT HUP); fi

# The title's save is in a folder whose name is not ASCII, which the game must handle under any locale.
for how in "${enders[@]}"; do
    next_display
    play title --data-dir "$work/Spielstände $how"
    await "the title" on_screen MenuScene
    sleep 0.5
    ends "at the title" "$ended" "$player"
    saw_display_go "its display go at the title"
    [ -s "$work/Spielstände $how/BattleDB.sqlite" ] || fail "the title's save was not made"
done
[ "$mode" = display ] || how=TERM

next_display
play town --data-dir "$work/town"
await "the title" on_screen MenuScene
await "the town" press_start MainCastle
town=$player
if [ "$mode" = display ]; then
    # Another copy of the game on the same save is refused in a box, which goes with the display too.
    play another --data-dir "$work/town"
    await "the box about another copy" find_box
    ends "in town, with a box about another copy beside it" 1 "$town" "$player"
    log=$work/town.log saw_display_go "its display go in town"
else
    play another --data-dir "$work/town"
    await "the box about another copy" find_box
    ends "in the box about another copy" 1 "$player"
    ends "in town" "$ended" "$town"
fi
resumes "$work/town" $'tap startButton\nwait-for MainCastle'

next_display
play battle --data-dir "$work/battle"
await "the title" on_screen MenuScene
await "the battle" press_start ScrollMapScene
sleep 2
ends "in a battle" "$ended" "$player"
saw_display_go "its display go in a battle"
resumes "$work/battle" $'tap startButton\nwait-for ScrollMapScene\nwait-for Button_pass 20'

next_display
play read-only --data-dir /proc/brannoch
await "the box about a folder that cannot be written" find_box
ends "in the box about a folder that cannot be written" 1 "$player"

damage fonts/fonts.plist garbage
next_display
game=$work/damaged/bin/brannoch play damaged --data-dir "$work/Spielstände $how" --language de
await "the box about a damaged install" find_box "Das Spiel ist beschädigt"
ends "in the box about a damaged install" 1 "$player"

# The box's child is forked while the GL driver's threads are busy, and one of them may hold a lock then, which the
# child's copy of the driver would wait for in its exit handlers. A display that goes as the box comes up found that
# about once in six.
if [ "$mode" = display ]; then
    for _ in $(seq 12); do
        next_display
        game=$work/damaged/bin/brannoch play damaged --data-dir "$work/Spielstände $how" --language de
        await "the window" xdotool search --name '^Brannoch$'
        sleep 0.3
        ends "as the box about a damaged install comes up" 1 "$player"
    done
fi
