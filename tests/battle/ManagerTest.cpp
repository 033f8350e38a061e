/*
 * Plays small battles from generated scene files and checks how the manager starts them, decides
 * them and leaves them. A test picks the mission and scenery, StartBattle writes and loads the
 * scene and runs its first frame, and the test then steps time in quarter seconds while reading
 * panels, texts and the active scene. Much of the state is global: GameModel, the manager's static
 * flags, preferences, service hooks and the time scale, so SetUp puts in known values and a test
 * that plays several battles clears the world between them. The closing part is separate: it
 * instantiates the background templates and measures whether their scenery keeps off the battle
 * ground.
 */
#include "battle/Manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "battle/BattleServices.h"
#include "battle/BattleTypes.h"
#include "battle/Castle.h"
#include "battle/Character.h"
#include "battle/CharacterManager.h"
#include "battle/CrouchCover.h"
#include "battle/GameModel.h"
#include "battle/LocationInfo.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/data/Preferences.h"
#include "platform/data/Resources.h"
#include "platform/data/SceneManager.h"
#include "platform/navigation/Navigation.h"
#include "platform/physics/Physics.h"
#include "platform/render/Render.h"
#include "platform/ui/UI.h"
#include "support/AssetsFixture.h"
#include "support/UnitTemplateTypes.h"

using namespace platform;

namespace {

// Frames that add up exactly, so "more than 30 s" can be told from "30 s".
constexpr float kStep = 0.25f;

// Settings written into the manager's component in the scene file. Left at their defaults, no
// victory rule is active. The fade speed is in alpha per second, so 2 clears the start panel in
// half a second.
struct Mission {
    bool destroyCastle = false;
    int killEnemies = 0;
    int timeSeconds = 0;
    float fadespeed = 2;
};

// Which content files exist. Without the player's castle the battle is lost in its first frame;
// without the map scene the return fails and the battle stays loaded, which lets a test count
// attempts to leave.
struct Scenery {
    bool playerCastle = true;
    bool enemyCastle = true;
    bool mapScene = true;
};

// A battle scene with the manager, its panels (as the game's scene carries them, without
// layout), walkable ground, the castles of location 0 and scenes to return to.
class ManagerTest : public AssetsFixture {
protected:
    void SetUp() override {
        AssetsFixture::SetUp();
        RegisterUnitTemplateTypes();
        NavMesh::Clear();
        Physics::Reset();
        Preferences::DeleteAll();
        Random::EndScript();
        // Background and castle indexes are 0 because WriteContent provides only the templates
        // with that number.
        GameModel::LocationInfo =
            std::make_shared<LocationInfo>("1_2", 0, 0, 0, 0, "Test location", 0, 300, false);
        // Index 2 at level 7 is neither the tutorial nor a location that leads to an ending, so a
        // plain victory returns to the map.
        GameModel::LocationIndex = 2;
        GameModel::SetLevel(7);
        GameModel::PlayerGoldMiners.clear();
        GameModel::Gold = 0;
        Manager::enemiesKilled = 0;
        // These hooks capture the fixture, so TearDown has to clear them before it is gone;
        // otherwise a later call would reach a dead object.
        BattleServices::playVictorySound = [this] { ++victorySounds; };
        BattleServices::isSettingsMenuShown = [this] { return settingsOpen; };
    }

    void TearDown() override {
        Random::EndScript();
        BattleServices::playVictorySound = nullptr;
        BattleServices::isSettingsMenuShown = nullptr;
        GameModel::LocationInfo = nullptr;
        AssetsFixture::TearDown();
        NavMesh::Clear();
        Physics::Reset();
        Preferences::DeleteAll();
    }

