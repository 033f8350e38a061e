// The battle scene as the game ships it (assets/scenes/Game.json): its controllers, the objects
// the battle code finds by name, the troop entries, the formation grid under the real camera,
// and the message window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/BattleTypes.h"
#include "battle/Character.h"
#include "battle/CharacterManager.h"
#include "battle/GameController.h"
#include "battle/GameModel.h"
#include "battle/Manager.h"
#include "battle/UnitsRegistry.h"
#include "interface/FormationButton.h"
#include "interface/FormationButtonsVisuals.h"
#include "interface/InterfaceTypes.h"
#include "interface/NotificationUI.h"
#include "platform/Camera.h"
#include "platform/Input.h"
#include "platform/Navigation.h"
#include "platform/Physics.h"
#include "platform/Preferences.h"
#include "platform/Render.h"
#include "platform/Resources.h"
#include "platform/SceneManager.h"
#include "platform/UI.h"
#include "platform/World.h"
#include "support/WorldFixture.h"

using namespace platform;

namespace {

// Any object of the scene by name, shown or hidden.
GameObject* Named(std::string_view name) {
    // The search stops at the first match, taking roots in order and each root before its own
    // descendants. The result is null when nothing bears the name.
    for (GameObject* root : World::Roots()) {
        if (root->name == name) return root;
        if (GameObject* found = root->FindDescendant(name)) return found;
    }
    return nullptr;
}

// Loads the shipped scene afresh for every test. SetUp asks for no frame itself, so each test
// chooses with Frames how far the scene has started: one frame for the managers, ten for the
// slots, seventy for play.
class GameSceneTest : public WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        // Both layers' types are registered before the load, because the scene is data that holds
        // battle and interface components alike.
        RegisterBattleTypes();
        RegisterInterfaceTypes();
        Preferences::DeleteAll();
        // A static outlives the world, so a location left by an earlier test would still be chosen
        // here; it is cleared before and after each test.
        GameModel::LocationInfo = nullptr;
        Input::Reset();
        EventSystem::Reset();
        Input::SetTouchSupported(false);
        SceneManager::LoadSceneNow("Game");
        // A fatal failure in SetUp keeps the test body from running, so no test goes on without
        // the scene.
        ASSERT_EQ(SceneManager::ActiveSceneName(), "Game");
    }
    void TearDown() override {
        Input::Reset();
        EventSystem::Reset();
        GameModel::LocationInfo = nullptr;
        // The message window test stops time, and the scale is global: it goes back to 1 for
        // whatever test runs next.
        Time::SetTimeScale(1);
        WorldFixture::TearDown();
    }
    // Slots come in the grid's creation order. The list is empty while no grid has made itself the
    // Instance, so callers run frames first.
    static std::vector<GameObject*> Slots() {
        std::vector<GameObject*> slots;
        if (FormationButtonsVisuals* grid = FormationButtonsVisuals::Instance.Get()) {
            for (const auto& slot : grid->Buttons) slots.push_back(slot.Get());
        }
        return slots;
    }
    // Screen points carry a third component that pointer input has no use for, so it is dropped
    // here. A main camera must exist.
    static Vec2 ScreenPointOf(Vec3 world) {
        const Vec3 p = Camera::Main()->WorldToScreenPoint(world);
        return {p.x, p.y};
    }
};

TEST_F(GameSceneTest, ControllersStartInTheirWorkingOrder) {
    const std::vector<GameObject*> roots = World::Roots();
    // The size is asserted, not just expected, since the indexing below would otherwise read past
    // the end.
    ASSERT_GE(roots.size(), 2u);
    EXPECT_EQ(roots[0]->name, "GameController");
    EXPECT_NE(roots[0]->GetComponent<GameController>(), nullptr);
    EXPECT_EQ(roots[1]->name, "Manager");
    const auto& components = roots[1]->Components();
    ASSERT_GE(components.size(), 2u);
    EXPECT_NE(dynamic_cast<Manager*>(components[0].get()), nullptr) << "the mission manager first";
    EXPECT_NE(dynamic_cast<CharacterManager*>(components[1].get()), nullptr);

    // One frame lets the components start; the checks below hold only after that.
    Frames(1);
    EXPECT_NE(GameController::Instance.Get(), nullptr);
    EXPECT_NE(CharacterManager::Instance.Get(), nullptr);
    EXPECT_EQ(Time::TimeScale(), 1.0f) << "the mission manager's start runs time again";
    EXPECT_TRUE(NavMesh::HasMesh());
}

TEST_F(GameSceneTest, EveryObjectTheBattleFindsByNameIsThere) {
    // A false flag means the component is not looked for, not that it must be absent.
    struct Expected {
        const char* name;
        bool needsText;
        bool needsImage;
    };
    // Names are compared exactly, so case, spaces and the slash in "Show/hide units" all count
    // when an object is renamed.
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
    };
    for (const Expected& e : objects) {
        SCOPED_TRACE(e.name);
        GameObject* o = Named(e.name);
        ASSERT_NE(o, nullptr);
        // Reads as "if needed, then present": "Start panel" passes without a Text because
        // needsText is false, while "gold text" passes only with one on the object itself.
        EXPECT_TRUE(!e.needsText || o->GetComponent<Text>());
        EXPECT_TRUE(!e.needsImage || o->GetComponent<Image>());
    }
    // These two may carry their text on a child, and the true argument lets a hidden child count
    // as well.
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
    // Named ignores the active state, so it still finds these once they are hidden. ActiveSelf
    // reads the object's own switch, so a hidden parent alone would not satisfy the check.
    EXPECT_FALSE(Named("gold warning")->ActiveSelf());
    EXPECT_FALSE(Named("Mission")->ActiveSelf());
    EXPECT_FALSE(Named("Game over panel")->ActiveSelf());
    EXPECT_FALSE(Named("Victory panel")->ActiveSelf());
    EXPECT_FALSE(Named("Notification window")->ActiveSelf());
}

