// The battle scene as the game ships it (assets/scenes/Game.json): its controllers, the objects
// the battle code finds by name, the troop entries, the formation grid under the real camera,
// the message window, the battle screen's layout in each phase and the figures' size on it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "battle/BattleTypes.h"
#include "battle/Character.h"
#include "battle/CharacterManager.h"
#include "battle/GameController.h"
#include "battle/GameModel.h"
#include "battle/Manager.h"
#include "battle/UnitsRegistry.h"
#include "interface/InterfaceTypes.h"
#include "interface/battle_screen/FormationButton.h"
#include "interface/battle_screen/FormationButtonsVisuals.h"
#include "interface/battle_screen/NotificationUI.h"
#include "platform/Window.h"
#include "platform/core/World.h"
#include "platform/data/Preferences.h"
#include "platform/data/Resources.h"
#include "platform/data/SceneManager.h"
#include "platform/input/Input.h"
#include "platform/navigation/Navigation.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/render/Render.h"
#include "platform/ui/UI.h"
#include "support/ShippedSceneFixture.h"

using namespace platform;

namespace {

class GameSceneTest : public ShippedSceneFixture {
protected:
    void SetUp() override {
        ShippedSceneFixture::SetUp();
        SceneManager::LoadSceneNow("Game");
        ASSERT_EQ(SceneManager::ActiveSceneName(), "Game");
    }
    static std::vector<GameObject*> Slots() {
        std::vector<GameObject*> slots;
        if (FormationButtonsVisuals* grid = FormationButtonsVisuals::Instance.Get()) {
            for (const auto& slot : grid->Buttons) slots.push_back(slot.Get());
        }
        return slots;
    }
    static Vec2 ScreenPointOf(Vec3 world) {
        const Vec3 p = Camera::Main()->WorldToScreenPoint(world);
        return {p.x, p.y};
    }
    // Taps a deploy slot with the selected troop (the first) and returns the unit it brought.
    static GameObject* DeployOn(std::size_t slotIndex) {
        const std::size_t before = GameModel::PlayerTroops.size();
        // The pointer comes to the slot a frame before it presses, as a hand brings it: a jump
        // in the pressed frame would drag the camera.
        Input::SetMousePosition(ScreenPointOf(Slots().at(slotIndex)->transform().Position()));
        Frames(1);
        Input::SetMouseButton(0, true);
        Frames(1);
        Input::SetMouseButton(0, false);
        Frames(1);
        if (GameModel::PlayerTroops.size() != before + 1) return nullptr;
        return GameModel::PlayerTroops.back().Get();
    }
};

TEST_F(GameSceneTest, ControllersStartInTheirWorkingOrder) {
    const std::vector<GameObject*> roots = World::Roots();
    ASSERT_GE(roots.size(), 2u);
    EXPECT_EQ(roots[0]->name, "GameController");
    EXPECT_NE(roots[0]->GetComponent<GameController>(), nullptr);
    EXPECT_EQ(roots[1]->name, "Manager");
    const auto& components = roots[1]->Components();
    ASSERT_GE(components.size(), 2u);
    EXPECT_NE(dynamic_cast<Manager*>(components[0].get()), nullptr) << "the mission manager first";
    EXPECT_NE(dynamic_cast<CharacterManager*>(components[1].get()), nullptr);

    Frames(1);
    EXPECT_NE(GameController::Instance.Get(), nullptr);
    EXPECT_NE(CharacterManager::Instance.Get(), nullptr);
    EXPECT_EQ(Time::TimeScale(), 1.0f) << "the mission manager's start runs time again";
    EXPECT_TRUE(NavMesh::HasMesh());
}

TEST_F(GameSceneTest, EveryObjectTheBattleFindsByNameIsThere) {
    struct Expected {
        const char* name;
        bool needsText;
        bool needsImage;
    };
    const std::vector<Expected> objects = {
        {"Start panel", false, true},
        {"Game over panel", false, false},
        {"Victory panel", false, false},
        {"Game panel", false, false},
        {"Mission", false, false},
        {"Mission text", true, false},
        {"Character panel", false, false},
        {"Character buttons", false, false},
        {"Character selection button", false, true},
        {"gold text", true, false},
        {"added gold text", true, false},
        {"gold warning", false, false},
        {"Loading bar", false, false},
        {"Bomb button", false, false},
        {"Bomb range", false, false},
        {"Show/hide units", false, false},
        {"Show/hide minimap", false, false},
        {"Amount of units label", false, false},
        {"Player castle strength text", true, false},
        {"Enemy castle strength text", true, false},
        {"Player castle strength bar", false, true},
        {"Enemy castle strength bar", false, true},
        {"Notification", false, false},
        {"Deploy panel", false, false},
        {"Battle panel", false, false},
        {"Pause panel", false, false},
        {"Level text", true, false},
    };
    for (const Expected& e : objects) {
        SCOPED_TRACE(e.name);
        GameObject* o = Named(e.name);
        ASSERT_NE(o, nullptr);
        EXPECT_TRUE(!e.needsText || o->GetComponent<Text>());
        EXPECT_TRUE(!e.needsImage || o->GetComponent<Image>());
    }
    EXPECT_TRUE(Named("Show/hide units")->GetComponentInChildren<Text>(true));
    EXPECT_TRUE(Named("Amount of units label")->GetComponentInChildren<Text>(true));
    EXPECT_NE(Named("Notification")->GetComponent<NotificationUI>(), nullptr);

    GameObject* ground = Named("Battle ground");
    ASSERT_NE(ground, nullptr);
    EXPECT_NE(ground->GetComponent<GroundVisual>(), nullptr);
    EXPECT_NE(ground->GetComponent<NavMeshSurface>(), nullptr);
    EXPECT_NE(ground->GetComponent<BoxCollider>(), nullptr);
    ASSERT_NE(Camera::Main(), nullptr);
    EXPECT_EQ(Camera::Main()->gameObject()->name, "Main Camera");
    EXPECT_NE(Named("Directional Light"), nullptr);
    EXPECT_NE(Named("Formation grid")->GetComponent<FormationButtonsVisuals>(), nullptr);

    Frames(1);  // the managers have started and hidden what they hide
    EXPECT_FALSE(Named("gold warning")->ActiveSelf());
    EXPECT_FALSE(Named("Mission")->ActiveSelf());
    EXPECT_FALSE(Named("Game over panel")->ActiveSelf());
    EXPECT_FALSE(Named("Victory panel")->ActiveSelf());
    EXPECT_FALSE(Named("Notification window")->ActiveSelf());
}

// Prices and build times are the unit table's, but for the first mission's two kinds, which are
// priced so that the first battle's lesson (two gold miners, three soldiers) can be paid with
// the gold of level 0; every location's offer of kinds is covered.
TEST_F(GameSceneTest, TroopEntriesFollowTheUnitTable) {
    Frames(1);
    CharacterManager* army = CharacterManager::Instance.Get();
    ASSERT_NE(army, nullptr);
    ASSERT_GE(army->troops.size(), 10u) << "the richest location offers ten kinds";
    for (std::size_t i = 0; i < army->troops.size(); ++i) {
        const Troop& troop = army->TroopAt(static_cast<int>(i));
        SCOPED_TRACE("troop " + std::to_string(i) + " " + UnitTypeName(troop.UnitType));
        const auto row = UnitsRegistry::Info(troop.UnitType);
        if (i >= 2) {
            EXPECT_EQ(troop.troopCosts, row->Price);
        }
        EXPECT_EQ(troop.buildTime, static_cast<float>(row->BuildTime));
        ASSERT_TRUE(troop.deployableTroops);
        EXPECT_EQ(troop.deployableTroops.path, row->PrefabPath);
        GameObject* unit = Instantiate(troop.deployableTroops.asset, {0, 0, 200}, Quat::Identity());
        auto* character = unit->GetComponent<Character>();
        ASSERT_NE(character, nullptr);
        EXPECT_EQ(character->UnitType, troop.UnitType) << "the template is of the entry's kind";
        World::Destroy(unit);
        ASSERT_TRUE(troop.button);
        EXPECT_NE(troop.button->gameObject()->GetComponent<Image>(), nullptr);
    }
    GameModel::SetLevel(0);
    GameModel::ResetGold();
    EXPECT_LE(2 * army->GetUnitPrice(0) + 3 * army->GetUnitPrice(1), GameModel::Gold);
}

// Every slot stands in view, clear of the interface, and the camera's ray through it finds it.
TEST_F(GameSceneTest, EverySlotCanBeTapped) {
    Frames(10);
    const auto slots = Slots();
    ASSERT_EQ(slots.size(), 48u);
    for (std::size_t i = 0; i < slots.size(); ++i) {
        SCOPED_TRACE("slot " + std::to_string(i));
        const Vec2 p = ScreenPointOf(slots[i]->transform().Position());
        EXPECT_GT(p.x, 0);
        EXPECT_LT(p.x, Screen::Width());
        EXPECT_GT(p.y, 0);
        EXPECT_LT(p.y, Screen::Height());
        EXPECT_EQ(EventSystem::RaycastTop(p), nullptr) << "no interface element over it";
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(Camera::Main()->ScreenPointToRay(p), 2000, &hit));
        EXPECT_EQ(hit.object.Get(), slots[i]);
    }
}

