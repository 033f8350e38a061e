#!/usr/bin/env bash
# Two game windows play a versus battle, each under its own virtual X server: one hosts, the
# other joins, each player deploys units by clicking its own half, and screen grabs of both
# windows show both armies (the red health bars of the host's units and the blue of the joining
# player's) on the battlefield of each screen.
#
# usage: window_match.sh GAME SCREEN_CHECK
#
# Every wait is a bounded poll; every process started here runs under `timeout` and ends with
# the script. A failure names what was awaited, and keeps the grabs (as PNG) and both games'
# output in a folder it prints.
set -euo pipefail

if [ $# -ne 2 ]; then
    echo "usage: $0 GAME SCREEN_CHECK" >&2
    exit 2
fi
game=$1
check=$2
for tool in Xvfb xdotool xwd timeout; do
    command -v "$tool" >/dev/null || { echo "window_match: $tool is not installed" >&2; exit 2; }
done

readonly screen=1280x720x24
# Where the units walk once deployed: right of each player's own flag, between the top bars and
# the unit buttons.
readonly field_region="480,150,1280,620"
readonly host_bar=ff0000 joiner_bar=0000ff
# Clicks on the own half of the battlefield, the same on both screens (each sees its own half on
# the left).
readonly clicks=("470 460" "540 430" "610 480" "520 520")
readonly process_limit=150

work=$(mktemp -d "${TMPDIR:-/tmp}/window_match.XXXXXX")
pids=()
keep=""
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    for grab in "$work"/*.xwd; do
        [ -e "$grab" ] && "$check" png "$grab" "${grab%.xwd}.png" 2>/dev/null && rm -f "$grab"
    done
    if [ -z "$keep" ] && [ -z "${WINDOW_TEST_KEEP:-}" ]; then rm -rf "$work"; fi
}
trap cleanup EXIT
fail() {
    keep=1
    echo "window_match: $*" >&2
    echo "window_match: grabs and output kept in $work" >&2
    exit 1
}

# Xvfb picks a free display itself and writes its number once it accepts clients.
start_display() {
    local name=$1
    timeout -k 5 "$process_limit" Xvfb -displayfd 1 -screen 0 "$screen" -nolisten tcp \
        >"$work/$name.display" 2>"$work/$name.xvfb" &
    pids+=($!)
    local deadline=$(( $(date +%s) + 10 ))
    until [ -s "$work/$name.display" ]; do
        [ "$(date +%s)" -lt "$deadline" ] || fail "Xvfb for the $name gave no display within 10 s"
        sleep 0.1
    done
    echo ":$(head -n 1 "$work/$name.display")"
}

await_line() {
    local file=$1 text=$2 seconds=$3
    local deadline=$(( $(date +%s) + seconds ))
    until grep -q "$text" "$file" 2>/dev/null; do
        [ "$(date +%s)" -lt "$deadline" ] || fail "no '$text' in $file within $seconds s"
        sleep 0.2
    done
}

host_display=$(start_display host)
join_display=$(start_display joiner)
port=$(( 20000 + $$ % 20000 ))

DISPLAY=$host_display GAME_PREFS_PATH="$work/host.db" XDG_STATE_HOME="$work/host-state" \
    timeout -k 5 "$process_limit" "$game" --window --size 1280x720 --host "$port" \
    >"$work/host.out" 2>&1 &
pids+=($!)
await_line "$work/host.out" "Waiting for the second player" 30
DISPLAY=$join_display GAME_PREFS_PATH="$work/joiner.db" XDG_STATE_HOME="$work/joiner-state" \
    timeout -k 5 "$process_limit" "$game" --window --size 1280x720 --join "127.0.0.1:$port" \
    >"$work/joiner.out" 2>&1 &
pids+=($!)
await_line "$work/joiner.out" "Joined 127.0.0.1:$port" 30
await_line "$work/host.out" "Player 2 joined" 10
sleep 2  # the connection panel fades

for display in "$host_display" "$join_display"; do
    for at in "${clicks[@]}"; do
        # shellcheck disable=SC2086
        DISPLAY=$display xdotool mousemove $at click 1
        sleep 0.3
    done
done
await_line "$work/host.out" "CmdSpawnUnit" 10

# The units walk towards each other; both armies are on both screens.
for attempt in $(seq 1 20); do
    sleep 1
    xwd -root -silent -display "$host_display" -out "$work/host.xwd"
    xwd -root -silent -display "$join_display" -out "$work/joiner.xwd"
    ok=1
    for grab in host joiner; do
        for colour in "$host_bar" "$joiner_bar"; do
            "$check" holds "$work/$grab.xwd" "$colour" --region "$field_region" --tolerance 40 \
                --min-pixels 6 >/dev/null 2>&1 || ok=""
        done
    done
    [ -n "$ok" ] && break
done
[ -n "$ok" ] || fail "the grabs do not show both armies on both screens"
echo "window_match: both armies on both screens"
