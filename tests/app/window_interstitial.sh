#!/usr/bin/env bash
# The full-screen ad in the game's window, under a virtual X server, played with the mouse as a
# player would: a new player's first start shows the start policy, accepting it leads on to the
# colour choice and the first mission, and every battle won from then on comes back to the map.
# The game has an ad account settings file of the test's own (dummy values of the accounts'
# form). After each of the first four finished battles the map shows no ad; after the fifth a
# full-screen ad covers the map, with its countdown and without its close button; the close
# button comes once the countdown has run out, a click on it takes the ad away, and the game
# goes on: the map shows, and a mission started from it loads (the map's start waits in game
# time, which stands still while an ad shows).
#
# Only won and lost battles count: a battle given up is not finished in the battle flow's sense,
# so the battles here are won (the second mission, an easy one, with three soldiers).
#
# usage: window_interstitial.sh GAME SCREEN_CHECK
#   GAME          the game executable
#   SCREEN_CHECK  the checker that reads the grabs (tests/app/screen_check.cpp)
#
# The first start up to the map, and the helpers, are in window_first_start.sh (it says how
# failures and WINDOW_TEST_KEEP keep the grabs).
set -euo pipefail

test_name=window_interstitial
# Dummy credentials of the forms the ad account settings take; no real account is ever here.
dummy_account="{ \"networkAppId\": \"$(printf 'a%.0s' $(seq 24))\",
    \"networkAppSignature\": \"$(printf 'b%.0s' $(seq 40))\",
    \"sdkKey\": \"$(printf 'K%.0s' $(seq 80))-key-1\" }"
ad_settings="{ \"accounts\": {
  \"Kestrelmoor GooglePlay\": $dummy_account,
  \"Ombreline GooglePlay\": $dummy_account } }"
# shellcheck source-path=SCRIPTDIR source=window_first_start.sh
source "$(dirname "${BASH_SOURCE[0]}")/window_first_start.sh" "$@"

# ---- the ad on screen ---------------------------------------------------------------------------

readonly battles_per_ad=5
# The ad's dark screen over everything; the picture in its middle and its texts leave the rest,
# most of the screen, in that colour. The tolerance is tight: the map must not show through.
readonly ad_colour=0d0f17 ad_tolerance=3 ad_min_pixels=600000
# The countdown and, in its place once it has run out, the light close button with its cross.
readonly ad_corner_region="1188,12,1260,84" close_button=(1224 48)
readonly close_colour=d9d9e0 close_min_pixels=2500
readonly countdown_colour=ffffff countdown_min_pixels=40
readonly whole_screen="0,0,$screen_width,$screen_height"

ad_covers() {
    grab "$1"
    ask holds "$work/$1.xwd" "$ad_colour" --tolerance "$ad_tolerance" --region "$whole_screen" \
        --min-pixels "$ad_min_pixels"
}
close_button_shown() {
    grab "$1"
    ask holds "$work/$1.xwd" "$close_colour" --tolerance 12 --region "$ad_corner_region" \
        --min-pixels "$close_min_pixels"
}
ad_requests_logged() { [ "$(log_count "ADS ReturnedFromGame = True")" -ge "$1" ]; }