    void WriteContent(const Scenery& scenery) {
        // "Map" stays in the scene list even when its file is left out, so that case is a listed
        // scene that cannot be loaded.
        Write("scenes/scenes.json", R"(["Game", "Map", "Outro0"])");
        if (scenery.mapScene) Write("scenes/Map.json", R"({ "objects": [ { "name": "Map" } ] })");
        Write("scenes/Outro0.json", R"({ "objects": [ { "name": "Outro" } ] })");
        Template("Backgrounds/Background0", R"({ "children": [ { "name": "Hill" } ] })");
        if (scenery.playerCastle) {
            Template("PlayerCastles/PlayerCastle0", R"({ "tag": "Player Castle",
                "components": { "Castle": { "lives": 250 } } })");
        }
        if (scenery.enemyCastle) {
            // The enemy castle is two tagged parts with 120 and 80 lives. The split shows that
            // strength is summed over parts (200) and that the castle rule has to wait for both to
            // go.
            Template("EnemyCastles/EnemyCastle0", R"({ "children": [
                { "name": "Tower", "tag": "Enemy Castle",
                  "components": { "Castle": { "lives": 120 } } },
                { "name": "Wall", "tag": "Enemy Castle",
                  "components": { "Castle": { "lives": 80 } } }
            ] })");
        }
    }

    // Builds the scene as JSON text around the mission's values. Object names and nesting matter:
    // tests look panels up by name, and the buttons reach the manager through the "Mission
    // manager" object and a method name, as bindings in a scene file do.
    static std::string SceneText(const Mission& m) {
        // JSON wants the words true and false, while std::to_string on a bool would give 1 or 0.
        auto b = [](bool v) { return v ? std::string("true") : std::string("false"); };
        auto button = [](const std::string& name, const std::string& method,
                         const std::string& label) {
            return R"({ "name": ")" + name + R"(", "components": { "Button": { "onClick": [
                { "target": "Mission manager", "component": "Manager", "method": ")" + method +
                   R"(" } ] } }, "children": [ { "name": "Label",
                "components": { "Text": { "text": ")" + label + R"(" } } } ] })";
        };
        auto text = [](const std::string& name) {
            return R"({ "name": ")" + name + R"(", "components": { "Text": {} } })";
        };
        auto bar = [](const std::string& name) {
            return R"({ "name": ")" + name + R"(", "components": { "Image": {} } })";
        };
        // Apart from the minimap the panels are written as active, so a panel found hidden after
        // the first frame was hidden by the manager. The start panel's image begins at alpha 1,
        // the value the fade counts down from.
        return R"({ "objects": [
            { "name": "Battle ground", "position": [0, -0.5, 0], "components": {
                "NavMeshSurface": { "size": [60, 1, 40] } } },
            { "name": "Mission manager", "components": { "CharacterManager": {}, "Manager": {
                "destroyCastle": )" + b(m.destroyCastle) +
               R"(, "killEnemies": )" + std::to_string(m.killEnemies) +
               R"(, "timeSeconds": )" + std::to_string(m.timeSeconds) +
               R"(, "fadespeed": )" + std::to_string(m.fadespeed) +
               R"(, "Minimap": "Canvas/Minimap" } } },
            { "name": "Canvas", "components": { "Canvas": {} }, "children": [
                { "name": "Game panel", "children": [
                    )" + bar("Player castle strength bar") + ", " +
               bar("Enemy castle strength bar") + ", " + text("Player castle strength text") +
               ", " + text("Enemy castle strength text") + ", " + text("Amount of units label") +
               ", " + button("Show/hide units", "showHideUnits", "-") + ", " +
               button("Show/hide minimap", "showHideMinimap", "+") + ", " +
               R"({ "name": "Character panel" } ] },
                { "name": "Mission", "children": [ )" + text("Mission text") + R"( ] },
                { "name": "Minimap", "active": false },
                { "name": "Game over panel" },
                { "name": "Victory panel" },
                { "name": "Start panel", "components": { "Image": { "color": [0, 0, 0, 1] } },
                  "children": [ { "name": "Start title" }, { "name": "Start button" } ] }
            ] }
        ] })";
    }

    // Loads the battle and runs its first frame, in which the manager starts.
    Manager& StartBattle(const Mission& mission = {}, const Scenery& scenery = {}) {
        // Files have to be written before the load that reads them. The frame run here already
        // counts: a fade at 2 per second stands at 0.5 when this returns.
        WriteContent(scenery);
        Write("scenes/Game.json", SceneText(mission));
        SceneManager::LoadSceneNow("Game");
        EXPECT_EQ(SceneManager::ActiveSceneName(), "Game");
        Frames(1, kStep);
        Manager* manager = World::FindObjectOfType<Manager>();
        EXPECT_NE(manager, nullptr);
        return *manager;
    }

    // Runs frames until the manager's battle time reaches `seconds`.
    static void RunUntil(const Manager& manager, float seconds) {
        while (manager.BattleTime() < seconds) World::Step(kStep);
    }

    // Objects by name whether or not they are shown.
    static GameObject* Object(const std::string& name) {
        // Walks the roots and their descendants directly, since most of the panels asked for are
        // hidden at some point. The first match wins, so names in the scene have to be unique.
        for (GameObject* root : World::Roots()) {
            if (root->name == name) return root;
            if (GameObject* found = root->FindDescendant(name)) return found;
        }
        ADD_FAILURE() << "no object named " << name;
        return nullptr;
    }
    static bool Shown(const std::string& name) { return Object(name)->ActiveSelf(); }
    static std::string TextOf(const std::string& name) {
        // A button's text sits on its "Label" child and a plain text on the object itself;
        // searching the children covers both, and the flag takes in inactive ones.
        return Object(name)->GetComponentInChildren<Text>(true)->text;
    }

    // Counts calls of the victory sound hook; a test that plays several battles sets it back to 0
    // itself.
    int victorySounds = 0;
    // Read by the hook each time the manager asks, so a test opens or closes the settings menu
    // just by changing it.
    bool settingsOpen = false;
};

// ---- Start ------------------------------------------------------------------------------

TEST_F(ManagerTest, StartBuildsTheLocationAndSetsThePanels) {
    // Both flags are static and could be left over from an earlier battle. They are set on purpose
    // here, so the checks below prove that the start clears them.
    Manager::gameOver = true;
    Manager::victory = true;
    LogCapture log;
    Manager& manager = StartBattle();

    EXPECT_EQ(Manager::Instance.Get(), &manager);
    EXPECT_EQ(log.Count("GameModel.LocationInfo.BackgroundIndex = 0"), 1);
    EXPECT_NE(World::Find("Background0"), nullptr);
    EXPECT_EQ(World::FindGameObjectsWithTag("Enemy Castle").size(), 2u);
    EXPECT_EQ(World::FindGameObjectsWithTag("Player Castle").size(), 1u);
    // The battle's one navigation mesh is built once the battlefield stands.
    EXPECT_TRUE(NavMesh::HasMesh());

    EXPECT_FALSE(Manager::gameOver);
    EXPECT_FALSE(Manager::victory);
    EXPECT_EQ(Manager::StartMenu.Get(), Object("Start panel"));
    EXPECT_TRUE(Shown("Start panel"));
    // The scene file has the title and button active; the start hides them and leaves only the
    // panel's image to fade.
    EXPECT_FALSE(Shown("Start title"));
    EXPECT_FALSE(Shown("Start button"));
    EXPECT_FALSE(Shown("Game over panel"));
    EXPECT_FALSE(Shown("Victory panel"));
    EXPECT_FALSE(Shown("Game panel"));
    EXPECT_FALSE(Shown("Mission"));
    EXPECT_EQ(TextOf("Mission text"), "No mission");

    EXPECT_FLOAT_EQ(manager.PlayerCastleStrengthMax(), 250);
    // The sum of the two enemy parts, 120 + 80. It is the full value that the strength bar is
    // measured against.
    EXPECT_FLOAT_EQ(manager.EnemyCastleStrengthMax(), 200);
    EXPECT_EQ(Time::TimeScale(), 1);
    EXPECT_TRUE(manager.IsFading());

    manager.openMissionPanel();
    EXPECT_TRUE(Shown("Mission"));
}