TEST_F(GameSceneTest, TapDeploysTheSelectedTroop) {
    Frames(70);  // the start panel has faded
    ASSERT_FALSE(Manager::gameOver) << "the player castle of the location stands";
    GameObject* slot = Slots().at(20);
    const int gold = GameModel::Gold;
    const Vec2 p = ScreenPointOf(slot->transform().Position());
    Input::SetMousePosition(p);
    Input::SetMouseButton(0, true);
    Frames(1);
    Input::SetMouseButton(0, false);
    Frames(1);
    ASSERT_EQ(GameModel::PlayerTroops.size(), 1u);
    EXPECT_EQ(GameModel::Gold, gold - CharacterManager::Instance->GetUnitPrice(0));
    EXPECT_FALSE(slot->ActiveSelf());
    // The unit counter counts the player's units by their tag.
    Frames(1);
    const Text* counter =
        World::Find("Amount of units label")->GetComponentInChildren<Text>();
    ASSERT_NE(counter, nullptr);
    EXPECT_EQ(counter->text.rfind("Player Units: 1 ", 0), 0u) << counter->text;
}

// The pointer says which mode the player is in: the arrow for deploying, the box for selecting.
TEST_F(GameSceneTest, SelectionModeShowsItsOwnPointer) {
    Frames(2);
    EXPECT_EQ(Window::PointerPicture(), "UI/Cursors/Pointer");
    CharacterManager::Instance->selectCharacters();
    EXPECT_EQ(Window::PointerPicture(), "UI/Cursors/Select");
    CharacterManager::Instance->selectCharacters();
    EXPECT_EQ(Window::PointerPicture(), "UI/Cursors/Pointer");
}

