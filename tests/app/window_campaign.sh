#!/usr/bin/env bash
# Plays the start of a new game in the game's window, under a virtual X server, with the mouse
# as a player would: the privacy policy, the colour choice, the first mission with its tutorial
# (swipe to the enemy castle and back, two gold miners, three soldiers, PLAY), the victory, the
# campaign map with the mission's star, then the next mission three times from the map, given up
# once in each phase: before Play; after Play without units (the message window), a battle with
# a pause and the settings opened and closed over it, from the "Paused" panel; and in mid-battle.
# After every give-up the map comes back with the mission still open. On the way it checks screen
# grabs: the chosen colour on the preview figures, the battlefield drawn (not one flat colour),
# the gold label, a unit on each slot it was deployed on, the victory panel, the star on the map,
# the field (not black) beside the message window, different pictures on the unit buttons, a
# standing figure at least 30 px tall, both armies' colours where they meet in the starting view,
# readable entries in an opened dropdown of the settings, and the field standing still behind
# the "Paused" panel once the settings are closed.
#
# usage: window_campaign.sh GAME SCREEN_CHECK
#   GAME          the game executable
#   SCREEN_CHECK  the checker that reads the grabs (tests/app/screen_check.cpp)
#
# The first start up to the map, and the helpers, are in window_first_start.sh (it says how
# failures and WINDOW_TEST_KEEP keep the grabs). The game reads no ad account settings here.
set -euo pipefail

test_name=window_campaign
# shellcheck source-path=SCRIPTDIR source=window_first_start.sh
source "$(dirname "${BASH_SOURCE[0]}")/window_first_start.sh" "$@"
sleep 1
click "${second_mission[@]}"
sleep 1
grab panel
click "${start_mission_button[@]}"
next_mission() { [ "$(log_count "LOG EVENT: Start Level")" -ge 2 ]; }
poll 20 "the next mission's battle after Start on the map" next_mission
[ "$(log_count "GameModel.LocationInfo.BackgroundIndex = 1")" -ge 1 ] ||
    fail "the battle started is not the second mission (its background is 1; game.log)"
say "the second mission starts from the map"

# ---- giving up ----------------------------------------------------------------------------------

# The second mission is given up in its deploy phase: "Defeat" shows over a still field, the
# mission stays open and the map comes back.
deploy_phase() {
    grab second
    ask find "$work/second.xwd" "$slot_colour" --tolerance "$slot_tolerance"         --region "$field_region" --min-pixels 60 --max-pixels 20000
}
poll 20 "the second mission's deploy grid" deploy_phase
sleep 2  # the start panel fades before the top bar's buttons take clicks
click "${give_up_button[@]}"
defeat_shown() {
    grab defeat
    ask holds "$work/defeat.xwd" "$defeat_text_colour" --tolerance 12 --region "$centre_region" \
        --min-pixels 200
}
maps_shown() { [ "$(log_count "Loaded Map Screen")" -ge "$1" ]; }
# give_up_and_return PHASE MAPS: the defeat panel after a give-up, then the map for the MAPS-th
# time, and the mission still open.
give_up_and_return() {
    poll 10 "the defeat panel after giving up $1" defeat_shown
    say "given up $1: the defeat panel shows"
    poll 20 "the map after giving up $1" maps_shown "$2"
    [ "$(log_count "LOG EVENT: Completed 0_1")" -eq 0 ] ||
        fail "the mission given up $1 was counted as completed (game.log)"
}
give_up_and_return "before Play" 2
say "the map is back and the given-up mission stays open"

battles_started() { [ "$(log_count "LOG EVENT: Start Level")" -ge "$1" ]; }
# start_second_mission STARTS: from the map into the second mission's deploy phase, the
# STARTS-th battle of the run.
start_second_mission() {
    sleep 1
    click "${second_mission[@]}"
    sleep 1
    click "${start_mission_button[@]}"
    poll 20 "the second mission's battle again from the map" battles_started "$1"
    poll 20 "the second mission's deploy grid" deploy_phase
    sleep 2  # the start panel fades before the top bar's buttons take clicks
}

# ---- the second mission again: Play without units, a pause with the settings, giving up -------

