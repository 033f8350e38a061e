// The headless battle runner: sets up the battle scene for a level and a location, deploys a
// given army on given slots of the formation grid (through CharacterManager, as a player's
// taps would), presses Play and runs the battle at a fixed step with a seed until it is decided.
// Prints one JSON object with the result. Tests, balance checks and benchmarks run whole battles
// with it; the same seed and inputs give the same result.
//
// It never touches the player's saved progress: the preference store is in memory, unless
// --prefs names a store file, where a won battle's level is then written as the game would.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <sys/resource.h>

#include "battle/BattleTypes.h"
#include "battle/Character.h"
#include "battle/CharacterManager.h"
#include "battle/GameController.h"
#include "battle/GameModel.h"
#include "battle/Grenade.h"
#include "battle/LocationInfo.h"
#include "battle/Manager.h"
#include "battle/RagdollController.h"
#include "battle/Troop.h"
#include "battle/UnitType.h"
#include "interface/InterfaceTypes.h"
#include "interface/battle_screen/FormationButtonsVisuals.h"
#include "interface/colors/UnitColors.h"
#include "interface/decorations/SetRandomSkinnedMesh.h"
#include "interface/map/LocationsRegistry.h"
#include "platform/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/data/Preferences.h"
#include "platform/data/Resources.h"
#include "platform/data/SceneManager.h"
#include "platform/navigation/Navigation.h"
#include "platform/physics/Physics.h"
#include "platform/render/Render.h"
#include "platform/render/Snapshot.h"

using namespace platform;

namespace {

// Turns the command line into one battle and its result, passing from main through ParseOptions,
// SetUpGame, LoadBattle and Fight to PrintResult. Options are parsed before the engine starts; an
// InputError ends in exit code 2 and other standard exceptions in 1. In Fight, each World::Step is
// followed by the Look of the census objects, which remember units by a key made from their Ref
// and so still count what is gone by the end. The win handlers and CheckMissionManager share
// gOutcome and gDecided: the first decision stands, and nothing resets it, so a process can run
// one battle.
constexpr int kSlotCount = 48;
// Levels above this draw one of the armies 24 to 28 when Play is pressed.
constexpr int kHighestFixedArmy = 23;
// The upper end of the drawn armies, included in the range: CheckEnemyArmies walks from
// kHighestFixedArmy + 1 to this number, so the five templates 24 to 28 must exist for a high
// level.
constexpr int kLastArmy = 28;
// Counted in battle seconds, not real ones, so a fast run prints its progress lines closer
// together.
constexpr float kProgressEvery = 10.0f;
// The formation grid makes its slots a moment after the scene starts.
constexpr float kSetUpLimit = 5.0f;

// Bad input: a clear message and exit code 2.
class InputError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
// The game's data or scene failed: exit code 1.
class RunError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// ---- The campaign locations ----------------------------------------------------------------

// The location records of the campaign map itself, by Id ("1_4").
std::shared_ptr<LocationInfo> FindLocation(const std::string& id) {
    // Init runs on each call, and a run with --location calls this at least twice (ParseOptions,
    // then SetUpGame), so it has to bear being repeated.
    LocationsRegistry::Init();
    for (const auto& zone : LocationsRegistry::Locations) {
        for (const auto& location : zone) {
            if (location->Id == id) return location;
        }
    }
    // Throwing instead of returning null lets ParseOptions use this as a plain check of --location
    // and lets SetUpGame use the result without a test.
    throw InputError("unknown location '" + id + "' (expected ZONE_INDEX, 0_0 to 3_6 as the "
                     "campaign map lists them)");
}

// ---- Options ---------------------------------------------------------------------------------

struct Deployment {
    // ParseArmy fills both fields: the slot is already within 0 to 47 and unique in its army.
    // Whether the location offers the kind is not known until Deploy.
    UnitType kind;
    int slot;
};

// The defaults stand for options not given, and ParseOptions checks just the values that were.
// Several fields use an otherwise impossible value for "not given": an empty string, or -1 for
// gold, which --gold cannot produce because it takes 0 or more.
struct Options {
    int level = 1;
    std::string location;  // empty: the battle scene's default location
    std::vector<Deployment> army;
    std::uint64_t seed = 1;
    float step = Time::kFixedDelta;
    // Battle seconds, not real ones. When they run out undecided, the outcome stays at its
    // default, "timeout".
    float maxSeconds = 600;
    std::string snapshots;
    float snapshotEvery = 5;
    bool progress = false;
    std::string assets;
    int gold = -1;  // starting gold in place of the level's (benchmarks); -1: the level's
    // Tells a typed --level 1 from the default 1. SetUpGame needs the difference, since with
    // --prefs the level is set from here just when it was asked for.
    bool levelGiven = false;
    std::string prefs;  // a preference store file; empty: a store in memory
    bool strict = false;  // any error logged fails the run
};

// The limits in this text are written out by hand. A change to kSlotCount, kShortestStep or
// kLongestStep has to be repeated here.
void PrintUsage(std::ostream& out) {
    out << "usage: battle_runner --army KIND:SLOT[,KIND:SLOT...] | --army-file PATH\n"
           "                     [--level N] [--location ZONE_INDEX] [--seed S] [--step SECONDS]\n"
           "                     [--max-seconds T] [--snapshots DIR [--snapshot-every SECONDS]]\n"
           "                     [--progress] [--assets DIR] [--gold G] [--prefs FILE] [--strict]\n"
           "  KIND is a unit kind the location offers (Knight, Archer, ...); SLOT is 0 to 47,\n"
           "  the formation grid's slots in the order the grid makes them.\n"
           "  --step is 0.001 to 0.05 s; --gold and --level are 0 or more.\n"
           "  --prefs FILE plays on the level stored in FILE (unless --level is given) and\n"
           "  stores the next level there after a victory.\n"
           "  Prints the result as JSON, with the errors and warnings the game logged; exit 0\n"
           "  when the battle ran, 2 for bad input, 1 when the game's data failed (with\n"
           "  --strict: or any error was logged).\n";
}

// Turns a name into the enumerator at the same index, so it relies on the names being listed in
// enumerator order with values running from 0 without gaps. The match is exact, including upper
// and lower case.
UnitType ParseKind(const std::string& name, const std::string& where) {
    const auto& names = EnumNames<UnitType>::Get();
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i] == name) return static_cast<UnitType>(i);
    }
    throw InputError("unknown unit kind '" + name + "' in " + where);
}

// Accepts text just when stoi has used all of it. For "12x" stoi returns 12 but used is 2 against
// a size of 3, so it is refused. Empty text and numbers too large for an int make stoi throw,
// which ends in the same message.
int ParseInt(const std::string& text, const std::string& what) {
    std::size_t used = 0;
    int value = 0;
    try {
        value = std::stoi(text, &used);
    } catch (const std::exception&) {
        // A used count of 0 marks failure, so a thrown exception and leftover characters meet in
        // the one check below.
        used = 0;
    }
    if (used == 0 || used != text.size()) {
        throw InputError(what + " needs a whole number, not '" + text + "'");
    }
    return value;
}

