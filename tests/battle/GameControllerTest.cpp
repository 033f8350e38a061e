/*
 * Runs a battle controller frame by frame through deployment, Play, the once-per-second check,
 * victory or defeat, pause, reinforcements and restart. The fixture writes tiny templates and a
 * one-object scene, and replaces the interface hooks with recorders, so a test can compare the
 * order of calls. Game events go into a global list, random draws are scripted or recorded, and
 * time is counted in frames of 1/60 s. A typical test starts the controller, registers units,
 * presses Play, lets the attack order pass, clears the records and then runs up to the check.
 * Hooks, events, time scale and random state are shared by the process, so the fixture resets them
 * after each test.
 */
#include "battle/GameController.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "battle/BattleServices.h"
#include "battle/BattleTypes.h"
#include "battle/GameModel.h"
#include "battle/InvokePause.h"
#include "battle/RegisteredField.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/data/Preferences.h"
#include "platform/data/SceneManager.h"
#include "platform/render/Camera.h"
#include "support/AssetsFixture.h"
#include "support/UnitTemplateTypes.h"

using namespace platform;

namespace {

// SetUp writes an empty template for each of these names. They all begin with "Added", the prefix
// by which Waves() finds them among the root objects.
const std::vector<std::string> kWaves = {
    "AddedEnemiesArmy",    "AddedEnemiesNormal",  "AddedEnemiesNormalA", "AddedEnemiesNormalB",
    "AddedEnemiesNormalC", "AddedEnemiesNormalD", "AddedEnemiesNormal2", "AddedEnemiesNormal3"};

// A created wave: its template's name and where it stands.
struct Wave {
    std::string name;
    float x;
    // Lets whole lists of waves be compared, with x matched exactly. The expected places are whole
    // numbers, which a float holds without rounding.
    bool operator==(const Wave&) const = default;
};

// GoogleTest prints a failed comparison through this operator, for example as
// "AddedEnemiesNormal@70", instead of dumping raw bytes.
std::ostream& operator<<(std::ostream& out, const Wave& w) {
    return out << w.name << "@" << w.x;
}

// What the battle flow asked of the interface, in order.
struct InterfaceCalls {
    std::vector<std::string> calls;
    std::vector<std::string> notification;  // title, text, label
    std::vector<float> pitches;

    // The hooks keep a pointer to this object, so it must stay where it is until Uninstall has
    // run. The fixture holds it as a member and uninstalls in TearDown, before the member is
    // destroyed.
    void Install() {
        auto record = [this](const char* what) {
            // Copies just the pointer to the name, which is enough because every name passed below
            // is a string literal that lives as long as the program.
            return [this, what] { calls.push_back(what); };
        };
        BattleServices::setBattleUI = record("SetBattleUI");
        BattleServices::setPausedUI = record("SetPausedUI");
        BattleServices::setVictoryUI = record("SetVictoryUI");
        BattleServices::setYouLostUI = record("SetYouLostUI");
        BattleServices::setBlackOverlay = record("SetBlackOverlay");
        BattleServices::setBlackLoadingTemp = record("SetBlackLoadingTemp");
        BattleServices::hideFormationButtons = record("HideButtons");
        BattleServices::restartFormationButtons = record("RestartButtons");
        BattleServices::allowShowInterstitial = record("AllowShowInterstitial");
        BattleServices::playVictorySound = record("PlayVictorySound");
        BattleServices::battleStartSound = [this](float pitch) {
            calls.push_back("BattleStartSound");
            pitches.push_back(pitch);
        };
        BattleServices::showNotification = [this](const std::string& title,
                                                  const std::string& text,
                                                  const std::string& label) {
            calls.push_back("ShowNotification");
            notification = {title, text, label};
        };
    }
    // Must empty every hook that Install fills: ten share one signature and go through the loop,
    // the two with parameters follow by hand. A hook added to Install belongs here too, or it
    // would keep a pointer to a destroyed recorder.
    static void Uninstall() {
        for (auto* hook : {&BattleServices::setBattleUI, &BattleServices::setPausedUI,
                           &BattleServices::setVictoryUI, &BattleServices::setYouLostUI,
                           &BattleServices::setBlackOverlay, &BattleServices::setBlackLoadingTemp,
                           &BattleServices::hideFormationButtons,
                           &BattleServices::restartFormationButtons,
                           &BattleServices::allowShowInterstitial,
                           &BattleServices::playVictorySound}) {
            *hook = nullptr;
        }
        BattleServices::battleStartSound = nullptr;
        BattleServices::showNotification = nullptr;
    }
    // Tells whether a call came at all, whatever its place or number; tests that care about order
    // compare the calls list itself.
    bool Called(const std::string& what) const {
        return std::find(calls.begin(), calls.end(), what) != calls.end();
    }
};

// The battle scene's controller on its own, with tiny army and wave templates (empty objects
// named after their paths) and a battle scene to reload.
class GameControllerTest : public AssetsFixture {
protected:
    void SetUp() override {
        AssetsFixture::SetUp();
        RegisterUnitTemplateTypes();
        Preferences::DeleteAll();
        ResetRandom();
        // Armies 0 to 28 cover all that Play can ask for in these tests, because levels above 23
        // draw one of 24 to 28.
        for (int level = 0; level <= 28; ++level) {
            Template("EnemyArmies/EnemyArmyLevel" + std::to_string(level), "{}");
        }
        for (const std::string& wave : kWaves) Template("EnemyArmies/" + wave, "{}");
        // The scene to reload holds a single marker object. Finding "Next battle" in the world
        // therefore means that the reload has happened.
        Write("scenes/scenes.json", R"(["Game"])");
        Write("scenes/Game.json", R"({"objects": [{"name": "Next battle"}]})");
        ui.Install();
    }
    // Hooks and event handlers go before the world is taken down, so nothing raised during the
    // teardown reaches a recorder. The time scale is set back because tests change it, and a
    // failed one may leave it at 0.
    void TearDown() override {
        ResetRandom();
        InterfaceCalls::Uninstall();
        GameModel::OnVictory.Clear();
        GameModel::OnPlayerWon.Clear();
        GameModel::OnEnemyWon.Clear();
        GameModel::OnPlayerAttack.Clear();
        GameModel::OnEnemyAttack.Clear();
        GameModel::OnLevelStarted.Clear();
        GameModel::ResetBattle();
        Time::SetTimeScale(1);
        AssetsFixture::TearDown();
    }
    // Ends a running script, stops recording and drops the recorded draws, so that neither a
    // script nor old draws leak into the next test.
    static void ResetRandom() {
        Random::EndScript();
        Random::SetRecording(false);
        Random::ClearDraws();
    }

