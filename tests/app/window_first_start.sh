#!/usr/bin/env bash
# The first start of a new player in the game's window, shared by the window tests: it starts a
# virtual X server and the game on fresh user folders, and plays with the mouse as a player would
# up to the campaign map: the start policy (it must be the first thing shown; tick, Accept), the
# colour choice, the first mission with its tutorial (swipe to the enemy castle and back, two
# gold miners, three soldiers, PLAY), the victory and the map with the mission's star. It also
# gives the tests their helpers: the grabs and the questions to screen_check, bounded polls,
# clicks, the log, deploying on the grid's slots and waiting for a battle's end.
#
# Sourced, not run: the test sets test_name (its own name, for messages and its work folder) and
# may set ad_settings (the text of an ad account settings file for the game) before it sources
# this with its own arguments, GAME and SCREEN_CHECK.
#
# Every wait is a bounded poll. With WINDOW_TEST_KEEP set, a passing run keeps its grabs too. A
# failure names what was awaited or wrong, and keeps the grabs (as PNG), the game's log and its
# output in a folder it prints. Every process it starts ends with the test; each also runs under
# `timeout`, so none outlives the test even if the test is killed.
# The test that sources this sets test_name and uses the constants and helpers defined here.
# shellcheck disable=SC2034,SC2154
set -euo pipefail

