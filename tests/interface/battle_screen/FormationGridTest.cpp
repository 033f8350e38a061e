/*
 * Checks how the formation grid lays out its 48 slots and what a tap on one does: it spends gold,
 * places a unit and switches the slot off until a restart. The fixture builds a field, a camera,
 * an army manager and the grid, then feeds input at a slot's screen point, so ray, troop, gold and
 * slot are tested together. Slots exist only some frames after MakeGrid. Battle state, hooks,
 * input and time scale are static, so they are reset around each test. The last test repeats the
 * tap in the shipped scene.
 */
#include "interface/battle_screen/FormationButtonsVisuals.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "battle/BattleServices.h"
#include "battle/BattleTypes.h"
#include "battle/CharacterManager.h"
#include "battle/GameController.h"
#include "battle/GameModel.h"
#include "battle/Manager.h"
#include "battle/RegisteredField.h"
#include "battle/UnitsRegistry.h"
#include "interface/InterfaceTypes.h"
#include "interface/battle_screen/FormationButton.h"
#include "interface/battle_screen/NotificationUI.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/data/Preferences.h"
#include "platform/data/Resources.h"
#include "platform/data/SceneManager.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/ui/UI.h"
#include "support/Battlefield.h"
#include "support/WorldFixture.h"

using namespace platform;

namespace {

// The 48 grid positions in creation order: the central block column by column, then the sides.
std::vector<std::pair<int, int>> ExpectedGrid() {
    // In the central block the index is (x + 3) * 6 + (z + 3), so index 7 is cell (-2, -2) and
    // index 35 is (2, 2). Tests that name a slot by number rely on this order.
    std::vector<std::pair<int, int>> grid;
    for (int x = -3; x < 3; ++x) {
        for (int z = -3; z < 3; ++z) grid.emplace_back(x, z);
    }
    // The block covers -3 to 2, so its neighbours are column 3 on one side and column -4 on the
    // other. Indices 36 to 41 are columns 3 and 4, and 42 to 47 are columns -4 and -5.
    for (auto side : std::vector<std::pair<int, int>>{{3, -2}, {3, -1}, {3, 0}, {3, 1},
                                                     {4, -1}, {4, 0}, {-4, -2}, {-4, -1},
                                                     {-4, 0}, {-4, 1}, {-5, -1}, {-5, 0}}) {
        grid.push_back(side);
    }
    return grid;
}

// The real slot template and a real unit on a flat field, seen from above by the main camera;
// taps go through platform::Input the way the window feeds them.
class FormationGridTest : public WorldFixture {
protected:
    // Tests that loop over cases call this again after World::Clear, so it has to restore
    // everything a case can change, not just prepare a new process.
    void SetUp() override {
        WorldFixture::SetUp();
        RegisterBattleTypes();
        RegisterInterfaceTypes();
        Preferences::DeleteAll();
        GameModel::ResetBattle();
        UnitsRegistry::Init();
        ResetInput();
        Manager::gameOver = false;
        Manager::victory = false;
        testing_support::MakeField();
        GameObject* camera = World::CreateObject("Main Camera");
        // The tag makes this the camera that Camera::Main returns, which Tap needs for its screen
        // points.
        camera->tag = "MainCamera";
        camera->AddComponent<Camera>();
        // Forty up, forty back and pitched down by 45 degrees, the camera looks straight at the
        // origin, where the grid stands by default.
        camera->transform().SetPosition({0, 40, -40});
        camera->transform().SetRotation(Quat::Euler(45, 0, 0));
    }
    void TearDown() override {
        ResetInput();
        // These hooks are static; one left set would block the taps of every later test.
        FormationButton::privacyUIActive = nullptr;
        FormationButton::privacyPolicyActive = nullptr;
        GameModel::ResetBattle();
        Time::SetTimeScale(1);
        WorldFixture::TearDown();
    }
    static void ResetInput() {
        Input::Reset();
        EventSystem::Reset();
        // No touch screen is the default, so a case that wants one must say so after SetUp.
        Input::SetTouchSupported(false);
    }

