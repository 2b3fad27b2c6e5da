#!/usr/bin/env bash
# window.sh PROGRAM: the real program in a real window, and the ways in which it must refuse to start.
set -euo pipefail
game=$1
package=$(realpath "$(dirname "$game")/../package")
work=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null || true; wait; rm -rf "$work"' EXIT
source "$(dirname "$0")/common.sh"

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

# refuses_in_a_box WORDS COMMAND...: as refuses, but once the window is up the refusal also waits in a box until the
# player closes it, whose width is then in $box_width. $box_title names the box when it is not the host's own.
refuses_in_a_box() {
    "${@:2}" >"$work/said" 2>&1 &
    local refused=$!
    await "a box that says why ${*:2} will not start" find_box "${box_title:-}"
    box_width=$(xwininfo -id "$(find_box "${box_title:-}")" | awk '/Width:/ { print $2 }')
    xdotool windowfocus --sync "$(find_box "${box_title:-}")" key Return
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

# A damaged install is refused in a box that names the file, in the player's language, and the save is not touched.
state_of_save() { (cd "$work/save" && find . -type f -exec sha256sum {} + | sort); }
saved=$(state_of_save)

cut_in_half() { head -c "$(($(stat -c %s "$1") / 2))" "$1"; }
flip_a_byte() { python3 -c 'import sys; b = bytearray(open(sys.argv[1], "rb").read()); b[len(b) // 2] ^= 1; sys.stdout.buffer.write(b)' "$1"; }

box_title="The game is damaged"
damage data/item_property.json cut_in_half
refuses_in_a_box "res/data/item_property.json is damaged or missing. Reinstall the game." \
    "$work/damaged/bin/brannoch" --data-dir "$work/save"
damage town_backdrop.png flip_a_byte
refuses_in_a_box "res/town_backdrop.png" "$work/damaged/bin/brannoch" --data-dir "$work/save"
damage MainCastle.csb garbage
refuses_in_a_box "res/MainCastle.csb" "$work/damaged/bin/brannoch" --data-dir "$work/save"
damage text/textconfig.en cut_in_half
refuses_in_a_box "res/text/textconfig.en is damaged" "$work/damaged/bin/brannoch" --data-dir "$work/save"
damage manifest.txt remove
refuses_in_a_box "res/manifest.txt" "$work/damaged/bin/brannoch" --data-dir "$work/save"
# Beyond the manifest, a table that does not read is refused too.
damage data/weaponry_property.json garbage listed
refuses_in_a_box "res/data/weaponry_property.json" "$work/damaged/bin/brannoch" --data-dir "$work/save"
# The words come from the player's pack, or from the English one when that is what is damaged.
damage text/textconfig.de remove
refuses_in_a_box "res/text/textconfig.de is damaged" "$work/damaged/bin/brannoch" --data-dir "$work/save" --language de
box_title="Das Spiel ist beschädigt"
damage fonts/fonts.plist garbage
# Where the machine sets no locale, or one without UTF-8, the box still writes every word: it is as wide as where one
# has it.
widths=()
for locale in C.UTF-8 C ""; do
    refuses_in_a_box "res/fonts/fonts.plist ist beschädigt" env -u LANG LC_ALL="$locale" "$work/damaged/bin/brannoch" \
        --data-dir "$work/save" --language de
    widths+=("$box_width")
done
[ "${widths[*]}" = "${widths[0]} ${widths[0]} ${widths[0]}" ] ||
    fail "the box was ${widths[*]} points wide under C.UTF-8, C and no locale"
[ "$(state_of_save)" = "$saved" ] || fail "a refused start changed the save"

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
