#!/usr/bin/env python3
"""The balance of the campaign's battles, measured with the headless battle runner.

For every level it plays a few seeds with two armies:
  - a sensible army: what a player buys with the level's starting gold from the troops the
    level's location offers, swordsmen and the other close fighters in front, the shooters
    behind them;
  - minimal armies: one or two of the cheapest fighting unit, and two archers (the small army
    that the damage bonus for small armies helps most).
and prints a table of wins. With --check it fails (exit 1) when a level breaks the rules:
the sensible army must win most seeds of every level, and past level 3 no minimal army may win
most seeds.

The game itself answers what it can: the runner tells the level's starting gold and the troop
kinds the location offers; prices and unlock levels are read from the battle scene.
"""
import argparse
import concurrent.futures
import json
import os
import re
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
LAST_LEVEL = 28
# Levels up to this one are learning levels: a tiny army may win them.
LAST_EASY_LEVEL = 3
# The machine is shared: never more battles at once than this.
MAX_JOBS = 4

# Which kinds stand in front (they fight hand to hand) and which shoot from behind, as a player
# sees them on the unit buttons. A kind missing here is not bought.
FRONT = ["Knight", "ShieldKnight", "Giant", "Cavalry", "Bot"]
BACK = ["Archer", "PistolA", "Wizard", "Rifleman"]
CHEAPEST_FIGHTER = "Knight"
# Share of the gold a player spends on the front line.
FRONT_SHARE = 0.4

# The campaign's locations in map order, zone by zone; level N is fought at the N-th of them,
# and the levels past the last location at the last one.
ZONE_SIZES = [7, 7, 6, 7]


def location_of(level):
    ids = [f"{zone}_{index}" for zone, size in enumerate(ZONE_SIZES) for index in range(size)]
    return ids[min(level, len(ids) - 1)]


# ---- Formation grid -------------------------------------------------------------------------

def slots_front_to_back():
    """The runner's slot numbers ordered from the enemy's side back to the castle.

    The grid makes its 6 x 6 slots column by column (x from -3 to 2, z from -3 to 2), then 12
    side slots; +x faces the enemy. Within a column the middle comes first.
    """
    slots = {}
    for x in range(-3, 3):
        for z in range(-3, 3):
            slots[(x, z)] = len(slots)
    for side in [(3, -2), (3, -1), (3, 0), (3, 1), (4, -1), (4, 0),
                 (-4, -2), (-4, -1), (-4, 0), (-4, 1), (-5, -1), (-5, 0)]:
        slots[side] = len(slots)
    return [slots[key] for key in sorted(slots, key=lambda k: (-k[0], abs(k[1] + 0.5)))]


# ---- Scene data ------------------------------------------------------------------------------

def find_component(node, name):
    if isinstance(node, dict):
        components = node.get("components")
        if isinstance(components, dict) and name in components:
            return components[name]
        for value in node.values():
            found = find_component(value, name)
            if found is not None:
                return found
    elif isinstance(node, list):
        for value in node:
            found = find_component(value, name)
            if found is not None:
                return found
    return None


def find_all(node, name, out):
    if isinstance(node, dict):
        components = node.get("components")
        if isinstance(components, dict) and name in components:
            out.append(components[name])
        for value in node.values():
            find_all(value, name, out)
    elif isinstance(node, list):
        for value in node:
            find_all(value, name, out)
    return out


def read_troops(scene_path):
    """Price and unlock level of every troop kind of the battle scene, by kind name."""
    with open(scene_path) as f:
        scene = json.load(f)
    select = find_component(scene, "UnitsSelectUI")
    if select is None:
        raise ValueError(f"{scene_path}: no UnitsSelectUI component")
    buttons = select.get("_unitsButtons", [])
    unlock = select.get("_unitUnlockLevel", [])
    troops = {}
    for troop in find_all(scene, "Troop", []):
        for field in ("UnitType", "troopCosts", "button"):
            if field not in troop:
                raise ValueError(f"{scene_path}: a Troop has no field '{field}'")
        button = troop["button"]
        at = buttons.index(button) if button in buttons else -1
        troops[troop["UnitType"]] = {
            "price": troop["troopCosts"],
            "unlock": unlock[at] if 0 <= at < len(unlock) else 0,
        }
    return troops


# ---- Armies ----------------------------------------------------------------------------------

def army_text(kinds):
    order = slots_front_to_back()
    return ",".join(f"{kind}:{order[i]}" for i, kind in enumerate(kinds))


def buy_round_robin(kinds, prices, budget, room):
    """One of each kind in turn, the newest first, while the budget and the grid allow."""
    bought = []
    spent = 0
    kinds = sorted(kinds, key=lambda k: -prices[k])
    while len(bought) < room:
        added = False
        for kind in kinds:
            if len(bought) < room and spent + prices[kind] <= budget:
                bought.append(kind)
                spent += prices[kind]
                added = True
        if not added:
            break
    return bought, spent