// Works like ParseInt, with used as the failure mark, but for a float that must be above zero and
// finite.
float ParsePositive(const std::string& text, const std::string& what) {
    std::size_t used = 0;
    float value = 0;
    try {
        value = std::stof(text, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    // stof also reads "nan" and "inf". Writing the test as !(value > 0) catches NaN, for which
    // every comparison is false, and isfinite catches infinity.
    if (used == 0 || used != text.size() || !(value > 0) || !std::isfinite(value)) {
        throw InputError(what + " needs a positive number of seconds, not '" + text + "'");
    }
    return value;
}

// Entries KIND:SLOT separated by commas, spaces or line breaks; '#' starts a comment line.
std::vector<Deployment> ParseArmy(const std::string& text, const std::string& where) {
    // Entries keep the order in which they were written, and Deploy places them in that order.
    // Text without entries gives an empty army here, which ParseOptions then refuses.
    std::vector<Deployment> army;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        // Cuts from the '#' to the end of the line, so "Knight:3 # front" still yields Knight:3.
        if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        // With commas turned into spaces, the stream's >> splits on both and skips empty entries,
        // so "Knight:3,,Archer:10" gives two. An entry cannot hold a space: "Knight: 3" becomes
        // "Knight:" and fails for want of a slot number.
        std::replace(line.begin(), line.end(), ',', ' ');
        std::istringstream words(line);
        std::string entry;
        while (words >> entry) {
            // The number in the message counts entries over the whole text, not per line: army
            // holds those already accepted, so the current one is its size plus 1.
            const std::string at = where + " (entry " + std::to_string(army.size() + 1) + ", '" +
                                   entry + "')";
            const auto colon = entry.find(':');
            if (colon == std::string::npos) throw InputError("expected KIND:SLOT in " + at);
            const UnitType kind = ParseKind(entry.substr(0, colon), at);
            const int slot = ParseInt(entry.substr(colon + 1), "the slot in " + at);
            if (slot < 0 || slot >= kSlotCount) {
                throw InputError("slot " + std::to_string(slot) + " is out of range in " + at +
                                 ": the formation grid has slots 0 to " +
                                 std::to_string(kSlotCount - 1));
            }
            // A slot takes one unit. A scan of the list is enough, since an accepted army can
            // never hold more than 48 entries.
            for (const Deployment& d : army) {
                if (d.slot == slot) {
                    throw InputError("slot " + std::to_string(slot) + " is used twice in " + at);
                }
            }
            army.push_back({kind, slot});
        }
    }
    return army;
}

// Both bounds are allowed values: with 0 and 1000000, as for --gold, each end passes and -1 or
// 1000001 throws.
int ParseIntIn(const std::string& text, const std::string& what, int low, int high) {
    const int value = ParseInt(text, what);
    if (value < low || value > high) {
        throw InputError(what + " needs a whole number from " + std::to_string(low) + " to " +
                         std::to_string(high) + ", not '" + text + "'");
    }
    return value;
}

// A step much above the game's own frame time steps units past each other, and one far below
// it makes a battle run for ever.
constexpr float kShortestStep = 0.001f;
// Typing the bound itself is accepted: "0.05" parses to the same float as this constant, and
// ParseSecondsIn refuses just what is beyond it.
constexpr float kLongestStep = 0.05f;
// The upper bound for both --max-seconds and --snapshot-every, in battle seconds; it comes to 24
// hours.
constexpr float kLongestRun = 86400;
constexpr int kMostGold = 1000000;

// ParsePositive runs first, so zero, negative and non-finite input fails there with its own
// message, and this check deals with the range alone.
float ParseSecondsIn(const std::string& text, const std::string& what, float low, float high) {
    const float value = ParsePositive(text, what);
    if (value < low || value > high) {
        // A stream prints the bounds in short form, such as 0.001, where std::to_string would give
        // 0.001000.
        std::ostringstream range;
        range << low << " to " << high;
        throw InputError(what + " needs " + range.str() + " seconds, not '" + text + "'");
    }
    return value;
}

// Far more than any army of 48 slots takes to write down.
constexpr std::uintmax_t kLargestArmyFile = 64 * 1024;

std::string ReadArmyFile(const std::string& path) {
    // The error_code overloads report trouble without throwing, so a path that cannot be examined
    // ends as an InputError with exit code 2, not as a filesystem exception with exit code 1.
    std::error_code error;
    if (!std::filesystem::exists(path, error)) {
        throw InputError("cannot read the army file '" + path + "'");
    }
    // Directories, pipes and devices stop here: they have no meaningful size to check, and reading
    // a pipe could wait for ever.
    if (!std::filesystem::is_regular_file(path, error)) {
        throw InputError("the army file '" + path + "' is not a regular file");
    }
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error || size > kLargestArmyFile) {
        throw InputError("the army file '" + path + "' is larger than " +
                         std::to_string(kLargestArmyFile) + " bytes");
    }
    std::ifstream in(path);
    if (!in) throw InputError("cannot read the army file '" + path + "'");
    // One byte more than the limit of 65536, so a file that has grown since the size check shows
    // itself: a read of 65537 bytes is refused below, and no more than that is ever held in
    // memory.
    std::string text(kLargestArmyFile + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    // Cuts the buffer to the bytes really read. Without this the zero bytes that pad a short file
    // would reach ParseArmy as part of its last entry.
    text.resize(static_cast<std::size_t>(in.gcount()));
    if (text.size() > kLargestArmyFile) {
        throw InputError("the army file '" + path + "' is larger than " +
                         std::to_string(kLargestArmyFile) + " bytes");
    }
    return text;
}

// Reads the arguments from left to right and throws InputError at the first bad one. A repeated
// option overwrites the earlier value, and --army and --army-file replace each other in the same
// way, so the last one counts.
Options ParseOptions(int argc, char** argv) {
    Options o;
    bool armyGiven = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Returns the argument after the current option and moves i on to it, so the loop does not
        // read the value as an option. It must be called once per option: a second call would
        // swallow the next argument.
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) throw InputError("option " + arg + " needs a value");
            return argv[++i];
        };
        if (arg == "--level") {
            o.level = ParseIntIn(value(), "--level", 0, GameModel::MaxLevel);
            o.levelGiven = true;
        } else if (arg == "--location") {
            o.location = value();
            // Called for its exception alone. A wrong location is reported before the engine
            // starts, and SetUpGame looks the record up again later.
            FindLocation(o.location);
        } else if (arg == "--army") {
            o.army = ParseArmy(value(), "--army");
            armyGiven = true;
        } else if (arg == "--army-file") {
            const std::string path = value();
            o.army = ParseArmy(ReadArmyFile(path), "army file '" + path + "'");
            armyGiven = true;
        } else if (arg == "--seed") {
            const std::string text = value();
            std::size_t used = 0;
            try {
                o.seed = std::stoull(text, &used);
            } catch (const std::exception&) {
                used = 0;
            }
            // stoull accepts a leading minus and wraps the number round, so "-1" would quietly
            // become 18446744073709551615, the largest seed. The test of the first character
            // refuses it; used == 0 comes first, so empty text never reaches text[0].
            if (used == 0 || used != text.size() || text[0] == '-') {
                throw InputError("--seed needs a whole number of 0 or more, not '" + text + "'");
            }
        } else if (arg == "--step") {
            o.step = ParseSecondsIn(value(), "--step", kShortestStep, kLongestStep);
        } else if (arg == "--max-seconds") {
            o.maxSeconds = ParseSecondsIn(value(), "--max-seconds", kShortestStep, kLongestRun);
        } else if (arg == "--snapshots") {
            o.snapshots = value();
        } else if (arg == "--snapshot-every") {
            o.snapshotEvery = ParseSecondsIn(value(), "--snapshot-every", 0.1f, kLongestRun);
        } else if (arg == "--gold") {
            o.gold = ParseIntIn(value(), "--gold", 0, kMostGold);
        } else if (arg == "--prefs") {
            o.prefs = value();
            if (o.prefs.empty()) throw InputError("--prefs needs a file path");
        } else if (arg == "--strict") {
            o.strict = true;
        } else if (arg == "--progress") {
            o.progress = true;
        } else if (arg == "--assets") {
            o.assets = value();
        } else if (arg == "--help" || arg == "-h") {
            PrintUsage(std::cout);
            // Leaves from inside parsing, so arguments after --help are not looked at and no army
            // is needed. std::exit does not unwind main, which does no harm here because
            // WorldCleaner has not been made yet.
            std::exit(0);
        } else {
            throw InputError("unknown option '" + arg + "'");
        }
    }
    // A missing option and an army without entries (a file of comments, say) get messages of their
    // own, which is why armyGiven is kept apart from the list being empty.
    if (!armyGiven) throw InputError("no army given (use --army or --army-file)");
    if (o.army.empty()) throw InputError("the army is empty: deploy at least one unit");
    return o;
}