TEST_F(ManagerTest, WithoutALocationTheDefaultOneIsPlayedAndCompleted) {
    GameModel::LocationInfo = nullptr;
    StartBattle({.timeSeconds = 1});
    const LocationInfo& location = *GameModel::LocationInfo;
    EXPECT_EQ(location.Id, "0_1");
    EXPECT_EQ(location.BackgroundIndex, 0);
    EXPECT_EQ(location.PlayerCastleIndex, 0);
    EXPECT_EQ(location.EnemyCastleIndex, 0);
    EXPECT_EQ(location.StarsNeeded, 0);
    EXPECT_EQ(location.Title, "Default");
    EXPECT_EQ(location.AvailableUnitCount, 6);
    EXPECT_EQ(location.ExtraValueA, 600);
    EXPECT_FALSE(location.ShowUnitActions);

    // The win comes at 1.25 s and completion is stored 1.5 s later, at 2.75 s; with the first
    // frame this run ends at 3.25 s.
    World::Run(3.0f, kStep);
    // The campaign's own "0_1" record reads the same completion key.
    EXPECT_TRUE(LocationInfo("0_1", 1, 0, 1, 1, "Campaign", 3, 200, false).IsCompleted());
}

TEST_F(ManagerTest, MissionTextFollowsTheSettings) {
    struct Case {
        Mission mission;
        const char* text;
    };
    // The castle goal hides the others, even when kills and time are set too. Kills and time
    // together become two dashed lines, and the space before the line break is part of the
    // expected text.
    const Case cases[] = {
        {{.destroyCastle = true, .killEnemies = 5, .timeSeconds = 9},
         "Destroy castle of the opponent"},
        {{}, "No mission"},
        {{.timeSeconds = 45}, "Battle at least 45 seconds."},
        {{.killEnemies = 12}, "Kill 12 enemies."},
        {{.killEnemies = 12, .timeSeconds = 45},
         "- Kill 12 enemies. \n- Battle at least 45 seconds."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Manager::MissionText(c.mission.destroyCastle, c.mission.killEnemies,
                                       c.mission.timeSeconds),
                  c.text);
    }
    // The cases above call the static function directly; this one goes through the scene, proving
    // that the manager's own fields reach the panel.
    StartBattle(cases[4].mission);
    EXPECT_EQ(TextOf("Mission text"), cases[4].text);
}

// ---- Victory rules ----------------------------------------------------------------------

TEST_F(ManagerTest, TimeRuleWinsOnlyPastTheTime) {
    Manager& manager = StartBattle({.timeSeconds = 30});
    // The comparison is strict. Quarter seconds add up exactly in a float, so 30.0 is really
    // reached and does not win, and the next frame, at 30.25, does.
    RunUntil(manager, 30.0f);
    EXPECT_FLOAT_EQ(manager.BattleTime(), 30.0f);
    EXPECT_FALSE(Manager::victory);
    World::Step(kStep);
    EXPECT_TRUE(Manager::victory);
}

TEST_F(ManagerTest, KillRuleWantsTheExactCount) {
    Manager& manager = StartBattle({.killEnemies = 10});
    // The count is set directly instead of through dying units; the manager compares it with the
    // target on its next frame.
    Manager::enemiesKilled = 9;
    World::Step(kStep);
    EXPECT_FALSE(Manager::victory);
    Manager::enemiesKilled = 10;
    World::Step(kStep);
    EXPECT_TRUE(Manager::victory);
    EXPECT_TRUE(manager.IsVictoryHandled());
}

TEST_F(ManagerTest, KillsOfAnEarlierBattleDoNotCountForTheNext) {
    Manager::enemiesKilled = 10;  // left over from the battle before
    StartBattle({.killEnemies = 10});
    World::Step(kStep);
    // The start resets the static count, so the 10 kills that would have met this target are gone
    // before the rule is first checked.
    EXPECT_EQ(Manager::enemiesKilled, 0);
    EXPECT_FALSE(Manager::victory);
}

TEST_F(ManagerTest, KillsThatStepOverTheTargetNeverWin) {
    StartBattle({.killEnemies = 10});
    Manager::enemiesKilled = 9;
    World::Step(kStep);
    // With only a kill goal the count has to equal the target on some frame. Going from 9 to 11
    // skips 10, and no later frame makes up for it, even 40 s on.
    Manager::enemiesKilled = 11;
    World::Step(kStep);
    Manager::enemiesKilled = 12;
    World::Run(40.0f, kStep);
    EXPECT_FALSE(Manager::victory);
}

