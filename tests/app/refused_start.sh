#!/usr/bin/env bash
# refused_start.sh DRIVER: a start that the game refuses for a table that does not read leaves every byte of the
# player's folder as it was, even under a host that checks nothing itself and carries on as if the game had started:
# the driver, whose journeys then call the game's own start steps.
set -euo pipefail
driver=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() {
    echo "FAILED: $*" >&2
    exit 1
}

state_of_save() { (cd "$work/save" && find . -type f -exec sha256sum {} + | sort); }

# A save with a run under way. The journey makes a veteran of a player that it finds new, which writes the database
# and the preferences, and the party goes down into the first level.
play() {
    "$@" --undrawn --data-dir "$work/save" run - <<'EOF'
do castle
tap MainCastle/Button_start
wait-for InstanceScene/Button_start 10
wait 1
tap shiyans
wait 1
tap level_1
wait 1
tap HeadListLayer/head_0
tap HeadListLayer/head_1
tap HeadListLayer/head_2
tap HeadListLayer/head_3
tap InstanceScene/Button_start
wait-for ScrollMapScene 60
wait 2
EOF
}
play "$driver" >"$work/said" 2>&1 || true
[ -s "$work/save/BattleDB.sqlite" ] && [ -s "$work/save/scroll_map_info" ] && [ -s "$work/save/preferences.plist" ] ||
    fail "the save was not made: $(cat "$work/said")"
saved=$(state_of_save)

# The same driver and package, but for the table of items, cut in half.
package=$(realpath "$(dirname "$driver")/../package")
mkdir -p "$work/damaged/bin" && cp "$driver" "$work/damaged/bin/"
cp -rs "$package" "$work/damaged/package"
table=$work/damaged/package/res/data/item_property.json
rm "$table" && head -c "$(($(stat -c %s "$package/res/data/item_property.json") / 2))" \
    "$package/res/data/item_property.json" >"$table"

play "$work/damaged/bin/$(basename "$driver")" >"$work/said" 2>&1 || true
grep -q "a data table does not read: data/item_property.json" "$work/said" ||
    fail "the cut table was not named: $(cat "$work/said")"
[ "$(state_of_save)" = "$saved" ] || fail "a refused start changed the save: $(diff <(echo "$saved") <(state_of_save))"
echo "refused, and the save is as it was"