// ---- Log ---------------------------------------------------------------------------------

// The game's log stays off the console (stdout carries the result); the last warnings and
// errors are kept to explain a failed set-up.
std::vector<std::string> gRecentProblems;

// Has to run before anything that can log a problem worth explaining, so SetUpGame calls it ahead
// of the asset, preference and engine calls. main prints the kept lines when a run fails with exit
// code 1.
void KeepProblems() {
    Log::AddSink([](LogLevel level, std::string_view line) {
        if (level == LogLevel::Info) return;
        // Keeps the newest eight: when the list is full the oldest line goes before the new one is
        // added.
        if (gRecentProblems.size() == 8) gRecentProblems.erase(gRecentProblems.begin());
        // Stores a string of its own, because a string_view does not keep the logger's text alive.
        gRecentProblems.emplace_back(line);
    });
}

// ---- Battle set-up -----------------------------------------------------------------------

void CheckEnemyArmies(int level) {
    std::vector<int> armies;
    // The draw happens later, so every army that could come up is checked: level 30 needs all of
    // 24 to 28, while level 7 needs just army 7. Resources has to point at the right assets folder
    // by now.
    if (level > kHighestFixedArmy) {
        for (int n = kHighestFixedArmy + 1; n <= kLastArmy; ++n) armies.push_back(n);
    } else {
        armies.push_back(level);
    }
    for (int n : armies) {
        const std::string path = "EnemyArmies/EnemyArmyLevel" + std::to_string(n);
        if (!Resources::Exists(path)) {
            throw InputError("level " + std::to_string(level) + " has no enemy army (no template "
                             "'" + path + "' under " + Resources::AssetsRoot() + "/resources)");
        }
    }
}

// Frames until the scene's controllers have started and the formation grid stands.
void RunUntilReady(float step, const Ref<GameObject>& tutorialGamePanel) {
    // The test comes before the step, so a scene that is ready costs no extra frame. The limit is
    // in scene time: at a step of 0.02 s it allows about 250 frames.
    while (Time::TimeSinceLevelLoad() < kSetUpLimit) {
        // Looked up afresh each frame, since the menu may appear or go while the scene starts. The
        // panel is shown only once the start menu exists and has been hidden. For a battle without
        // the tutorial the panel Ref is empty and this block does nothing.
        GameObject* startMenu = Manager::StartMenu.Get();
        if (GameObject* panel = tutorialGamePanel.Get();
            panel && !panel->ActiveSelf() && startMenu && !startMenu->ActiveSelf()) {
            panel->SetActive(true);
        }
        FormationButtonsVisuals* grid = FormationButtonsVisuals::Instance.Get();
        // The slots take taps only once the deploy panel shows (after the start panel fades);
        // finding objects by name sees only active ones.
        if (grid && static_cast<int>(grid->Buttons.size()) >= kSlotCount &&
            CharacterManager::Instance && GameController::Instance && Manager::Instance &&
            World::Find("Deploy panel")) {
            // Deploy relies on what has just been checked: it dereferences the manager and grid
            // instances without a test and indexes Buttons up to 47.
            return;
        }
        World::Step(step);
    }
    throw RunError("the battle scene did not get ready: its formation grid, CharacterManager, "
                   "GameController, Manager or shown Deploy panel is missing");
}

// Builds the list for the error message in TroopIndexOf, in the order of the offered troops.
std::string OfferedKinds(const CharacterManager& army) {
    std::string list;
    for (int i = 0; i < army.OfferedTroopCount(); ++i) {
        if (!list.empty()) list += ", ";
        list += UnitTypeName(army.TroopAt(i).UnitType);
    }
    return list.empty() ? "none" : list;
}

// The index returned is the position among the offered troops, which TroopAt and OnSelectUnit
// take; it is not the enumerator's value. If a kind were offered twice, the first would be used.
int TroopIndexOf(const CharacterManager& army, UnitType kind) {
    for (int i = 0; i < army.OfferedTroopCount(); ++i) {
        if (army.TroopAt(i).UnitType == kind) return i;
    }
    const std::string where = GameModel::LocationInfo ? GameModel::LocationInfo->Id : "?";
    throw InputError("unit kind '" + UnitTypeName(kind) + "' is not offered at location " +
                     where + " (it offers " + OfferedKinds(army) + ")");
}

// Counts the entries whose reference still leads to an object. The list can be longer than this,
// so its size is not a count of the living.
int LiveCount(const UnitList& list) {
    return static_cast<int>(std::count_if(list.begin(), list.end(),
                                          [](const auto& unit) { return bool(unit); }));
}