    // An army manager with one troop (a knight for 10 gold) and the grid root at `at`.
    FormationButtonsVisuals* MakeGrid(Vec3 at = Vec3::Zero(), Quat rotation = Quat::Identity()) {
        // Fills the army and grid members that Slot and TapSlot read, so it must come before
        // either. It runs no frame: the slots do not exist yet when it returns.
        GameObject* managerObject = World::CreateObject("Manager");
        army = managerObject->AddComponent<CharacterManager>();
        GameObject* entry = World::CreateObject("Knight");
        entry->SetParent(managerObject);
        auto* troop = entry->AddComponent<Troop>();
        troop->deployableTroops = {"Units/Knight", Resources::Load("Units/Knight")};
        troop->troopCosts = 10;
        troop->UnitType = UnitType::Knight;
        army->troops.push_back(troop);

        GameObject* root = World::CreateObject("Formation grid");
        root->transform().SetPosition(at);
        root->transform().SetRotation(rotation);
        grid = root->AddComponent<FormationButtonsVisuals>();
        // Sets a field by its registered name. This happens before the first frame, so the grid
        // has its manager when it starts.
        RegisteredField<Ref<CharacterManager>>(*grid, "_characterManager") = army;
        return grid;
    }
    // Ten frames are enough: the slots are still missing after eight and present after ten.
    static void UntilSlotsExist() { Frames(10); }

    // Presses and releases the pointer over a world point, one frame each: a finger, or the
    // mouse.
    static void Tap(Vec3 world, bool byTouch = Input::TouchSupported()) {
        const Vec3 screen = Camera::Main()->WorldToScreenPoint(world);
        const Vec2 at{screen.x, screen.y};
        if (byTouch) {
            Input::SetTouch(0, at, TouchPhase::Began);
            Frames(1);
            Input::SetTouch(0, at, TouchPhase::Ended);
            Frames(1);
        } else {
            Input::SetMousePosition(at);
            Input::SetMouseButton(0, true);
            Frames(1);
            Input::SetMouseButton(0, false);
            Frames(1);
        }
    }
    // at() throws for an index that was never created, while a slot destroyed since then gives
    // null.
    GameObject* Slot(int index) const { return grid->Buttons.at(index).Get(); }
    void TapSlot(int index, bool byTouch = Input::TouchSupported()) const {
        // The position is read at the moment of the tap and is there for a switched-off slot too,
        // so a test can tap where a used slot stood.
        Tap(grid->Buttons.at(index)->transform().Position(), byTouch);
    }