TEST_F(ManagerTest, KillsAndTimeNeedBoth) {
    Manager& manager = StartBattle({.killEnemies = 10, .timeSeconds = 30});
    // With a time goal beside it, the kill goal accepts more than the target: 12 kills satisfy 10
    // here, though alone they would not. The time then decides, again strictly past 30 s.
    Manager::enemiesKilled = 12;
    RunUntil(manager, 29.0f);
    EXPECT_FALSE(Manager::victory);
    RunUntil(manager, 30.0f);
    EXPECT_FALSE(Manager::victory);
    World::Step(kStep);
    EXPECT_TRUE(Manager::victory);
}

// The kill count belongs to the process: a later battle starts with the kills of earlier ones.
TEST_F(ManagerTest, CastleRuleWinsOnceNoEnemyPartIsLeft) {
    Manager& manager = StartBattle({.destroyCastle = true});
    // Two seconds with both parts standing show that the rule does not hold early, for instance
    // before the castle has been built.
    World::Run(2.0f, kStep);
    EXPECT_FALSE(Manager::victory);
    for (GameObject* part : World::FindGameObjectsWithTag("Enemy Castle")) {
        part->GetComponent<Castle>()->lives = 0;
    }
    // Two frames leave room for the emptied parts to go and for the manager to see that none is
    // left, whichever of them updates first.
    World::Step(kStep);
    World::Step(kStep);
    EXPECT_FLOAT_EQ(manager.EnemyCastleStrength(), 0);
    EXPECT_TRUE(Manager::victory);
}

TEST_F(ManagerTest, WithoutMissionSettingsTheManagerNeverWins) {
    StartBattle();
    // Kills and time far past the values other tests use; with no goal set neither counts, and the
    // battle simply goes on.
    Manager::enemiesKilled = 500;
    World::Run(40.0f, kStep);
    EXPECT_FALSE(Manager::victory);
    EXPECT_FALSE(Manager::gameOver);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Game");
}

// ---- Victory and game over sequences ----------------------------------------------------

TEST_F(ManagerTest, VictoryShowsItsPanelThenLeavesForMapOrEnding) {
    struct Case {
        int locationIndex;
        int level;
        const char* scene;
    };
    // At level 3, locations from index 5 on lead to that level's ending scene, shown by 5 and 6,
    // while 4 returns to the map. At level 4 the same index 5 returns to the map too.
    const Case cases[] = {{5, 3, "Outro0"}, {6, 3, "Outro0"}, {4, 3, "Map"}, {5, 4, "Map"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.locationIndex) + " at level " + std::to_string(c.level));
        World::Clear();
        // Each case plays location "1_2" again. Without wiping the store, the completion from the
        // case before would break the check that it is not yet completed.
        Preferences::DeleteAll();
        victorySounds = 0;
        GameModel::LocationIndex = c.locationIndex;
        GameModel::SetLevel(c.level);
        Manager& manager = StartBattle({.timeSeconds = 1});
        RunUntil(manager, 1.25f);  // the winning frame
        ASSERT_TRUE(Manager::victory);
        // Later moments are measured from the end of the winning frame in game time, so the
        // offsets below do not depend on how long the battle took.
        const float won = Time::GameTime();

        auto runTo = [won](float afterWin) {
            while (Time::GameTime() < won + afterWin) World::Step(kStep);
        };
        // The panel, the stored completion and the sound come together 1.5 s after the win; one
        // frame earlier there is no sign of them yet.
        runTo(1.25f);
        EXPECT_FALSE(Shown("Victory panel"));
        EXPECT_FALSE(GameModel::LocationInfo->IsCompleted());
        runTo(1.5f);
        EXPECT_TRUE(Shown("Victory panel"));
        EXPECT_FALSE(Shown("Game panel"));
        EXPECT_TRUE(GameModel::LocationInfo->IsCompleted());
        EXPECT_EQ(victorySounds, 1);

        // The scene changes more than 5.25 s and at most 5.75 s after the win. The half-second gap
        // leaves room for the load itself, which may take another frame.
        runTo(5.25f);
        EXPECT_EQ(SceneManager::ActiveSceneName(), "Game");
        runTo(5.75f);
        EXPECT_EQ(SceneManager::ActiveSceneName(), c.scene);
    }
}

TEST_F(ManagerTest, VictoryLogsTheCompletionOnce) {
    LogCapture log;
    Manager& manager = StartBattle({.timeSeconds = 1});
    // Won at 1.25 s, the battle reaches the completion step at 2.75 s, just inside this limit. A
    // shorter run would find no log line.
    RunUntil(manager, 3.0f);
    EXPECT_EQ(log.Count("LOG EVENT: Completed 1_2"), 1);
    // A second victory of the same location is not logged again.
    World::Clear();
    // Clearing the world does not touch the preferences, and the mark that the completion was
    // logged lives there, so the second victory finds it.
    StartBattle({.timeSeconds = 1});
    World::Run(3.0f, kStep);
    EXPECT_EQ(log.Count("LOG EVENT: Completed 1_2"), 1);
}

// A store that refuses to mark locations completed, as a full disk would.
class CompletionWritesFail : public PreferenceStore {
public:
    std::optional<PreferenceValue> Get(const std::string& key) const override {
        return _values->Get(key);
    }
    void Set(const std::string& key, const PreferenceValue& value) override {
        // The search matches anywhere in the key, so both "1_2COMPLETE" and "LOG_COMPLETE1_2" are
        // refused. Other keys pass through, which keeps the rest of the battle working.
        if (key.find("COMPLETE") != std::string::npos) {
            throw PreferenceError("Preference store test.db: cannot write key '" + key + "'");
        }
        _values->Set(key, value);
    }
    void Delete(const std::string& key) override { _values->Delete(key); }
    void DeleteAll() override { _values->DeleteAll(); }

private:
    // Holds what was accepted; reads and deletions go straight to it, so a refused key reads as
    // never written.
    std::unique_ptr<PreferenceStore> _values = MakeMemoryPreferenceStore();
};