// Deploys every entry as a tap on its slot would; returns the gold spent.
int Deploy(const std::vector<Deployment>& army) {
    CharacterManager& manager = *CharacterManager::Instance.Get();
    FormationButtonsVisuals& grid = *FormationButtonsVisuals::Instance.Get();
    // Runs parallel to army: troops[i] is the offered-troop index for army[i].
    std::vector<int> troops;
    int cost = 0;
    for (const Deployment& d : army) {
        troops.push_back(TroopIndexOf(manager, d.kind));
        cost += manager.TroopAt(troops.back()).troopCosts;
    }
    // Kinds and total price are settled before the first unit is placed, so wrong input throws
    // with the field untouched. The messages give both figures because the screen shows ten times
    // the internal amount: a cost of 12 appears as 120.
    if (cost > GameModel::Gold) {
        throw InputError("too little gold: the army costs " + std::to_string(cost) +
                         " gold (shown as " + std::to_string(cost * 10) + ") and level " +
                         std::to_string(GameModel::GetLevel()) + " starts with " +
                         std::to_string(GameModel::Gold) + " (shown as " +
                         std::to_string(GameModel::Gold * 10) + ")");
    }
    for (std::size_t i = 0; i < army.size(); ++i) {
        GameObject* slot = grid.Buttons[army[i].slot].Get();
        if (!slot) throw RunError("slot " + std::to_string(army[i].slot) + " is gone");
        // SpawnCharacter's outcome is read from the list: a deploy that worked adds exactly one
        // entry. Comparing sizes around the call finds a refusal at the unit it concerns.
        const std::size_t before = GameModel::PlayerTroops.size();
        // Selecting and placing are two steps, as for a player: the selected troop is the one
        // meant for the slot in the next call, so this order matters for each unit.
        manager.OnSelectUnit(troops[i]);
        manager.SpawnCharacter(*slot);
        if (GameModel::PlayerTroops.size() != before + 1) {
            throw RunError("the deploy of " + UnitTypeName(army[i].kind) + " on slot " +
                           std::to_string(army[i].slot) + " was refused");
        }
    }
    return cost;
}

// ---- Outcome -----------------------------------------------------------------------------

struct Outcome {
    // Stands unless a side wins. decidedBy stays empty with it and is printed as null.
    std::string result = "timeout";
    std::string decidedBy;
};

// Global because the handlers given to GameModel are plain functions with nothing to carry state
// in.
Outcome gOutcome;
bool gDecided = false;

void OnPlayerWon() {
    // The first decision counts. A second event, or a mission flag set in the same frame, must not
    // turn a result round once it is recorded.
    if (gDecided) return;
    gDecided = true;
    gOutcome = {"victory", "GameController"};
}

void OnEnemyWon() {
    if (gDecided) return;
    gDecided = true;
    gOutcome = {"defeat", "GameController"};
}

// The mission manager has outcome rules of its own (lost castle, mission objectives).
void CheckMissionManager() {
    if (gDecided) return;
    if (Manager::victory) gOutcome = {"victory", "Manager"};
    // Comes after the victory test on purpose: if both flags are set in one frame, this line
    // overwrites the result and the battle counts as a defeat.
    if (Manager::gameOver) gOutcome = {"defeat", "Manager"};
    gDecided = Manager::victory || Manager::gameOver;
}

// ---- Counting the sides ------------------------------------------------------------------

std::uint64_t Key(const Ref<GameObject>& unit) {
    // Slot in the upper 32 bits, generation in the lower: slot 3 with generation 2 gives 3 * 2^32
    // + 2 = 12884901890. References that share a slot but differ in generation get different keys,
    // so a later object is not taken for an earlier one.
    return (std::uint64_t{unit.RawSlot()} << 32) | unit.RawGeneration();
}

// Third-side units come and go on their own; each one is remembered once it has been seen.
struct ArmyCensus {
    std::set<std::uint64_t> seen;
    void Look() {
        for (const auto& unit : GameModel::PlayerTargets) {
            // PlayerTargets holds enemies as well, so the tag picks out the third side. Inserting
            // the same key each frame changes nothing, and the size of the set is the number of
            // different units seen.
            if (GameObject* u = unit.Get(); u && u->CompareTag("Army")) seen.insert(Key(unit));
        }
    }
};

// The player's side grows during a battle too (a wizard's skeletons), so its size is every
// unit seen in it, not the army deployed: otherwise more could be alive than took part.
struct PlayerCensus {
    // Fight looks once before the first step, so a deployed unit that falls in the very first
    // frame is counted too.
    std::set<std::uint64_t> seen;
    void Look() {
        for (const auto& unit : GameModel::PlayerTroops) {
            if (unit.Get()) seen.insert(Key(unit));
        }
    }
};

// The slowest stretch of `kSlowestSpan` seconds of battle against the real time it took: a
// whole-battle average hides a melee that runs slower than the rest.
struct SlowestStretch {
    static constexpr double kSlowestSpan = 10.0;
    std::deque<std::pair<double, double>> marks;  // (battle seconds, real seconds)
    double slowest = 0;  // battle seconds per real second; 0 until a stretch is complete
    // Call once per step with rising times. Each call measures the stretch that ends now, so the
    // windows overlap and a slow patch is found wherever it begins.
    void Mark(double battle, double real) {
        marks.emplace_back(battle, real);
        while (marks.size() > 1 && battle - marks[1].first >= kSlowestSpan) marks.pop_front();
        // The front is now the latest mark at least 10 s old, or the first mark while the battle
        // is shorter. A stretch of 10 s that took 4 s gives 2.5; a later one that took 5 s gives
        // 2.0 and replaces it.
        const double span = battle - marks.front().first, took = real - marks.front().second;
        // The small allowance accepts a span that rounding in the summed steps left a hair under
        // 10. Asking for took > 0 avoids a division by zero, and slowest == 0 lets the first
        // complete stretch in.
        if (span + 1e-9 >= kSlowestSpan && took > 0 && (slowest == 0 || span / took < slowest)) {
            slowest = span / took;
        }
    }
};

// Every reinforcement wave as it comes in: where it is, and whether all its spawn points
// stand on the battle ground (a unit placed off the ground is lost at its first order).
struct WaveCensus {
    struct Wave {
        std::string name;
        float x = 0;
        bool onGround = true;
    };
    std::set<std::uint64_t> seen;
    std::vector<Wave> waves;

    void Look() {
        for (GameObject* root : World::Roots()) {
            // rfind with position 0 tests the start of the name alone, so "AddedEnemies" followed
            // by anything else matches too.
            if (root->name.rfind("AddedEnemies", 0) != 0) continue;
            // insert reports true the first time a key appears, so a wave is recorded once, with
            // its place and spawn points as they were in that frame.
            if (!seen.insert(Key(Ref<GameObject>(root))).second) continue;
            Wave w{root->name, root->transform().Position().x, true};
            for (const Ref<GameObject>& point : root->Children()) {
                if (GameObject* p = point.Get()) {
                    // One point off the ground makes the whole wave false. A wave without live
                    // children stays true.
                    w.onGround = w.onGround && OnGround(p->transform().Position());
                }
            }
            waves.push_back(w);
        }
    }

    static bool OnGround(Vec3 at) {
        GameObject* ground = World::Find("Battle ground");
        const BoxCollider* box = ground ? ground->GetComponent<BoxCollider>() : nullptr;
        // Without a ground object or its collider no point counts as on the ground, so each wave
        // that has a spawn point is then reported as false.
        if (!box) return false;
        const Vec3 mid = ground->transform().Position();
        // Compares x and z and ignores height; the edge itself counts. With a ground 200 wide
        // centred on x = 0, a point at 100 is on it and one at 100.5 is not.
        return std::abs(at.x - mid.x) <= box->size.x / 2 &&
               std::abs(at.z - mid.z) <= box->size.z / 2;
    }
};

