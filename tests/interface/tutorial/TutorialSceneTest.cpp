// The first battle's hints in the battle scene as the game ships it (assets/scenes/Game.json):
// location 0 with the stored level 0, the mouse dragging the real camera, the formation grid
// deploying, and the hint arrows placed at the widgets they point at.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "battle/BattleTypes.h"
#include "battle/CharacterManager.h"
#include "battle/GameModel.h"
#include "battle/LocationInfo.h"
#include "battle/Manager.h"
#include "interface/InterfaceTypes.h"
#include "interface/battle_screen/FormationButtonsVisuals.h"
#include "interface/cameras/Inertia.h"
#include "interface/tutorial/TutorialController.h"
#include "platform/core/World.h"
#include "platform/data/Preferences.h"
#include "platform/data/SceneManager.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/ui/UI.h"
#include "support/ShippedSceneFixture.h"

using namespace platform;

namespace {

// Switched on itself (its panel may still be hidden).
bool On(std::string_view name) { return Named(name)->ActiveSelf(); }

Rect ScreenRect(std::string_view name) {
    Rect rect;
    EXPECT_TRUE(ScreenRectOf(*Named(name), rect)) << name;
    return rect;
}

class TutorialSceneTest : public ShippedSceneFixture {
protected:
    void SetUp() override {
        ShippedSceneFixture::SetUp();
        Screen::SetSize(1280, 720);
        Manager::gameOver = false;
        Manager::victory = false;
    }
    void TearDown() override {
        Screen::SetSize(1280, 720);
        GameModel::LocationIndex = 0;
        ShippedSceneFixture::TearDown();
    }

    // The battle the map starts for its first location while "LEVEL" still holds 0.
    void StartTutorialBattle() {
        GameModel::LocationIndex = 0;
        GameModel::SetLevel(0);
        GameModel::LocationInfo = std::make_shared<LocationInfo>(
            "0_0", 0, 0, 0, 0, "Destroy the Obrisal Dynasty", 2, 500, false);
        SceneManager::LoadSceneNow("Game");
        ASSERT_EQ(SceneManager::ActiveSceneName(), "Game");
        Frames(1);
        tutorial = World::FindObjectOfType<TutorialController>();
        ASSERT_NE(tutorial, nullptr);
        drag = Inertia::Instance.Get();
        ASSERT_NE(drag, nullptr);
    }

    // A screen-wide mouse drag, 40 pixels a frame, then a second to coast. Once `reached`
    // holds the pointer stops and is held still before it lets go, as a player stops with the
    // castle in view: the camera comes to rest there (within the second before the next hint).
    static void DragAcross(float fromX, float toX, const std::function<bool()>& reached) {
        Input::SetMousePosition({fromX, 300});
        Frames(1);
        Input::SetMouseButton(0, true);
        Frames(1);
        const float step = toX > fromX ? 40.0f : -40.0f;
        for (float x = fromX + step; step > 0 ? x <= toX : x >= toX; x += step) {
            Input::SetMousePosition({x, 300});
            Frames(1);
            if (reached()) {
                Frames(50);
                Input::SetMouseButton(0, false);
                Frames(1);
                return;
            }
        }
        Input::SetMouseButton(0, false);
        for (int i = 0; i < 60 && !reached(); ++i) Frames(1);
    }
    // The battlefield follows the pointer: dragging to the left brings the enemy castle in.
    void SwipeToTheEnemyCastle() {
        const auto near = [this] { return drag->CameraNearEnemyCastle(); };
        for (int i = 0; i < 8 && !near(); ++i) DragAcross(1100, 300, near);
        ASSERT_TRUE(near());
    }
    void SwipeBackToThePlayerCastle() {
        const auto near = [this] { return drag->CameraNearPlayerCastle(); };
        for (int i = 0; i < 8 && !near(); ++i) DragAcross(300, 1100, near);
        ASSERT_TRUE(near());
    }