    // A controller at `level` that has started (deploy phase).
    GameController* StartController(int level) {
        // The level must be set before the controller starts, since the starting gold depends on
        // it. The one frame afterwards runs the start, which also empties the troop lists, so
        // units have to be added after this call.
        GameModel::SetLevel(level);
        auto* controller = World::CreateObject("GameController")->AddComponent<GameController>();
        Frames(1);
        return controller;
    }
    // A unit is a bare object that neither fights nor dies; it counts as present until a test
    // unregisters it. The two flags decide which troop lists it joins, and so whether the army is
    // large enough for reinforcements.
    static GameObject* AddPlayerUnit(bool isStrong = false, bool isHuman = true) {
        GameObject* unit = World::CreateObject("Player unit");
        GameModel::RegisterPlayerUnit(unit, isStrong, isHuman);
        return unit;
    }
    static GameObject* AddEnemyUnit() {
        GameObject* unit = World::CreateObject("Enemy unit");
        GameModel::RegisterEnemyUnit(unit);
        return unit;
    }
    // Only x varies between tests, because the waves are placed relative to it. The tag marks the
    // camera as the main one.
    static void MainCameraAt(float x) {
        GameObject* camera = World::CreateObject("Main Camera");
        camera->tag = "MainCamera";
        camera->AddComponent<Camera>();
        camera->transform().SetPosition({x, 30, -40});
    }
    // Runs up to the frame of the first once-per-second check after Play (61 frames of 1/60 s
    // are the first to add up to more than a second), given the frames already run since.
    static void UntilFirstCheck(int framesSincePlay = 0) { Frames(61 - framesSincePlay); }
    // Lists the waves in the order of the world's roots, which the expected lists follow. Objects
    // already marked for destruction are left out, as they stay among the roots until the frame
    // ends.
    static std::vector<Wave> Waves() {
        std::vector<Wave> waves;
        for (GameObject* root : World::Roots()) {
            if (root->name.rfind("Added", 0) == 0 && !root->IsDestroyPending()) {
                waves.push_back({root->name, root->transform().Position().x});
            }
        }
        return waves;
    }
    // Keeps only the event lines and cuts off their prefix, which is 11 characters long including
    // the space after the colon.
    static std::vector<std::string> EventLines(const LogCapture& log) {
        std::vector<std::string> events;
        for (const auto& line : log.Lines()) {
            if (line.rfind("LOG EVENT: ", 0) == 0) events.push_back(line.substr(11));
        }
        return events;
    }