// Evidence that covers and grenades play a part: every unit seen crouching at a cover, and
// every grenade seen in flight, counted once each.
struct CombatCensus {
    std::set<std::uint64_t> tookCover;
    std::set<std::uint64_t> grenades;

    void Look() {
        // Both sides go into one set, so tookCover is a total over the player's units and all
        // targets.
        for (const UnitList* list : {&GameModel::PlayerTroops, &GameModel::PlayerTargets}) {
            for (const auto& unit : *list) {
                GameObject* u = unit.Get();
                const Character* c = u ? u->GetComponent<Character>() : nullptr;
                if (c && AtCover(*c)) tookCover.insert(Key(unit));
            }
        }
        for (GameObject* root : World::Roots()) {
            // Sampled once per frame: a grenade must be a root object after some step to be
            // counted, and its key keeps it from being counted again in later frames.
            if (root->GetComponent<Grenade>()) grenades.insert(Key(Ref<GameObject>(root)));
        }
    }

    // CurrentAction gives a pointer to a member function, so the state is recognised by comparing
    // it with the three camping actions. A new action at a cover has to be added here to be
    // counted.
    static bool AtCover(const Character& c) {
        const Character::Action a = c.CurrentAction();
        return a == &Character::ActionCamping || a == &Character::ActionCampingAttacking ||
               a == &Character::ActionCampingReloading;
    }
};

// How the sides look: every unit as it wore its colours once they were on, and every body a
// dead unit left, with the look of the unit that left it (the unit that went in the frame the
// body came, nearest to it).
struct LooksCensus {
    struct Appearance {
        std::string side, kind, look;
        // Stays -1 when the object has no SetRandomSkinnedMesh below it.
        int lookIndex = -1;
        Color color;
    };
    struct Body {
        Appearance body, unit;
        bool paired = false;
    };
    // Colours go on 0.01 s after a unit or body starts.
    static constexpr float kPaintedAfter = 0.1f;

    // One living unit as of the last frame: its looks and place are refreshed each frame, while
    // since and listed carry over from the frame in which it was first seen.
    struct Seen {
        Appearance looks;
        Vec3 at;
        float since = 0;
        bool listed = false;
    };
    // entry is the body's index in bodies. An index stays right while that vector grows, where a
    // pointer could be left dangling.
    struct BodySeen {
        float since = 0;
        std::size_t entry = 0;
        bool listed = false;
    };
    std::map<std::uint64_t, Seen> alive;
    std::map<std::uint64_t, BodySeen> bodiesSeen;
    std::vector<Appearance> units;
    std::vector<Body> bodies;

    // Needs a call after every step, since it finds the dead by comparing this frame with the
    // previous one. now is battle time and decides when the colours have had time to go on.
    void Look(float now) {
        std::map<std::uint64_t, Seen> before = std::move(alive);
        alive.clear();
        for (const UnitList* list : {&GameModel::PlayerTroops, &GameModel::PlayerTargets}) {
            for (const auto& unit : *list) {
                GameObject* u = unit.Get();
                // A unit waiting to be destroyed already counts as gone, so that it is among the
                // missing in the frame its body appears.
                if (!u || u->IsDestroyPending()) continue;
                // A unit known from the last frame keeps its record; a new one starts its clock
                // now. First seen at 2.00 s, it enters units at the first frame from about 2.10 s
                // on, and one that goes sooner is never listed there.
                Seen s = before.count(Key(unit)) ? before[Key(unit)] : Seen{{}, {}, now, false};
                s.looks = AppearanceOf(*u, list == &GameModel::PlayerTroops);
                s.at = u->transform().Position();
                if (!s.listed && now - s.since >= kPaintedAfter) {
                    s.listed = true;
                    units.push_back(s.looks);
                }
                alive[Key(unit)] = s;
            }
        }
        // Units known last frame and missing now, each with its last look and position. Just these
        // can be matched with bodies that appear in this frame.
        std::vector<Seen> gone;
        for (const auto& [key, s] : before) {
            if (!alive.count(key)) gone.push_back(s);
        }
        for (GameObject* root : World::Roots()) {
            if (!root->GetComponent<RagdollController>()) continue;
            // bodies.size() is read before the new entry is added, so it is the index that entry
            // is about to get. For a body already known, try_emplace leaves the old record alone.
            auto [it, fresh] = bodiesSeen.try_emplace(Key(Ref<GameObject>(root)),
                                                      BodySeen{now, bodies.size(), false});
            // The match is tried once, in the body's first frame, because gone holds the units of
            // this frame alone. Without a match paired stays false and the result prints null for
            // the unit.
            if (fresh) {
                Body& b = bodies.emplace_back();
                if (const Seen* unit = Nearest(gone, root->transform().Position())) {
                    b.unit = unit->looks;
                    b.paired = true;
                }
            }
            BodySeen& seen = it->second;
            // The entry was made at once, but the body's own look is read after the wait. A body
            // that goes before then keeps an empty look.
            if (!seen.listed && now - seen.since >= kPaintedAfter) {
                seen.listed = true;
                const auto* colors = root->GetComponent<UnitColors>();
                bodies[seen.entry].body = AppearanceOf(*root, colors && !colors->IsEnemy);
            }
        }
    }

    // The pointer returned leads into gone, so it has to be used while that vector lives; null
    // means no unit was near enough.
    static const Seen* Nearest(const std::vector<Seen>& gone, Vec3 at) {
        const Seen* best = nullptr;
        float bestDistance = 3;  // a body lies where its unit stood
        // Distance is measured over the ground, without height, and has to be under 3. With units
        // 1.2 and 0.8 away the second wins; one exactly 3 away is not matched.
        for (const Seen& s : gone) {
            const float d = std::hypot(s.at.x - at.x, s.at.z - at.z);
            if (d < bestDistance) best = &s, bestDistance = d;
        }
        return best;
    }

    static Appearance AppearanceOf(GameObject& object, bool player) {
        Appearance a;
        // The player flag outranks the tag, because the caller knows the side from the list or
        // from UnitColors. Anything not the player's and not tagged "Army" is called an enemy.
        a.side = player ? "player" : object.CompareTag("Army") ? "army" : "enemy";
        if (const Character* c = object.GetComponent<Character>()) {
            a.kind = UnitTypeName(c->UnitType);
        }
        if (auto* picker = object.GetComponentInChildren<SetRandomSkinnedMesh>()) {
            a.lookIndex = picker->Index;
        }
        // Takes the first figure and leaves through the break, so an object with several is
        // described by that one. Without any, look stays empty and the colour keeps its default.
        for (StickFigure* figure : object.GetComponentsInChildren<StickFigure>()) {
            a.look = figure->look;
            a.color = Multiply(CoveredColor(figure->Look().color, figure->material), figure->tint);
            break;
        }
        return a;
    }
    static Color Multiply(Color a, Color b) {
        // A tint above 1 can push a product out of range: 0.8 * 1.5 = 1.2 becomes 1. Alpha is set
        // to 1, so the plotted colour is opaque.
        auto c = [](float v) { return std::clamp(v, 0.0f, 1.0f); };
        return {c(a.r * b.r), c(a.g * b.g), c(a.b * b.b), 1};
    }
};

