// The first battle's hints on a small scene: the shipped tutorial template and camera rig, and
// two stand-ins for the deploy interface and the order buttons. The camera goes to the castles
// by moving the rig; the real drag camera decides when it is near one.
#include "interface/tutorial/TutorialController.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "battle/BattleServices.h"
#include "battle/BattleTypes.h"
#include "battle/GameModel.h"
#include "interface/cameras/CameraTypes.h"
#include "interface/tutorial/TutorialTypes.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/data/Preferences.h"
#include "platform/data/Resources.h"
#include "platform/data/SceneManager.h"
#include "platform/input/Input.h"
#include "platform/ui/UI.h"
#include "support/AssetsFixture.h"

using namespace platform;

namespace {

using Hints = std::set<std::string>;

// ShownHints looks for hints under these names alone, so a hint object that is missing here can be
// lit without failing a comparison of the shown set. A new hint has to be added to this list as
// well.
const char* const kHintNames[] = {"Tutorial text panel", "Castle icons",   "Arrow swipe right",
                                  "Arrow swipe left",    "Arrow gold miner", "Arrow soldier",
                                  "Arrow attack"};

// The rig's bounds are at x -60 and 60: near the player castle below -50, near the enemy's
// above 53; it starts at -31.
constexpr float kMiddleX = -31;
// Five units past the threshold of -50 and five short of the bound at -60, so small changes to
// either leave the position near the player castle.
constexpr float kNearPlayerX = -55;
// Five units past the threshold of 53, and two short of the bound at 60.
constexpr float kNearEnemyX = 58;

// Reads through the stream buffer to keep the text exactly as shipped. A file that cannot be
// opened gives an empty string, not an error here.
std::string Shipped(const std::string& root, const std::string& path) {
    std::ifstream file(root + "/resources/" + path + ".json");
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

class TutorialControllerTest : public AssetsFixture {
protected:
    void SetUp() override {
        // Taken before the base SetUp runs, so that the path still leads to the shipped files
        // whatever root the fixture works with afterwards.
        const std::string shipped = Resources::AssetsRoot();
        AssetsFixture::SetUp();
        RegisterBattleTypes();
        RegisterCameraTypes();
        RegisterTutorialTypes();
        Preferences::DeleteAll();
        Input::Reset();
        Input::SetTouchSupported(false);
        Time::SetTimeScale(1);
        // The event belongs to GameModel and not to a scene, so other handlers may already be on
        // it. The tests compare with this count instead of with zero.
        _attackHandlersBefore = GameModel::OnPlayerAttack.Count();
        Template("Game/BattleCameraRig", Shipped(shipped, "Game/BattleCameraRig"));
        Template("UI/Tutorial", Shipped(shipped, "UI/Tutorial"));
        Write("scenes/Battle.json", R"({"objects": [
            {"name": "Deploy panel"},
            {"name": "Unit actions"},
            {"template": "Game/BattleCameraRig"},
            {"template": "UI/Tutorial", "components": {"TutorialController": {
                "_gameUI": "Deploy panel", "_unitActions": "Unit actions"}}}]})");
    }
    void TearDown() override {
        // Input, time scale and location index are shared by the whole process; left as a test set
        // them, they would change the battle the next test starts.
        Input::Reset();
        Time::SetTimeScale(1);
        GameModel::LocationIndex = 0;
        AssetsFixture::TearDown();
    }

    // Location and level are set before the load because the controller decides from them whether
    // this is the tutorial battle. A failed ASSERT leaves just this function, which is why callers
    // wrap it in ASSERT_NO_FATAL_FAILURE before they use `tutorial`.
    void StartBattle(int locationIndex, int level) {
        GameModel::LocationIndex = locationIndex;
        GameModel::SetLevel(level);
        SceneManager::LoadSceneNow("Battle");
        ASSERT_EQ(SceneManager::ActiveSceneName(), "Battle");
        tutorial = World::FindObjectOfType<TutorialController>();
        ASSERT_NE(tutorial, nullptr);
        Frames(1);
    }

    // Runs game time up to `seconds` after the scene started.
    static void RunUntil(float seconds) {
        while (Time::TimeSinceLevelLoad() + Time::kFixedDelta * 0.5f < seconds) Frames(1);
    }