# The map after a finished battle that shows no ad: the game asked, the ad's screen is not there.
map_without_ad() {
    local battle=$1
    poll 20 "the map after battle $battle" maps_shown "$battle"
    poll 10 "the map's ad request after battle $battle (game.log)" ad_requests_logged "$battle"
    sleep 0.5
    ! ad_covers "map_$battle" ||
        fail "an ad covers the map after battle $battle, before the ${battles_per_ad}th (map_$battle.png)"
    [ "$(log_count "ADS Don't display Interstitial")" -eq "$battle" ] ||
        fail "after battle $battle the game did not count it as a skipped ad request (game.log)"
}

# ---- battles from the map -----------------------------------------------------------------------

maps_shown() { [ "$(log_count "Loaded Map Screen")" -ge "$1" ]; }
battles_started() { [ "$(log_count "LOG EVENT: Start Level")" -ge "$1" ]; }
deploy_phase() {
    grab mission
    ask find "$work/mission.xwd" "$slot_colour" --tolerance "$slot_tolerance" \
        --region "$field_region" --min-pixels 60 --max-pixels 20000
}
victory_shown() {
    grab latest
    ask holds "$work/latest.xwd" "$victory_text_colour" --tolerance 12 --region "$centre_region" \
        --min-pixels 200
}
defeat_seen() {
    ask holds "$work/latest.xwd" "$defeat_text_colour" --tolerance 12 --region "$centre_region" \
        --min-pixels 200
}
victory_or_defeat() {
    victory_shown && return 0
    if defeat_seen; then fail "battle $battle was lost (latest.png, game.log)"; fi
    return 1
}

# start_second_mission BATTLE: from the map into the second mission's deploy phase, the BATTLE-th
# battle of the run.
start_second_mission() {
    sleep 1
    click "${second_mission[@]}"
    sleep 1
    click "${start_mission_button[@]}"
    poll 20 "battle $1 started from the map" battles_started "$1"
    poll 20 "the deploy grid of battle $1" deploy_phase
    sleep 2  # the start panel fades before the top bar's buttons take clicks
}

# win_second_mission BATTLE: three soldiers on the front slots, PLAY, and the victory.
win_second_mission() {
    battle=$1
    start_second_mission "$battle"
    deploy_on_front_slots "${soldier_button[@]}" 3
    click "${play_button[@]}"
    poll 15 "battle $battle under way after PLAY" grid_hidden
    poll "$outcome_seconds" "the victory of battle $battle" victory_or_defeat
    say "battle $battle is won"
}

# ---- five finished battles ----------------------------------------------------------------------

# The first mission, won by the first start, is the first finished battle.
map_without_ad 1
say "after battle 1 the map shows no ad"
for battle in $(seq 2 $((battles_per_ad - 1))); do
    win_second_mission "$battle"
    map_without_ad "$battle"
    say "after battle $battle the map shows no ad"
done
win_second_mission "$battles_per_ad"
poll 20 "the map after battle $battles_per_ad" maps_shown "$battles_per_ad"

# ---- the ad, its countdown and its close button -------------------------------------------------

poll 10 "a full-screen ad over the map after battle $battles_per_ad (ad.png)" ad_covers ad
shown_at=$(date +%s)
say "after battle $battles_per_ad a full-screen ad covers the map"
! close_button_shown ad_early ||
    fail "the ad's close button shows before its countdown has run out (ad_early.png)"
ask holds "$work/ad_early.xwd" "$countdown_colour" --tolerance 12 --region "$ad_corner_region" \
    --min-pixels "$countdown_min_pixels" || fail "the ad shows no countdown (ad_early.png)"
# The map's buttons lie under the ad: a click there reaches the ad, not the map.
starts_before=$(log_count "MapScreenController OnButtonStartMission")
click "${second_mission[@]}"
sleep 0.3
click "${start_mission_button[@]}"
poll 8 "the ad's close button after its countdown (ad_closable.png)" close_button_shown ad_closable
waited=$(($(date +%s) - shown_at))
[ "$waited" -ge 2 ] || fail "the ad's close button came after $waited s, before its countdown ran out"
ad_covers ad_closable || fail "the ad no longer covers the screen beside its close button (ad_closable.png)"
say "the close button appears after the countdown (about $waited s)"

click "${close_button[@]}"
ad_gone() { ! ad_covers closed; }
poll 5 "the ad gone after a click on its close button (closed.png)" ad_gone
ask holds "$work/closed.xwd" "$map_star_colour" --tolerance 40 --region "$first_mission_region" \
    --min-pixels 300 || fail "the map does not show once the ad is closed (closed.png)"
say "a click on the close button takes the ad away: the map shows"
[ "$(log_count "MapScreenController OnButtonStartMission")" -eq "$starts_before" ] ||
    fail "clicks on the map's buttons under the ad reached the map (game.log)"

# The map's start of a mission waits in game time: the next battle loads only if the game runs.
start_second_mission $((battles_per_ad + 1))
[ "$(log_count "ADS ShowInterstialGameOverSurvival")" -eq 1 ] ||
    fail "the game tried to show an ad other than once in $battles_per_ad battles (game.log)"
[ "$(log_count "ADS inited ")" -eq 1 ] ||
    fail "the ad services were not set up exactly once in the run (game.log)"
say "passed: the game goes on after the ad; the next battle is in its deploy phase"
