#!/usr/bin/env bash
# another_copy.sh PROGRAM: the game started again on the same folder while the first copy's title comes up, as a
# double click on a launcher does, over and over. Each later copy is refused without reading the save, so the first
# one's writes never meet a read of another, and it never takes that for a disk that refuses them.
set -euo pipefail
game=$1
work=$(mktemp -d)
trap 'kill -KILL $(jobs -p) 2>/dev/null || true; wait; rm -rf "$work"' EXIT
source "$(dirname "$0")/common.sh"

readonly rounds=6 copies_apart=0.05 title_held_millis=600
save=$work/save

start_display
"$game" --size 908x512 --seed 1 --data-dir "$save" >"$work/made.log" 2>&1 &
await "the first save" test -s "$save/BattleDB.sqlite"
kill -TERM $! && wait $! || fail "the first start ended in status $?"

# Whether a copy holds the folder, as the system's table of locks shows it, which a look takes nothing from.
holds_folder() { grep -q "FLOCK .*:$(stat -c %i "$save") " /proc/locks; }

for round in $(seq "$rounds"); do
    "$game" --size 908x512 --seed 1 --verbose --data-dir "$save" >"$work/first.log" 2>&1 &
    first=$!
    await "the first copy to hold its folder" holds_folder
    # A stream of later copies, each of which would read the save for some tens of milliseconds as it keyed it,
    # covers the first one's start and its title's first writes.
    others=()
    title_since=
    while [ -z "$title_since" ] || [ $(($(date +%s%N) - title_since)) -lt $((title_held_millis * 1000000)) ]; do
        "$game" --size 908x512 --data-dir "$save" >"$work/another.${#others[@]}.log" 2>&1 &
        others+=($!)
        sleep "$copies_apart"
        [ -n "$title_since" ] || ! grep -q "the screen is MenuScene" "$work/first.log" || title_since=$(date +%s%N)
        [ "${#others[@]}" -lt 100 ] || fail "the first copy's title did not come up"
    done
    await "the later copies to be refused" grep -q "another copy" "$work/another.0.log"
    kill -TERM "${others[@]}" 2>/dev/null || true
    for other in "${others[@]}"; do wait "$other" || true; done
    if grep -E "disk refuses|could not be written|holds the save" "$work/first.log"; then
        fail "in round $round of $rounds, ${#others[@]} later copies made the first one think its save refused"
    fi
    kill -TERM "$first"
    wait "$first" || fail "the first copy ended in status $? in round $round"
done
echo "$rounds first copies were started again over their titles, and none of them heard of a refusing save"