// Prices and build times are the unit table's; every location's offer of kinds is covered and
// the first mission's two kinds are affordable with the first level's gold.
TEST_F(GameSceneTest, TroopEntriesFollowTheUnitTable) {
    Frames(1);
    CharacterManager* army = CharacterManager::Instance.Get();
    ASSERT_NE(army, nullptr);
    ASSERT_GE(army->troops.size(), 10u) << "the richest location offers ten kinds";
    for (std::size_t i = 0; i < army->troops.size(); ++i) {
        const Troop& troop = army->TroopAt(static_cast<int>(i));
        SCOPED_TRACE("troop " + std::to_string(i) + " " + UnitTypeName(troop.UnitType));
        const auto row = UnitsRegistry::Info(troop.UnitType);
        EXPECT_EQ(troop.troopCosts, row->Price);
        EXPECT_EQ(troop.buildTime, static_cast<float>(row->BuildTime));
        ASSERT_TRUE(troop.deployableTroops);
        EXPECT_EQ(troop.deployableTroops.path, row->PrefabPath);
        // The kind is read from a real copy of the template. No frame runs between its creation
        // and the destroy call, so the copy takes no part in the battle.
        GameObject* unit = Instantiate(troop.deployableTroops.asset, {0, 0, 200}, Quat::Identity());
        auto* character = unit->GetComponent<Character>();
        ASSERT_NE(character, nullptr);
        EXPECT_EQ(character->UnitType, troop.UnitType) << "the template is of the entry's kind";
        World::Destroy(unit);
        ASSERT_TRUE(troop.button);
        EXPECT_NE(troop.button->GetComponent<Image>(), nullptr);
    }
    // The level is set before the gold, because the amount the reset gives is that of the current
    // level.
    GameModel::SetLevel(1);
    GameModel::ResetGold();
    // Each price is held against the full gold on its own; the two together may cost more.
    EXPECT_LE(army->GetUnitPrice(0), GameModel::Gold);
    EXPECT_LE(army->GetUnitPrice(1), GameModel::Gold);
}

// Every slot stands in view, clear of the interface, and the camera's ray through it finds it.
TEST_F(GameSceneTest, EverySlotCanBeTapped) {
    Frames(10);
    const auto slots = Slots();
    // 48 is the 6 by 6 central block plus the 12 side slots.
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
        // The ray reaches 2000 units and reports the nearest hit, so the ground, a neighbouring
        // slot or anything else standing in front makes the comparison below fail.
        ASSERT_TRUE(Physics::Raycast(Camera::Main()->ScreenPointToRay(p), 2000, &hit));
        EXPECT_EQ(hit.object.Get(), slots[i]);
    }
}

TEST_F(GameSceneTest, TapDeploysTheSelectedTroop) {
    Frames(70);  // the start panel has faded
    ASSERT_FALSE(Manager::gameOver) << "the player castle of the location stands";
    // at() throws if the slots are missing instead of reading past the end. In creation order
    // index 20 is grid cell (0, -1), inside the central block.
    GameObject* slot = Slots().at(20);
    // Gold and screen point are taken before the tap, which changes the gold and switches the slot
    // off.
    const int gold = GameModel::Gold;
    const Vec2 p = ScreenPointOf(slot->transform().Position());
    Input::SetMousePosition(p);
    // Press and release each get a frame of their own, so that the game sees both states of the
    // button.
    Input::SetMouseButton(0, true);
    Frames(1);
    Input::SetMouseButton(0, false);
    Frames(1);
    ASSERT_EQ(GameModel::PlayerTroops.size(), 1u);
    // The test picks no troop, so the price is that of entry 0, the one selected from the start.
    EXPECT_EQ(GameModel::Gold, gold - CharacterManager::Instance->GetUnitPrice(0));
    EXPECT_FALSE(slot->ActiveSelf());
}

TEST_F(GameSceneTest, PlayWithoutUnitsWaitsForOkInTheMessageWindow) {
    Frames(70);
    // With no unit deployed, play opens the message window and stops time instead of starting the
    // battle.
    GameController::Instance->OnBattlePlay();
    GameObject* window = Named("Notification window");
    EXPECT_TRUE(window->ActiveInHierarchy());
    EXPECT_EQ(Named("Notification text")->GetComponent<Text>()->text,
              "请先添加更多Brisquell单位!:)");
    EXPECT_EQ(Time::TimeScale(), 0.0f);
    ASSERT_TRUE(UI::Click(*Named("OK button")));
    // No frame runs after the click, so the OK handler itself must close the window and set the
    // time scale from 0 back to 1.
    EXPECT_FALSE(window->ActiveSelf());
    EXPECT_EQ(Time::TimeScale(), 1.0f);
}

}  // namespace