// Needed for PlayerTargets, where enemies and third-side units share one list. References whose
// object has gone are skipped.
int LiveWithTag(const UnitList& list, const char* tag) {
    int n = 0;
    for (const auto& unit : list) {
        if (GameObject* u = unit.Get(); u && u->CompareTag(tag)) ++n;
    }
    return n;
}

// ---- Snapshots -----------------------------------------------------------------------------

// A top-down plot of the field: ground, covers, castle parts and the units of the three sides
// (a ring in the side's colour around the colour the unit wears).
class Plotter {
public:
    // In world units from the centre, at 3 pixels each: the picture is 280 * 3 = 840 wide and 140
    // * 3 = 420 high.
    static constexpr float kHalfWidth = 140, kHalfDepth = 70, kPixelsPerUnit = 3;

    explicit Plotter(std::string folder) : _folder(std::move(folder)) {}

    // Draws from the ground up, so later shapes cover earlier ones; the units come last to stay
    // visible. The folder must exist already: Fight creates it before making the plotter.
    std::string Write(int index) {
        Picture picture(Px(2 * kHalfWidth), Px(2 * kHalfDepth), Color{0.12f, 0.2f, 0.1f, 1});
        for (GameObject* root : World::Roots()) {
            for (NavMeshSurface* ground : root->GetComponentsInChildren<NavMeshSurface>()) {
                const Vec3 mid = ground->transform().Position() + ground->center;
                const Vec3 size = Vec3::Scale(ground->size, ground->transform().LossyScale());
                Box(picture, mid, size.x, size.z, Color{0.36f, 0.52f, 0.27f, 1});
            }
        }
        for (const auto& cover : GameModel::Covers) {
            if (GameObject* c = cover.Get()) Box(picture, c->transform().Position(), 3, 1,
                                                 Color{0.55f, 0.53f, 0.5f, 1});
        }
        // The scattered obstacles as the navigation mesh cuts them out, and the gold piles.
        for (GameObject* root : World::Roots()) {
            for (NavMeshObstacle* o : root->GetComponentsInChildren<NavMeshObstacle>()) {
                const Vec3 size = Vec3::Scale(o->size, o->transform().LossyScale());
                Box(picture, o->transform().Position() + o->center, size.x, size.z,
                    Color{0.3f, 0.28f, 0.26f, 1});
            }
        }
        for (const auto& pile : GameModel::GoldResources) {
            if (GameObject* p = pile.Get()) Box(picture, p->transform().Position(), 1.5f, 1.5f,
                                                Color{0.95f, 0.78f, 0.2f, 1});
        }
        PlotTagged(picture, "Player Castle", Color{0.3f, 0.45f, 0.9f, 1});
        PlotTagged(picture, "Enemy Castle", Color{0.85f, 0.3f, 0.25f, 1});
        PlotUnits(picture, GameModel::PlayerTroops, nullptr, Color{0.2f, 0.5f, 1, 1});
        PlotUnits(picture, GameModel::PlayerTargets, "Enemy", Color{1, 0.2f, 0.15f, 1});
        PlotUnits(picture, GameModel::PlayerTargets, "Army", Color{1, 0.85f, 0.1f, 1});

        char name[32];
        // The number is padded to four digits so that names sort in the order taken: index 3 gives
        // snapshot-0003.png.
        std::snprintf(name, sizeof name, "snapshot-%04d.png", index);
        const std::string path = (std::filesystem::path(_folder) / name).string();
        std::string error;
        if (!picture.SavePng(path, &error)) throw RunError(error);
        return path;
    }

private:
    static int Px(float units) { return static_cast<int>(std::lround(units * kPixelsPerUnit)); }
    // World x to the right, world z up the picture.
    static float X(float x) { return (x + kHalfWidth) * kPixelsPerUnit; }
    // Flipped, because picture rows count downwards: z = 70 is the top row 0 and z = 10 is row
    // 180.
    static float Y(float z) { return (kHalfDepth - z) * kPixelsPerUnit; }

    static void Box(Picture& p, Vec3 mid, float width, float depth, Color color) {
        // The rectangle starts at its upper left corner, which is the smallest x and the largest
        // z. A cover of 3 by 1 at x 10, z 10 starts at pixel 445, 178 and is 9 by 3 pixels.
        p.FillRect(static_cast<int>(X(mid.x - width / 2)), static_cast<int>(Y(mid.z + depth / 2)),
                   Px(width), Px(depth), color);
    }
    static void PlotTagged(Picture& p, const char* tag, Color color) {
        for (GameObject* part : World::FindGameObjectsWithTag(tag)) {
            Box(p, part->transform().Position(), 4, 4, color);
        }
    }
    static void PlotUnits(Picture& p, const UnitList& list, const char* tag, Color color) {
        for (const auto& unit : list) {
            GameObject* u = unit.Get();
            // A null tag means the whole list belongs to the player, and below it also tells
            // AppearanceOf which side to report.
            if (!u || (tag && !u->CompareTag(tag))) continue;
            const Vec3 at = u->transform().Position();
            p.FillCircle(X(at.x), Y(at.z), 1.2f * kPixelsPerUnit, color);
            // Inside the side's ring, the colour the unit's body is painted in.
            const Color painted = LooksCensus::AppearanceOf(*u, tag == nullptr).color;
            // The radii are 3.6 and 2.1 pixels, so this smaller disc, drawn second, leaves the
            // side's colour as a ring.
            p.FillCircle(X(at.x), Y(at.z), 0.7f * kPixelsPerUnit, painted);
        }
    }

    std::string _folder;
};

// ---- Result ----------------------------------------------------------------------------