def sensible_army(gold, offered, prices, slots=48):
    """Front line first in the list (it takes the front slots), shooters behind."""
    front = [k for k in FRONT if k in offered]
    back = [k for k in BACK if k in offered]
    back_budget = int(gold * (1 - FRONT_SHARE)) if front else gold
    shooters, spent = buy_round_robin(back, prices, back_budget, slots)
    fighters, more = buy_round_robin(front, prices, gold - spent, slots - len(shooters))
    spent += more
    # The change buys the cheapest fighter.
    while (CHEAPEST_FIGHTER in offered and len(shooters) + len(fighters) < slots and
           spent + prices[CHEAPEST_FIGHTER] <= gold):
        fighters.append(CHEAPEST_FIGHTER)
        spent += prices[CHEAPEST_FIGHTER]
    fighters.sort(key=lambda k: -prices[k])
    return fighters + shooters


def minimal_armies(gold, offered, prices):
    armies = {}
    if CHEAPEST_FIGHTER in offered:
        for n in (1, 2):
            if n * prices[CHEAPEST_FIGHTER] <= gold:
                armies[f"{n} {CHEAPEST_FIGHTER}"] = [CHEAPEST_FIGHTER] * n
    if "Archer" in offered and 2 * prices["Archer"] <= gold:
        armies["2 Archer"] = ["Archer"] * 2
    return armies


# ---- The runner ------------------------------------------------------------------------------

# The game data the runner plays (empty: the runner's own default, this checkout's assets/).
ASSETS = []


def run(runner, args, timeout=900):
    done = subprocess.run([runner] + ASSETS + args, capture_output=True, text=True,
                          timeout=timeout)
    return done.returncode, done.stdout, done.stderr


class Unplayable(Exception):
    """The runner cannot deploy an army at this level (its scene never shows the deploy grid)."""


def probe(runner, level):
    """The level's starting gold and the kinds its location offers, as the game has them."""
    location = location_of(level)
    base = ["--level", str(level), "--location", location]
    # An enemy kind is never a troop: the runner refuses it and lists what the location offers.
    code, _, err = run(runner, base + ["--army", "UnarmedKnight:0"])
    if "did not get ready" in err:
        raise Unplayable(err.strip().splitlines()[0])
    found = re.search(r"\(it offers ([^)]*)\)", err)
    if code != 2 or not found:
        raise RuntimeError(f"level {level}: cannot read the offered kinds: {err.strip()}")
    offered = [k.strip() for k in found.group(1).split(",")]
    code, out, err = run(runner, base + ["--army", f"{CHEAPEST_FIGHTER}:0",
                                         "--max-seconds", "0.02"])
    if code != 0:
        raise RuntimeError(f"level {level}: the probe battle failed: {err.strip()}")
    return json.loads(out)["gold"]["start"], offered


def battle(runner, level, kinds, seed, max_seconds):
    args = ["--level", str(level), "--location", location_of(level), "--seed", str(seed),
            "--max-seconds", str(max_seconds), "--army", army_text(kinds)]
    code, out, err = run(runner, args)
    if code != 0:
        raise RuntimeError(f"level {level} seed {seed}: runner exit {code}: {err.strip()}")
    result = json.loads(out)
    player = result["player"]
    return result["outcome"] == "victory", min(1.0, player["alive"] / max(player["units"], 1))


# ---- Rules and table -------------------------------------------------------------------------

def most(wins, seeds):
    return 2 * wins > seeds


def broken_rules(level, sensible_wins, minimal_wins, seeds):
    """What is wrong with one level's figures (empty when it keeps the rules)."""
    problems = []
    if not most(sensible_wins, seeds):
        problems.append(f"level {level}: the sensible army wins only {sensible_wins}/{seeds}")
    for name, wins in minimal_wins.items():
        if level > LAST_EASY_LEVEL and most(wins, seeds):
            problems.append(f"level {level}: {name} wins {wins}/{seeds}")
    return problems


def table(rows, seeds):
    lines = ["| level | location | gold shown | sensible army | wins | alive "
             "| minimal armies (wins) |",
             "|---:|:---:|---:|:---|---:|---:|:---|"]
    for r in rows:
        if "unplayable" in r:
            lines.append(f"| {r['level']} | {r['location']} | - | not played: the runner cannot "
                         f"deploy there | - | - | - |")
            continue
        minimal = ", ".join(f"{name}: {wins}/{seeds}" for name, wins in r["minimal"].items())
        lines.append(f"| {r['level']} | {r['location']} | {r['gold'] * 10} | {r['army']} | "
                     f"{r['sensible']}/{seeds} | {r['alive']:.0%} | {minimal or '-'} |")
    return "\n".join(lines)


