/*
 * Checks the static battle state of GameModel: values at load, gold and reset by level, the unit
 * lists, the orders with their events, and the values kept in Preferences. That state is shared by
 * the whole process, so the GameModelTest fixture brings store, generator, events and battle to a
 * known start before a case and clears them after it. Many cases are tables whose rows set up a
 * state, call the model and compare. Helpers that reach the unit lists and events by pointer let a
 * case also show that nothing else was touched. The storage cases replace the store behind
 * Preferences and must put a memory store back, or the next case would inherit theirs.
 */
#include "battle/GameModel.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include <unistd.h>

#include "battle/LocationInfo.h"
#include "battle/TerrainType.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/data/Preferences.h"
#include "support/WorldFixture.h"

using platform::GameObject;
using platform::Preferences;
using platform::Random;
using platform::Ref;

namespace {

// Every list of the model by name, so a case can say which lists must hold a unit.
const std::map<std::string, UnitList*>& AllLists() {
    // The map holds pointers to the model's own lists, so callers read the current entries and can
    // also fill a list through it. A list added to the model must be added here too, or the totals
    // below will miss it.
    static const std::map<std::string, UnitList*> lists = {
        {"GoldResources", &GameModel::GoldResources},
        {"Covers", &GameModel::Covers},
        {"PlayerGoldMiners", &GameModel::PlayerGoldMiners},
        {"EnemyGoldMiners", &GameModel::EnemyGoldMiners},
        {"PlayerTroops", &GameModel::PlayerTroops},
        {"PlayerStrongTroops", &GameModel::PlayerStrongTroops},
        {"PlayerHumanTroops", &GameModel::PlayerHumanTroops},
        {"PlayerOtherTroops", &GameModel::PlayerOtherTroops},
        {"PlayerTargets", &GameModel::PlayerTargets},
        {"EnemyTargets", &GameModel::EnemyTargets},
        {"ArmyTargets", &GameModel::ArmyTargets},
    };
    return lists;
}

// The names of the lists that hold `unit`, once per entry.
std::multiset<std::string> ListsHolding(const Ref<GameObject>& unit) {
    // A multiset keeps repeats: a unit that sits twice in one list gives that name twice and so
    // differs from an expected set that names it once.
    std::multiset<std::string> names;
    for (const auto& [name, list] : AllLists()) {
        for (const auto& entry : *list) {
            if (entry == unit) names.insert(name);
        }
    }
    return names;
}

// Counts entries, not units: one registered enemy unit adds 2, as it stands in ArmyTargets and
// PlayerTargets.
std::size_t TotalEntries() {
    std::size_t total = 0;
    for (const auto& [name, list] : AllLists()) total += list->size();
    return total;
}

// Used to drop or count the handlers of the whole model. An event left out here would keep its
// subscribers from one case to the next.
std::vector<platform::Event<>*> AllEvents() {
    return {&GameModel::OnPlayerArmyOrder, &GameModel::OnPlayerAttack,
            &GameModel::OnPlayerDefend,    &GameModel::OnPlayerWon,
            &GameModel::OnEnemyArmyOrder,  &GameModel::OnEnemyAttack,
            &GameModel::OnEnemyDefend,     &GameModel::OnEnemyWon,
            &GameModel::OnLocationPressed, &GameModel::OnVictory,
            &GameModel::OnLevelStarted};
}

// Shared state of the process: every test starts from an empty store, no subscriber, an
// unscripted generator and a freshly reset battle at level 1 (which draws nothing).
class GameModelTest : public WorldFixture {
protected:
    // The store is emptied before ResetBattle because the reset reads the level: with no "LEVEL"
    // stored it plays level 1, which gives 97 gold and a small army threshold of 1.
    void SetUp() override {
        WorldFixture::SetUp();
        Preferences::DeleteAll();
        ResetRandom();
        for (auto* event : AllEvents()) event->Clear();
        GameModel::PlayerArmyMode = ArmyMode::Defend;
        // ResetBattle does not touch the enemy's mode, so it is set by hand; otherwise an Attack
        // left by one case would reach the next.
        GameModel::EnemyArmyMode = ArmyMode::Defend;
        GameModel::ResetBattle();
    }
    // Undoes the setup in reverse, with the base fixture last, so the static lists no longer hold
    // units when it runs. The generator comes first: ResetBattle may draw at the level the case
    // stored, and a used-up script would make that draw throw. Clearing the events drops handlers
    // that point to locals of the finished case.
    void TearDown() override {
        ResetRandom();
        for (auto* event : AllEvents()) event->Clear();
        GameModel::ResetBattle();
        WorldFixture::TearDown();
    }
    // Script, recording and recorded draws are separate pieces of state, so each is reset by its
    // own call.
    static void ResetRandom() {
        Random::EndScript();
        Random::SetRecording(false);
        Random::ClearDraws();
    }
    static Ref<GameObject> NewUnit(const std::string& name = "Unit") {
        return platform::World::CreateObject(name);
    }
};

// Runs `body` in a fresh run of this test program, where every static still has the value
// it gets when the program loads. The body returns what went wrong, or "" when all is well.
void ExpectInFreshProcess(const std::function<std::string()>& body) {
    // The "threadsafe" style starts the program again for the child. The "fast" style would only
    // fork, and the child would inherit the statics as earlier tests left them.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The exit code alone decides the result, since the empty pattern matches any output. The
    // child's stderr is there so that a failed run can show which checks went wrong.
    EXPECT_EXIT(
        {
            const std::string fault = body();
            std::fputs(fault.c_str(), stderr);
            std::exit(fault.empty() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

// ---- Values at class load -----------------------------------------------------------------

TEST(GameModelLoadTest, FieldsStartWithTheirClassLoadValues) {
    // This case uses no fixture, because SetUp calls ResetBattle and would hide the load values:
    // Gold would be 97 instead of 0 and SmallArmyThreshold 1 instead of 4.
    ExpectInFreshProcess([] {
        // Faults are gathered as text, since a failed EXPECT in the child process would not be
        // recorded in the parent. All checks run, so one failure does not hide the others.
        std::string fault;
        auto check = [&fault](bool ok, const char* what) {
            if (!ok) fault += std::string(what) + "\n";
        };
        check(GameModel::Gold == 0, "Gold");
        check(GameModel::PlayerArmyMode == ArmyMode::Defend, "PlayerArmyMode");
        check(GameModel::EnemyArmyMode == ArmyMode::Defend, "EnemyArmyMode");
        check(GameModel::LocationInfo == nullptr, "LocationInfo");
        check(GameModel::MissionImage.empty(), "MissionImage");
        check(GameModel::LocationIndex == 0, "LocationIndex");
        check(!GameModel::MapShown, "MapShown");
        check(GameModel::EnemyColor == 0, "EnemyColor");
        check(!GameModel::ArmyEnabled, "ArmyEnabled");
        check(GameModel::Terrain == TerrainType::Forest, "Terrain");
        check(!GameModel::ReinforcementsArrived, "ReinforcementsArrived");
        check(GameModel::SmallArmyThreshold == 4, "SmallArmyThreshold");
        check(GameModel::TinyArmyThreshold == 2, "TinyArmyThreshold");
        check(GameModel::GoldLevelCap == 55, "GoldLevelCap");
        check(TotalEntries() == 0, "lists");
        for (auto* event : AllEvents()) check(event->Count() == 0, "event subscribers");
        return fault;
    });
}

// ---- Starting gold -----------------------------------------------------------------------

TEST_F(GameModelTest, StartingGoldFollowsTheLevel) {
    struct Case {
        std::optional<int> storedLevel;  // none: no "LEVEL" in the store
        int gold;
    };
    // The rows fit two slopes and a flat top. Up to level 3 the gold is 82 + 15 * level, so level
    // 2 gives 112. From 4 to 23 it is 230 + 27 * (level - 4), so level 10 gives 230 + 162 = 392.
    // Levels 24 and 60 both give 1250. A missing level counts as level 1.
    const Case cases[] = {
        {std::nullopt, 97}, {0, 82},   {1, 97},   {2, 112},  {3, 127},  {4, 230},
        {5, 257},           {10, 392}, {20, 662}, {23, 743}, {24, 1250}, {60, 1250},
    };
    for (const Case& c : cases) {
        Preferences::DeleteAll();
        if (c.storedLevel) GameModel::SetLevel(*c.storedLevel);
        // No row expects -1, so a ResetGold that left the field alone would fail instead of
        // passing on the previous row's value.
        GameModel::Gold = -1;
        GameModel::ResetGold();
        EXPECT_EQ(GameModel::Gold, c.gold)
            << "level " << (c.storedLevel ? std::to_string(*c.storedLevel) : "not stored");
    }
}

// ---- Per-battle reset ----------------------------------------------------------------------

TEST_F(GameModelTest, ResetBattleDrawsByLevel) {
    using Kind = Random::DrawKind;
    // The script holds the values the generator hands out, in order; draws holds the kinds of draw
    // that the reset must make, in the same order.
    struct Case {
        int level;
        std::vector<double> script;
        std::vector<Kind> draws;
        int smallArmyThreshold;
        bool armyEnabled;
    };
    // The rows sit on both sides of each limit. At level 7 the threshold is a fixed 1, at 8 it is
    // drawn. At level 10 there is one draw, at 11 a second one decides whether the army is
    // enabled. That test is strict: 0.7 leaves it off and 0.71 turns it on.
    const Case cases[] = {
        {0, {}, {}, 1, false},
        {7, {}, {}, 1, false},
        {8, {3}, {Kind::IntRange}, 3, false},
        {10, {4}, {Kind::IntRange}, 4, false},
        {11, {2, 0.7}, {Kind::IntRange, Kind::Value}, 2, false},
        {11, {4, 0.71}, {Kind::IntRange, Kind::Value}, 4, true},
        {30, {3, 1.0}, {Kind::IntRange, Kind::Value}, 3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        GameModel::SetLevel(c.level);
        // Stale values that the reset must overwrite: a row that expects false or 2 would
        // otherwise pass without any write.
        GameModel::ArmyEnabled = true;
        GameModel::SmallArmyThreshold = 99;
        GameModel::TinyArmyThreshold = 99;
        // Draws are cleared and recording starts after SetLevel, right before the reset, so the
        // record holds only what ResetBattle draws.
        Random::ClearDraws();
        Random::SetRecording(true);
        // An empty script makes any draw throw, so levels without draws are checked too.
        Random::Script(c.script);

        GameModel::ResetBattle();

        // A value left over would mean that the reset made fewer draws than the row lists.
        EXPECT_EQ(Random::ScriptRemaining(), 0u);
        const auto& draws = Random::Draws();
        // This must stop the case on a mismatch, because the loop below uses the same index for
        // both vectors.
        ASSERT_EQ(draws.size(), c.draws.size());
        for (std::size_t i = 0; i < draws.size(); ++i) EXPECT_EQ(draws[i].kind, c.draws[i]);
        if (!draws.empty()) {
            // The threshold is one of 2, 3 and 4.
            EXPECT_EQ(draws[0].min, 2);
            EXPECT_EQ(draws[0].max, 5);
        }
        EXPECT_EQ(GameModel::SmallArmyThreshold, c.smallArmyThreshold);
        EXPECT_EQ(GameModel::TinyArmyThreshold, 2);
        EXPECT_EQ(GameModel::ArmyEnabled, c.armyEnabled);
        Random::EndScript();
    }
}

TEST_F(GameModelTest, ResetBattleEmptiesEveryListAndDefendsQuietly) {
    // Counts both events that SetPlayerDefend raises. The reset has to set the player's mode
    // without that call, which would bring this count to 2.
    int orderEvents = 0;
    struct Counter {
        int* count;
        void Count() { ++*count; }
    } counter{&orderEvents};
    GameModel::AddPlayerArmyOrderHandler(GameEventHandler::Of(&counter, &Counter::Count));
    GameModel::AddPlayerDefendHandler(GameEventHandler::Of(&counter, &Counter::Count));
    // Level 5 starts with 257 gold, which must replace the 5 set below.
    GameModel::SetLevel(5);

    GameModel::PlayerArmyMode = ArmyMode::Attack;
    GameModel::EnemyArmyMode = ArmyMode::Attack;
    GameModel::ReinforcementsArrived = true;
    GameModel::Gold = 5;
    // Entries are pushed in directly because the register calls do not reach GoldResources, Covers
    // or the two gold miner lists, which the reset must empty as well.
    for (const auto& [name, list] : AllLists()) list->push_back(NewUnit(name));
    GameModel::RegisterPlayerUnit(NewUnit(), true, true);

    GameModel::ResetBattle();

    EXPECT_EQ(TotalEntries(), 0u);
    EXPECT_EQ(GameModel::PlayerArmyMode, ArmyMode::Defend);
    // Only the player's side goes back to Defend; the enemy keeps its order across a reset.
    EXPECT_EQ(GameModel::EnemyArmyMode, ArmyMode::Attack);
    EXPECT_EQ(orderEvents, 0);
    EXPECT_FALSE(GameModel::ReinforcementsArrived);
    EXPECT_EQ(GameModel::Gold, 257);
}

TEST_F(GameModelTest, ResetBattleKeepsTheChosenLocation) {
    // The three fields get values unlike their load values (null, 0 and empty), so a reset that
    // cleared one would show. The pointers are compared, so even an equal copy of the location
    // would fail.
    auto location = std::make_shared<LocationInfo>("2_4", 1, 2, 3, 4, "Siege", 5, 6, true);
    GameModel::LocationInfo = location;
    GameModel::LocationIndex = 4;
    GameModel::MissionImage = "Missions/Mission4";

    GameModel::ResetBattle();

    EXPECT_EQ(GameModel::LocationInfo, location);
    EXPECT_EQ(GameModel::LocationIndex, 4);
    EXPECT_EQ(GameModel::MissionImage, "Missions/Mission4");
}

// ---- Side lists ----------------------------------------------------------------------------

TEST_F(GameModelTest, RegisterAndUnregisterTouchTheSideLists) {
    using Names = std::multiset<std::string>;
    // A row registers one unit, names each list that must then hold it, and takes it out again.
    struct Case {
        const char* what;
        std::function<void(Ref<GameObject>)> add;
        std::function<void(Ref<GameObject>)> remove;
        Names lists;
    };
    // Unregistering takes no strong or human flag, so one call has to clear a unit from whichever
    // of the troop lists it was put in.
    auto removePlayer = [](Ref<GameObject> u) { GameModel::UnregisterPlayerUnit(u); };
    // A player unit goes into PlayerTroops, EnemyTargets and ArmyTargets. The strong flag adds
    // PlayerStrongTroops, and the human flag picks PlayerHumanTroops or else PlayerOtherTroops, so
    // a strong human stands in five lists and a plain unit in four. Enemy and army units appear
    // only in the target lists of the other two sides.
    const Case cases[] = {
        {"player, strong and human",
         [](Ref<GameObject> u) { GameModel::RegisterPlayerUnit(u, true, true); }, removePlayer,
         {"PlayerTroops", "PlayerStrongTroops", "PlayerHumanTroops", "EnemyTargets",
          "ArmyTargets"}},
        {"player, strong, not human",
         [](Ref<GameObject> u) { GameModel::RegisterPlayerUnit(u, true, false); }, removePlayer,
         {"PlayerTroops", "PlayerStrongTroops", "PlayerOtherTroops", "EnemyTargets",
          "ArmyTargets"}},
        {"player, human",
         [](Ref<GameObject> u) { GameModel::RegisterPlayerUnit(u, false, true); }, removePlayer,
         {"PlayerTroops", "PlayerHumanTroops", "EnemyTargets", "ArmyTargets"}},
        {"player, summoned skeleton",
         [](Ref<GameObject> u) { GameModel::RegisterPlayerUnit(u, false, false); },
         removePlayer, {"PlayerTroops", "PlayerOtherTroops", "EnemyTargets", "ArmyTargets"}},
        {"enemy", [](Ref<GameObject> u) { GameModel::RegisterEnemyUnit(u); },
         [](Ref<GameObject> u) { GameModel::UnregisterEnemyUnit(u); },
         {"ArmyTargets", "PlayerTargets"}},
        {"army", [](Ref<GameObject> u) { GameModel::RegisterArmyUnit(u); },
         [](Ref<GameObject> u) { GameModel::UnregisterArmyUnit(u); },
         {"PlayerTargets", "EnemyTargets"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameModel::ResetBattle();
        const Ref<GameObject> unit = NewUnit();
        c.add(unit);
        EXPECT_EQ(ListsHolding(unit), c.lists);
        // ListsHolding looks only for this unit; equal totals show that no other entry slipped in
        // with it.
        EXPECT_EQ(TotalEntries(), c.lists.size());
        c.remove(unit);
        EXPECT_EQ(ListsHolding(unit), Names{});
        EXPECT_EQ(TotalEntries(), 0u);
    }
}

TEST_F(GameModelTest, UnregisterOfAnAbsentUnitChangesNothing) {
    const Ref<GameObject> player = NewUnit("Player");
    const Ref<GameObject> enemy = NewUnit("Enemy");
    const Ref<GameObject> army = NewUnit("Army");
    const Ref<GameObject> stranger = NewUnit("Stranger");
    GameModel::RegisterPlayerUnit(player, true, true);
    GameModel::RegisterEnemyUnit(enemy);
    GameModel::RegisterArmyUnit(army);
    // Copies of the lists, so the comparison below covers the order of the entries as well as
    // their presence.
    std::map<std::string, UnitList> before;
    for (const auto& [name, list] : AllLists()) before[name] = *list;

    GameModel::UnregisterPlayerUnit(stranger);
    GameModel::UnregisterEnemyUnit(stranger);
    GameModel::UnregisterArmyUnit(stranger);
    // A null unit is handled like one that is not in the lists: the call returns and they stay as
    // they were.
    GameModel::UnregisterPlayerUnit(nullptr);

    for (const auto& [name, list] : AllLists()) EXPECT_EQ(*list, before[name]) << name;
}

TEST_F(GameModelTest, DuplicatesAreKeptAndRemovedOneAtATime) {
    const Ref<GameObject> a = NewUnit("A");
    const Ref<GameObject> b = NewUnit("B");
    GameModel::RegisterPlayerUnit(a, false, true);
    GameModel::RegisterPlayerUnit(b, false, true);
    GameModel::RegisterPlayerUnit(a, false, true);
    // Registering does not look for an existing entry: the second a is appended at the end.
    EXPECT_EQ(GameModel::PlayerTroops, (UnitList{a, b, a}));

    // The first matching entry goes.
    GameModel::UnregisterPlayerUnit(a);
    // From {a, b, a} the result is {b, a}. Removing the last match would give {a, b}, and removing
    // every match {b}. The order of the remaining units is kept.
    EXPECT_EQ(GameModel::PlayerTroops, (UnitList{b, a}));
    EXPECT_EQ(GameModel::PlayerHumanTroops, (UnitList{b, a}));
    EXPECT_EQ(GameModel::EnemyTargets, (UnitList{b, a}));

    GameModel::UnregisterPlayerUnit(a);
    EXPECT_EQ(GameModel::PlayerTroops, (UnitList{b}));
    EXPECT_EQ(ListsHolding(a).size(), 0u);
}

TEST_F(GameModelTest, DestroyedUnitStaysCountedUntilUnregistered) {
    // The raw pointer is kept for the Destroy call, while the Ref plays the part of a holder that
    // outlives the object.
    GameObject* object = platform::World::CreateObject("Doomed");
    const Ref<GameObject> unit = object;
    GameModel::RegisterEnemyUnit(unit);

    platform::World::Destroy(object);
    Frames(1);

    ASSERT_EQ(GameModel::PlayerTargets.size(), 1u);
    // The entry stays but leads to no object any more. Code that walks a list must therefore
    // expect a null Get, and a list's size can include destroyed units.
    EXPECT_EQ(GameModel::PlayerTargets[0].Get(), nullptr);
    // A Ref to a destroyed unit still matches its own entry, so a unit can be unregistered after
    // its object is gone.
    GameModel::UnregisterEnemyUnit(unit);
    EXPECT_TRUE(GameModel::PlayerTargets.empty());
    EXPECT_TRUE(GameModel::ArmyTargets.empty());
}

// ---- Orders, results and their events --------------------------------------------------------

// Subscribes to all eleven events and writes down which ones were raised.
struct EventJournal {
    // Names are kept in the order of the calls, so comparing the vectors checks the sequence and
    // not only which events came.
    std::vector<std::string> raised;
    void PlayerArmyOrder() { raised.push_back("PlayerArmyOrder"); }
    void PlayerAttack() { raised.push_back("PlayerAttack"); }
    void PlayerDefend() { raised.push_back("PlayerDefend"); }
    void PlayerWon() { raised.push_back("PlayerWon"); }
    void EnemyArmyOrder() { raised.push_back("EnemyArmyOrder"); }
    void EnemyAttack() { raised.push_back("EnemyAttack"); }
    void EnemyDefend() { raised.push_back("EnemyDefend"); }
    void EnemyWon() { raised.push_back("EnemyWon"); }
    void LocationPressed() { raised.push_back("LocationPressed"); }
    void Victory() { raised.push_back("Victory"); }
    void LevelStarted() { raised.push_back("LevelStarted"); }

    using Method = void (EventJournal::*)();
    // Ties the add and remove calls of one event to the journal method that records it, so
    // subscribing and unsubscribing run over the same table.
    struct Subscription {
        void (*add)(const GameEventHandler&);
        void (*remove)(const GameEventHandler&);
        Method method;
    };
    static std::vector<Subscription> Subscriptions() {
        using G = GameModel;
        using J = EventJournal;
        return {
            {G::AddPlayerArmyOrderHandler, G::RemovePlayerArmyOrderHandler, &J::PlayerArmyOrder},
            {G::AddPlayerAttackHandler, G::RemovePlayerAttackHandler, &J::PlayerAttack},
            {G::AddPlayerDefendHandler, G::RemovePlayerDefendHandler, &J::PlayerDefend},
            {G::AddPlayerWonHandler, G::RemovePlayerWonHandler, &J::PlayerWon},
            {G::AddEnemyArmyOrderHandler, G::RemoveEnemyArmyOrderHandler, &J::EnemyArmyOrder},
            {G::AddEnemyAttackHandler, G::RemoveEnemyAttackHandler, &J::EnemyAttack},
            {G::AddEnemyDefendHandler, G::RemoveEnemyDefendHandler, &J::EnemyDefend},
            {G::AddEnemyWonHandler, G::RemoveEnemyWonHandler, &J::EnemyWon},
            {G::AddLocationPressedHandler, G::RemoveLocationPressedHandler,
             &J::LocationPressed},
            {G::AddVictoryHandler, G::RemoveVictoryHandler, &J::Victory},
            {G::AddLevelStartedHandler, G::RemoveLevelStartedHandler, &J::LevelStarted},
        };
    }
    void SubscribeAll() {
        for (const auto& s : Subscriptions()) s.add(GameEventHandler::Of(this, s.method));
    }
    // A new handler is built from the same object and method, so removal depends on handlers
    // comparing equal by target and method. Handlers hold the journal's address and should be gone
    // before it leaves scope.
    void UnsubscribeAll() {
        for (const auto& s : Subscriptions()) s.remove(GameEventHandler::Of(this, s.method));
    }
};

// One call on the model and the exact sequence of events it must raise.
struct OrderCase {
    const char* what;
    void (*operation)();
    std::vector<std::string> raised;
};

const std::vector<OrderCase>& OrderCases() {
    // Attack, defend and won each raise the side's general order event first and then the specific
    // one, so a handler of PlayerArmyOrder hears all three. The last three calls raise a single
    // event. Together the rows cover all eleven events.
    static const std::vector<OrderCase> cases = {
        {"SetPlayerAttack", GameModel::SetPlayerAttack, {"PlayerArmyOrder", "PlayerAttack"}},
        {"SetPlayerDefend", GameModel::SetPlayerDefend, {"PlayerArmyOrder", "PlayerDefend"}},
        {"SetEnemyAttack", GameModel::SetEnemyAttack, {"EnemyArmyOrder", "EnemyAttack"}},
        {"SetEnemyDefend", GameModel::SetEnemyDefend, {"EnemyArmyOrder", "EnemyDefend"}},
        {"RaisePlayerWon", GameModel::RaisePlayerWon, {"PlayerArmyOrder", "PlayerWon"}},
        {"RaiseEnemyWon", GameModel::RaiseEnemyWon, {"EnemyArmyOrder", "EnemyWon"}},
        {"RaiseVictory", GameModel::RaiseVictory, {"Victory"}},
        {"RaiseLocationPressed", GameModel::RaiseLocationPressed, {"LocationPressed"}},
        {"RaiseLevelStarted", GameModel::RaiseLevelStarted, {"LevelStarted"}},
    };
    return cases;
}

TEST_F(GameModelTest, EachOrderRaisesItsEventsInOrder) {
    EventJournal journal;
    journal.SubscribeAll();
    for (const OrderCase& c : OrderCases()) {
        journal.raised.clear();
        c.operation();
        EXPECT_EQ(journal.raised, c.raised) << c.what;
    }
    journal.UnsubscribeAll();
}

TEST_F(GameModelTest, RemovedHandlersAreNotCalled) {
    EventJournal journal;
    journal.SubscribeAll();
    journal.UnsubscribeAll();
    for (const OrderCase& c : OrderCases()) c.operation();
    EXPECT_TRUE(journal.raised.empty());
    // The empty journal shows that nothing was called; the zero counts show that the handlers are
    // really gone from the events.
    for (auto* event : AllEvents()) EXPECT_EQ(event->Count(), 0u);
}

TEST_F(GameModelTest, ModeSettersSetTheModeBeforeRaising) {
    // Each row starts from the mode opposite to the one it expects, so a setter that did nothing
    // would fail.
    struct Case {
        void (*setter)();
        ArmyMode* mode;
        ArmyMode before;
        ArmyMode after;
    };
    const Case cases[] = {
        {GameModel::SetPlayerAttack, &GameModel::PlayerArmyMode, ArmyMode::Defend,
         ArmyMode::Attack},
        {GameModel::SetPlayerDefend, &GameModel::PlayerArmyMode, ArmyMode::Attack,
         ArmyMode::Defend},
        {GameModel::SetEnemyAttack, &GameModel::EnemyArmyMode, ArmyMode::Defend,
         ArmyMode::Attack},
        {GameModel::SetEnemyDefend, &GameModel::EnemyArmyMode, ArmyMode::Attack,
         ArmyMode::Defend},
    };
    // What the handlers of the order event see.
    static std::vector<std::pair<ArmyMode, ArmyMode>> seen;
    // The plus turns the lambda into a plain function pointer, which rules out captures; that is
    // why the vector it writes to is static.
    auto note = +[] { seen.emplace_back(GameModel::PlayerArmyMode, GameModel::EnemyArmyMode); };
    GameModel::AddPlayerArmyOrderHandler(GameEventHandler::Of(note));
    GameModel::AddEnemyArmyOrderHandler(GameEventHandler::Of(note));
    for (const Case& c : cases) {
        seen.clear();
        GameModel::PlayerArmyMode = ArmyMode::Defend;
        GameModel::EnemyArmyMode = ArmyMode::Defend;
        *c.mode = c.before;
        c.setter();
        EXPECT_EQ(*c.mode, c.after);
        // A setter raises the order event of its own side only, hence one note. The check also
        // guards the access to the first element below.
        ASSERT_EQ(seen.size(), 1u);
        // Each note holds both modes, the player's first; the row's pointer tells which of them
        // the setter was to change.
        const ArmyMode seenMode =
            c.mode == &GameModel::PlayerArmyMode ? seen[0].first : seen[0].second;
        EXPECT_EQ(seenMode, c.after);
    }
    // The results leave both modes alone.
    GameModel::PlayerArmyMode = ArmyMode::Attack;
    // Both modes start as Attack, so a result that put a side back to Defend would be noticed.
    GameModel::EnemyArmyMode = ArmyMode::Attack;
    GameModel::RaisePlayerWon();
    GameModel::RaiseEnemyWon();
    EXPECT_EQ(GameModel::PlayerArmyMode, ArmyMode::Attack);
    EXPECT_EQ(GameModel::EnemyArmyMode, ArmyMode::Attack);
}

// ---- Stored values -------------------------------------------------------------------------

TEST_F(GameModelTest, EmptyStoreReadsTheDefaults) {
    EXPECT_EQ(GameModel::GetLevel(), 1);
    EXPECT_EQ(GameModel::GetPlayerColor(), 0);
    EXPECT_FALSE(GameModel::IsPlayerColorSet());
    EXPECT_FALSE(GameModel::IsTutorialFinished());
    EXPECT_FALSE(GameModel::IsTabShown(3));
    // Unlike the flags above, this one reads as true when its key is missing, so it has to be
    // stored as false after the first launch.
    EXPECT_TRUE(GameModel::IsFirstLaunch());
}

TEST_F(GameModelTest, SettersWriteTheirKeys) {
    struct Case {
        const char* key;
        std::function<void()> write;
        int stored;
    };
    // The keys are spelled out because they are the format of existing saves: under a changed key,
    // a value already stored would no longer be found. Flags are kept as 1 or 0, and a tab's
    // number is appended to its key, so tab 12 uses TAB_SHOWN12.
    const Case cases[] = {
        {"LEVEL", [] { GameModel::SetLevel(7); }, 7},
        {"PLAYER_COLOR", [] { GameModel::SetPlayerColor(3); }, 3},
        {"PLAYER_COLOR_SET", [] { GameModel::SetPlayerColorSet(true); }, 1},
        {"TUTORIAL_FINISHEDA", [] { GameModel::SetTutorialFinished(true); }, 1},
        {"TAB_SHOWN3", [] { GameModel::SetTabShown(3); }, 1},
        {"TAB_SHOWN12", [] { GameModel::SetTabShown(12); }, 1},
        {"FIRST_MISSION_PRESSED", [] { GameModel::SetFirstMissionPressed(true); }, 1},
        {"FIRST_LAUNCH", [] { GameModel::SetFirstLaunch(false); }, 0},
    };
    for (const Case& c : cases) {
        Preferences::DeleteAll();
        c.write();
        // The fallback -99 is not expected by any row, so a setter that wrote under another key
        // would fail here.
        EXPECT_EQ(Preferences::GetInt(c.key, -99), c.stored) << c.key;
    }
}

TEST_F(GameModelTest, ReadersGoToTheStoreEachTime) {
    // The values go straight into the store, past the model's setters, so a copy cached in the
    // model would be out of date and fail.
    Preferences::SetInt("LEVEL", 9);
    Preferences::SetInt("PLAYER_COLOR", 4);
    Preferences::SetInt("PLAYER_COLOR_SET", 1);
    Preferences::SetInt("TUTORIAL_FINISHEDA", 1);
    Preferences::SetInt("FIRST_LAUNCH", 0);
    EXPECT_EQ(GameModel::GetLevel(), 9);
    EXPECT_EQ(GameModel::GetPlayerColor(), 4);
    EXPECT_TRUE(GameModel::IsPlayerColorSet());
    EXPECT_TRUE(GameModel::IsTutorialFinished());
    EXPECT_FALSE(GameModel::IsFirstLaunch());

    GameModel::SetTabShown(3);
    EXPECT_TRUE(GameModel::IsTabShown(3));
    EXPECT_FALSE(GameModel::IsTabShown(4));
    // TAB_SHOWN3 is the beginning of TAB_SHOWN33; the key must match as a whole.
    EXPECT_FALSE(GameModel::IsTabShown(33));
}

TEST_F(GameModelTest, OnlyAStoredOneReadsAsTrue) {
    struct Case {
        const char* key;
        bool (*read)();
    };
    const Case cases[] = {
        {"PLAYER_COLOR_SET", GameModel::IsPlayerColorSet},
        {"TUTORIAL_FINISHEDA", GameModel::IsTutorialFinished},
        {"TAB_SHOWN3", [] { return GameModel::IsTabShown(3); }},
        {"FIRST_LAUNCH", GameModel::IsFirstLaunch},
    };
    for (const Case& c : cases) {
        // The readers compare with 1 instead of testing for non-zero, so 2 and -1 are false too.
        // This also holds for FIRST_LAUNCH, whose missing key reads as true.
        for (int stored : {2, -1, 0}) {
            Preferences::SetInt(c.key, stored);
            EXPECT_FALSE(c.read()) << c.key << " = " << stored;
        }
        Preferences::SetInt(c.key, 1);
        EXPECT_TRUE(c.read()) << c.key << " = 1";
    }
}

// A store whose writes always fail, like a full disk.
class FailingStore : public platform::PreferenceStore {
public:
    // Finds nothing, so readers of the model fall back to their defaults while this store is in
    // use.
    std::optional<platform::PreferenceValue> Get(const std::string&) const override {
        return std::nullopt;
    }
    void Set(const std::string& key, const platform::PreferenceValue&) override {
        throw platform::PreferenceError("cannot write " + key + ": disk full");
    }
    void Delete(const std::string&) override {}
    void DeleteAll() override {}
};

class GameModelFailingStoreTest : public GameModelTest {
protected:
    // The base setup runs first, so it clears and resets with the ordinary store; the failing one
    // is put in only afterwards.
    void SetUp() override {
        GameModelTest::SetUp();
        Preferences::UseStore(std::make_unique<FailingStore>());
    }
    void TearDown() override {
        // A working store goes back in before the base teardown; without this the failing store
        // would stay behind Preferences for later cases.
        Preferences::UseStore(platform::MakeMemoryPreferenceStore());
        GameModelTest::TearDown();
    }
};

TEST_F(GameModelFailingStoreTest, BooleanWritersReportTheFailure) {
    struct Case {
        const char* key;
        bool (*write)();
    };
    const Case cases[] = {
        {"PLAYER_COLOR_SET", [] { return GameModel::SetPlayerColorSet(true); }},
        {"TUTORIAL_FINISHEDA", [] { return GameModel::SetTutorialFinished(true); }},
        {"TAB_SHOWN3", [] { return GameModel::SetTabShown(3); }},
        {"FIRST_MISSION_PRESSED", [] { return GameModel::SetFirstMissionPressed(true); }},
        {"FIRST_LAUNCH", [] { return GameModel::SetFirstLaunch(false); }},
    };
    GameModel::Gold = 321;
    for (const Case& c : cases) {
        // A new capture for each row, so a warning from an earlier row cannot satisfy the check.
        platform::LogCapture capture;
        EXPECT_FALSE(c.write()) << c.key;
        EXPECT_TRUE(capture.Contains(c.key)) << "the warning names the key " << c.key;
    }
    // A failed write must not disturb the running battle, here represented by its gold.
    EXPECT_EQ(GameModel::Gold, 321);
}

TEST_F(GameModelFailingStoreTest, NumberWritersLetTheFailureThrough) {
    // These setters do not turn the error into a result, so their callers must be ready for the
    // exception. SaveLevel is the call that reports a failed level write as false.
    EXPECT_THROW(GameModel::SetLevel(3), platform::PreferenceError);
    EXPECT_THROW(GameModel::SetPlayerColor(2), platform::PreferenceError);
}

TEST_F(GameModelTest, BooleanWriterReportsSuccess) {
    EXPECT_TRUE(GameModel::SetTutorialFinished(true));
    EXPECT_TRUE(GameModel::IsTutorialFinished());
    // The result tells whether the write worked, not which value was written, so storing false
    // also returns true.
    EXPECT_TRUE(GameModel::SetTutorialFinished(false));
    EXPECT_FALSE(GameModel::IsTutorialFinished());
}

// A stored level from outside the game's range (a damaged or edited file) is played within it
// and logged; a win on the highest level keeps it there instead of wrapping to a negative one.
TEST_F(GameModelTest, StoredLevelsStayInRangeAndWinsNeverOverflow) {
    // The level in the store, the level that GetLevel makes of it, and the level stored after one
    // win.
    struct Case {
        int stored;
        int played;
        int afterWin;
    };
    const int max = GameModel::MaxLevel;
    // For example, max + 1 is played as max and a win stores max again, while -1 is played as 0
    // and a win stores 1. Level 0 itself is valid and is not logged.
    const Case cases[] = {
        {0, 0, 1},
        {7, 7, 8},
        {max - 1, max - 1, max},
        {max, max, max},
        {max + 1, max, max},
        {std::numeric_limits<int>::max(), max, max},
        {-1, 0, 1},
        {std::numeric_limits<int>::min(), 0, 1},
    };
    for (const Case& c : cases) {
        Preferences::SetInt("LEVEL", c.stored);
        platform::LogCapture log;
        EXPECT_EQ(GameModel::GetLevel(), c.played) << c.stored;
        // The warning must appear exactly when the stored level was changed on reading: -1 logs
        // "LEVEL holds -1", 7 logs nothing.
        EXPECT_EQ(log.Contains("LEVEL holds " + std::to_string(c.stored)), c.stored != c.played)
            << c.stored;
        EXPECT_TRUE(GameModel::SaveLevel(GameModel::NextLevel(GameModel::GetLevel())));
        EXPECT_EQ(Preferences::GetInt("LEVEL"), c.afterWin) << c.stored;
    }
    // The setter limits the level on writing as well, so the store itself never receives the
    // larger number here.
    GameModel::SetLevel(std::numeric_limits<int>::max());
    EXPECT_EQ(Preferences::GetInt("LEVEL"), max);
}

// Fails the next writes it is told to, then writes as a memory store does.
class FlakyStore : public platform::PreferenceStore {
public:
    explicit FlakyStore(int failures) : _failures(failures) {}
    std::optional<platform::PreferenceValue> Get(const std::string& key) const override {
        return _values->Get(key);
    }
    void Set(const std::string& key, const platform::PreferenceValue& value) override {
        // Counted before the possible throw, so failed writes are included.
        ++attempts;
        if (_failures > 0) {
            --_failures;
            throw platform::PreferenceError("cannot write " + key + ": database is locked");
        }
        _values->Set(key, value);
    }
    void Delete(const std::string&) override {}
    void DeleteAll() override {}

    int attempts = 0;

private:
    int _failures;
    // Holds what was really written; reads go here as well, so they never fail.
    std::unique_ptr<platform::PreferenceStore> _values = platform::MakeMemoryPreferenceStore();
};

TEST_F(GameModelTest, ProgressWritesAreTriedOnceMore) {
    struct Case {
        const char* name;
        std::function<bool()> write;
    };
    const Case cases[] = {
        {"LEVEL", [] { return GameModel::SaveLevel(12); }},
        {"0_3 completed", [] { return LocationInfo("0_3", 0, 0, 0, 0, "", 6, 600, false)
                                          .SetCompleted(true); }},
        {"TUTORIAL_FINISHEDA", [] { return GameModel::SetTutorialFinished(true); }},
    };
    for (const Case& c : cases) {
        // With 0 failures one write is enough. With 1 the first write throws, the second succeeds
        // and nothing is reported as lost. With 2 both throw: the call returns false, logs "(tried
        // twice)" and makes no third attempt.
        for (const int failures : {0, 1, 2}) {
            SCOPED_TRACE(std::string(c.name) + ", " + std::to_string(failures) + " failures");
            auto store = std::make_unique<FlakyStore>(failures);
            // Taken before ownership moves to Preferences. It stays valid until the next UseStore
            // replaces the store, so the attempts are read within the same round.
            FlakyStore& flaky = *store;
            Preferences::UseStore(std::move(store));
            platform::LogCapture log;
            EXPECT_EQ(c.write(), failures < 2);
            EXPECT_EQ(flaky.attempts, failures == 0 ? 1 : 2);
            EXPECT_EQ(log.Contains("(tried twice)"), failures == 2);
        }
    }
    // The last row leaves a FlakyStore in place; this replaces it.
    Preferences::UseStore(platform::MakeMemoryPreferenceStore());
}

// Progress goes into the store's main file when it is written: a write-ahead log damaged
// afterwards (here, in a copy of the files as a crash would leave them) cannot take it back.
TEST_F(GameModelTest, ProgressSurvivesALogDamagedAfterIt) {
    namespace fs = std::filesystem;
    // The process id keeps two runs at the same time apart; removing the folder first drops what
    // an earlier run with the same id may have left.
    const fs::path folder = fs::temp_directory_path() / ("progress-" + std::to_string(getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    const std::string path = (folder / "p.db").string();
    const std::string crashed = (folder / "crashed.db").string();
    Preferences::UseStore(platform::OpenFilePreferenceStore(path));
    // An older level that is stored before the restart. If the later progress were only in the
    // log, the damaged copy would not read 20.
    GameModel::SetLevel(14);
    Preferences::UseStore(nullptr);  // the game ends
    Preferences::UseStore(platform::OpenFilePreferenceStore(path));  // and starts again
    GameModel::SetLevel(20);
    GameModel::SetPlayerColor(3);
    LocationInfo("0_3", 0, 0, 0, 0, "", 6, 600, false).SetCompleted(true);
    // Written last, so the log has content to damage while the progress should already be in the
    // main file.
    Preferences::SetFloat("VOLUME", 0.5f);  // a setting: not progress
    // The files are copied while the store is still open, as closing it would move the log into
    // the main file and leave no log to damage.
    fs::copy_file(path, crashed);
    fs::copy_file(path + "-wal", crashed + "-wal");
    Preferences::UseStore(platform::MakeMemoryPreferenceStore());

    {
        // Opened for reading and writing, because output mode alone would empty the file. The
        // block closes the stream, so the changed byte is on file before the store opens the copy.
        std::fstream wal(crashed + "-wal", std::ios::in | std::ios::out | std::ios::binary);
        // SQLite's log begins with a 32-byte header and each frame with one of 24 bytes, so offset
        // 156 is byte 100 of the first page. The frame's checksum no longer matches, and recovery
        // drops that frame and those after it.
        wal.seekp(32 + 24 + 100);  // into the page of the log's first frame
        wal.put('\x5a');
    }
    Preferences::UseStore(platform::OpenFilePreferenceStore(crashed));
    // Only progress is read back. VOLUME is not checked, since a setting may be lost with the log.
    EXPECT_EQ(GameModel::GetLevel(), 20);
    EXPECT_EQ(GameModel::GetPlayerColor(), 3);
    EXPECT_TRUE(LocationInfo("0_3", 0, 0, 0, 0, "", 6, 600, false).IsCompleted());
    // Lets go of the copied database before its folder is removed.
    Preferences::UseStore(platform::MakeMemoryPreferenceStore());
    fs::remove_all(folder);
}

// ---- Terrain names -------------------------------------------------------------------------

TEST(TerrainTypeTest, NamesFollowTheValues) {
    const std::pair<TerrainType, const char*> cases[] = {
        {TerrainType::Forest, "Forest"},       {TerrainType::Ice, "Ice"},
        {TerrainType::IceSpikes, "IceSpikes"}, {TerrainType::CityZombies, "CityZombies"},
        {TerrainType::Grass, "Grass"},         {TerrainType::Alien, "Alien"},
        {TerrainType::Rocky, "Rocky"},
    };
    for (const auto& [terrain, name] : cases) {
        EXPECT_EQ(TerrainTypeName(terrain), name);
        // The names table is indexed by the enum's number, so its order must follow the values.
        EXPECT_EQ(platform::EnumNames<TerrainType>::Get()[static_cast<int>(terrain)], name);
    }
    // A new terrain needs a name in the table, a row above and a new count here.
    EXPECT_EQ(platform::EnumNames<TerrainType>::Get().size(), 7u);
    // Seven names make 0 to 6 the valid values; 7 is the first past the end, and -1 checks the
    // lower side.
    EXPECT_THROW(TerrainTypeName(static_cast<TerrainType>(7)), std::out_of_range);
    EXPECT_THROW(TerrainTypeName(static_cast<TerrainType>(-1)), std::out_of_range);
}

}  // namespace
