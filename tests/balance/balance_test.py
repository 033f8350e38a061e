"""The balance tool's own decisions: the armies it buys, where it puts them, and its verdicts.

Whole battles are the balance.campaign test's part; these cases need no runner.
"""
import json
import os
import shlex
import sys
import tempfile
import unittest

sys.dont_write_bytecode = True  # no cache files in the source tree
sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "scripts"))
import balance  # noqa: E402

PRICES = {"GoldMiner": 10, "Knight": 20, "Archer": 70, "ShieldKnight": 80, "PistolA": 120,
          "Wizard": 100, "Giant": 120, "Cavalry": 150, "Rifleman": 120, "Bot": 300}


class SlotOrderTest(unittest.TestCase):
    def test_every_slot_once_from_the_front_back(self):
        order = balance.slots_front_to_back()
        self.assertEqual(sorted(order), list(range(48)))
        # The side slots two steps ahead of the grid come first, the last column of the grid
        # (slots 0 to 5) comes just before the side slots behind it.
        self.assertEqual(set(order[:2]), {40, 41})
        self.assertEqual(set(order[-2:]), {46, 47})
        self.assertEqual(set(order[-12:-6]), set(range(6)))


class SensibleArmyTest(unittest.TestCase):
    CASES = [
        # gold, offered kinds
        (82, ["GoldMiner", "Knight"]),
        (127, ["GoldMiner", "Knight", "Archer", "ShieldKnight"]),
        (230, ["GoldMiner", "Knight", "Archer", "PistolA"]),
        (500, list(PRICES)),
        (1250, list(PRICES)),
        (5000, ["Knight"]),
    ]

    def test_buys_only_what_the_level_offers_and_pays_for(self):
        for gold, offered in self.CASES:
            with self.subTest(gold=gold, offered=offered):
                army = balance.sensible_army(gold, offered, PRICES)
                self.assertTrue(army)
                self.assertLessEqual(sum(PRICES[k] for k in army), gold)
                self.assertLessEqual(len(army), 48)
                self.assertTrue(set(army) <= set(offered) - {"GoldMiner"})

    def test_close_fighters_stand_before_the_shooters(self):
        army = balance.sensible_army(1250, list(PRICES), PRICES)
        roles = ["front" if k in balance.FRONT else "back" for k in army]
        self.assertEqual(roles, sorted(roles, key=lambda r: r != "front"))
        self.assertIn("back", roles)
        # The runner places the list from the front slots back.
        text = balance.army_text(army).split(",")
        self.assertEqual(text[0].split(":")[1], str(balance.slots_front_to_back()[0]))

    def test_leaves_no_change_that_buys_a_swordsman(self):
        for gold, offered in self.CASES:
            with self.subTest(gold=gold):
                army = balance.sensible_army(gold, offered, PRICES)
                left = gold - sum(PRICES[k] for k in army)
                self.assertTrue(left < PRICES["Knight"] or len(army) == 48, (army, left))


class MinimalArmiesTest(unittest.TestCase):
    def test_only_the_small_armies_the_gold_and_location_allow(self):
        cases = [
            (82, ["GoldMiner", "Knight"], {"1 Knight", "2 Knight"}),
            (30, ["GoldMiner", "Knight"], {"1 Knight"}),
            (230, ["GoldMiner", "Knight", "Archer"], {"1 Knight", "2 Knight", "2 Archer"}),
            (127, ["GoldMiner", "Knight", "Archer"], {"1 Knight", "2 Knight"}),
        ]
        for gold, offered, names in cases:
            with self.subTest(gold=gold, offered=offered):
                armies = balance.minimal_armies(gold, offered, PRICES)
                self.assertEqual(set(armies), names)
                for kinds in armies.values():
                    self.assertLessEqual(len(kinds), 2)