// The victory panel shows as ever; the player is told, in the message window, that the
// completion was not saved, and the battle still returns to the map.
TEST_F(ManagerTest, ACompletionThatCannotBeSavedIsToldOnScreen) {
    Preferences::UseStore(std::make_unique<CompletionWritesFail>());
    std::vector<std::string> notification;
    // The hook writes into a local variable, so it has to be taken off before the test returns.
    // Comparing the whole list also fails if the title, text and button arrive in another order.
    BattleServices::showNotification = [&notification](const std::string& title,
                                                       const std::string& text,
                                                       const std::string& button) {
        notification = {title, text, button};
    };
    Manager& manager = StartBattle({.timeSeconds = 1});
    RunUntil(manager, 3.0f);
    EXPECT_TRUE(Shown("Victory panel"));
    EXPECT_EQ(notification, (std::vector<std::string>{GameModel::SaveFailedTitle,
                                                      GameModel::SaveFailedText,
                                                      GameModel::SaveFailedButton}));
    // The victory was at 1.25 s, so leaving is due by about 7 s; this run goes on to 9 s and shows
    // that the failed write did not stop the sequence.
    World::Run(6.0f, kStep);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Map");
    BattleServices::showNotification = nullptr;
    // The failing store would stay in use after this test; a fresh one in memory lets TearDown and
    // later tests write again.
    Preferences::UseStore(MakeMemoryPreferenceStore());
}

TEST_F(ManagerTest, LostCastleEndsTheBattleAndReturnsToTheMapAfterThreeSeconds) {
    // No player castle means no strength at all, so the battle is already lost in the frame
    // StartBattle runs.
    StartBattle({}, {.playerCastle = false});
    EXPECT_TRUE(Manager::gameOver);
    EXPECT_TRUE(Shown("Game over panel"));
    EXPECT_FALSE(Shown("Game panel"));
    World::Run(2.75f, kStep);  // 3.0 s since the game-over frame ended at 0.25
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Game");
    World::Run(0.5f, kStep);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Map");
}

// The defeat is heard once however the battle was lost: a fallen castle through the board's
// defeat sound, a surrender through the defeat panel (which plays it).
TEST_F(ManagerTest, ALostBattleIsHeardOnce) {
    for (const bool surrendered : {false, true}) {
        SCOPED_TRACE(surrendered ? "given up" : "castle fallen");
        int defeatSounds = 0;
        int defeatScreens = 0;
        BattleServices::playDefeatSound = [&defeatSounds] { ++defeatSounds; };
        BattleServices::setYouLostUI = [&defeatScreens] { ++defeatScreens; };
        // The castle stands only in the surrender round; in the other its absence loses the battle
        // with no call from the test.
        Manager& manager = StartBattle({}, {.playerCastle = surrendered});
        if (surrendered) manager.surrender();
        World::Run(2.0f, kStep);
        EXPECT_TRUE(Manager::gameOver);
        // The sum proves that one of the two hooks was called and not both. The next line tells
        // which: the screen for a surrender, the plain sound for a fallen castle.
        EXPECT_EQ(defeatSounds + defeatScreens, 1);
        EXPECT_EQ(defeatScreens, surrendered ? 1 : 0);
        BattleServices::playDefeatSound = nullptr;
        BattleServices::setYouLostUI = nullptr;
        // A surrender leaves the time scale at 0, and that setting is global, so it is put back by
        // hand before the world is cleared.
        Time::SetTimeScale(1);
        World::Clear();
    }
}

TEST_F(ManagerTest, ReturnToAMissingMapSceneIsLoggedAndTheBattleStays) {
    LogCapture log;
    StartBattle({}, {.playerCastle = false, .mapScene = false});
    World::Run(4.0f, kStep);
    // Four seconds cover the return once. A single line shows that a failed load is not tried
    // again while the game-over panel stays up.
    EXPECT_EQ(log.Count("Manager: loading scene 'Map'"), 1);
    EXPECT_TRUE(log.Contains("LoadScene: no scene 'Map'"));
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Game");
}