if [ $# -ne 2 ]; then
    echo "usage: $0 GAME SCREEN_CHECK" >&2
    exit 2
fi
game=$1
check=$2
for tool in Xvfb xdotool xwd timeout; do
    command -v "$tool" >/dev/null || { echo "$test_name: $tool is not installed" >&2; exit 2; }
done
[ -x "$game" ] || { echo "$test_name: no game executable at $game" >&2; exit 2; }
[ -x "$check" ] || { echo "$test_name: no screen checker at $check" >&2; exit 2; }

# The screen the positions below were laid out for. The swatches, the unit buttons, the tabs, PLAY
# and the map's buttons keep their places; the grid's place on screen follows the camera, so the
# slots are found by colour.
readonly screen_width=1280 screen_height=720
readonly red_swatch=(510 510) next_button=(640 648)
readonly preview_region="150,110,1130,410"       # the colour scene's preview figures
readonly red_colour=ff2e33
readonly miner_button=(47 675)      # troop 0, first button of the "Melee" tab
readonly soldier_button=(121 675)   # troop 1, second button of the "Melee" tab
readonly play_button=(1188 45)
readonly first_mission_region="185,525,282,622"  # the map's button of the first mission
readonly second_mission=(416 517) start_mission_button=(960 637)
readonly give_up_button=(1205 399)
readonly field_region="0,95,1280,605"            # between the top bar and the deploy strip
readonly gold_region="0,0,480,160"               # the gold panel's corner of the screen
readonly centre_region="380,140,900,580"         # where the victory and defeat panels write
readonly slot_colour=dff5ff slot_tolerance=40    # the light-blue deploy slots
readonly gold_colour=ffd933                      # the gold label, the victory stars
readonly victory_text_colour=fff299 defeat_text_colour=ffd9cc
readonly grid_slots=48
readonly map_star_colour=ffd21f
readonly outcome_seconds=180
# Longest a process started here may live: longer than all the waits below put together,
# shorter than the test's TIMEOUT in CMake.
readonly process_limit=350

work=$(mktemp -d "${TMPDIR:-/tmp}/$test_name.XXXXXX")
started=$(date +%s)
xvfb_pid=""
game_pid=""

say() { echo "$test_name [$(($(date +%s) - started)) s]: $*"; }

stop_process() {
    local pid=$1
    [ -n "$pid" ] || return 0
    kill -0 "$pid" 2>/dev/null || { wait "$pid" 2>/dev/null || true; return 0; }
    kill -TERM "$pid" 2>/dev/null || true
    for _ in $(seq 50); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
}

keep_evidence() {
    for grab in "$work"/*.xwd; do
        [ -e "$grab" ] || continue
        "$check" png "$grab" "${grab%.xwd}.png" 2>/dev/null && rm -f "$grab"
    done
    local log="$work/state/sticksiege/game.log"
    if [ -f "$log" ]; then cp "$log" "$work/"; fi
}

finish() {
    local status=$?
    trap - EXIT INT TERM HUP
    stop_process "$game_pid"
    stop_process "$xvfb_pid"
    if [ "$status" -eq 0 ] && [ -z "${WINDOW_TEST_KEEP:-}" ]; then
        rm -rf "$work"
    elif [ "$status" -eq 0 ]; then
        keep_evidence
        echo "$test_name: the grabs (PNG) are kept in $work (WINDOW_TEST_KEEP)" >&2
    else
        keep_evidence
        echo "$test_name: FAILED; the grabs (PNG), game.log and game.out are kept in $work" >&2
    fi
    exit "$status"
}
trap finish EXIT
trap 'exit 130' INT
trap 'exit 143' TERM HUP

fail() {
    echo "$test_name: FAIL: $*" >&2
    if [ -f "$work/game.out" ]; then
        echo "--- the game's last output lines:" >&2
        tail -n 15 "$work/game.out" >&2
    fi
    exit 1
}

game_alive() { [ -n "$game_pid" ] && kill -0 "$game_pid" 2>/dev/null; }

require_game_alive() {
    if ! game_alive; then
        local code=0
        wait "$game_pid" 2>/dev/null || code=$?
        game_pid=""
        fail "the game exited (status $code) while $1"
    fi
}

# Runs the checker; returns 0 (yes) or 1 (no). A checker that cannot answer ends the test, since
# its "no" would then mean nothing.
ask() {
    local rc=0
    "$check" "$@" >"$work/answer" 2>"$work/answer.err" || rc=$?
    if [ "$rc" -ge 2 ]; then fail "screen_check $1 could not answer: $(cat "$work/answer.err")"; fi
    return "$rc"
}
answer() { cat "$work/answer"; }

grab() {
    xwd -root -silent -display "$DISPLAY" -out "$work/$1.xwd" 2>"$work/xwd.err" ||
        fail "xwd could not grab the screen of $DISPLAY: $(cat "$work/xwd.err")"
}

# poll SECONDS WHAT COMMAND...: runs COMMAND until it succeeds, failing after SECONDS with WHAT.
poll() {
    local seconds=$1 what=$2
    shift 2
    local deadline=$(($(date +%s) + seconds))
    while true; do
        require_game_alive "waiting for $what"
        if "$@"; then return 0; fi
        [ "$(date +%s)" -lt "$deadline" ] || fail "no $what within $seconds s"
        sleep 0.25
    done
}

log_count() {
    local n
    n=$(grep -c -- "$1" "$work/state/sticksiege/game.log" 2>/dev/null) || true
    echo "${n:-0}"
}

# A press and its release may reach the game within one frame; the game takes both in order.
click() {
    xdotool mousemove "$1" "$2" click 1 || fail "xdotool could not click at ($1, $2)"
}

# ---- the virtual screen and the game ------------------------------------------------------------

# Xvfb picks a free display itself and writes its number once it accepts clients, so parallel
# tests never race for the same display.
timeout -k 5 "$process_limit" Xvfb -displayfd 3 -screen 0 "${screen_width}x${screen_height}x24" \
    -nolisten tcp 3>"$work/display" >"$work/xvfb.out" 2>&1 &
xvfb_pid=$!
display_ready() {
    kill -0 "$xvfb_pid" 2>/dev/null || fail "Xvfb ended: $(tail -n 5 "$work/xvfb.out")"
    grep -q '^[0-9][0-9]*$' "$work/display"
}
deadline=$(($(date +%s) + 10))
until display_ready; do
    [ "$(date +%s)" -lt "$deadline" ] || fail "Xvfb gave no display within 10 s"
    sleep 0.1
done
DISPLAY=":$(cat "$work/display")"
export DISPLAY
say "Xvfb on $DISPLAY"

# A fresh preference store (a new player) and fresh user folders, so the test neither reads nor
# touches anyone's saved game, and an ad account settings file on the machine changes nothing
# here: the game reads only the test's own (ad_settings, when the test gives one).
mkdir -p "$work/state" "$work/data" "$work/config"
if [ -n "${ad_settings:-}" ]; then
    mkdir -p "$work/config/sticksiege"
    printf '%s\n' "$ad_settings" >"$work/config/sticksiege/ads.json"
fi
env -u GAME_ADS_SETTINGS GAME_PREFS_PATH="$work/prefs.db" XDG_STATE_HOME="$work/state" \
    XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config" \
    timeout -k 5 "$process_limit" "$game" --window --seed 1 >"$work/game.out" 2>&1 &
game_pid=$!

window_shown() { xdotool search --onlyvisible --name . >/dev/null 2>&1; }
poll 20 "game window" window_shown
say "the window is up"

# ---- the privacy policy -------------------------------------------------------------------------

# A new player first accepts the privacy policy: tick the box, then Accept. Nothing else comes
# before it; the colour choice comes next.
readonly privacy_panel_colour=eddeb8 privacy_region="300,320,980,440"
readonly privacy_box=(390 465) privacy_accept=(640 555)
privacy_shown() {
    grab "$1"
    ask holds "$work/$1.xwd" "$privacy_panel_colour" --tolerance 6 --region "$privacy_region" \
        --min-pixels 20000
}

# ---- the colour choice ---------------------------------------------------------------------------

colour_scene() {
    grab colours
    ask holds "$work/colours.xwd" "$red_colour" --tolerance 30 \
        --region "${red_swatch[0]},${red_swatch[1]},$((red_swatch[0] + 40)),$((red_swatch[1] + 40))" \
        --min-pixels 400
}
poll 30 "the start policy panel on a first start" privacy_shown first
! colour_scene || fail "the colour choice shows beside the start policy, before its acceptance" \
    "(first.png, colours.png)"
say "a first start shows the start policy"
click "${privacy_box[@]}"
sleep 0.5
click "${privacy_accept[@]}"
poll 30 "colour choice with its swatches after the start policy is accepted" colour_scene
! privacy_shown accepted || fail "the start policy panel stays after Accept (accepted.png)"
say "the start policy is accepted"
say "the colour choice shows"
click "${red_swatch[@]}"
preview_red() {
    grab chosen
    ask holds "$work/chosen.xwd" "$red_colour" --tolerance 60 --region "$preview_region" \
        --min-pixels 2000
}
poll 10 "preview figures in the chosen red" preview_red
say "the preview army wears red"
click "${next_button[@]}"

# ---- the first mission and its tutorial ----------------------------------------------------------

tutorial_hint() { [ "$(log_count "Tutorial: $1")" -ge "$2" ]; }
poll 40 "the tutorial's first hint (Swipe!)" tutorial_hint "Swipe!" 1
say "the first mission starts with its tutorial"

# The field follows the pointer: a drag to the left brings the enemy's castle into view. The
# drags run below the deploy grid: a press on a slot deploys a unit.
readonly drag_y=500
drag() {
    xdotool mousemove "$1" "$drag_y" mousedown 1 || fail "xdotool could not press at ($1, $drag_y)"
    for i in $(seq 1 10); do
        xdotool mousemove $(($1 + ($2 - $1) * i / 10)) "$drag_y"
        sleep 0.03
    done
    xdotool mouseup 1
}
swipe_until() {
    local from=$1 to=$2 what=$3 count=$4
    for _ in $(seq 8); do
        require_game_alive "swiping"
        drag "$from" "$to"
        sleep 1.5
        tutorial_hint "$what" "$count" && return 0
    done
    fail "the tutorial did not go on to \"$what\" after eight swipes (game.log)"
}
swipe_until 1000 200 "Swipe!" 2
say "the camera reached the enemy castle"
swipe_until 200 1000 "Train 2 Gold Miners" 1
say "back at the player's castle: train the gold miners"

slots_found() {
    grab "$1"
    ask find "$work/$1.xwd" "$slot_colour" --tolerance "$slot_tolerance" --region "$field_region" \
        --min-pixels 60 --max-pixels 20000 || { : >"$work/$1.slots"; return 1; }
    answer >"$work/$1.slots"
}
scene_steady() {
    if slots_found scene && [ -s "$work/previous.slots" ] &&
        cmp -s "$work/scene.slots" "$work/previous.slots"; then
        return 0
    fi
    cp "$work/scene.slots" "$work/previous.slots"
    return 1
}
poll 20 "still battlefield with deploy slots" scene_steady
rm -f "$work/previous.slots"
# Back at the castle the grid may reach past the right edge, under the zoom buttons: the slots
# used are the ones clear of the edge, and most of the grid must be in view.
awk '$6 < 1200' "$work/scene.slots" >"$work/clear.slots"
slot_count=$(wc -l <"$work/clear.slots")
[ "$slot_count" -ge $((grid_slots / 2)) ] ||
    fail "$slot_count deploy slots clear on screen, the grid has $grid_slots (scene.png)"
ask varied "$work/scene.xwd" --region "$field_region" ||
    fail "the battlefield is nearly one colour: $(answer)"
ask holds "$work/scene.xwd" "$gold_colour" --region "$gold_region" --min-pixels 60 ||
    fail "the gold label does not show in the top left corner: $(answer) (scene.png)"
field_colour=$("$check" colours "$work/scene.xwd" --region "$field_region" --top 1 | cut -d' ' -f1)
# The front column first: the largest x faces the enemy.
sort -k1,1nr "$work/clear.slots" >"$work/free.slots"

# A slot hides once a unit is deployed on it: fewer than half of its pixels keep its colour.
slot_hidden() {
    local x0=$1 y0=$2 x1=$3 y1=$4 pixels=$5
    grab deployed
    ! ask holds "$work/deployed.xwd" "$slot_colour" --tolerance "$slot_tolerance" \
        --region "$x0,$y0,$x1,$y1" --min-pixels $((pixels / 2))
}
# deploy BUTTON_X BUTTON_Y COUNT: picks the troop and deploys it on the next free slots, checking
# that a unit is drawn on each.
deploy() {
    click "$1" "$2"
    head -n "$3" "$work/free.slots" >"$work/now.slots"
    tail -n +$(($3 + 1)) "$work/free.slots" >"$work/rest.slots" && mv "$work/rest.slots" "$work/free.slots"
    while read -r x y pixels x0 y0 x1 y1; do
        click "$x" "$y"
        poll 10 "unit deployed after a click on the slot at ($x, $y) (the slot stays)" \
            slot_hidden "$x0" "$y0" "$x1" "$y1" "$pixels"
        box="$x0,$((y0 - 2 * (y1 - y0))),$x1,$y1"
        ask other "$work/scene.xwd" "$field_colour,$slot_colour" --region "$box" --min-pixels 0
        before=$(answer | cut -d' ' -f1)
        ask other "$work/deployed.xwd" "$field_colour,$slot_colour" --region "$box" --min-pixels 0
        after=$(answer | cut -d' ' -f1)
        [ "$after" -ge $((before + 8)) ] ||
            fail "no unit drawn on the slot at ($x, $y): $before pixels of something other than" \
                "field and slot before, $after after (scene.png, deployed.png)"
    done <"$work/now.slots"
}
# deploy_on_front_slots BUTTON_X BUTTON_Y COUNT: on a still field of a fresh battle, deploys the
# troop on the free slots nearest the front (the field's colour is taken from this grab).
deploy_on_front_slots() {
    poll 20 "still battlefield with deploy slots" scene_steady
    rm -f "$work/previous.slots"
    awk '$6 < 1200' "$work/scene.slots" | sort -k1,1nr >"$work/free.slots"
    field_colour=$("$check" colours "$work/scene.xwd" --region "$field_region" --top 1 | cut -d' ' -f1)
    deploy "$@"
}
deploy "${miner_button[@]}" 2
poll 10 "the tutorial's soldier hint after two gold miners" tutorial_hint "Train 3 Soldiers" 1
say "two gold miners deployed"
deploy "${soldier_button[@]}" 3
say "three soldiers deployed"
ask holds "$work/deployed.xwd" "$red_colour" --tolerance 60 --region "$field_region" \
    --min-pixels 40 || fail "the deployed army does not wear the chosen red (deployed.png)"

# ---- the battle ---------------------------------------------------------------------------------

click "${play_button[@]}"
grid_hidden() {
    grab battle
    ! ask find "$work/battle.xwd" "$slot_colour" --tolerance "$slot_tolerance" \
        --region "$field_region" --min-pixels 60 --max-pixels 20000
}
poll 15 "battle start after PLAY (the deploy grid stays on screen)" grid_hidden
say "the battle is on"

outcome=""
battle_over() {
    grab latest
    if [ "$(log_count "LOG EVENT: Completed 0_0")" -ge 1 ] ||
        ask holds "$work/latest.xwd" "$victory_text_colour" --tolerance 12 \
            --region "$centre_region" --min-pixels 200; then
        outcome=victory
    elif ask holds "$work/latest.xwd" "$defeat_text_colour" --tolerance 12 \
        --region "$centre_region" --min-pixels 200; then
        outcome=defeat
    fi
    [ -n "$outcome" ]
}
poll "$outcome_seconds" "end of the battle" battle_over
[ "$outcome" = victory ] || fail "the first mission was lost (latest.png, game.log)"
say "the first mission is won"

# ---- the map ------------------------------------------------------------------------------------

map_with_star() {
    [ "$(log_count "Loaded Map Screen")" -ge 1 ] || return 1
    grab map
    ask holds "$work/map.xwd" "$map_star_colour" --tolerance 40 --region "$first_mission_region" \
        --min-pixels 300
}
poll 20 "the campaign map with the first mission's star" map_with_star
say "the map shows the first mission's star"