class VerdictTest(unittest.TestCase):
    def test_the_rules_of_a_level(self):
        cases = [
            # level, sensible wins, minimal wins, seeds, broken
            (5, 3, {"2 Archer": 1}, 5, False),
            (5, 2, {"2 Archer": 0}, 5, True),   # the sensible army must win most seeds
            (5, 3, {"2 Archer": 3}, 5, True),   # a tiny army may not
            (3, 5, {"1 Knight": 5}, 5, False),  # the first levels teach: anything may win
            (10, 2, {}, 4, True),               # half is not most
            (10, 3, {"2 Knight": 2}, 4, False),
        ]
        for level, sensible, minimal, seeds, broken in cases:
            with self.subTest(level=level, sensible=sensible, minimal=minimal):
                problems = balance.broken_rules(level, sensible, minimal, seeds)
                self.assertEqual(bool(problems), broken, problems)
                for line in problems:
                    self.assertIn(f"level {level}", line)


class CampaignTest(unittest.TestCase):
    def test_levels_follow_the_map_and_stay_at_its_last_location(self):
        for level, location in [(0, "0_0"), (6, "0_6"), (7, "1_0"), (14, "2_0"), (20, "3_0"),
                                (26, "3_6"), (28, "3_6")]:
            self.assertEqual(balance.location_of(level), location)

    def test_level_lists(self):
        self.assertEqual(balance.parse_levels("0-3,9"), [0, 1, 2, 3, 9])
        with self.assertRaises(Exception):
            balance.parse_levels("27-29")


class ProbeTest(unittest.TestCase):
    """The runner's answers as the probe reads them, from a stand-in runner script."""

    @staticmethod
    def fake_runner(folder, refusal, refusal_code):
        path = os.path.join(folder, "runner")
        result = json.dumps({"outcome": "timeout", "gold": {"start": 230}})
        with open(path, "w") as f:
            f.write("#!/bin/sh\n"
                    f"case \"$*\" in *UnarmedKnight*) echo {shlex.quote(refusal)} >&2; "
                    f"exit {refusal_code};; esac\n"
                    f"echo {shlex.quote(result)}\n")
        os.chmod(path, 0o755)
        return path

    def test_reads_gold_and_offered_kinds_or_tells_why_not(self):
        offers = ("battle_runner: unit kind 'UnarmedKnight' is not offered at location 0_4 "
                  "(it offers GoldMiner, Knight, Archer, PistolA)")
        not_ready = "battle_runner: the battle scene did not get ready: its formation grid"
        cases = [
            (offers, 2, (230, ["GoldMiner", "Knight", "Archer", "PistolA"])),
            (not_ready, 1, balance.Unplayable),
            ("battle_runner: cannot load the battle scene 'Game'", 1, RuntimeError),
        ]
        for refusal, code, expected in cases:
            with self.subTest(refusal=refusal), tempfile.TemporaryDirectory() as folder:
                runner = self.fake_runner(folder, refusal, code)
                if isinstance(expected, tuple):
                    self.assertEqual(balance.probe(runner, 4), expected)
                    continue
                with self.assertRaises(expected):
                    balance.probe(runner, 4)
                # A level the runner cannot set up is listed, not fatal; other failures are.
                if expected is balance.Unplayable:
                    self.assertIsInstance(balance.try_probe(runner, 4), balance.Unplayable)
                else:
                    self.assertRaises(expected, balance.try_probe, runner, 4)


class SceneTroopsTest(unittest.TestCase):
    def test_reads_prices_and_unlock_levels_of_the_real_scene(self):
        scene = os.path.join(balance.ROOT, "assets", "scenes", "Game.json")
        troops = balance.read_troops(scene)
        self.assertEqual(troops["Knight"]["price"], 20)
        self.assertEqual(troops["Knight"]["unlock"], 0)
        for kind in balance.FRONT + balance.BACK:
            self.assertIn(kind, troops)

    def test_a_broken_scene_names_file_and_field(self):
        broken = {"objects": [{"name": "Panel", "components": {"UnitsSelectUI": {
            "_unitsButtons": ["B0"], "_unitUnlockLevel": [0]}}},
            {"name": "Knight", "components": {"Troop": {"UnitType": "Knight", "button": "B0"}}}]}
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "Game.json")
            with open(path, "w") as f:
                json.dump(broken, f)
            with self.assertRaises(ValueError) as error:
                balance.read_troops(path)
        self.assertIn(path, str(error.exception))
        self.assertIn("troopCosts", str(error.exception))


if __name__ == "__main__":
    unittest.main()