std::string Quote(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

std::string Side(int units, int alive) {
    // killed is derived, so the caller must pass at least as many units as are alive: 12 units
    // with 5 alive gives 7 killed.
    return "{\"units\": " + std::to_string(units) + ", \"alive\": " + std::to_string(alive) +
           ", \"killed\": " + std::to_string(units - alive) + "}";
}

// Fight fills this in except for errors and warnings, which main adds from the log's counts once
// the battle is over.
struct Result {
    Outcome outcome;
    std::string location;
    std::uint64_t seed = 0;
    int levelBefore = 0, levelAfter = 0;
    bool saved = false;  // the won level went into the --prefs store
    int errors = 0, warnings = 0;
    float battleSeconds = 0;
    int playerUnits = 0, playerAlive = 0;
    int enemyUnits = 0, enemyAlive = 0;
    int armyUnits = 0, armyAlive = 0;
    int goldStart = 0, goldSpent = 0, goldEnd = 0;
    int tookCover = 0, grenadesThrown = 0;
    std::vector<std::string> snapshots;
    std::vector<WaveCensus::Wave> waves;
    std::vector<LooksCensus::Appearance> units;
    std::vector<LooksCensus::Body> bodies;
};

std::string Waves(const std::vector<WaveCensus::Wave>& waves) {
    std::string out;
    for (const WaveCensus::Wave& w : waves) {
        char x[32];
        std::snprintf(x, sizeof x, "%.1f", w.x);
        // The separator goes before every element but the first, told by out still being empty.
        // The other JSON lists here are joined in the same way.
        out += std::string(out.empty() ? "" : ", ") + "{\"name\": " + Quote(w.name) +
               ", \"x\": " + x + ", \"onGround\": " + (w.onGround ? "true" : "false") + "}";
    }
    return "[" + out + "]";
}

std::string LooksJson(const LooksCensus::Appearance& a) {
    char color[64];
    std::snprintf(color, sizeof color, "[%.3f, %.3f, %.3f]", a.color.r, a.color.g, a.color.b);
    return "{\"side\": " + Quote(a.side) + ", \"kind\": " + Quote(a.kind) + ", \"look\": " +
           Quote(a.look) + ", \"lookIndex\": " + std::to_string(a.lookIndex) +
           ", \"color\": " + color + "}";
}

std::string UnitsJson(const std::vector<LooksCensus::Appearance>& units) {
    std::string out;
    for (const auto& a : units) out += (out.empty() ? "" : ", ") + LooksJson(a);
    return "[" + out + "]";
}

std::string BodiesJson(const std::vector<LooksCensus::Body>& bodies) {
    std::string out;
    for (const auto& b : bodies) {
        // unit is null for a body without a match, so a reader can tell "no unit found" from a
        // unit with an empty look.
        out += std::string(out.empty() ? "" : ", ") + "{\"body\": " + LooksJson(b.body) +
               ", \"unit\": " + (b.paired ? LooksJson(b.unit) : "null") + "}";
    }
    return "[" + out + "]";
}

void PrintResult(const Result& r) {
    char seconds[32];
    // Fixed to three decimals, so the text does not depend on the stream's formatting: 83.4 is
    // printed as 83.400.
    std::snprintf(seconds, sizeof seconds, "%.3f", r.battleSeconds);
    std::string snapshots;
    for (const std::string& s : r.snapshots) {
        snapshots += (snapshots.empty() ? "" : ", ") + Quote(s);
    }
    std::cout << "{\"outcome\": " << Quote(r.outcome.result) << ", \"decidedBy\": "
              << (r.outcome.decidedBy.empty() ? "null" : Quote(r.outcome.decidedBy))
              << ", \"location\": " << Quote(r.location) << ", \"seed\": " << r.seed
              << ", \"levelBefore\": " << r.levelBefore << ", \"levelAfter\": " << r.levelAfter
              << ", \"saved\": " << (r.saved ? "true" : "false") << ", \"errors\": " << r.errors
              << ", \"warnings\": " << r.warnings
              << ", \"battleSeconds\": " << seconds
              << ", \"player\": " << Side(r.playerUnits, r.playerAlive)
              << ", \"enemy\": " << Side(r.enemyUnits, r.enemyAlive)
              << ", \"army\": " << Side(r.armyUnits, r.armyAlive)
              << ", \"gold\": {\"start\": " << r.goldStart << ", \"spent\": " << r.goldSpent
              << ", \"end\": " << r.goldEnd << "}, \"tookCover\": " << r.tookCover
              << ", \"grenadesThrown\": " << r.grenadesThrown << ", \"waves\": " << Waves(r.waves)
              << ", \"units\": " << UnitsJson(r.units) << ", \"bodies\": " << BodiesJson(r.bodies)
              << ", \"snapshots\": [" << snapshots << "]}\n";
}

// ---- The run -----------------------------------------------------------------------------

void SetUpGame(const Options& o) {
    // The order matters throughout: logging is redirected first so later problems are kept, the
    // assets folder and preference store are chosen before the engine starts, and the level is
    // settled before its army templates are checked.
    Log::SetConsoleEnabled(false);
    KeepProblems();
    if (!o.assets.empty()) Resources::SetAssetsRoot(o.assets);
    Preferences::UseStore(o.prefs.empty() ? MakeMemoryPreferenceStore()
                                          : OpenFilePreferenceStore(o.prefs));
    StartEngine();
    RegisterBattleTypes();
    RegisterInterfaceTypes();
    // Seeded after the engine and types are set up and before the scene loads, so what the scene
    // draws from Random while loading and fighting follows from the seed.
    Random::Seed(o.seed);
    // A store of the player's own plays on its level unless one is asked for.
    if (o.prefs.empty() || o.levelGiven) GameModel::SetLevel(o.level);
    CheckEnemyArmies(GameModel::GetLevel());
    if (!o.location.empty()) {
        GameModel::LocationInfo = FindLocation(o.location);
        // The number after the underscore: "1_4" gives 4. FindLocation has accepted the id on the
        // line before, so this parses a known id and not free input.
        GameModel::LocationIndex = std::stoi(o.location.substr(o.location.find('_') + 1));
    }
}

// Returns with the scene ready for Deploy, or throws RunError. SetUpGame must have run, since the
// scene reads the level and location chosen there.
void LoadBattle(const Options& o) {
    SceneManager::LoadSceneNow("Game");
    // A failed load shows itself by the active scene having another name, so this is checked
    // before anything is looked up in the scene.
    if (SceneManager::ActiveSceneName() != "Game") {
        throw RunError("cannot load the battle scene 'Game' from " + Resources::AssetsRoot());
    }
    // The first mission's hints keep the game panel hidden until a player swipes the camera
    // out and back; the runner deploys by itself, so it plays that battle without them and
    // shows the panel as the hints would.
    Ref<GameObject> gamePanel;
    if (Manager::IsTutorialBattle()) {
        if (GameObject* tutorial = World::Find("Tutorial")) tutorial->SetActive(false);
        // Looked up before the first step and kept as a Ref, because an object found by name has
        // to be active and this panel is hidden later. RunUntilReady turns it on through the Ref.
        gamePanel = World::Find("Game panel");
    }
    RunUntilReady(o.step, gamePanel);
}

// How fast the battle ran against real time, and the process's peak memory (stderr: the
// JSON result stays the same from run to run).
void PrintSummary(float battleSeconds, std::chrono::steady_clock::time_point began,
                  const SlowestStretch& slowest) {
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    // Linux reports ru_maxrss in kilobytes, so the division by 1024 below gives megabytes. It is
    // the peak of the whole process, loading included.
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const double average = wall > 0 ? battleSeconds / wall : 0.0;
    std::cerr << "battle_runner: " << battleSeconds << " s of battle in " << wall << " s ("
              << average << " times real time; slowest " << SlowestStretch::kSlowestSpan
              << " s: " << (slowest.slowest > 0 ? slowest.slowest : average)
              << " times), peak memory " << usage.ru_maxrss / 1024 << " MB\n";
}

// Goes to stderr, so that stdout holds nothing but the JSON. The third side is left out of the
// counts.
void PrintProgress(float battleSeconds, std::chrono::steady_clock::time_point began) {
    const double real =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    std::fprintf(stderr,
                 "battle_runner: %.0f s of battle, player %d alive, enemy %d alive, %.1fx real "
                 "time\n",
                 battleSeconds, LiveCount(GameModel::PlayerTroops),
                 LiveWithTag(GameModel::PlayerTargets, "Enemy"),
                 real > 0 ? battleSeconds / real : 0.0);
}

// As the game does after a won battle. The line before the write lets a test kill the process
// in the middle of it.
bool SaveWonLevel(const Options& o, int levelBefore) {
    // Worked out from the level the battle began on, which Fight noted before deploying, so a
    // level change during the battle cannot shift it.
    const int level = GameModel::NextLevel(levelBefore);
    std::cerr << "battle_runner: saving level " << level << " to " << o.prefs << std::endl;
    return GameModel::SaveLevel(level);
}

// Runs one battle in a scene that LoadBattle has made ready. The starting figures are taken before
// Play and the final ones after the loop; what comes and goes in between is gathered by the census
// objects after each step.
Result Fight(const Options& o) {
    Result r;
    r.seed = o.seed;
    r.levelBefore = GameModel::GetLevel();
    // Has to come before Deploy, which measures the army's cost against this amount.
    if (o.gold >= 0) GameModel::Gold = o.gold;
    r.goldStart = GameModel::Gold;
    r.goldSpent = Deploy(o.army);
    r.playerUnits = LiveCount(GameModel::PlayerTroops);
    r.location = GameModel::LocationInfo ? GameModel::LocationInfo->Id : "";
    // Manager's kill count is a running total, so the battle's own kills are the difference from
    // this value.
    const int killsBefore = Manager::enemiesKilled;

    // Registered before Play is pressed, so a decision in the first frames is not missed.
    GameModel::AddPlayerWonHandler(GameEventHandler::Of(&OnPlayerWon));
    GameModel::AddEnemyWonHandler(GameEventHandler::Of(&OnEnemyWon));
    GameController::Instance->OnBattlePlay();

    std::optional<Plotter> plotter;
    if (!o.snapshots.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(o.snapshots, ec);
        if (ec) throw InputError("cannot make the snapshot folder '" + o.snapshots + "': " +
                                 ec.message());
        plotter.emplace(o.snapshots);
    }
    ArmyCensus census;
    PlayerCensus players;
    players.Look();
    SlowestStretch slowest;
    WaveCensus waves;
    CombatCensus combat;
    LooksCensus looks;
    const auto began = std::chrono::steady_clock::now();
    double battleTime = 0;
    // Moves on by a fixed 10 s from the last due time, not from the current one, so lines do not
    // drift later with each step's overshoot. The snapshots keep time in the same way.
    float nextProgress = kProgressEvery;
    double nextSnapshot = 0;
    auto snapshot = [&] {
        // The number of plots taken so far is the index of the next, so files count up from 0
        // without gaps.
        r.snapshots.push_back(plotter->Write(static_cast<int>(r.snapshots.size())));
        nextSnapshot += o.snapshotEvery;
    };
    // The field just after Play and before the first step; it also sets the next plot to one
    // interval in.
    if (plotter) snapshot();
    // Both ends are looked at between steps, so a timed-out battle can run past maxSeconds by part
    // of a step. The frame that decides the battle still goes through every census below.
    while (!gDecided && battleTime < o.maxSeconds) {
        World::Step(o.step);
        // Adds the time the engine really advanced, and in double, so that many small steps do not
        // pile up rounding error over a long battle.
        battleTime += Time::DeltaTime();
        slowest.Mark(battleTime, std::chrono::duration<double>(std::chrono::steady_clock::now() -
                                                               began).count());
        census.Look();
        players.Look();
        waves.Look();
        combat.Look();
        looks.Look(static_cast<float>(battleTime));
        // After the step, so a win or defeat that GameController announced during it takes
        // precedence over the mission flags.
        CheckMissionManager();
        if (plotter && battleTime >= nextSnapshot) snapshot();
        if (o.progress && battleTime >= nextProgress) {
            PrintProgress(static_cast<float>(battleTime), began);
            nextProgress += kProgressEvery;
        }
    }
    // The field as the battle ended, unless the last plot was taken in that very frame.
    if (plotter && nextSnapshot - o.snapshotEvery < battleTime) snapshot();
    if (o.progress) PrintSummary(static_cast<float>(battleTime), began, slowest);

    r.outcome = gOutcome;
    r.battleSeconds = static_cast<float>(battleTime);
    if (!o.prefs.empty() && r.outcome.result == "victory") r.saved = SaveWonLevel(o, r.levelBefore);
    // Read after the save above, so that a level change made by saving can appear in it.
    r.levelAfter = GameModel::GetLevel();
    r.playerAlive = LiveCount(GameModel::PlayerTroops);
    // Both counts are lower bounds of the side's size: the units standing after Deploy and every
    // different unit seen since. Taking the larger keeps killed from going below zero.
    r.playerUnits = std::max(r.playerUnits, static_cast<int>(players.seen.size()));
    r.enemyAlive = LiveWithTag(GameModel::PlayerTargets, "Enemy");
    // Enemies arrive in waves, so the total is rebuilt from both ends: with 14 killed during the
    // battle and 3 alive at its end, 17 took part.
    r.enemyUnits = Manager::enemiesKilled - killsBefore + r.enemyAlive;
    r.armyAlive = LiveWithTag(GameModel::PlayerTargets, "Army");
    r.armyUnits = static_cast<int>(census.seen.size());
    r.goldEnd = GameModel::Gold;
    r.waves = waves.waves;
    r.tookCover = static_cast<int>(combat.tookCover.size());
    r.units = looks.units;
    r.bodies = looks.bodies;
    r.grenadesThrown = static_cast<int>(combat.grenades.size());
    return r;
}

}  // namespace