    static std::vector<GameObject*> Slots() {
        std::vector<GameObject*> slots;
        if (FormationButtonsVisuals* grid = FormationButtonsVisuals::Instance.Get()) {
            for (const auto& slot : grid->Buttons) slots.push_back(slot.Get());
        }
        return slots;
    }
    // After a swipe the camera coasts for a while; a player taps a slot where it stands still.
    static void WaitForTheCameraToRest() {
        for (int i = 0; i < 600; ++i) {
            const float x = Camera::Main()->transform().Position().x;
            Frames(1);
            if (std::abs(Camera::Main()->transform().Position().x - x) < 1e-3f) return;
        }
    }
    // Taps a free slot of the grid that a player can see, between the top bar and the unit
    // strip; true when a unit came of it.
    static bool DeployOnNextSlot() {
        WaitForTheCameraToRest();
        GameObject* slot = NextSlotInView();
        if (!slot) return false;
        const Vec3 p = Camera::Main()->WorldToScreenPoint(slot->transform().Position());
        const std::size_t before = GameModel::PlayerTroops.size();
        Input::SetMousePosition({p.x, p.y});
        Frames(1);
        Input::SetMouseButton(0, true);
        Frames(1);
        Input::SetMouseButton(0, false);
        Frames(1);
        return GameModel::PlayerTroops.size() == before + 1;
    }
    static GameObject* NextSlotInView() {
        for (GameObject* slot : Slots()) {
            if (!slot || !slot->ActiveSelf()) continue;
            const Vec3 p = Camera::Main()->WorldToScreenPoint(slot->transform().Position());
            if (p.x < 20 || p.x > 1260 || p.y < 130 || p.y > 560) continue;
            return slot;
        }
        return nullptr;
    }
    static void Press(std::string_view button) {
        ASSERT_TRUE(UI::Click(*Named(button))) << button;
        Frames(1);
    }

