#!/usr/bin/env bash
# The game's command line: every bad value gets a clear message on stderr and exit code 2,
# before anything runs or the saved progress is touched; a second game on the same saved
# progress says so and ends with exit code 1.
# Usage: game_command_lines.sh GAME
set -uo pipefail
game=$1
work=$(mktemp -d)
trap 'kill "${first:-}" 2>/dev/null; rm -rf "$work"' EXIT
export GAME_PREFS_PATH="$work/prefs.db" XDG_STATE_HOME="$work/state"
failed=0

# arguments | exit code | part of the message
cases=(
  "--headless --assets /nonexistent|2|--assets: '/nonexistent' is not the game's assets folder"
  "--headless --seconds -1|2|option '--seconds' needs a number from 0.001 to 86400, not '-1'"
  "--headless --seconds nan|2|option '--seconds' needs a number from 0.001 to 86400, not 'nan'"
  "--headless --seconds inf|2|option '--seconds' needs a number from 0.001 to 86400, not 'inf'"
  "--headless --seconds 3abc|2|option '--seconds' needs a number from 0.001 to 86400, not '3abc'"
  "--headless --seconds 1e9|2|option '--seconds' needs a number from 0.001 to 86400"
  "--headless --seed 12abc|2|option '--seed' needs a whole number of 0 or more, not '12abc'"
  "--headless --seed -3|2|option '--seed' needs a whole number of 0 or more, not '-3'"
  "--headless --scene ../scenes/Game|2|--scene: no scene '../scenes/Game' (the scenes are Start"
  "--headless --scene Nowhere|2|--scene: no scene 'Nowhere'"
  "--headless --frames 3x|2|option '--frames' needs a whole number from 1 to"
  "--headless --size 0x10|2|option '--size' needs a whole number from 1 to 16384, not '0'"
  "--headless --seconds|2|option '--seconds' needs a valid value"
  "--headless --frobnicate|2|unknown option '--frobnicate'"
)
for case in "${cases[@]}"; do
  IFS='|' read -r args code message <<<"$case"
  # shellcheck disable=SC2086  # the arguments are words
  timeout 60 "$game" $args >"$work/out" 2>"$work/err"
  got=$?
  if [ "$got" != "$code" ] || ! grep -qF -- "$message" "$work/err"; then
    echo "FAILED: game $args: exit $got (expected $code), stderr:" >&2
    cat "$work/err" >&2
    failed=1
  fi
done
if [ -e "$GAME_PREFS_PATH" ]; then
  echo "FAILED: a bad command line created the saved progress $GAME_PREFS_PATH" >&2
  failed=1
fi

# A first game holds the store; the second is refused while it runs.
"$game" --headless --seconds 86400 >"$work/first.out" 2>&1 &
first=$!
for _ in $(seq 100); do [ -e "$GAME_PREFS_PATH.lock" ] && break; sleep 0.1; done
sleep 0.5
timeout 60 "$game" --headless --seconds 1 >"$work/out" 2>"$work/err"
got=$?
if [ "$got" != 1 ] || ! grep -qF "is in use by another game process" "$work/err"; then
  echo "FAILED: second game on one store: exit $got (expected 1), stderr:" >&2
  cat "$work/err" >&2
  failed=1
fi
kill "$first" 2>/dev/null
wait "$first" 2>/dev/null
# Once the first has gone, the store is free again.
timeout 60 "$game" --headless --seconds 1 >"$work/out" 2>"$work/err" || {
  echo "FAILED: the store stayed locked after the first game ended:" >&2
  cat "$work/err" >&2
  failed=1
}
exit "$failed"