    InterfaceCalls ui;
};

// Which game events were raised, in order.
std::vector<std::string> g_events;
// The handlers are plain functions without captured state, which is why they write to a global
// list instead of a member of the fixture.
void OnVictoryRaised() { g_events.push_back("Victory"); }
void OnPlayerWonRaised() { g_events.push_back("PlayerWon"); }
void OnEnemyWonRaised() { g_events.push_back("EnemyWon"); }
void OnPlayerAttackRaised() { g_events.push_back("PlayerAttack"); }
void OnEnemyAttackRaised() { g_events.push_back("EnemyAttack"); }
void OnLevelStartedRaised() { g_events.push_back("LevelStarted"); }

// Starts a fresh record: it empties the list and removes all earlier subscribers before
// subscribing, so calling it twice in a test does not record an event twice. Tests call it late to
// leave out events of the phases before.
void WatchGameEvents() {
    g_events.clear();
    for (auto* event : {&GameModel::OnVictory, &GameModel::OnPlayerWon, &GameModel::OnEnemyWon,
                        &GameModel::OnPlayerAttack, &GameModel::OnEnemyAttack,
                        &GameModel::OnLevelStarted}) {
        event->Clear();
    }
    GameModel::OnVictory.Subscribe(Handler<>::Of(&OnVictoryRaised));
    GameModel::OnPlayerWon.Subscribe(Handler<>::Of(&OnPlayerWonRaised));
    GameModel::OnEnemyWon.Subscribe(Handler<>::Of(&OnEnemyWonRaised));
    GameModel::OnPlayerAttack.Subscribe(Handler<>::Of(&OnPlayerAttackRaised));
    GameModel::OnEnemyAttack.Subscribe(Handler<>::Of(&OnEnemyAttackRaised));
    GameModel::OnLevelStarted.Subscribe(Handler<>::Of(&OnLevelStartedRaised));
}

// ---- Start-up -------------------------------------------------------------------------------

// In a fresh run of the program: "Start App" is written by the first controller only, and
// before its "Start Level".
TEST_F(GameControllerTest, StartAppIsLoggedOncePerProcess) {
    // The threadsafe style runs the child by starting the test program again, so the child has not
    // yet logged "Start App". A plain fork would inherit whatever earlier tests had already
    // logged.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Expectations that fail in the child would not reach the parent, so the result travels as the
    // exit code: 0 if the events are right, otherwise 1.
    EXPECT_EXIT(
        {
            LogCapture log;
            StartController(1);
            World::Destroy(GameController::Instance->gameObject());
            StartController(1);
            const auto events = EventLines(log);
            const bool ok = events.size() >= 3 && events[0] == "Start App" &&
                            events[1] == "Start Level" &&
                            std::count(events.begin(), events.end(), "Start App") == 1 &&
                            std::count(events.begin(), events.end(), "Start Level") == 2;
            World::Clear();  // nothing may outlive the world's own tables at exit
            std::exit(ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(GameControllerTest, StartResetsTheBattleAndEntersTheDeployPhase) {
    GameModel::SetLevel(4);
    // Each value is set to something a fresh battle does not have, so the checks below can tell a
    // real reset from an untouched default. The time scale of 0 also shows that the start does not
    // depend on running time.
    GameModel::Gold = 3;
    GameModel::ReinforcementsArrived = true;
    GameModel::PlayerArmyMode = ArmyMode::Attack;
    AddPlayerUnit();
    Time::SetTimeScale(0);
    WatchGameEvents();
    LogCapture log;

    GameController* controller = StartController(4);

    EXPECT_EQ(GameController::Instance.Get(), controller);
    EXPECT_EQ(Time::TimeScale(), 1.0f);
    // For level 4 the sum is 88 + 60 + 82 = 230. It holds for this level and not for every one:
    // level 1 starts with 97.
    EXPECT_EQ(GameModel::Gold, (40 + 12 * 4) + 15 * 4 + 82) << "the starting gold of level 4";
    EXPECT_TRUE(GameModel::PlayerTroops.empty());
    EXPECT_FALSE(GameModel::ReinforcementsArrived);
    EXPECT_EQ(GameModel::PlayerArmyMode, ArmyMode::Defend);
    EXPECT_EQ(g_events, std::vector<std::string>{"LevelStarted"});
    EXPECT_EQ(controller->CurrentAction(), &GameController::UpdateGoldDisplay);
    EXPECT_FALSE(controller->Game1SecPassed());
    EXPECT_TRUE(controller->IsInvoking("AfterStart"));
    const auto events = EventLines(log);
    EXPECT_NE(std::find(events.begin(), events.end(), "Start Level"), events.end());
    EXPECT_LE(std::count(events.begin(), events.end(), "Started App"), 1)
        << "written at most once in the process";
}

TEST_F(GameControllerTest, DeployPhaseShowsTheGoldEveryFrame) {
    StartController(1);
    int shown = 0;
    // This hook is not among those that InterfaceCalls clears, and it refers to a local variable,
    // so the test has to unset it itself before it returns.
    BattleServices::updateGold = [&] { ++shown; };
    Frames(5);
    BattleServices::updateGold = nullptr;
    EXPECT_EQ(shown, 5);
}

// ---- Play -----------------------------------------------------------------------------------

TEST_F(GameControllerTest, PlayWithoutUnitsOnlyShowsTheNotification) {
    GameController* controller = StartController(3);
    // Recording without a script leaves the draws as they are and only notes them, so an empty
    // list at the end proves that Play stopped before any draw.
    Random::SetRecording(true);
    controller->OnBattlePlay();
    // 30 frames are 0.5 s, well past the 0.22 s after which an attack order would have come.
    Frames(30);

    // The loading cover is asked for even when Play is refused, so that call comes before the
    // count of units.
    EXPECT_EQ(ui.calls, (std::vector<std::string>{"SetBlackLoadingTemp", "ShowNotification"}));
    ASSERT_EQ(ui.notification.size(), 3u);
    EXPECT_EQ(ui.notification[0], "Brisquell");
    EXPECT_EQ(ui.notification[1], "请先添加更多Brisquell单位!:)");
    EXPECT_EQ(ui.notification[2], "Okey!");
    EXPECT_EQ(World::Find("EnemyArmyLevel3"), nullptr);
    EXPECT_EQ(controller->CurrentAction(), &GameController::UpdateGoldDisplay);
    EXPECT_TRUE(Random::Draws().empty());
    EXPECT_EQ(GameModel::PlayerArmyMode, ArmyMode::Defend) << "no attack order";
}

TEST_F(GameControllerTest, PlayStartsTheBattleInOrder) {
    GameController* controller = StartController(5);
    AddPlayerUnit();
    WatchGameEvents();
    controller->OnBattlePlay();

    // No frame has run since Play, so the army and all the interface calls below come from within
    // the call itself; only the attack order is delayed.
    EXPECT_NE(World::Find("EnemyArmyLevel5"), nullptr);
    EXPECT_EQ(ui.calls, (std::vector<std::string>{"SetBlackLoadingTemp", "SetBattleUI",
                                                  "HideButtons", "BattleStartSound"}));
    EXPECT_EQ(ui.pitches, std::vector<float>{1.0f});
    EXPECT_EQ(controller->CurrentAction(), &GameController::BattleTick);
    Frames(12);  // 0.2 s
    EXPECT_TRUE(g_events.empty()) << "the attack order waits 0.22 s";
    // Now 14 frames, or 0.233 s, have passed, just over the delay of 0.22 s. Other tests run 14
    // frames after Play for the same reason.
    Frames(2);
    EXPECT_EQ(g_events, (std::vector<std::string>{"PlayerAttack", "EnemyAttack"}));
}

TEST_F(GameControllerTest, SecondPlayPressBringsNoSecondArmy) {
    GameController* controller = StartController(5);
    AddPlayerUnit();
    AddEnemyUnit();
    controller->OnBattlePlay();
    // No frame lies between the two presses, so the first one must already block the second before
    // it returns.
    controller->OnBattlePlay();
    int armies = 0;
    for (GameObject* root : World::Roots()) armies += root->name == "EnemyArmyLevel5";
    EXPECT_EQ(armies, 1);
}

struct ArmyCase {
    int level;
    // Scripted random values in the order they are used up; an empty list stands for a level that
    // draws nothing.
    std::vector<double> draws;
    int army;
};

// Levels up to 23 have their own army; above, one of 24..28 is drawn (strictly above 0.5).
TEST_F(GameControllerTest, PlayCreatesTheArmyOfTheLevel) {
    // Each draw offers the next army from 25 on, and the first one above 0.5 takes it. At level
    // 57, 0.5 fails for 25 and 0.51 takes 26. If all four draws fail, army 24 is left, as at level
    // 99.
    const std::vector<ArmyCase> cases = {
        {0, {}, 0},
        {1, {}, 1},
        {23, {}, 23},
        {24, {0.6}, 25},
        {57, {0.5, 0.51}, 26},
        {30, {0.1, 0.2, 0.9}, 27},
        {24, {0.1, 0.1, 0.1, 0.51}, 28},
        {99, {0.5, 0.5, 0.5, 0.5}, 24},
    };
    for (const ArmyCase& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        // Removes the controller and army of the case before, so that Find cannot come upon an old
        // army.
        World::Clear();
        GameController* controller = StartController(c.level);
        AddPlayerUnit();
        Random::Script(c.draws);
        controller->OnBattlePlay();
        // An emptied script shows that drawing did not stop early, for instance that the fourth
        // draw was really made before army 24 was chosen.
        EXPECT_EQ(Random::ScriptRemaining(), 0u);
        Random::EndScript();
        const std::string name = "EnemyArmyLevel" + std::to_string(c.army);
        GameObject* army = World::Find(name);
        ASSERT_NE(army, nullptr) << name;
        EXPECT_EQ(army->transform().Position(), Vec3::Zero());
    }
}

TEST_F(GameControllerTest, MissingArmyTemplateEndsPlayBeforeTheBattleStarts) {
    GameController* controller = StartController(5);
    AddPlayerUnit();
    // Deleting the file alone may not be enough, since a loaded template can be served from the
    // cache; clearing it forces the next load to look at the disk.
    std::filesystem::remove(FileOf("EnemyArmies/EnemyArmyLevel5"));
    Resources::ClearCache();
    EXPECT_THROW(controller->OnBattlePlay(), MissingTemplateError);
    // The exception leaves Play before the switch to the battle, so the controller stays in the
    // deploy phase and the battle interface is not shown.
    EXPECT_EQ(controller->CurrentAction(), &GameController::UpdateGoldDisplay);
    EXPECT_FALSE(ui.Called("SetBattleUI"));
}

// ---- The once-per-second check --------------------------------------------------------------

TEST_F(GameControllerTest, CheckRunsOnlyAfterMoreThanASecond) {
    GameController* controller = StartController(2);
    AddPlayerUnit();
    AddEnemyUnit();
    controller->OnBattlePlay();
    // 59 frames are 0.983 s and 61 are 1.017 s. The test steps over frame 60, where the sum lies
    // right at one second.
    Frames(59);
    EXPECT_FALSE(controller->Game1SecPassed());
    Frames(2);
    EXPECT_TRUE(controller->Game1SecPassed());
    EXPECT_EQ(controller->CurrentAction(), &GameController::BattleTick) << "both sides still fight";
}

TEST_F(GameControllerTest, VictoryRaisesTheLevelAndReloadsTheBattle) {
    GameController* controller = StartController(4);
    AddPlayerUnit();
    // The army template is an empty object and registers no enemy, so the first check finds the
    // field clear. One unit is too small an army for reinforcements, which leaves victory.
    controller->OnBattlePlay();
    Frames(14);  // the attack order is out
    WatchGameEvents();
    ui.calls.clear();
    LogCapture log;

    UntilFirstCheck(14);
    EXPECT_EQ(g_events, (std::vector<std::string>{"Victory", "PlayerWon"}));
    EXPECT_EQ(GameModel::GetLevel(), 5);
    EXPECT_TRUE(log.Contains("LOG EVENT: Level_By10 00"));
    EXPECT_EQ(controller->CurrentAction(), &GameController::VictoryIdle);
    EXPECT_EQ(ui.calls, std::vector<std::string>{"AllowShowInterstitial"});

    // The victory screen comes two seconds after the check: 118 frames are 1.97 s and the next
    // four reach 2.03 s.
    Frames(118);  // 1.97 s after the victory
    EXPECT_EQ(ui.calls, std::vector<std::string>{"AllowShowInterstitial"});
    Frames(4);
    EXPECT_EQ(ui.calls, (std::vector<std::string>{"AllowShowInterstitial", "PlayVictorySound",
                                                  "SetVictoryUI"}));
    EXPECT_EQ(GameModel::GetLevel(), 5) << "raised once";
    // Counted from the victory, 297 frames are 4.95 s and 301 are 5.02 s, on either side of the
    // reload at five seconds.
    Frames(175);  // 4.95 s
    EXPECT_EQ(World::Find("Next battle"), nullptr);
    Frames(4);
    EXPECT_NE(World::Find("Next battle"), nullptr) << "the battle scene is loaded again";
    // The loaded scene holds just the marker object, so the old controller is gone and the
    // reference to it reads as null.
    EXPECT_EQ(GameController::Instance.Get(), nullptr);
}

TEST_F(GameControllerTest, VictoryLogsTheTensOfTheNewLevel) {
    // The units digit becomes 0, so 15 gives 10 and 123 gives 120; levels below ten give two
    // zeros.
    for (auto [newLevel, text] : std::vector<std::pair<int, std::string>>{
             {1, "Level_By10 00"}, {5, "Level_By10 00"}, {9, "Level_By10 00"},
             {10, "Level_By10 10"}, {15, "Level_By10 10"}, {30, "Level_By10 30"},
             {123, "Level_By10 120"}}) {
        EXPECT_EQ(GameController::LevelByTenEvent(newLevel), text);
    }
    // Winning level 29 makes 30, so the event must use the new level and not the one just played.
    // The army is drawn at random here, and any result works because all five templates exist.
    GameController* controller = StartController(29);
    AddPlayerUnit();
    controller->OnBattlePlay();
    LogCapture log;
    UntilFirstCheck();
    EXPECT_EQ(GameModel::GetLevel(), 30);
    EXPECT_TRUE(log.Contains("LOG EVENT: Level_By10 30"));
}

// A memory store whose next writes of the level fail, like a full disk or a file another
// program holds locked.
class LevelWritesFail : public PreferenceStore {
public:
    LevelWritesFail(int level, int failures) : _failures(failures) {
        // Written straight to the inner store, so the starting level neither counts as an attempt
        // nor uses up a failure.
        _values->Set("LEVEL", level);
    }
    std::optional<PreferenceValue> Get(const std::string& key) const override {
        return _values->Get(key);
    }
    // Counts every write of the level, failed or not, and throws while failures remain. Other keys
    // pass straight through, so the rest of the battle can store its values.
    void Set(const std::string& key, const PreferenceValue& value) override {
        if (key == "LEVEL") {
            ++attempts;
            if (_failures > 0) {
                --_failures;
                throw PreferenceError("Preference store test.db: cannot write key 'LEVEL': full");
            }
        }
        _values->Set(key, value);
    }
    void Delete(const std::string& key) override { _values->Delete(key); }
    void DeleteAll() override { _values->DeleteAll(); }

    // Static because Preferences takes ownership of the store, and the test can still read the
    // count without a pointer to it. It outlives each store, so every round has to set it back to
    // 0.
    static inline int attempts = 0;

private:
    int _failures;
    std::unique_ptr<PreferenceStore> _values = MakeMemoryPreferenceStore();
};

// The victory is played out once whatever the store does; a failed write is tried once more,
// and only when that fails too is the player told, in the message window.
TEST_F(GameControllerTest, AVictoryWhoseSaveFailsIsRetriedOnceThenToldOnScreen) {
    // With 1 failure the retry succeeds and the level becomes 7. With 2 both writes fail and it
    // stays 6. With 1000 the count of attempts must still be 2, which rules out endless retrying.
    for (const int failures : {1, 2, 1000}) {
        SCOPED_TRACE(std::to_string(failures) + " failed writes");
        GameController* controller = StartController(6);
        // Swapped in after StartController, whose SetLevel would otherwise use up one of the
        // planned failures.
        Preferences::UseStore(std::make_unique<LevelWritesFail>(6, failures));
        LevelWritesFail::attempts = 0;
        AddPlayerUnit();
        controller->OnBattlePlay();
        Frames(14);  // the attack order is out
        WatchGameEvents();
        ui.calls.clear();
        LogCapture log;

        UntilFirstCheck(14);
        // Four seconds after the check the victory screen is due but the reload at five seconds is
        // not, so a repeated victory would show up in the events.
        Frames(60 * 4);
        const bool saved = failures < 2;
        EXPECT_EQ(g_events, (std::vector<std::string>{"Victory", "PlayerWon"})) << "once";
        EXPECT_EQ(LevelWritesFail::attempts, 2);
        EXPECT_EQ(GameModel::GetLevel(), saved ? 7 : 6);
        EXPECT_EQ(ui.Called("ShowNotification"), !saved);
        if (!saved) {
            EXPECT_EQ(ui.notification, (std::vector<std::string>{GameModel::SaveFailedTitle,
                                                                 GameModel::SaveFailedText,
                                                                 GameModel::SaveFailedButton}));
            EXPECT_TRUE(log.Contains("Could not store LEVEL (tried twice)"));
        }
        Frames(60);
        EXPECT_NE(World::Find("Next battle"), nullptr) << "the next battle still comes";

        // Each round ends by putting back a working store and clearing world, battle and records,
        // so that the next one does not see this round's message or level.
        Preferences::UseStore(MakeMemoryPreferenceStore());
        World::Clear();
        GameModel::ResetBattle();
        ui.calls.clear();
        ui.notification.clear();
    }
}

TEST_F(GameControllerTest, BothSidesGoneInOneCheckIsAVictory) {
    GameController* controller = StartController(3);
    GameObject* unit = AddPlayerUnit();
    controller->OnBattlePlay();
    // The unit has to be there for Play and can only be taken away afterwards. With no enemy
    // registered either, both sides are empty at the check, and the empty enemy side decides.
    GameModel::UnregisterPlayerUnit(unit);
    Frames(14);
    WatchGameEvents();
    UntilFirstCheck(14);
    EXPECT_EQ(g_events, (std::vector<std::string>{"Victory", "PlayerWon"}));
    EXPECT_EQ(GameModel::GetLevel(), 4);
}

TEST_F(GameControllerTest, DefeatKeepsTheLevelAndReloadsSooner) {
    GameController* controller = StartController(6);
    GameObject* unit = AddPlayerUnit();
    // The enemy stays registered to the end, so the loss of the single player unit is a defeat and
    // not the victory that two empty sides give.
    AddEnemyUnit();
    controller->OnBattlePlay();
    Frames(14);
    GameModel::UnregisterPlayerUnit(unit);
    WatchGameEvents();
    ui.calls.clear();
    // Recording begins after Play, so an empty list shows that a defeat does not roll for
    // reinforcements.
    Random::SetRecording(true);

    UntilFirstCheck(14);
    EXPECT_EQ(g_events, std::vector<std::string>{"EnemyWon"});
    EXPECT_EQ(controller->CurrentAction(), &GameController::DefeatIdle);
    EXPECT_EQ(ui.calls, std::vector<std::string>{"AllowShowInterstitial"});
    EXPECT_EQ(GameModel::GetLevel(), 6);
    EXPECT_TRUE(Random::Draws().empty());
    EXPECT_TRUE(controller->IsInvoking("AfterDefeat"));

    Frames(118);  // 1.97 s
    EXPECT_FALSE(ui.Called("SetYouLostUI"));
    Frames(4);
    EXPECT_TRUE(ui.Called("SetYouLostUI"));
    EXPECT_FALSE(ui.Called("SetVictoryUI"));
    // Counted from the defeat, 147 frames are 2.45 s and 152 are 2.53 s: the reload comes at 2.5
    // s, half the wait after a victory.
    Frames(25);  // 2.45 s
    EXPECT_EQ(World::Find("Next battle"), nullptr);
    Frames(5);
    EXPECT_NE(World::Find("Next battle"), nullptr);
    EXPECT_EQ(GameModel::GetLevel(), 6) << "the same level is played again";
}

TEST_F(GameControllerTest, DefeatRunsTimeAtFullSpeed) {
    GameController* controller = StartController(6);
    Time::SetTimeScale(0.3f);
    controller->SetYouLost();
    EXPECT_EQ(Time::TimeScale(), 1.0f);
}

TEST_F(GameControllerTest, PauseHoldsTheChecksAndTheDelayedCalls) {
    // The controller is built from a template here because its two references to camera components
    // must be wired to children. InvokePause serves as a plain component whose enabled state can
    // be watched.
    Template("Rig", R"({"components": {"GameController": {"_inertia": "Drag",
                          "_moveCamera": "Target"}},
                        "children": [{"name": "Drag", "components": {"InvokePause": {}}},
                                     {"name": "Target", "components": {"InvokePause": {}}}]})");
    GameModel::SetLevel(2);
    GameObject* rig = Instantiate(Resources::Load("Rig"));
    auto* controller = rig->GetComponent<GameController>();
    Component* drag = rig->FindChild("Drag")->GetComponent<InvokePause>();
    Component* target = rig->FindChild("Target")->GetComponent<InvokePause>();
    Frames(1);
    AddPlayerUnit();
    controller->OnBattlePlay();
    EXPECT_TRUE(drag->Enabled() && target->Enabled());
    WatchGameEvents();
    Frames(6);  // 0.1 s

    controller->OnButtonPause();
    EXPECT_EQ(Time::TimeScale(), 0.0f);
    EXPECT_FALSE(drag->Enabled());
    EXPECT_FALSE(target->Enabled());
    EXPECT_TRUE(ui.Called("SetPausedUI"));
    // At a time scale of 0 these 300 frames add no game time, though at normal speed they would be
    // five seconds, enough for both the order and several checks.
    Frames(300);
    EXPECT_TRUE(g_events.empty()) << "neither the attack order nor a check";
    EXPECT_FALSE(controller->Game1SecPassed());
    EXPECT_EQ(GameModel::GetLevel(), 2);

    ui.calls.clear();
    controller->OnButtonResume();
    EXPECT_EQ(Time::TimeScale(), 1.0f);
    EXPECT_TRUE(drag->Enabled() && target->Enabled());
    EXPECT_EQ(ui.calls, std::vector<std::string>{"SetBattleUI"});
    // Six frames ran before the pause, so these eight make 14 and the attack order falls due: the
    // delay goes on where it stopped instead of starting again.
    Frames(8);
    EXPECT_EQ(g_events, (std::vector<std::string>{"PlayerAttack", "EnemyAttack"}));
    // Brings the total to 64 running frames, past the 61 that the first check needs. The field has
    // no enemies, so the check is a victory and raises level 2 to 3.
    Frames(50);
    EXPECT_EQ(GameModel::GetLevel(), 3) << "the check ran once the game went on";
}

// ---- Reinforcements -------------------------------------------------------------------------

struct ReinforcementCase {
    std::string name;
    int level;
    int humans;
    int others;  // of which `strong` are strong
    int strong;
    float cameraX;
    std::vector<double> draws;
    // False means that the check ended in victory, so the level is expected to be one higher; true
    // means the battle goes on at the same level.
    bool reinforced;
    std::vector<Wave> waves;
};

TEST_F(GameControllerTest, ReinforcementsFollowArmySizeLevelAndCameraSide) {
    // Waves stand 70 from the camera, or 110 for D, and no further than 110 on the enemy's side: a
    // camera at 50 gives 110 and not 120. On the swapped side the distance is subtracted, so 21 -
    // 110 is -89 and 50 - 70 is -20. A draw of exactly 0.5 does not pick a wave, and D comes when
    // no other was picked.
    const std::vector<ReinforcementCase> cases = {
        {"level 8 is too low: one draw, then victory", 8, 20, 0, 0, 0, {0.5}, false, {}},
        {"small army: no draw at all", 12, 12, 4, 0, 0, {}, false, {}},
        {"draw of exactly 0.9 is not below it", 12, 13, 0, 0, 0, {0.9}, false, {}},
        {"13 humans at level 9: one normal wave ahead of the camera", 9, 13, 0, 0, 0,
         {0.89, 0.6}, true, {{"AddedEnemiesNormal", 70}}},
        {"5 others count, A needs level 36, B", 16, 0, 5, 0, 10,
         {0.1, 0.4, 0.9, 0.7}, true, {{"AddedEnemiesNormalB", 80}}},
        {"last wave D goes further out", 21, 13, 0, 0, 0,
         {0.1, 0.5, 0.5, 0.5, 0.5}, true, {{"AddedEnemiesNormalD", 110}}},
        {"C from level 21", 21, 13, 0, 0, 0,
         {0.1, 0.1, 0.1, 0.1, 0.6}, true, {{"AddedEnemiesNormalC", 70}}},
        {"A from level 36", 36, 13, 0, 0, 0,
         {0.1, 0.1, 0.6}, true, {{"AddedEnemiesNormalA", 70}, {"AddedEnemiesNormal", 70}}},
        {"camera at 20 is still the player's side; D stays on the ground", 9, 13, 0, 0, 20,
         {0.1, 0.1, 0.1, 0.1, 0.1}, true, {{"AddedEnemiesNormalD", 110}}},
        {"camera past 20: the waves swap sides", 9, 13, 0, 0, 21,
         {0.1, 0.1, 0.1, 0.1, 0.1}, true, {{"AddedEnemiesNormalD", -89}}},
        {"army waves with a heads coin swap the sides", 16, 0, 6, 0, 0,
         {0.1, 0.7, 0.8, 0.2, 0.2, 0.7}, true,
         {{"AddedEnemiesArmy", 70}, {"AddedEnemiesArmy", 70}, {"AddedEnemiesNormalB", -70}}},
        {"army waves near the enemy castle stay on the ground", 15, 23, 0, 0, 50,
         {0.1, 0.2, 0.9}, true, {{"AddedEnemiesArmy", 110}, {"AddedEnemiesNormal", -20}}},
        {"big army at level 31: every extra wave", 31, 0, 14, 3, 60,
         {0.2, 0.2, 0.3, 0.9, 0.9}, true,
         {{"AddedEnemiesArmy", 110}, {"AddedEnemiesArmy", 110}, {"AddedEnemiesNormal", -10},
          {"AddedEnemiesNormal2", -10}, {"AddedEnemiesNormal3", -10}, {"AddedEnemiesNormal", -10}}},
        {"three strong units bring wave 2 at D's place", 9, 13, 3, 3, 0,
         {0.1, 0.1, 0.1, 0.1, 0.1}, true,
         {{"AddedEnemiesNormalD", 110}, {"AddedEnemiesNormal2", 110}}},
    };
    for (const ReinforcementCase& c : cases) {
        SCOPED_TRACE(c.name);
        World::Clear();
        MainCameraAt(c.cameraX);
        GameController* controller = StartController(c.level);
        for (int i = 0; i < c.humans; ++i) AddPlayerUnit(false, true);
        // The first units of the group are the strong ones: with 14 others and 3 strong, numbers 0
        // to 2 are strong and the remaining 11 are not.
        for (int i = 0; i < c.others; ++i) AddPlayerUnit(i < c.strong, false);
        controller->OnBattlePlay();
        Frames(14);
        WatchGameEvents();
        // Set after Play because levels above 23, such as 31 and 36 in the table, draw their army
        // there and would take values meant for the check.
        Random::Script(c.draws);

        UntilFirstCheck(14);
        EXPECT_EQ(Random::ScriptRemaining(), 0u);
        Random::EndScript();
        EXPECT_EQ(Waves(), c.waves);
        EXPECT_EQ(GameModel::ReinforcementsArrived, c.reinforced);
        EXPECT_EQ(GameModel::GetLevel(), c.reinforced ? c.level : c.level + 1);
        if (c.reinforced) {
            EXPECT_EQ(controller->CurrentAction(), &GameController::BattleTick);
            EXPECT_TRUE(g_events.empty());
            // Reinforcements bring a new attack order with the same delay, so the events are empty
            // at the check and both orders appear 14 frames later.
            Frames(14);
            EXPECT_EQ(g_events, (std::vector<std::string>{"PlayerAttack", "EnemyAttack"}));
        }
    }
}

// The waves are empty here, so the next check finds the field clear again and sends more.
TEST_F(GameControllerTest, EveryLaterEmptyCheckCanSendMoreWaves) {
    MainCameraAt(0);
    GameController* controller = StartController(9);
    for (int i = 0; i < 13; ++i) AddPlayerUnit();
    controller->OnBattlePlay();
    // Every check with a clear field uses two values: 0.1 is below 0.9 and grants reinforcements,
    // and 0.6 is above 0.5 and picks the normal wave.
    Random::Script({0.1, 0.6});
    UntilFirstCheck();
    Random::Script({0.1, 0.6});
    // The count of seconds begins anew at each check, so the next one needs another 61 frames.
    UntilFirstCheck();
    EXPECT_EQ(Random::ScriptRemaining(), 0u);
    EXPECT_EQ(Waves().size(), 2u);
    // 0.95 is not below 0.9, so one draw settles the check and the level goes from 9 to 10.
    Random::Script({0.95});
    UntilFirstCheck();
    EXPECT_EQ(GameModel::GetLevel(), 10) << "then a draw of 0.95 lets the player win";
}

// ---- Restart and clear army -----------------------------------------------------------------

TEST_F(GameControllerTest, RestartCoversTheScreenAndReloadsAtOnce) {
    GameController* controller = StartController(2);
    GameObject* parent = World::CreateObject("Sound");
    // As a child the music would go with its parent when the scene is replaced. The checks below
    // show that the restart detaches it and leaves it where it stood.
    GameObject* music = World::CreateObject("Music");
    music->SetParent(parent);
    music->transform().SetPosition({3, 4, 5});

    controller->OnRestart();
    EXPECT_EQ(ui.calls, std::vector<std::string>{"SetBlackOverlay"});
    EXPECT_EQ(music->Parent(), nullptr);
    EXPECT_EQ(music->transform().Position(), (Vec3{3, 4, 5}));
    // The load is still pending when the call returns and takes place in the next frame, so the
    // music could be examined above before the old scene goes.
    EXPECT_TRUE(SceneManager::HasPendingLoad());
    Frames(1);
    EXPECT_NE(World::Find("Next battle"), nullptr);
}

TEST_F(GameControllerTest, ClearArmyRefundsTheGoldAndForgetsTheUnits) {
    GameController* controller = StartController(1);
    ASSERT_EQ(GameModel::Gold, 97);
    // One strong unit, one human and one other, so that each of the player's troop lists has an
    // entry to lose.
    std::vector<Ref<GameObject>> units = {AddPlayerUnit(true, false), AddPlayerUnit(false, true),
                                          AddPlayerUnit(false, false)};
    // Taken off by hand and tied to no unit, yet the clearing brings back the full 97.
    GameModel::Gold -= 30;
    LogCapture log;

    controller->ClearPlayerCharacters();
    EXPECT_EQ(GameModel::Gold, 97);
    EXPECT_TRUE(ui.Called("RestartButtons"));
    EXPECT_TRUE(log.Contains(" GameModel.PlayerTroops = 0"));
    for (const UnitList* list :
         {&GameModel::PlayerTroops, &GameModel::PlayerStrongTroops, &GameModel::PlayerHumanTroops,
          &GameModel::PlayerOtherTroops, &GameModel::EnemyTargets, &GameModel::ArmyTargets}) {
        EXPECT_TRUE(list->empty()) << "no stale entry is left to count for reinforcements";
    }
    // The lists are emptied within the call, but the objects go with the next frame; after that
    // the references read as false.
    Frames(1);
    for (const auto& unit : units) EXPECT_FALSE(unit);
}

// A cleared army of 13 humans no longer brings reinforcements after new units were deployed.
TEST_F(GameControllerTest, ClearedUnitsDoNotCountTowardsReinforcements) {
    GameController* controller = StartController(12);
    // 13 humans are just enough for a draw, as the table of cases shows for level 12. If clearing
    // left them counted, the check below would record one.
    for (int i = 0; i < 13; ++i) AddPlayerUnit();
    controller->ClearPlayerCharacters();
    // Play needs at least one unit, and a single one is far below the size that brings
    // reinforcements, so the check gives victory and level 13.
    AddPlayerUnit();
    controller->OnBattlePlay();
    Random::SetRecording(true);
    UntilFirstCheck();
    EXPECT_TRUE(Random::Draws().empty());
    EXPECT_EQ(GameModel::GetLevel(), 13);
}

}  // namespace