    // Searches each root and then its descendants, and returns the first match or nullptr.
    // Switched-off objects are found too, which the checks for hidden hints depend on. Shown,
    // HintText and CameraTo use the result unchecked, so their names must exist in the scene.
    static GameObject* Named(std::string_view name) {
        for (GameObject* root : World::Roots()) {
            if (root->name == name) return root;
            if (GameObject* found = root->FindDescendant(name)) return found;
        }
        return nullptr;
    }
    // Gives the whole set, so a comparison catches a hint that should have gone as well as one
    // that failed to appear. It reads each object's own switch, not that of its parents, and a
    // name that is not found counts as not shown.
    static Hints ShownHints() {
        Hints shown;
        for (const char* name : kHintNames) {
            if (GameObject* hint = Named(name); hint && hint->ActiveSelf()) shown.insert(name);
        }
        return shown;
    }
    static std::string HintText() {
        return Named("Tutorial text")->GetComponent<Text>()->text;
    }
    static bool Shown(std::string_view name) { return Named(name)->ActiveSelf(); }

    // The rig carries the drag camera; one frame lets the step see where it is.
    static void CameraTo(float x) {
        GameObject* pivot = Named("Camera pivot");
        // The position is read first so that just x changes and the rig keeps its height and
        // depth.
        Vec3 at = pivot->transform().Position();
        at.x = x;
        pivot->transform().SetPosition(at);
        Frames(1);
    }
    // Reports deployments through the service alone: no unit is created and no gold is spent. The
    // frame comes after the whole batch, so the current step sees the total at once. Index 0
    // counts as a gold miner and index 1 as a soldier.
    static void Deploy(int troopIndex, int count) {
        for (int i = 0; i < count; ++i) {
            BattleServices::Call(BattleServices::unitDeployed, troopIndex);
        }
        Frames(1);
    }
    // Waits until 1.6 s because the swipe hint comes up at 1.5 s, then visits the enemy castle
    // first, since the player castle does not count before it. It ends with the swipe step done
    // and the pause of 1 s just begun.
    void SwipeBothWays() {
        RunUntil(1.6f);
        CameraTo(kNearEnemyX);
        CameraTo(kNearPlayerX);
    }
    // Each 61 frames are one more than the 60 that make the pause of 1 s between hints, so the
    // next hint is up when they have run.
    void ReachSoldierStep() {
        SwipeBothWays();
        Frames(61);
        Deploy(0, 2);
        Frames(61);
    }

    // Found by StartBattle in the loaded scene and not owned here. It must not be used after
    // World::Clear.
    TutorialController* tutorial = nullptr;
    std::size_t _attackHandlersBefore = 0;
};