TEST_F(GameSceneTest, PlayWithoutUnitsWaitsForOkInTheMessageWindow) {
    Frames(70);
    GameController::Instance->OnBattlePlay();
    GameObject* window = Named("Notification window");
    EXPECT_TRUE(window->ActiveInHierarchy());
    EXPECT_EQ(Named("Notification text")->GetComponent<Text>()->text,
              "请先添加更多Brisquell单位!:)");
    EXPECT_EQ(Time::TimeScale(), 0.0f);
    ASSERT_TRUE(UI::Click(*Named("OK button")));
    EXPECT_FALSE(window->ActiveSelf());
    EXPECT_EQ(Time::TimeScale(), 1.0f);
}

// ---- The battle screen ------------------------------------------------------------------------

// Each phase shows its own widgets: the deploy strip, PLAY and Clear army leave when the battle
// starts (they stayed on screen through the whole battle), pause and the battle's tools come;
// what serves both phases stays. A pause and its end keep the deploy widgets away.
TEST_F(GameSceneTest, PlaySwapsTheDeployWidgetsForTheBattles) {
    struct Case {
        const char* name;
        bool deploying;
        bool fighting;
    };
    const std::vector<Case> cases = {
        {"Character panel", true, false},
        {"Unit tabs", true, false},
        {"Unit 0", true, false},
        {"Play button", true, false},
        {"Clear army button", true, false},
        {"Show/hide units", true, false},
        {"Pause button", false, true},
        {"Character selection button", false, true},
        {"gold text", true, true},
        {"Player castle strength bar", true, true},
        {"Enemy castle strength text", true, true},
        {"Amount of units label", true, true},
        {"Show/hide minimap", true, true},
        {"Surrender button", true, true},
        {"Settings button", true, true},
        {"Level text", true, true},
    };
    const auto expectPhase = [&](bool fighting, const char* phase) {
        for (const Case& c : cases) {
            EXPECT_EQ(Shown(c.name), fighting ? c.fighting : c.deploying)
                << c.name << " while " << phase;
        }
    };
    Frames(70);
    ASSERT_NE(DeployOn(20), nullptr);
    expectPhase(false, "deploying");

    GameController::Instance->OnBattlePlay();
    Frames(1);
    ASSERT_FALSE(Slots().front()->ActiveInHierarchy()) << "the battle has begun: no grid";
    expectPhase(true, "fighting");

    GameController::Instance->OnButtonPause();
    EXPECT_TRUE(Shown("Pause panel"));
    EXPECT_FALSE(Shown("Character panel"));
    GameController::Instance->OnButtonResume();
    expectPhase(true, "fighting after a pause");
}

