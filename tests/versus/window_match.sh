#!/usr/bin/env bash
# Two game windows play a versus battle, each under its own virtual X server: one hosts, the
# other joins, each player deploys units by clicking its own half, and screen grabs of both
# windows show both armies (the red health bars of the host's units and the blue of the joining
# player's) on the battlefield of each screen. Each player's first unit, seen from the start
# view, must stand tall enough to read and click.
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
# The games read their settings (ad accounts) only from the folders given below.
unset GAME_ADS_SETTINGS
for tool in Xvfb xdotool xwd timeout; do
    command -v "$tool" >/dev/null || { echo "window_match: $tool is not installed" >&2; exit 2; }
done

readonly screen=1280x720x24
# Where the units walk once deployed: from the own deploy area towards the enemy castle at the
# top right, between the top bars and the unit buttons.
readonly field_region="480,150,1280,620"
readonly host_bar=ff0000 joiner_bar=0000ff
# Clicks on the own half of the battlefield, the same on both screens (each sees its own half in
# front, the middle line and the enemy castle to the right).
readonly clicks=("470 460" "540 430" "610 480" "520 520")
# A unit freshly deployed from the start view, measured from its feet to its head (its health
# bar left out), must be at least this tall: smaller figures are hard to see and to click.
readonly min_figure_height=30
# How long after the first click the first grab waits: the deploy effect has died away by then,
# and the unit has walked only a little way up and right of the click.
readonly deploy_settle=1.2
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

DISPLAY=$host_display GAME_PREFS_PATH="$work/host.db" XDG_STATE_HOME="$work/host-state" XDG_CONFIG_HOME="$work/host-config" \
    timeout -k 5 "$process_limit" "$game" --window --size 1280x720 --host "$port" \
    >"$work/host.out" 2>&1 &
pids+=($!)
await_line "$work/host.out" "Waiting for the second player" 30
DISPLAY=$join_display GAME_PREFS_PATH="$work/joiner.db" XDG_STATE_HOME="$work/joiner-state" XDG_CONFIG_HOME="$work/joiner-config" \
    timeout -k 5 "$process_limit" "$game" --window --size 1280x720 --join "127.0.0.1:$port" \
    >"$work/joiner.out" 2>&1 &
pids+=($!)
await_line "$work/joiner.out" "Joined 127.0.0.1:$port" 30
await_line "$work/host.out" "Player 2 joined" 10
sleep 2  # the connection panel fades

# The field of each start view before anyone deploys, to tell the first unit from it.
xwd -root -silent -display "$host_display" -out "$work/host-field.xwd"
xwd -root -silent -display "$join_display" -out "$work/joiner-field.xwd"

# The box of what changed around the first click, leaving out the field and the player's own
# bar colour: the figure itself, which has walked a little way up and right by then.
first_figure_height() {
    local grab=$1 bar=$2 x=$3 y=$4
    local field
    field=$("$check" colours "$work/$grab-field.xwd" --top 1 \
        --region "$((x - 40)),$((y - 40)),$((x + 40)),$((y + 40))" | cut -d' ' -f1)
    "$check" changed-box "$work/$grab-field.xwd" "$work/$grab-first.xwd" --ignore "$field,$bar" \
        --region "$((x - 60)),$((y - 150)),$((x + 260)),$((y + 30))" \
        --min-height "$min_figure_height" >"$work/$grab-first.box" 2>&1
}

# The first click's unit is measured before the next clicks add others around it; a slow frame
# may keep it from showing at once, so the grab is tried a few times.
measure_first_unit() {
    local grab=$1 display=$2 bar=$3 x=$4 y=$5
    local answer
    sleep "$deploy_settle"
    for _ in 1 2 3 4 5; do
        xwd -root -silent -display "$display" -out "$work/$grab-first.xwd"
        answer=0
        first_figure_height "$grab" "$bar" "$x" "$y" || answer=$?
        [ "$answer" -eq 1 ] || return "$answer"
        sleep 0.3
    done
    return 1
}

read -r first_x first_y <<<"${clicks[0]}"
for grab in host joiner; do
    display=$host_display bar=$host_bar
    if [ "$grab" = joiner ]; then display=$join_display bar=$joiner_bar; fi
    for at in "${clicks[@]}"; do
        # shellcheck disable=SC2086
        DISPLAY=$display xdotool mousemove $at click 1
        if [ "$at" = "${clicks[0]}" ]; then
            rc=0
            measure_first_unit "$grab" "$display" "$bar" "$first_x" "$first_y" || rc=$?
            box=$(cat "$work/$grab-first.box")
            [ "$rc" -lt 2 ] || fail "screen_check could not measure the $grab's first unit: $box"
            [ "$rc" -eq 0 ] || fail "the $grab's first unit is missing or shorter than" \
                "$min_figure_height px on its start view: box $box ($grab-first.png)"
            echo "window_match: the $grab's first unit is $(echo "$box" | cut -d' ' -f5) px tall"
        fi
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