TEST_F(TutorialControllerTest, RunsFromTheSwipeToTheAttackOrder) {
    ASSERT_NO_FATAL_FAILURE(StartBattle(0, 0));
    EXPECT_TRUE(ShownHints().empty());
    EXPECT_FALSE(Shown("Unit actions")) << "the order buttons wait for the end";
    EXPECT_TRUE(Shown("Deploy panel"));
    RunUntil(0.15f);
    EXPECT_FALSE(Shown("Deploy panel"));
    Named("Deploy panel")->SetActive(true);  // whatever brought it back, 1.6 s hides it again
    // The checks at 1.45 s and 1.55 s stand three frames either side of 1.5 s, when the swipe hint
    // starts.
    RunUntil(1.45f);
    EXPECT_TRUE(ShownHints().empty());
    RunUntil(1.55f);
    EXPECT_EQ(ShownHints(), (Hints{"Tutorial text panel", "Castle icons", "Arrow swipe right"}));
    EXPECT_EQ(HintText(), "Swipe!");
    RunUntil(1.65f);
    EXPECT_FALSE(Shown("Deploy panel"));

    CameraTo(kNearEnemyX);
    EXPECT_EQ(ShownHints(), (Hints{"Tutorial text panel", "Castle icons", "Arrow swipe left"}));
    EXPECT_EQ(HintText(), "Swipe!");
    // Leaving the enemy castle does not undo the progress: the left arrow stays until the player
    // castle is reached.
    CameraTo(kMiddleX);
    EXPECT_EQ(ShownHints(), (Hints{"Tutorial text panel", "Castle icons", "Arrow swipe left"}));
    CameraTo(kNearPlayerX);
    EXPECT_TRUE(ShownHints().empty());
    // 55 frames are about 0.92 s, still inside the pause; the 6 that follow make 61 and pass the
    // full second.
    Frames(55);
    EXPECT_FALSE(Shown("Deploy panel")) << "a breath of 1 s before the next hint";
    Frames(6);
    EXPECT_EQ(ShownHints(), (Hints{"Tutorial text panel", "Arrow gold miner"}));
    EXPECT_EQ(HintText(), "Train 2 Gold Miners");
    EXPECT_TRUE(Shown("Deploy panel"));

    Deploy(0, 1);
    EXPECT_EQ(ShownHints(), (Hints{"Tutorial text panel", "Arrow gold miner"}));
    Deploy(0, 1);
    EXPECT_TRUE(ShownHints().empty());
    Frames(61);
    EXPECT_EQ(ShownHints(), (Hints{"Tutorial text panel", "Arrow soldier"}));
    EXPECT_EQ(HintText(), "Train 3 Soldiers");

    Deploy(1, 2);
    EXPECT_EQ(ShownHints(), (Hints{"Tutorial text panel", "Arrow soldier"}));
    Deploy(1, 1);
    EXPECT_TRUE(ShownHints().empty());
    // The long wait is measured from the last soldier: the order buttons come after 26 s and the
    // arrow after 27 s, each checked 0.1 s before and after.
    const float lastSoldier = Time::TimeSinceLevelLoad();
    RunUntil(lastSoldier + 25.9f);
    EXPECT_FALSE(Shown("Unit actions"));
    RunUntil(lastSoldier + 26.1f);
    EXPECT_TRUE(Shown("Unit actions"));
    RunUntil(lastSoldier + 26.9f);
    EXPECT_TRUE(ShownHints().empty());
    RunUntil(lastSoldier + 27.1f);
    EXPECT_EQ(ShownHints(), Hints{"Arrow attack"});
    EXPECT_EQ(tutorial->CurrentStep(), &TutorialController::WaitAttackStep);

    // No frame runs between the order and the checks, so the event handler itself has to hide the
    // arrow and go idle.
    GameModel::SetPlayerAttack();
    EXPECT_TRUE(ShownHints().empty());
    EXPECT_EQ(tutorial->CurrentStep(), &TutorialController::IdleStep);
    Frames(120);
    EXPECT_TRUE(ShownHints().empty()) << "the tutorial is over";
    EXPECT_TRUE(Shown("Unit actions"));
}

// The name becomes the suffix of the test's name, so it must be unique and made of letters, digits
// or underscores.
struct OtherBattle {
    const char* name;
    int locationIndex;
    int level;
};

class TutorialOtherBattleTest : public TutorialControllerTest,
                                public ::testing::WithParamInterface<OtherBattle> {};

// Goes through the same swipes, deployments and attack order as the real lesson, to show that none
// of them wakes the controller. The handler count is checked first: in such a battle it does not
// subscribe.
TEST_P(TutorialOtherBattleTest, StaysIdleAndHidden) {
    ASSERT_NO_FATAL_FAILURE(StartBattle(GetParam().locationIndex, GetParam().level));
    EXPECT_EQ(GameModel::OnPlayerAttack.Count(), _attackHandlersBefore);
    RunUntil(2);
    CameraTo(kNearEnemyX);
    CameraTo(kNearPlayerX);
    Deploy(0, 2);
    Deploy(1, 3);
    GameModel::SetPlayerAttack();
    RunUntil(40);
    EXPECT_TRUE(ShownHints().empty());
    EXPECT_TRUE(Shown("Deploy panel"));
    EXPECT_TRUE(Shown("Unit actions")) << "the order buttons stay as the scene sets them";
    EXPECT_EQ(tutorial->CurrentStep(), &TutorialController::IdleStep);
    // The counters are static, so they could carry numbers from one battle to another; here they
    // stay at 0 although two miners and three soldiers were reported.
    EXPECT_EQ(TutorialController::TrainedGoldMiners, 0);
    EXPECT_EQ(TutorialController::TrainedSoldiers, 0);
}