    TutorialController* tutorial = nullptr;
    Inertia* drag = nullptr;
};

TEST_F(TutorialSceneTest, RunsToTheEndThroughTheRealCameraDeployAndOrders) {
    ASSERT_NO_FATAL_FAILURE(StartTutorialBattle());
    EXPECT_FALSE(On("Unit actions"));
    World::Run(1.6f);
    EXPECT_TRUE(On("Tutorial text panel"));
    EXPECT_TRUE(On("Arrow swipe right"));
    EXPECT_FALSE(On("Game panel"));
    EXPECT_TRUE(drag->Enabled()) << "the swipe hint needs the drag camera before Play";

    SwipeToTheEnemyCastle();
    EXPECT_TRUE(On("Arrow swipe left"));
    EXPECT_FALSE(On("Arrow swipe right"));
    SwipeBackToThePlayerCastle();
    EXPECT_FALSE(On("Tutorial text panel"));
    World::Run(1.1f);
    EXPECT_EQ(Named("Tutorial text")->GetComponent<Text>()->text, "Train 2 Gold Miners");
    EXPECT_TRUE(On("Arrow gold miner"));
    EXPECT_TRUE(On("Game panel")) << "the unit buttons and Play come with the hint";

    // The whole lesson is paid with the starting gold of level 0, through the unit buttons.
    const int startingGold = GameModel::Gold;
    ASSERT_EQ(CharacterManager::Instance->SelectedUnit(), 0) << "the first troop is chosen";
    Press("Unit 0");
    ASSERT_TRUE(DeployOnNextSlot());
    EXPECT_TRUE(On("Arrow gold miner"));
    ASSERT_TRUE(DeployOnNextSlot());
    EXPECT_FALSE(On("Arrow gold miner"));
    EXPECT_EQ(TutorialController::TrainedGoldMiners, 2);
    World::Run(1.1f);
    EXPECT_EQ(Named("Tutorial text")->GetComponent<Text>()->text, "Train 3 Soldiers");
    EXPECT_TRUE(On("Arrow soldier"));

    Press("Unit 1");
    ASSERT_EQ(CharacterManager::Instance->SelectedUnit(), 1);
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(DeployOnNextSlot()) << i;
    EXPECT_EQ(TutorialController::TrainedSoldiers, 3);
    EXPECT_GE(GameModel::Gold, 0);
    EXPECT_LT(GameModel::Gold, startingGold);
    EXPECT_FALSE(On("Tutorial text panel"));
    EXPECT_EQ(TutorialController::TrainedGoldMiners, 2) << "soldiers are not miners";

    // A player who waits the whole 27 s without pressing Play gets the order buttons, but no
    // arrow at an order for a battle that has not begun.
    World::Run(27.1f);
    EXPECT_FALSE(On("Arrow attack")) << "the battle has not begun";
    EXPECT_TRUE(On("Unit actions"));
    EXPECT_EQ(tutorial->CurrentStep(), &TutorialController::WaitAttackStep);
    World::Run(10.0f);
    EXPECT_FALSE(On("Arrow attack")) << "still deploying";

    // Play sends the army out: the attack order ends the lesson.
    Press("Play button");
    World::Run(0.5f);
    EXPECT_FALSE(On("Arrow attack"));
    EXPECT_EQ(tutorial->CurrentStep(), &TutorialController::IdleStep);
}

TEST_F(TutorialSceneTest, ADeployThatTheGoldCannotPayCountsForNothing) {
    ASSERT_NO_FATAL_FAILURE(StartTutorialBattle());
    World::Run(1.6f);
    SwipeToTheEnemyCastle();
    SwipeBackToThePlayerCastle();
    World::Run(1.1f);
    GameModel::Gold = 0;
    EXPECT_FALSE(DeployOnNextSlot());
    Frames(2);
    EXPECT_EQ(TutorialController::TrainedGoldMiners, 0);
    EXPECT_TRUE(On("Arrow gold miner"));
}

// The swipe hint hides the unit buttons; a swipe that starts on the grid must not deploy.
TEST_F(TutorialSceneTest, TheGridBuysNothingWhileTheSwipeHintHidesTheUnits) {
    ASSERT_NO_FATAL_FAILURE(StartTutorialBattle());
    World::Run(1.7f);
    ASSERT_FALSE(Named("Deploy panel")->ActiveInHierarchy());
    const int gold = GameModel::Gold;
    WaitForTheCameraToRest();
    ASSERT_NE(NextSlotInView(), nullptr) << "a slot the press can reach";
    EXPECT_FALSE(DeployOnNextSlot());
    EXPECT_EQ(GameModel::Gold, gold);
    EXPECT_EQ(TutorialController::TrainedGoldMiners, 0);
    SwipeToTheEnemyCastle();
    SwipeBackToThePlayerCastle();
    World::Run(1.1f);
    EXPECT_TRUE(DeployOnNextSlot()) << "the units are back with the gold-miner hint";
}

TEST_F(TutorialSceneTest, ALaterBattleOnTheSameLocationShowsNoHint) {
    GameModel::LocationIndex = 0;
    GameModel::SetLevel(1);
    SceneManager::LoadSceneNow("Game");
    ASSERT_EQ(SceneManager::ActiveSceneName(), "Game");
    World::Run(3.0f);
    for (const char* hint : {"Tutorial text panel", "Castle icons", "Arrow swipe right"}) {
        EXPECT_FALSE(On(hint)) << hint;
    }
    EXPECT_TRUE(On("Game panel"));
}

struct ScreenSize {
    const char* name;
    int width;
    int height;
};

class TutorialArrowsTest : public TutorialSceneTest,
                           public ::testing::WithParamInterface<ScreenSize> {};

// Each arrow sits just beside its widget, pointing at it, on either screen size.
TEST_P(TutorialArrowsTest, PointAtTheirWidgets) {
    Screen::SetSize(GetParam().width, GetParam().height);
    ASSERT_NO_FATAL_FAILURE(StartTutorialBattle());
    const float gap = 20.0f * GetParam().height / 720.0f;
    struct Above {
        const char* arrow;
        const char* button;
    };
    for (const Above& a : {Above{"Arrow gold miner", "Unit 0"}, Above{"Arrow soldier", "Unit 1"}}) {
        const Rect arrow = ScreenRect(a.arrow);
        const Rect button = ScreenRect(a.button);
        EXPECT_NEAR(arrow.Center().x, button.Center().x, 1.0f) << a.arrow;
        EXPECT_GE(arrow.y, button.Max().y) << a.arrow << " leaves the button free";
        EXPECT_LE(arrow.y, button.Max().y + 2 * gap) << a.arrow;
    }
    const Rect arrow = ScreenRect("Arrow attack");
    const Rect attack = ScreenRect("Attack button");
    EXPECT_NEAR(arrow.Center().y, attack.Center().y, 1.0f);
    EXPECT_GE(arrow.x, attack.Max().x);
    EXPECT_LE(arrow.x, attack.Max().x + gap);
    const Rect panel = ScreenRect("Tutorial text panel");
    EXPECT_NEAR(panel.Center().x, GetParam().width / 2.0f, 1.0f);
    EXPECT_LE(panel.Max().y, ScreenRect("Level text").y) << "below the level label";
    EXPECT_GE(panel.y, ScreenRect("Mission").Max().y) << "above the mission panel";
}

INSTANTIATE_TEST_SUITE_P(Screens, TutorialArrowsTest,
                         ::testing::Values(ScreenSize{"Hd720", 1280, 720},
                                           ScreenSize{"Hd1080", 1920, 1080}),
                         [](const auto& info) { return std::string(info.param.name); });

// The hints name gold miners and soldiers, and count troop entries 0 and 1: those must be the
// ones the first location offers, on buttons the player can press at level 0, and the only ones.
TEST_F(TutorialSceneTest, TheFirstTwoTroopsAreAGoldMinerAndASoldier) {
    ASSERT_NO_FATAL_FAILURE(StartTutorialBattle());
    CharacterManager* army = CharacterManager::Instance.Get();
    ASSERT_NE(army, nullptr);
    EXPECT_EQ(army->TroopAt(0).UnitType, UnitType::GoldMiner);
    EXPECT_NE(army->TroopAt(1).UnitType, UnitType::GoldMiner);
    // The unit panel comes with the gold-miner hint.
    World::Run(1.6f);
    SwipeToTheEnemyCastle();
    SwipeBackToThePlayerCastle();
    World::Run(1.1f);
    ASSERT_TRUE(On("Arrow gold miner"));
    for (const char* button : {"Unit 0", "Unit 1"}) {
        EXPECT_TRUE(Named(button)->ActiveInHierarchy()) << button << " on the tab shown first";
        ASSERT_NE(Named(button)->GetComponent<Button>(), nullptr) << button;
        EXPECT_TRUE(Named(button)->GetComponent<Button>()->interactable)
            << button << " can be pressed at level 0";
    }
    EXPECT_EQ(Named("Unit 0")->FindDescendant("Name")->GetComponent<Text>()->text, "Gold miner");
    EXPECT_EQ(Named("Unit 1")->FindDescendant("Name")->GetComponent<Text>()->text, "Knight");
    for (const char* button : {"Unit 2", "Unit 3", "Unit 4"}) {
        EXPECT_EQ(Named(button)->GetComponent<Button>(), nullptr)
            << button << " is beyond the two kinds the first mission offers";
    }
}

// The Attack arrow needs the order buttons beside it even when the player pressed Play during
// the long wait: the first mission gives no orders, and that must not hide the buttons that
// the lesson shows. The Attack button it points at can still be pressed and ends the lesson.
TEST_F(TutorialSceneTest, TheOrderButtonsShowWithTheAttackArrowAfterPlay) {
    ASSERT_NO_FATAL_FAILURE(StartTutorialBattle());
    World::Run(1.6f);
    SwipeToTheEnemyCastle();
    SwipeBackToThePlayerCastle();
    World::Run(1.1f);
    GameModel::Gold = 1000;
    ASSERT_TRUE(DeployOnNextSlot());
    ASSERT_TRUE(DeployOnNextSlot());
    World::Run(1.1f);
    CharacterManager::Instance->OnSelectUnit(1);
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(DeployOnNextSlot()) << i;
    World::Run(20.0f);
    Press("Play button");
    World::Run(7.2f);
    ASSERT_TRUE(On("Arrow attack"));
    EXPECT_TRUE(Named("Unit actions")->ActiveInHierarchy());
    Press("Attack button");
    EXPECT_FALSE(On("Arrow attack"));
    EXPECT_EQ(tutorial->CurrentStep(), &TutorialController::IdleStep);
}

}  // namespace

namespace {

// Every picture of a castle icon wears one colour.
bool IconWears(std::string_view icon, Color colour) {
    GameObject* object = Named(icon);
    if (!object || object->Children().empty()) return false;
    for (const Ref<GameObject>& part : object->Children()) {
        if (!part.Get() || !(part->GetComponent<Image>()->color == colour)) return false;
    }
    return true;
}

// The swipe hint's castle icons take the sides' colours from the battle's own castle bars (the
// player's green, the enemy's red): an icon in one of the army colours (a blue one) would mark
// the castle of an army the player did not choose.
TEST_F(TutorialSceneTest, TheCastleIconsWearTheColoursOfTheCastleBars) {
    ASSERT_NO_FATAL_FAILURE(StartTutorialBattle());
    World::Run(1.6f);
    ASSERT_TRUE(Shown("Castle icons"));
    const Color player = Named("Player castle strength bar")->GetComponent<Image>()->color;
    const Color enemy = Named("Enemy castle strength bar")->GetComponent<Image>()->color;
    EXPECT_TRUE(IconWears("Player castle icon", player));
    EXPECT_TRUE(IconWears("Enemy castle icon", enemy));
}

}  // namespace