// The scene's objects go before the process's statics do, on every way out.
struct WorldCleaner {
    // Runs during unwinding as well, so after a failed battle the world is already empty when
    // main's catch blocks print their message.
    ~WorldCleaner() { World::Clear(); }
};

int main(int argc, char** argv) {
    try {
        const Options options = ParseOptions(argc, argv);
        // Made after the options are read and before the first engine call, so whatever the set-up
        // creates, even when it fails half-way, is cleared on leaving the try block.
        WorldCleaner cleaner;
        SetUpGame(options);
        LoadBattle(options);
        Result result = Fight(options);
        // Log's counts are read here, after the battle, so errors from set-up and loading are
        // included and can fail a --strict run too.
        result.errors = Log::Count(LogLevel::Error);
        result.warnings = Log::Count(LogLevel::Warning);
        // Printed before the --strict check, so a strict failure still gives the full JSON on
        // stdout along with exit code 1.
        PrintResult(result);
        if (options.strict && result.errors > 0) {
            std::cerr << "battle_runner: --strict: the game logged " << result.errors
                      << " error(s)\n";
            for (const std::string& line : gRecentProblems) std::cerr << "  log: " << line << "\n";
            return 1;
        }
        return 0;
    } catch (const InputError& e) {
        std::cerr << "battle_runner: " << e.what() << "\n";
        // Bad input is explained by its message alone; the kept log lines are printed for the
        // other failures below.
        return 2;
    } catch (const std::exception& e) {
        std::cerr << "battle_runner: " << e.what() << "\n";
        for (const std::string& line : gRecentProblems) std::cerr << "  log: " << line << "\n";
        return 1;
    }
}
