#!/usr/bin/env bash
# Runs COUNT battles of random levels, locations, seeds and armies through the battle runner
# with --strict, and fails on the first one that does not end cleanly: a non-zero exit, an
# error the game logged, or a report of the address or undefined-behaviour sanitizer. The same
# SEED draws the same battles, and a failure prints the command line that repeats it.
# Usage: scripts/random_battles.sh BATTLE_RUNNER [COUNT] [SEED]
set -uo pipefail
runner=$1
count=${2:-30}
RANDOM=${3:-1}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The kinds a location offers, as the runner names them when asked for one it does not offer
# (kept per location; a location the map lacks offers nothing).
declare -A offered
learn_kinds() {
  if [ -z "${offered[$1]:-}" ]; then
    offered[$1]=" $("$runner" --location "$1" --army Skeleton:0 2>&1 |
                    sed -n 's/.*(it offers \(.*\))$/\1/p' | tr -d ',')"
  fi
  read -r -a kinds <<<"${offered[$1]}"
}

for ((n = 1; n <= count; ++n)); do
  # Zones have six or seven locations: a drawn one the map lacks is drawn again.
  kinds=()
  for ((draw = 0; draw < 20 && ${#kinds[@]} == 0; ++draw)); do
    location="$((RANDOM % 4))_$((1 + RANDOM % 6))"
    learn_kinds "$location"
  done
  if [ "${#kinds[@]}" = 0 ]; then
    echo "random_battles: cannot learn the unit kinds of any location (last $location)" >&2
    exit 1
  fi
  slots=$(seq 0 47 | shuf --random-source=<(yes "$RANDOM") | head -n $((1 + RANDOM % 16)))
  army=""
  for slot in $slots; do
    army+="${army:+,}${kinds[RANDOM % ${#kinds[@]}]}:$slot"
  done
  args=(--level $((1 + RANDOM % 40)) --location "$location" --seed $((RANDOM * 32768 + RANDOM))
        --army "$army" --gold 1000000 --max-seconds 300 --strict)
  "$runner" "${args[@]}" >"$work/out" 2>"$work/err"
  code=$?
  if [ "$code" != 0 ] || grep -qE "runtime error|Sanitizer" "$work/err"; then
    echo "random_battles: battle $n of $count failed (exit $code): $runner ${args[*]}" >&2
    cat "$work/err" >&2
    exit 1
  fi
  echo "battle $n: $(head -c 160 "$work/out")"
done
echo "random_battles: $count battles ran clean"