// What the player reads and presses, in either phase: the gold, both castles' strength, the
// counts, the level, the buttons of the top bar and the right side, the unit tabs and buttons,
// the battle's tools, the minimap and the frame rate.
const char* const kScreenWidgets[] = {
    "gold text", "Player castle strength bar", "Player castle strength text",
    "Enemy castle strength bar", "Enemy castle strength text", "Amount of units label",
    "Level text", "Play button", "Clear army button", "Pause button", "Show/hide units",
    "Show/hide minimap", "Surrender button", "Settings button", "Minimap", "Unit actions",
    "Character selection button", "Melee tab", "Pistol tab", "Projectile tab", "Rifle tab",
    "Misc tab", "Unit 0", "Unit 1", "Unit 2", "Unit 3", "Unit 4", "Unit 5", "Unit 6",
    "FPS label",
};

bool Overlap(const Rect& a, const Rect& b) {
    constexpr float kTouching = 0.5f;  // widgets that share an edge do not cover each other
    const float w = std::min(a.x + a.width, b.x + b.width) - std::max(a.x, b.x);
    const float h = std::min(a.y + a.height, b.y + b.height) - std::max(a.y, b.y);
    return w > kTouching && h > kTouching;
}

std::string Describe(const Rect& r) {
    return "(" + std::to_string(static_cast<int>(r.x)) + ", " +
           std::to_string(static_cast<int>(r.y)) + ", " +
           std::to_string(static_cast<int>(r.width)) + " x " +
           std::to_string(static_cast<int>(r.height)) + ")";
}

// At each window size every shown widget lies on screen and over no other one; the anchors
// follow the window, so a layout that fits 1280 x 720 may still collide on a squarer or a
// wider screen.
void ExpectWidgetsApartAtCommonSizes(const char* phase) {
    const std::pair<int, int> sizes[] = {
        {1280, 720}, {1024, 768}, {1920, 1080}, {1280, 1024}, {2560, 1080}};
    for (const auto& [width, height] : sizes) {
        Screen::SetSize(width, height);
        SCOPED_TRACE(std::string(phase) + " at " + std::to_string(width) + " x " +
                     std::to_string(height));
        std::vector<std::pair<const char*, Rect>> shown;
        for (const char* name : kScreenWidgets) {
            if (!Shown(name)) continue;
            Rect rect;
            ASSERT_TRUE(ScreenRectOf(*Named(name), rect)) << name;
            EXPECT_TRUE(rect.x >= 0 && rect.y >= 0 && rect.x + rect.width <= width &&
                        rect.y + rect.height <= height)
                << name << " " << Describe(rect) << " leaves the screen";
            shown.emplace_back(name, rect);
        }
        for (std::size_t i = 0; i < shown.size(); ++i) {
            for (std::size_t j = i + 1; j < shown.size(); ++j) {
                EXPECT_FALSE(Overlap(shown[i].second, shown[j].second))
                    << shown[i].first << " " << Describe(shown[i].second) << " and "
                    << shown[j].first << " " << Describe(shown[j].second);
            }
        }
    }
    Screen::SetSize(1280, 720);
}