// Given up in any phase the battle is lost for good: the field stands still behind the
// game-over panel (no battle time passes, so a time objective two seconds away never holds,
// and a castle part that falls afterwards does not win it either), the location stays open and
// the player is led back to the map 3 s later although game time is stopped.
TEST_F(ManagerTest, AGivenUpBattleStaysLostAndLeadsBackToTheMap) {
    struct Case {
        const char* phase;
        float playedSeconds;  // before the surrender
        bool paused;
    };
    for (const Case& c : {Case{"while the start panel fades", 0, false},
                          Case{"mid-battle", 1.5f, false}, Case{"while paused", 1.5f, true}}) {
        SCOPED_TRACE(c.phase);
        int defeatScreens = 0;
        BattleServices::setYouLostUI = [&defeatScreens] { ++defeatScreens; };
        // The longest case plays 1.5 s after the starting frame, 1.75 s at most, so the 2 s goal
        // is close but not met when the player gives up.
        Manager& manager = StartBattle({.timeSeconds = 2});
        World::Run(c.playedSeconds, kStep);
        if (c.paused) Time::SetTimeScale(0);
        // Taken before the surrender; comparing it afterwards shows that no battle time slips in,
        // not even in the frame that handles the surrender.
        const float battleTime = manager.BattleTime();

        manager.surrender();
        World::Step(kStep);
        EXPECT_TRUE(Manager::gameOver);
        EXPECT_TRUE(manager.Surrendered());
        EXPECT_TRUE(Shown("Game over panel"));
        EXPECT_FALSE(Shown("Game panel"));
        EXPECT_EQ(defeatScreens, 1) << "the pause panel goes and the defeat is heard";
        // Forces the flag that a winning rule would set. The lost battle has to ignore it, which
        // the missing completion and the silent victory sound confirm at the end.
        Manager::victory = true;  // a castle part falling now
        // With the step after the surrender this makes 2.75 s, still in the battle; the 0.75 s
        // further down carries it past the 3 s. The wait has to run on unscaled time, because the
        // time scale is 0 throughout.
        World::Run(2.5f, kStep);
        EXPECT_EQ(Time::TimeScale(), 0) << "the fight does not go on behind the panel";
        EXPECT_FLOAT_EQ(manager.BattleTime(), battleTime);
        EXPECT_EQ(SceneManager::ActiveSceneName(), "Game");
        World::Run(0.75f, kStep);
        EXPECT_EQ(SceneManager::ActiveSceneName(), "Map");
        EXPECT_FALSE(GameModel::LocationInfo->IsCompleted());
        EXPECT_EQ(victorySounds, 0);
        BattleServices::setYouLostUI = nullptr;
        Time::SetTimeScale(1);
        World::Clear();
    }
}

// A battle already decided is not given up afterwards: the time of a lost battle runs on to its
// return, and a won one keeps its victory.
TEST_F(ManagerTest, GivingUpADecidedBattleChangesNothing) {
    // Lost from the first frame, so the surrender comes too late: it is not recorded, and the time
    // scale stays at 1 where a real surrender would set 0.
    Manager& lost = StartBattle({}, {.playerCastle = false});
    lost.surrender();
    EXPECT_FALSE(lost.Surrendered());
    EXPECT_EQ(Time::TimeScale(), 1);
    World::Clear();

    Manager& won = StartBattle({.timeSeconds = 1});
    RunUntil(won, 1.25f);
    ASSERT_TRUE(Manager::victory);
    won.surrender();
    EXPECT_FALSE(Manager::gameOver);
    // Two seconds take the won battle past the 1.5 s mark at which the panel appears and the
    // completion is stored.
    World::Run(2.0f, kStep);
    EXPECT_TRUE(Shown("Victory panel"));
    EXPECT_TRUE(GameModel::LocationInfo->IsCompleted());
}

TEST_F(ManagerTest, GameOverSequenceRunsAgainOnlyWhenItsPanelWasHidden) {
    LogCapture log;
    StartBattle({}, {.playerCastle = false, .mapScene = false});
    World::Run(1.0f, kStep);
    // The visible panel is what tells the manager that the sequence has begun. Hiding it makes the
    // next frame show it again and start a second countdown beside the first.
    Object("Game over panel")->SetActive(false);
    World::Step(kStep);
    EXPECT_TRUE(Shown("Game over panel"));
    World::Run(4.0f, kStep);
    // One attempt for each countdown, both within the 4 s. The map scene is left out so that the
    // first attempt does not end the battle before the second is made.
    EXPECT_EQ(log.Count("Manager: loading scene 'Map'"), 2);
}

// ---- Gold trickle -----------------------------------------------------------------------

TEST_F(ManagerTest, GoldComesThirtySecondsAfterTheStartThenEveryFewSeconds) {
    Manager& manager = StartBattle();
    GameModel::Gold = 40;
    RunUntil(manager, 30.0f);
    // At exactly 30 s the timer has run down to 0 but nothing is paid yet; the gold comes in the
    // frame after.
    EXPECT_FLOAT_EQ(manager.GoldTimer(), 0.0f);
    EXPECT_EQ(GameModel::Gold, 40);

    Random::SetRecording(true);
    // Starting the battle may have drawn numbers already. Clearing the record leaves just the two
    // draws of the paying frame, in order.
    Random::ClearDraws();
    Random::Script({7, 8});  // the gold, then the next wait
    World::Step(kStep);
    EXPECT_EQ(GameModel::Gold, 47);
    EXPECT_FLOAT_EQ(manager.GoldTimer(), 8.0f);
    ASSERT_EQ(Random::Draws().size(), 2u);
    EXPECT_EQ(Random::Draws()[0].min, 5);
    EXPECT_EQ(Random::Draws()[0].max, 10);  // 5 to 9 gold
    EXPECT_EQ(Random::Draws()[1].min, 5);
    EXPECT_EQ(Random::Draws()[1].max, 11);  // 5 to 10 seconds

    Random::Script({9, 10});
    while (manager.GoldTimer() > 0) World::Step(kStep);
    // The second round follows the same pattern: the frame that brings the timer to 0 pays
    // nothing, and the next one adds 9 to 47 and starts a wait of 10.
    EXPECT_EQ(GameModel::Gold, 47);
    World::Step(kStep);
    EXPECT_EQ(GameModel::Gold, 56);
    EXPECT_FLOAT_EQ(manager.GoldTimer(), 10.0f);
    Random::SetRecording(false);
}

TEST_F(ManagerTest, PlayerGoldMinersStopTheTrickle) {
    StartBattle();
    GameModel::Gold = 40;
    // A bare object is enough, since only the list having an entry matters here.
    GameModel::PlayerGoldMiners.push_back(World::CreateObject("Miner"));
    Random::Script({});  // any draw would fail the test
    // Forty seconds go well past the 30 s at which the first gold would have come.
    World::Run(40.0f, kStep);
    EXPECT_EQ(GameModel::Gold, 40);
    GameModel::PlayerGoldMiners.clear();
}