    CharacterManager* army = nullptr;
    FormationButtonsVisuals* grid = nullptr;
};

// ---- Creating the slots ---------------------------------------------------------------------

TEST_F(FormationGridTest, SlotsComeAFractionOfASecondAfterTheStart) {
    LogCapture log;
    MakeGrid();
    Frames(8);  // 0.13 s
    EXPECT_TRUE(grid->Buttons.empty());
    // The grid makes itself the Instance together with its slots, so code that finds an Instance
    // finds a filled grid.
    EXPECT_NE(FormationButtonsVisuals::Instance.Get(), grid);
    Frames(2);
    EXPECT_EQ(FormationButtonsVisuals::Instance.Get(), grid);
    EXPECT_EQ(grid->Buttons.size(), 48u);
    // The log holds one line with the template's path for each slot made.
    EXPECT_EQ(log.Count("Game/FormationButton"), 48) << "every slot through the spawner";
}

TEST_F(FormationGridTest, FortyEightSlotsStandOnTheGridAlongTheWorldAxes) {
    const std::vector<std::pair<Vec3, Quat>> roots = {
        {Vec3::Zero(), Quat::Identity()}, {{5, 1, -3}, Quat::Euler(0, 90, 0)}};
    for (const auto& [at, rotation] : roots) {
        // A fresh world for each root, so the second grid does not meet the first one's slots.
        World::Clear();
        SetUp();
        MakeGrid(at, rotation);
        UntilSlotsExist();
        const auto expected = ExpectedGrid();
        ASSERT_EQ(grid->Buttons.size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i) {
            SCOPED_TRACE("slot " + std::to_string(i + 1));
            GameObject* slot = Slot(static_cast<int>(i));
            const auto [x, z] = expected[i];
            // Cells are 4 units apart and the root's rotation is left out on purpose: for the root
            // at (5, 1, -3), turned by 90 degrees, slot 0 still stands at (-7, 1, -15).
            const Vec3 want = at + Vec3{4.0f * x, 0, 4.0f * z};
            EXPECT_LT(Vec3::Distance(slot->transform().Position(), want), 1e-4f);
            EXPECT_EQ(slot->Parent(), grid->gameObject());
            auto* button = slot->GetComponent<FormationButton>();
            ASSERT_NE(button, nullptr);
            EXPECT_EQ(button->GridX(), x);
            EXPECT_EQ(button->GridZ(), z);
        }
    }
    // The corners named in the layout, with the root at the origin.
    World::Clear();
    SetUp();
    MakeGrid();
    UntilSlotsExist();
    // Written as plain numbers, so that a wrong step or order cannot hide behind the formula
    // above: index 5 is cell (-3, 2), hence (-12, 0, 8), and index 47 is (-5, 0), hence (-20, 0,
    // 0).
    EXPECT_EQ(Slot(0)->transform().Position(), (Vec3{-12, 0, -12}));
    EXPECT_EQ(Slot(5)->transform().Position(), (Vec3{-12, 0, 8}));
    EXPECT_EQ(Slot(35)->transform().Position(), (Vec3{8, 0, 8}));
    EXPECT_EQ(Slot(36)->transform().Position(), (Vec3{12, 0, -8}));
    EXPECT_EQ(Slot(47)->transform().Position(), (Vec3{-20, 0, 0}));
}

// ---- Tapping --------------------------------------------------------------------------------

// A touch screen often comes with a mouse: there both deploy.
TEST_F(FormationGridTest, TapDeploysOnceUntilTheGridIsRestarted) {
    struct Case {
        const char* what;
        bool touchScreen;
        bool byTouch;
    };
    const Case cases[] = {
        {"mouse", false, false},
        {"touch screen", true, true},
        {"mouse on a touch screen", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const bool touch = c.byTouch;
        World::Clear();
        SetUp();
        // Comes after SetUp, which switches touch support off.
        Input::SetTouchSupported(c.touchScreen);
        MakeGrid();
        UntilSlotsExist();
        // At 10 a unit, 25 pays for two: the gold goes 25, 15, stays at 15 for the tap on the used
        // slot, then 5.
        GameModel::Gold = 25;

        TapSlot(7, touch);
        ASSERT_EQ(GameModel::PlayerTroops.size(), 1u);
        EXPECT_EQ(GameModel::Gold, 15);
        EXPECT_FALSE(Slot(7)->ActiveSelf());
        EXPECT_LT(Vec3::Distance(GameModel::PlayerTroops[0]->transform().Position(),
                                 Slot(7)->transform().Position()),
                  0.5f);

        TapSlot(7, touch);  // through the deployed unit, onto the field
        EXPECT_EQ(GameModel::PlayerTroops.size(), 1u);
        EXPECT_EQ(GameModel::Gold, 15);

        // A restart switches slots on again but takes no unit away and returns no gold, so the
        // next tap makes a second troop.
        grid->RestartButtons();
        EXPECT_TRUE(Slot(7)->ActiveSelf());
        TapSlot(7, touch);
        EXPECT_EQ(GameModel::PlayerTroops.size(), 2u);
        EXPECT_EQ(GameModel::Gold, 5);
    }
}

TEST_F(FormationGridTest, TapOffTheSlotsDeploysNothing) {
    MakeGrid();
    UntilSlotsExist();
    // Plenty of gold, so that a lack of it cannot be the reason nothing is deployed.
    GameModel::Gold = 100;
    Tap({40, 0, 30});
    // The slots around this point are centred on (-4, -4), (-4, 0), (0, -4) and (0, 0), so it is
    // as far as it can be from all four.
    Tap({-2, 0, -2});  // the gap between four slots
    EXPECT_TRUE(GameModel::PlayerTroops.empty());
}

// block puts one obstacle into a fresh world and unblock takes just that one away again, so each
// obstacle is tested alone.
struct Blocker {
    std::string name;
    std::function<void()> block;
    std::function<void()> unblock;
};

TEST_F(FormationGridTest, TapsAreBlockedByScreensWindowsAndTheInterface) {
    const std::vector<Blocker> blockers = {
        {"privacy screen", [] { FormationButton::privacyUIActive = [] { return true; }; },
         [] { FormationButton::privacyUIActive = nullptr; }},
        {"pointer over the interface",
         [] {
             GameObject* canvas = World::CreateObject("Canvas");
             canvas->AddComponent<Canvas>();
             GameObject* cover = World::CreateObject("Cover");
             cover->SetParent(canvas);
             cover->AddComponent<Image>();
         },
         [] { World::Find("Cover")->SetActive(false); }},
        {"start policy", [] { FormationButton::privacyPolicyActive = [] { return true; }; },
         [] { FormationButton::privacyPolicyActive = nullptr; }},
        {"message window open",
         [] {
             GameObject* root = World::CreateObject("Notification");
             auto* window = root->AddComponent<NotificationUI>();
             GameObject* box = World::CreateObject("Window");
             box->SetParent(root);
             RegisteredField<Ref<GameObject>>(*window, "_window") = box;
             // The frame lets the window start before it is asked to show a message.
             Frames(1);
             window->ShowNotification("Wait");
         },
         [] { NotificationUI::Instance->OnButtonOk(); }},
    };
    for (const Blocker& b : blockers) {
        SCOPED_TRACE(b.name);
        World::Clear();
        SetUp();
        MakeGrid();
        UntilSlotsExist();
        GameModel::Gold = 100;
        b.block();
        TapSlot(0);
        EXPECT_TRUE(GameModel::PlayerTroops.empty());
        EXPECT_TRUE(Slot(0)->ActiveSelf());
        EXPECT_EQ(GameModel::Gold, 100);
        b.unblock();
        // Repeating the tap proves that the obstacle stopped the first one, and not a bad aim or a
        // missing troop.
        TapSlot(0);
        EXPECT_EQ(GameModel::PlayerTroops.size(), 1u) << "the same tap deploys without it";
    }
}

// ---- Hiding and restarting ------------------------------------------------------------------

TEST_F(FormationGridTest, RestartAfterHideLeavesTheGridHidden) {
    MakeGrid();
    UntilSlotsExist();
    GameModel::Gold = 100;
    TapSlot(2);
    // Leaves an empty reference in Buttons: the list keeps its 48 places, so indices do not shift,
    // and a restart has to pass over the gap.
    World::Destroy(Slot(3));
    Frames(1);

    grid->HideButtons();
    EXPECT_FALSE(grid->gameObject()->ActiveSelf());
    // Switches on the slots themselves but not their hidden root, which is why slot 2 is active by
    // itself and yet no slot is active in the hierarchy.
    grid->RestartButtons();
    EXPECT_EQ(grid->Buttons.size(), 48u);
    EXPECT_EQ(Slot(3), nullptr);
    EXPECT_TRUE(Slot(2)->ActiveSelf()) << "the used slot is switched on again";
    for (const auto& slot : grid->Buttons) {
        if (slot) {
            EXPECT_FALSE(slot->ActiveInHierarchy());
        }
    }
    TapSlot(5);
    // The one troop is the unit from slot 2, deployed before the grid was hidden.
    EXPECT_EQ(GameModel::PlayerTroops.size(), 1u) << "a hidden grid takes no taps";
}

TEST_F(FormationGridTest, BattleHooksReachTheGridOnceItExists) {
    MakeGrid();
    // The hook is in place before any frame has run, so the battle may call it earlier than the
    // slots exist.
    ASSERT_TRUE(BattleServices::hideFormationButtons);
    BattleServices::hideFormationButtons();  // before the slots: nothing to hide yet
    BattleServices::restartFormationButtons();
    // The early hide must not take effect: had it switched the root off, the grid would have been
    // hidden before it was laid out.
    EXPECT_TRUE(grid->gameObject()->ActiveSelf());
    UntilSlotsExist();
    BattleServices::hideFormationButtons();
    EXPECT_FALSE(grid->gameObject()->ActiveSelf());
}

// Clear army after deploying three units of 10 gold each at level 1: the gold is back at 97 and
// the three slots can be used again.
TEST_F(FormationGridTest, ClearArmyFreesTheUsedSlots) {
    // The level comes first, because the 97 gold checked below is that of level 1.
    GameModel::SetLevel(1);
    auto* controller = World::CreateObject("GameController")->AddComponent<GameController>();
    MakeGrid();
    UntilSlotsExist();
    ASSERT_EQ(GameModel::Gold, 97);
    // Two slots from the central block and one from the side, cell (4, -1). Three units at 10 take
    // the gold from 97 to 67.
    for (int slot : {0, 10, 40}) TapSlot(slot);
    ASSERT_EQ(GameModel::PlayerTroops.size(), 3u);
    EXPECT_EQ(GameModel::Gold, 67);

    controller->ClearPlayerCharacters();
    // The cleared units are gone after this frame, and the checks below count on it.
    Frames(1);
    EXPECT_EQ(GameModel::Gold, 97);
    for (int slot : {0, 10, 40}) EXPECT_TRUE(Slot(slot)->ActiveInHierarchy());
    // The units must also leave the list of targets the enemy picks from, or it would go on
    // holding cleared ones.
    EXPECT_EQ(testing_support::LiveCount(GameModel::EnemyTargets), 0);
    TapSlot(10);
    // One, not four: clearing emptied the troop list as well.
    EXPECT_EQ(GameModel::PlayerTroops.size(), 1u);
}

// The battle scene as shipped, on a machine with a touch screen and a mouse: the mouse picks
// the troop and deploys it on a slot, and a finger deploys on another; the touch controls
// still come.
TEST_F(FormationGridTest, ShippedSceneTakesTheMouseAndFingersOnATouchScreen) {
    // Drops the fixture's own field and camera, so that the shipped scene's camera is the main one
    // that Tap uses.
    World::Clear();
    // Set before the load, so that the scene starts on what it takes for a touch screen and brings
    // its touch controls.
    Input::SetTouchSupported(true);
    SceneManager::LoadSceneNow("Game");
    Frames(70);
    EXPECT_NE(World::Find("Mobile"), nullptr) << "the touch controls of a touch screen";
    FormationButtonsVisuals* shipped = FormationButtonsVisuals::Instance.Get();
    ASSERT_NE(shipped, nullptr);
    GameModel::Gold = 1000;
    // TapSlot would go through the grid member, which is null here because MakeGrid was not
    // called.
    const auto tapSlot = [&](std::size_t index, bool byTouch) {
        Tap(shipped->Buttons.at(index)->transform().Position(), byTouch);
    };
    tapSlot(3, false);
    EXPECT_EQ(GameModel::PlayerTroops.size(), 1u) << "the mouse deploys";
    tapSlot(20, true);
    EXPECT_EQ(GameModel::PlayerTroops.size(), 2u) << "a finger deploys";
}

}  // namespace