TEST_F(GameSceneTest, NoTwoWidgetsOverlapInEitherPhase) {
    Frames(70);
    ASSERT_NE(DeployOn(20), nullptr);
    ASSERT_TRUE(UI::Click(*Named("Show/hide minimap")));
    Frames(1);
    ASSERT_TRUE(Shown("Minimap"));
    ExpectWidgetsApartAtCommonSizes("deploying");

    GameController::Instance->OnBattlePlay();
    Frames(1);
    // The default location gives no orders; a location that does shows them here.
    Named("Unit actions")->SetActive(true);
    ASSERT_TRUE(Shown("Pause button"));
    ExpectWidgetsApartAtCommonSizes("fighting");
}

// At the starting view a standing figure is at least 30 pixels tall on a 1280 x 720 screen,
// on every slot of the grid, with limbs a few pixels thick; the whole grid stays in view
// (EverySlotCanBeTapped). From the far camera the game first had, a figure was 14 pixels tall:
// soldiers could not be told from one another.
TEST_F(GameSceneTest, ADeployedFigureCanBeMadeOutAtTheStartingView) {
    Frames(70);
    GameObject* unit = DeployOn(20);
    ASSERT_NE(unit, nullptr);
    auto* figure = unit->GetComponentInChildren<StickFigure>();
    ASSERT_NE(figure, nullptr);
    const LookDefinition& look = figure->Look();
    for (GameObject* slot : Slots()) {
        const Vec3 feet = slot->transform().Position();
        SCOPED_TRACE("slot at " + std::to_string(feet.x) + ", " + std::to_string(feet.z));
        const Vec2 foot = ScreenPointOf(feet);
        const Vec2 top = ScreenPointOf(feet + Vec3{0, look.size, 0});
        const Vec2 limb =
            ScreenPointOf(feet + Vec3{look.size * look.proportions.thickness, 0, 0});
        EXPECT_GE(top.y - foot.y, 30.0f) << "pixels from feet to head";
        EXPECT_GE(limb.x - foot.x, 3.0f) << "pixels across a limb";
    }
}

// The armies' first clash, played out in the real scene, happens in the starting view, clear
// of the interface.
TEST_F(GameSceneTest, TheFirstClashHappensInTheStartingView) {
    Frames(70);
    ASSERT_NE(DeployOn(20), nullptr);
    GameController::Instance->OnBattlePlay();
    constexpr float kClashDistance = 2.0f;
    for (int frame = 0; frame < 60 * 30; ++frame) {
        Frames(1);
        for (GameObject* knight : World::FindGameObjectsWithTag("Knight")) {
            for (GameObject* enemy : World::FindGameObjectsWithTag("Enemy")) {
                const Vec3 a = knight->transform().Position();
                const Vec3 b = enemy->transform().Position();
                if (std::hypot(a.x - b.x, a.z - b.z) > kClashDistance) continue;
                const Vec2 p = ScreenPointOf((a + b) * 0.5f);
                EXPECT_TRUE(p.x > 0 && p.x < Screen::Width() && p.y > 0 && p.y < Screen::Height())
                    << "the clash at x " << a.x << " is off screen at " << p.x << ", " << p.y;
                EXPECT_EQ(EventSystem::RaycastTop(p), nullptr) << "under the interface";
                return;
            }
        }
    }
    FAIL() << "the armies never met";
}

}  // namespace