readonly ok_button=(640 436) message_region="360,230,920,490"
readonly pause_button=(1236 44) settings_button=(1205 450)
readonly pause_give_up_button=(640 510) paused_text_region="440,240,840,300"
readonly lighting_tab=(725 196) shadow_dropdown=(790 397) settings_close=(900 560)
readonly dropdown_list_region="620,414,960,520"
# Either side of the message window: the field must show there, not a black screen.
readonly beside_message_regions=("0,95,350,605" "930,95,1280,605")
# The pictures of the first two unit buttons, above their names.
readonly first_unit_picture="14,642,80,680" second_unit_picture="88,642,154,680"
readonly min_figure_height=30
readonly paused_text_colour=ffffff
# The enemy's pale figures beside the chosen red, in the starting view left of the buttons
# and below the castle bars: where the first clash must be seen.
readonly enemy_colour=e0dfda enemy_tolerance=45
readonly clash_region="0,140,1140,605"

start_second_mission 3
say "the second mission starts again"

# Play with no unit: the message window asks for units, over the field as it was (the black
# flash of Play fades although the message stops the game).
grab before_play
click "${play_button[@]}"
field_beside_message() {
    grab message
    local region
    for region in "${beside_message_regions[@]}"; do
        ask varied "$work/message.xwd" --region "$region" || return 1
    done
}
poll 10 "the field beside the message window (no black screen) after Play without units" \
    field_beside_message
ask contrast "$work/message.xwd" --region "$message_region" --min-pixels 300 ||
    fail "the message window shows no readable text: $(answer) (message.png)"
say "Play without units: the message window over the field"
click "${ok_button[@]}"
sleep 1

# The unit buttons show pictures of their own units.
grab buttons
ask regions-differ "$work/buttons.xwd" "$first_unit_picture" "$second_unit_picture" \
    --min-share 0.03 || fail "the first two unit buttons show the same picture: $(answer) (buttons.png)"
say "the unit buttons show different pictures: $(answer)"

# Three soldiers; a figure standing on its slot must be tall enough to read.
deploy_on_front_slots "${soldier_button[@]}" 3
read -r x y pixels x0 y0 x1 y1 < <(head -n 1 "$work/now.slots")
ask changed-box "$work/scene.xwd" "$work/deployed.xwd" --ignore "$field_colour,$slot_colour" \
    --region "$((x0 - 10)),$((y0 - 150)),$((x1 + 10)),$y1" --min-height "$min_figure_height" ||
    fail "a deployed figure is shorter than $min_figure_height px: box $(answer) (deployed.png)"
say "a standing figure is $(answer | cut -d' ' -f5) px tall"

click "${play_button[@]}"
poll 15 "battle start after PLAY" grid_hidden
say "the second mission's battle is on"

# Both sides on the field, told apart by colour.
both_sides() {
    grab sides
    ask holds "$work/sides.xwd" "$red_colour" --tolerance 60 --region "$clash_region" \
        --min-pixels 40 || return 1
    ask holds "$work/sides.xwd" "$enemy_colour" --tolerance "$enemy_tolerance" \
        --region "$clash_region" --min-pixels 40
}
poll 30 "both armies in the starting view, red and the enemy's pale colour" both_sides
say "both armies meet in the starting view in their colours"

# The pause, and the settings over it: closing them leaves the battle paused.
click "${pause_button[@]}"
paused_shown() {
    grab paused
    ask holds "$work/paused.xwd" "$paused_text_colour" --tolerance 12 \
        --region "$paused_text_region" --min-pixels 100
}
poll 10 "the Paused panel" paused_shown
click "${settings_button[@]}"
sleep 1
click "${lighting_tab[@]}"
sleep 0.5
click "${shadow_dropdown[@]}"
dropdown_readable() {
    grab dropdown
    ask contrast "$work/dropdown.xwd" --region "$dropdown_list_region" --min-pixels 150
}
poll 5 "readable entries in the opened dropdown of the settings (dropdown.png)" dropdown_readable
say "the opened dropdown's entries are readable"
click "${shadow_dropdown[@]}"
sleep 0.5
click "${settings_close[@]}"
sleep 1
poll 5 "the Paused panel after the settings closed" paused_shown
cp "$work/paused.xwd" "$work/paused_first.xwd"
sleep 1.5
grab paused_later
! ask differs "$work/paused_first.xwd" "$work/paused_later.xwd" --region "$field_region" \
    --min-share 0.002 || fail "the battle goes on behind the Paused panel: $(answer)" \
    "(paused_first.png, paused_later.png)"
say "closing the settings leaves the battle paused"

click "${pause_give_up_button[@]}"
give_up_and_return "from the Paused panel" 3

# ---- once more, given up in mid-battle --------------------------------------------------------

start_second_mission 4
deploy_on_front_slots "${soldier_button[@]}" 2
click "${play_button[@]}"
poll 15 "battle start after PLAY" grid_hidden
sleep 3
click "${give_up_button[@]}"
give_up_and_return "mid-battle" 4
say "passed: given up before Play, from the pause and mid-battle, the mission stays open"