// ---- Start panel, tutorial, minimap, counters -------------------------------------------

TEST_F(ManagerTest, StartPanelFadesOutThenTheGamePanelShows) {
    Manager& manager = StartBattle({.fadespeed = 2});
    auto alpha = [] { return Object("Start panel")->GetComponent<Image>()->color.a; };
    EXPECT_FLOAT_EQ(manager.FadeAlpha(), 0.5f);  // one frame of 0.25 s at 2 per second
    EXPECT_FLOAT_EQ(alpha(), 0.5f);
    // From 0.5 another 0.25 s at 2 per second brings alpha to 0. The panel is still active in that
    // frame; the one after switches it off and shows the game panel.
    World::Step(kStep);
    EXPECT_FLOAT_EQ(alpha(), 0.0f);
    EXPECT_TRUE(Shown("Start panel"));
    World::Step(kStep);
    EXPECT_FALSE(Shown("Start panel"));
    EXPECT_TRUE(Shown("Game panel"));
    EXPECT_TRUE(manager.IsStartPanelHidden());
    EXPECT_FALSE(manager.IsFading());
}

TEST_F(ManagerTest, TutorialKeepsTheGamePanelHiddenAndIsFinishedByAVictory) {
    // The first location at level 0 counts as the tutorial for as long as it has not been
    // finished.
    GameModel::LocationIndex = 0;
    GameModel::SetLevel(0);
    Manager& manager = StartBattle({.timeSeconds = 2});
    // One second is longer than the three frames the fade needs, so the game panel is being held
    // back by the tutorial and not by the start panel.
    World::Run(1.0f, kStep);
    EXPECT_TRUE(manager.IsStartPanelHidden());
    EXPECT_FALSE(Shown("Game panel"));
    EXPECT_FALSE(GameModel::IsTutorialFinished());
    // The goal of 2 s is passed at 2.25 s. The tutorial is finished in the winning frame itself,
    // without waiting the 1.5 s for the victory panel.
    RunUntil(manager, 2.25f);
    EXPECT_TRUE(GameModel::IsTutorialFinished());
}

TEST_F(ManagerTest, MinimapShowsWhenAskedAndNothingCoversIt) {
    Manager& manager = StartBattle();
    manager.showHideMinimap();
    // The label follows the request at once, while the map's visibility is settled frame by frame.
    // That is why a step comes before most of the checks below.
    EXPECT_EQ(TextOf("Show/hide minimap"), "-");
    EXPECT_FALSE(Shown("Minimap"));  // the start panel still covers the field
    World::Run(1.0f, kStep);
    EXPECT_TRUE(Shown("Minimap"));

    settingsOpen = true;
    World::Step(kStep);
    EXPECT_FALSE(Shown("Minimap"));
    // Nobody presses the button again: the request outlives the settings menu, and the map returns
    // by itself once nothing covers it.
    settingsOpen = false;
    World::Step(kStep);
    EXPECT_TRUE(Shown("Minimap"));

    manager.showHideMinimap();
    EXPECT_EQ(TextOf("Show/hide minimap"), "+");
    World::Step(kStep);
    EXPECT_FALSE(Shown("Minimap"));

    // Asked for once more and then covered by the game-over panel, so the hidden map is due to the
    // surrender and not to a missing request.
    manager.showHideMinimap();
    manager.surrender();
    World::Step(kStep);
    EXPECT_FALSE(Shown("Minimap"));
}

// Through the scene's button binding, as the player presses it.
TEST_F(ManagerTest, ShowHideUnitsButtonFlipsTheCharacterPanel) {
    StartBattle();
    World::Run(1.0f, kStep);
    Button* button = Object("Show/hide units")->GetComponent<Button>();
    // The press runs the onClick entry of the scene file, so a wrong method or object name there
    // fails here, which a direct call to the manager would not show.
    button->Press();
    EXPECT_FALSE(Shown("Character panel"));
    EXPECT_EQ(TextOf("Show/hide units"), "+");
    button->Press();
    EXPECT_TRUE(Shown("Character panel"));
    EXPECT_EQ(TextOf("Show/hide units"), "-");
}

TEST_F(ManagerTest, CounterAndCastleStrengthsShowTheField) {
    Manager& manager = StartBattle();
    auto unit = [](const char* tag, bool selected) {
        GameObject* o = World::CreateObject(tag);
        o->tag = tag;
        auto* c = o->AddComponent<Character>();
        c->SetEnabled(false);  // a bare unit that never starts or acts
        c->selected = selected;
    };
    // Three units tagged "Knight", two of them selected, and five tagged "Enemy" give the 3, 5 and
    // 2 of the label. The tag alone decides the side.
    for (bool selected : {true, false, true}) unit("Knight", selected);
    for (int i = 0; i < 5; ++i) unit("Enemy", false);
    // With the untouched wall the enemy strength is 30.7 + 80 = 110.7. The fraction tells cutting
    // from rounding: the text shows 110, not 111, while the bar keeps the exact 110.7 / 200.
    World::Find("Tower")->GetComponent<Castle>()->lives = 30.7f;
    World::Step(kStep);

    EXPECT_EQ(TextOf("Amount of units label"),
              "Player Units: 3  |  Enemy Units: 5  |  Selected Units: 2");
    EXPECT_EQ(TextOf("Player castle strength text"), "250");
    EXPECT_EQ(TextOf("Enemy castle strength text"), "110");
    EXPECT_FLOAT_EQ(Object("Enemy castle strength bar")->GetComponent<Image>()->fillAmount,
                    110.7f / 200);
    EXPECT_FLOAT_EQ(Object("Player castle strength bar")->GetComponent<Image>()->fillAmount, 1);
    EXPECT_FLOAT_EQ(manager.EnemyCastleStrength(), 110.7f);
}

}  // namespace