// Each row breaks one of the two conditions and keeps the other: the right location at level 1,
// and level 0 at another location.
INSTANTIATE_TEST_SUITE_P(Battles, TutorialOtherBattleTest,
                         ::testing::Values(OtherBattle{"FirstLocationAtLevel1", 0, 1},
                                           OtherBattle{"ThirdLocationAtLevel0", 2, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TutorialControllerTest, ACameraStartingNearTheEnemyCastleSwitchesToTheLeftArrowAtOnce) {
    ASSERT_NO_FATAL_FAILURE(StartBattle(0, 0));
    // Moved before the hints begin, so the swipe step finds the camera already at the enemy castle
    // when it starts and the right arrow is gone by the check at 1.55 s.
    CameraTo(kNearEnemyX);
    RunUntil(1.45f);
    EXPECT_TRUE(ShownHints().empty());
    RunUntil(1.55f);
    EXPECT_EQ(ShownHints(), (Hints{"Tutorial text panel", "Castle icons", "Arrow swipe left"}));
}

TEST_F(TutorialControllerTest, ThePlayerCastleCountsOnlyAfterTheEnemyCastle) {
    ASSERT_NO_FATAL_FAILURE(StartBattle(0, 0));
    RunUntil(1.6f);
    CameraTo(kNearPlayerX);
    // Two seconds, twice the pause between hints, so a step that had wrongly ended would have
    // moved on by now.
    Frames(120);
    EXPECT_EQ(ShownHints(), (Hints{"Tutorial text panel", "Castle icons", "Arrow swipe right"}));
    EXPECT_EQ(tutorial->CurrentStep(), &TutorialController::SwipeStep);
}

TEST_F(TutorialControllerTest, SoldiersTrainedEarlyEndTheSoldierStepInItsFirstFrame) {
    ASSERT_NO_FATAL_FAILURE(StartBattle(0, 0));
    SwipeBothWays();
    Frames(61);
    // Soldiers are counted while the gold miner hint is still up, so the soldier step later starts
    // with its three already reached.
    Deploy(1, 3);
    Deploy(0, 2);
    // 60 frames for the pause and a few more for the soldier step to begin and end.
    Frames(65);
    EXPECT_TRUE(ShownHints().empty()) << "the soldier step ended as it began";
    EXPECT_EQ(tutorial->CurrentStep(), &TutorialController::IdleStep);
    Frames(27 * 60 + 10);
    EXPECT_EQ(ShownHints(), Hints{"Arrow attack"});
}

// Play orders the attack by itself; only an order given while the Attack arrow shows ends it.
TEST_F(TutorialControllerTest, AnAttackBeforeTheAttackArrowLeavesTheHintsRunning) {
    ASSERT_NO_FATAL_FAILURE(StartBattle(0, 0));
    ReachSoldierStep();
    GameModel::SetPlayerAttack();
    EXPECT_EQ(ShownHints(), (Hints{"Tutorial text panel", "Arrow soldier"}));
    Deploy(1, 3);
    Frames(10 * 60);
    // Given 10 s into the wait of 27 s. The 17 s and 10 frames that follow complete the same wait,
    // so the early order neither ended nor restarted it.
    GameModel::SetPlayerAttack();
    Frames(17 * 60 + 10);
    EXPECT_EQ(ShownHints(), Hints{"Arrow attack"});
    GameModel::SetPlayerAttack();
    EXPECT_TRUE(ShownHints().empty());
}

// A won battle raises the stored level before the scene goes, so by the time the controller
// is disabled this is no longer "the tutorial battle"; it must still leave the event, or the
// next battle's attack order would call into a controller that is gone.
TEST_F(TutorialControllerTest, LeavesTheAttackEventEvenAfterTheLevelWasRaised) {
    ASSERT_NO_FATAL_FAILURE(StartBattle(0, 0));
    EXPECT_EQ(GameModel::OnPlayerAttack.Count(), _attackHandlersBefore + 1);
    GameModel::SetLevel(1);
    tutorial->gameObject()->SetActive(false);
    EXPECT_EQ(GameModel::OnPlayerAttack.Count(), _attackHandlersBefore);
    tutorial->gameObject()->SetActive(true);
    EXPECT_EQ(GameModel::OnPlayerAttack.Count(), _attackHandlersBefore)
        << "at level 1 it does not listen again";
    // The controller has already left the event, so clearing the world must not take away a second
    // handler: the count stays at the baseline.
    World::Clear();
    EXPECT_EQ(GameModel::OnPlayerAttack.Count(), _attackHandlersBefore);
    // Nothing is checked after this call: it passes if the order reaches no handler of the
    // destroyed controller.
    GameModel::SetPlayerAttack();
}

// The plain case beside the test above: the level is still 0 and the controller still listens when
// the world is cleared.
TEST_F(TutorialControllerTest, ADisabledTutorialLeavesTheAttackEvent) {
    ASSERT_NO_FATAL_FAILURE(StartBattle(0, 0));
    World::Clear();
    EXPECT_EQ(GameModel::OnPlayerAttack.Count(), _attackHandlersBefore);
}

}  // namespace
