# Sourced by the tests of the real program in a real window.
unset DISPLAY WAYLAND_DISPLAY SDL_VIDEODRIVER XDG_RUNTIME_DIR
export SDL_AUDIODRIVER=none

fail() {
    echo "FAILED: $*" >&2
    exit 1
}

# await WHAT COMMAND...: until the command succeeds, for two minutes at most.
await() {
    for _ in $(seq 600); do
        "${@:2}" >/dev/null && return
        sleep 0.2
    done
    fail "waited in vain for $1"
}

# start_display [OPTION...]: a display of its own, whose server is $display_server.
start_display() {
    rm -f "$work/display"
    Xvfb -displayfd 3 -noreset -screen 0 1024x600x24 "$@" 3>"$work/display" 2>/dev/null &
    display_server=$!
    await "the display" test -s "$work/display"
    DISPLAY=:$(cat "$work/display")
    export DISPLAY
}

# The names of windows are UTF-8, which the tools that read them turn into the locale's characters: they are run in
# one that has them all, whatever the machine sets. The game itself runs under the machine's own.
xwininfo() { LC_ALL=C.UTF-8 command xwininfo "$@"; }
xdotool() { LC_ALL=C.UTF-8 command xdotool "$@"; }

# find_box [TITLE]: the window of the box that refuses a start.
find_box() {
    xwininfo -root -tree | awk -v title="\"${1:-Brannoch cannot start}\"" 'index($0, title) { print $1; found = 1; exit }
        END { exit !found }'
}

# damage FILE HOW [listed]: a copy of the game in $work/damaged whose package is links to the built one ($package),
# but for FILE (below res/), which HOW (a command given the built file that writes the damaged one) makes anew, or
# "remove" leaves out. With "listed", the manifest agrees with the damage.
damage() {
    mkdir -p "$work/damaged/bin" && cp "$game" "$work/damaged/bin/"
    rm -rf "$work/damaged/package" && cp -rs "$package" "$work/damaged/package"
    local target=$work/damaged/package/res/$1
    rm "$target"
    [ "$2" = remove ] || $2 "$package/res/$1" >"$target"
    if [ "${3:-}" = listed ]; then
        rm "$work/damaged/package/res/manifest.txt"
        awk -v path="$1" -v line="$(stat -c %s "$target") $(sha256sum <"$target" | cut -d' ' -f1) $1" \
            '$3 == path { $0 = line } { print }' "$package/res/manifest.txt" >"$work/damaged/package/res/manifest.txt"
    fi
}
garbage() { head -c "$(stat -c %s "$1")" /dev/urandom; }