namespace {

// ---- Background templates -----------------------------------------------------------------

// Every background a campaign location names, and the default location's 0.
constexpr int kBackgrounds[] = {0,  1,  2,  3,  4,  5,  6,  20, 21, 22, 15, 18, 29, 28,
                                24, 25, 30, 31, 32, 33, 35, 36, 37, 38, 39, 40, 41};

// A box grown point by point. It starts inside out, with min far above max, so the first point
// sets both ends, and a box without points overlaps nothing.
struct Bounds {
    Vec3 min{1e9f, 1e9f, 1e9f};
    Vec3 max{-1e9f, -1e9f, -1e9f};
    void Add(Vec3 p) {
        min = {std::min(min.x, p.x), std::min(min.y, p.y), std::min(min.z, p.z)};
        max = {std::max(max.x, p.x), std::max(max.y, p.y), std::max(max.z, p.z)};
    }
    // Overlaps the battle ground (x -130..130, z -60..60) in plan.
    bool OnTheGround() const {
        // Strict comparisons let scenery touch the edge: a box beginning at x 130 is still off the
        // ground. Height is ignored, so something hanging above the field counts as on it.
        return max.x > -130 && min.x < 130 && max.z > -60 && min.z < 60;
    }
};

// The world box of a local box turned and scaled with its object.
Bounds TurnedBox(const GameObject& object, Vec3 center, Vec3 size) {
    Bounds b;
    // The three low bits of i pick the side on x, y and z; i = 5 is binary 101 and gives +x, -y,
    // +z. A turned box needs all eight corners, and the result can be wider than the object: a
    // unit square turned by 45 degrees spans about 1.41.
    for (int i = 0; i < 8; ++i) {
        const Vec3 corner{center.x + size.x * ((i & 1) ? 0.5f : -0.5f),
                          center.y + size.y * ((i & 2) ? 0.5f : -0.5f),
                          center.z + size.z * ((i & 4) ? 0.5f : -0.5f)};
        b.Add(object.transform().TransformPoint(corner));
    }
    return b;
}

using BackgroundTemplatesTest = WorldFixture;

// Covers are the one piece of scenery meant for the battle ground.
bool PartOfCover(const GameObject& o) { return o.GetComponentInParent<CrouchCover>() != nullptr; }

// Scenery stands around the battle ground, never on it: units walk and deploy on all of it.
// Covers stand on it, between the armies: off the deploy grid (x -60 to -24) and clear of
// the castles' gates (x +-80).
TEST_F(BackgroundTemplatesTest, EveryBackgroundLoadsAndLeavesTheGroundFree) {
    // Has to come before the loads, so that the battle components named in the templates are
    // known.
    RegisterBattleTypes();
    for (int index : kBackgrounds) {
        const std::string path = "Backgrounds/Background" + std::to_string(index);
        SCOPED_TRACE(path);
        TemplatePtr background = Resources::Load(path);
        // An assertion ends the test at the first missing background, while the expectations below
        // only report and let the loop go on to the next one.
        ASSERT_NE(background, nullptr);
        // Placed at the origin without a turn, so positions in the template are world positions
        // and can be held against the ground's limits.
        GameObject* root = Instantiate(background, Vec3{0, 0, 0}, Quat::Identity());
        int blockers = 0;
        // Covers are judged by their own position alone, and the checks after this one skip
        // whatever belongs to them.
        for (auto* cover : root->GetComponentsInChildren<CrouchCover>()) {
            const Vec3 at = cover->transform().Position();
            EXPECT_TRUE(at.x > -24 && at.x < 40 && std::abs(at.z) < 40)
                << cover->gameObject()->name;
        }
        // Pictures, colliders and obstacles are measured separately, because an object's collider
        // may differ in size and center from what is drawn.
        for (auto* box : root->GetComponentsInChildren<BoxVisual>()) {
            const GameObject& o = *box->gameObject();
            if (PartOfCover(o)) continue;
            EXPECT_FALSE(TurnedBox(o, box->center, box->size).OnTheGround()) << o.name;
        }
        for (auto* collider : root->GetComponentsInChildren<BoxCollider>()) {
            const GameObject& o = *collider->gameObject();
            if (PartOfCover(o)) continue;
            EXPECT_FALSE(TurnedBox(o, collider->center, collider->size).OnTheGround()) << o.name;
            ++blockers;
        }
        for (auto* obstacle : root->GetComponentsInChildren<NavMeshObstacle>()) {
            if (PartOfCover(*obstacle->gameObject())) continue;
            // The obstacle is taken as an unturned box around its center, so two opposite corners
            // are enough.
            const Vec3 mid = obstacle->transform().Position() + obstacle->center;
            Bounds b;
            b.Add(mid - obstacle->size * 0.5f);
            b.Add(mid + obstacle->size * 0.5f);
            EXPECT_FALSE(b.OnTheGround()) << obstacle->gameObject()->name;
        }
        // The loops above would pass on a template with nothing in it; asking for more than ten
        // colliders outside the covers rules that out.
        EXPECT_GT(blockers, 10);
        // Takes this background away before the next one loads, so they do not pile up in one
        // world.
        World::Clear();
    }
}

}  // namespace