def describe(kinds):
    counts = {}
    for k in kinds:
        counts[k] = counts.get(k, 0) + 1
    return " ".join(f"{n} {k}" for k, n in counts.items())


def parse_levels(text):
    levels = []
    for part in text.split(","):
        if "-" in part:
            first, last = part.split("-")
            levels.extend(range(int(first), int(last) + 1))
        elif part:
            levels.append(int(part))
    for level in levels:
        if not 0 <= level <= LAST_LEVEL:
            raise argparse.ArgumentTypeError(f"level {level} is not between 0 and {LAST_LEVEL}")
    return levels


def default_runner():
    for build in ("build/ci", "build/dev", "build"):
        path = os.path.join(ROOT, build, "battle_runner")
        if os.access(path, os.X_OK):
            return path
    return None


def try_probe(runner, level):
    try:
        return probe(runner, level)
    except Unplayable as e:
        return e


def main(argv):
    p = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    p.add_argument("--runner", default=default_runner(), help="the battle_runner executable")
    p.add_argument("--levels", type=parse_levels, default=list(range(LAST_LEVEL + 1)),
                   help="levels to play, e.g. 0-28 or 4,9,15 (default all)")
    p.add_argument("--seeds", type=int, default=5, help="seeds per level and army (default 5)")
    p.add_argument("--jobs", type=int, default=MAX_JOBS,
                   help=f"battles at once, at most {MAX_JOBS} (default {MAX_JOBS})")
    p.add_argument("--max-seconds", type=float, default=300,
                   help="battle time after which a battle counts as not won (default 300)")
    p.add_argument("--no-minimal", action="store_true", help="play only the sensible army")
    p.add_argument("--check", action="store_true", help="exit 1 when a level breaks the rules")
    p.add_argument("--assets", help="the game data to play (default: this checkout's assets/)")
    o = p.parse_args(argv)
    if not o.runner:
        p.error("no battle_runner found: give --runner")
    if o.seeds < 1:
        p.error("--seeds needs 1 or more")
    jobs = max(1, min(o.jobs, MAX_JOBS))

    assets = o.assets or os.path.join(ROOT, "assets")
    if o.assets:
        ASSETS[:] = ["--assets", o.assets]
    troops = read_troops(os.path.join(assets, "scenes", "Game.json"))
    prices = {kind: t["price"] for kind, t in troops.items()}
    with concurrent.futures.ThreadPoolExecutor(jobs) as pool:
        probes = dict(zip(o.levels, pool.map(lambda lv: try_probe(o.runner, lv), o.levels)))
        unplayable = {lv: p for lv, p in probes.items() if isinstance(p, Unplayable)}
        plans = {}
        for level in o.levels:
            if level in unplayable:
                continue
            gold, offered = probes[level]
            offered = [k for k in offered if k in troops and troops[k]["unlock"] <= level]
            armies = {"sensible": sensible_army(gold, offered, prices)}
            if not o.no_minimal:
                armies.update(minimal_armies(gold, offered, prices))
            plans[level] = (gold, armies)
        futures = {}
        for level, (_, armies) in plans.items():
            for name, kinds in armies.items():
                for seed in range(1, o.seeds + 1):
                    futures[(level, name, seed)] = pool.submit(
                        battle, o.runner, level, kinds, seed, o.max_seconds)
        results = {key: f.result() for key, f in futures.items()}
    wins = {key: won for key, (won, _) in results.items()}

    rows, problems = [], []
    for level in o.levels:
        if level in unplayable:
            rows.append({"level": level, "location": location_of(level), "unplayable": True})
            continue
        gold, armies = plans[level]
        count = {name: sum(wins[(level, name, s)] for s in range(1, o.seeds + 1))
                 for name in armies}
        minimal = {name: n for name, n in count.items() if name != "sensible"}
        alive = [results[(level, "sensible", s)][1] for s in range(1, o.seeds + 1)]
        rows.append({"level": level, "location": location_of(level), "gold": gold,
                     "army": describe(armies["sensible"]), "sensible": count["sensible"],
                     "alive": sum(alive) / len(alive), "minimal": minimal})
        problems += broken_rules(level, count["sensible"], minimal, o.seeds)
    print(table(rows, o.seeds))
    for level, reason in unplayable.items():
        print(f"NOT PLAYED: level {level} at {location_of(level)}: {reason}", file=sys.stderr)
    for line in problems:
        print("BROKEN: " + line, file=sys.stderr)
    return 1 if o.check and problems else 0


if __name__ == "__main__":
    try:
        sys.exit(main(sys.argv[1:]))
    except (RuntimeError, ValueError, OSError, subprocess.TimeoutExpired) as e:
        print(f"balance: {e}", file=sys.stderr)
        sys.exit(2)
