/*
 * Tests the battle screen's interface by assembling small scenes in code, driving them with
 * simulated clicks and frames, and checking what ends up shown, tinted or selected. Each scene is
 * built as an inactive tree, its component fields are filled by name through RegisteredField, and
 * then the root is activated and a frame is run so that start-up has happened before the first
 * check. The battle side is reached through shared globals: GameModel, Preferences, the
 * BattleServices hooks and the time scale. Fixtures therefore reset this state around the tests,
 * and a test that rebuilds its scene in a loop clears the world first.
 */
#include "interface/battle_screen/GameUI.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "battle/BattleServices.h"
#include "battle/BattleTypes.h"
#include "battle/CharacterManager.h"
#include "battle/GameController.h"
#include "battle/GameModel.h"
#include "battle/LocationInfo.h"
#include "battle/RegisteredField.h"
#include "battle/Troop.h"
#include "interface/InterfaceTypes.h"
#include "interface/battle_screen/ButtonSelectCharacter.h"
#include "interface/battle_screen/EnableTabOnLevel.h"
#include "interface/battle_screen/GameUITypes.h"
#include "interface/battle_screen/GreyedLook.h"
#include "interface/battle_screen/UnitActionsButtons.h"
#include "interface/battle_screen/UnitsSelectTabs.h"
#include "interface/battle_screen/UnitsSelectUI.h"
#include "interface/battle_screen/VictoryStars.h"
#include "interface/battle_screen/WeaponContainerUI.h"
#include "interface/battle_screen/buttonStats.h"
#include "interface/battle_screen/buttons.h"
#include "platform/animation/Animation.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/data/Preferences.h"
#include "platform/data/Resources.h"
#include "platform/data/SceneManager.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/ui/UI.h"
#include "support/AssetsFixture.h"
#include "support/WorldFixture.h"

using namespace platform;

namespace {

// ---- Building interface objects the way the scene loader does ----------------------------
// Objects are built out of play, their fields filled, and the whole tree brought into play at
// once, so OnEnable sees what the scene file would have given it.

GameObject* Build(GameObject* parent, const std::string& name) {
    // A null parent leaves the object a root, which the caller later hands to World::Activate; its
    // children come into play with it.
    GameObject* object = World::BuildObject(name);
    if (parent) object->SetParent(parent, false);
    return object;
}

// A rectangle with its lower-left corner at `position` of the parent's lower-left corner.
void Place(GameObject* object, Vec2 position, Vec2 size) {
    auto* rect = object->AddComponent<UIRect>();
    // With both anchors and the pivot on one point, anchoredPosition is the plain offset between
    // the two corners and sizeDelta is the full size rather than an amount added to the parent's.
    rect->anchorMin = rect->anchorMax = rect->pivot = {0, 0};
    rect->anchoredPosition = position;
    rect->sizeDelta = size;
}

// The canvas is returned still out of play, so the caller can hang every panel under it and start
// them all with one World::Activate.
GameObject* BuildCanvas() {
    GameObject* canvas = Build(nullptr, "Canvas");
    canvas->AddComponent<Canvas>();
    return canvas;
}

// Buttons are 70 x 70, and rows of them are spaced 90 apart so that they do not overlap and a
// click lands on the one meant. With no bindings the button can be found and clicked but calls
// nothing.
GameObject* BuildButton(GameObject* parent, const std::string& name, Vec2 position,
                        std::vector<MethodBinding> onClick = {}) {
    GameObject* button = Build(parent, name);
    Place(button, position, {70, 70});
    button->AddComponent<Image>();
    button->AddComponent<Button>()->onClick = std::move(onClick);
    return button;
}

Text* BuildLabel(GameObject* parent, const std::string& name, const std::string& text) {
    auto* label = Build(parent, name)->AddComponent<Text>();
    label->text = text;
    // The label lies over its button, so it is kept out of hit tests and never becomes the target
    // of a click aimed at the button.
    label->raycastTarget = false;
    return label;
}

// Reads the object's own flag and ignores its parents, so a child of a hidden panel can still
// count as shown. Null counts as hidden, which means a false result alone does not prove that the
// object exists.
bool Shown(const GameObject* object) { return object && object->ActiveSelf(); }

// Compares channel by channel, so a failure names the one that differs, and allows for float
// rounding.
void ExpectColor(Color actual, Color expected) {
    EXPECT_FLOAT_EQ(actual.r, expected.r);
    EXPECT_FLOAT_EQ(actual.g, expected.g);
    EXPECT_FLOAT_EQ(actual.b, expected.b);
    EXPECT_FLOAT_EQ(actual.a, expected.a);
}

// Degrees the object's forward axis is turned about the world's vertical, in (-180, 180].
float Yaw(const GameObject& object) {
    const Vec3 forward = object.transform().Forward();
    // The x component goes first because the angle is measured from the z axis: forward (0, 0, 1)
    // gives 0 and (1, 0, 0) gives 90.
    return std::atan2(forward.x, forward.z) * 180.0f / 3.14159265f;
}

// These are plain globals because CountAttackOrder is registered by address and has no object to
// keep state in. SetUp zeroes buttonSounds, while the test that counts attack orders zeroes its
// own counter.
int buttonSounds = 0;
int playerAttackOrders = 0;
void CountAttackOrder() { ++playerAttackOrders; }

// Every test starts with an empty store (level 1, no tab flags), no location, the mouse as
// the pointer and the interface's hooks empty, and leaves them so.
class GameUITest : public WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        // Types are registered before any scene is built, because the fixtures reach component
        // fields and click methods by their registered names.
        RegisterBattleTypes();
        RegisterInterfaceTypes();
        RegisterGameUITypes();
        Preferences::DeleteAll();
        GameModel::LocationInfo = nullptr;
        Input::Reset();
        EventSystem::Reset();
        Input::SetTouchSupported(false);
        buttonSounds = 0;
        BattleServices::playButtonSound = [] { ++buttonSounds; };
    }
    void TearDown() override {
        BattleServices::playButtonSound = nullptr;
        // The hooks share one type, so their addresses fit one initializer list, and assigning
        // null empties each. A hook left filled could still be called in the next test, after the
        // world it was set for is gone.
        for (auto* hook : {&BattleServices::setBattleUI, &BattleServices::setPausedUI,
                           &BattleServices::setVictoryUI, &BattleServices::setYouLostUI,
                           &BattleServices::updateGold, &BattleServices::setBlackOverlay,
                           &BattleServices::setBlackLoadingTemp}) {
            *hook = nullptr;
        }
        // The victory star test starts a random script and leaves ending it to this call. The time
        // scale is put back here too, because a failing ASSERT leaves the test body early and
        // skips anything it would have restored itself.
        Random::EndScript();
        GameModel::LocationInfo = nullptr;
        Time::SetTimeScale(1);
        Input::Reset();
        EventSystem::Reset();
        WorldFixture::TearDown();
    }

    // The army manager with `count` troop entries; entry i costs 15 + 5 i.
    static CharacterManager* MakeArmy(int count) {
        GameObject* root = Build(nullptr, "Manager");
        auto* army = root->AddComponent<CharacterManager>();
        for (int i = 0; i < count; ++i) {
            auto* troop = Build(root, "Troop " + std::to_string(i))->AddComponent<Troop>();
            // Every entry gets a different cost, so a price check can tell entries apart.
            troop->troopCosts = 15 + 5 * i;
            army->troops.push_back(troop);
        }
        // Activated ahead of the canvas that the callers build next, so the army is already in
        // play when the interface starts.
        World::Activate(root);
        return army;
    }
};

// ---- GameUI: the real template over panels named as the battle scene names them ---------

class GameUIPanelsTest : public GameUITest {
protected:
    // Fills the panel pointers only when withPanels is true; otherwise the canvas stays empty and
    // they keep their earlier values. A test that calls this more than once clears the world in
    // between, or two sets of equally named panels would exist.
    void MakeScene(bool withPanels = true) {
        GameObject* canvas = BuildCanvas();
        if (withPanels) {
            deploy = Build(canvas, "Deploy panel");
            // A binding names the target, the component type and the method, so a click travels
            // the same way as in play: from the button to GameController and from there through
            // the BattleServices hooks to the panels.
            play = BuildButton(deploy, "Play button", {1100, 600},
                               {{controllerObject(), "GameController", "OnBattlePlay"}});
            battle = Build(canvas, "Battle panel");
            pause = BuildButton(battle, "Pause button", {1100, 600},
                                {{controllerObject(), "GameController", "OnButtonPause"}});
            paused = Build(canvas, "Pause panel");
            resume = BuildButton(paused, "Resume button", {600, 300},
                                 {{controllerObject(), "GameController", "OnButtonResume"}});
            victory = Build(canvas, "Victory panel");
            defeat = Build(canvas, "Game over panel");
            gold = BuildLabel(Build(canvas, "Gold panel"), "gold text", "");
            start = Build(canvas, "Start panel");
            // Leaves on the deploy panel, the gold panel and the start cover, which is the state
            // before Play is pressed.
            battle->SetActive(false);
            paused->SetActive(false);
            victory->SetActive(false);
            defeat->SetActive(false);
        }
        // The panels go into play before the template is instantiated, so the names it looks for
        // exist when it starts. The frame after that lets the start-up run.
        World::Activate(canvas);
        ui = Instantiate(Resources::Load("UI/GameUI"));
        Frames(1);
    }

    // Created on first use, and again after a test cleared the world.
    GameObject* controllerObject() {
        // A Ref turns false once its object is destroyed, which a raw pointer would not, so after
        // World::Clear this branch makes a new controller.
        if (!controller) {
            controller = World::CreateObject("GameController")->AddComponent<GameController>();
        }
        return controller->gameObject();
    }

    Ref<GameController> controller;
    // The world owns these objects. The pointers hold until the next World::Clear, and MakeScene
    // refreshes them.
    GameObject* ui = nullptr;
    GameObject *deploy = nullptr, *battle = nullptr, *paused = nullptr, *victory = nullptr,
               *defeat = nullptr, *start = nullptr, *play = nullptr, *pause = nullptr,
               *resume = nullptr;
    Text* gold = nullptr;
};

TEST_F(GameUIPanelsTest, StartShowsTheLevelAndTheSceneCover) {
    GameModel::SetLevel(7);
    MakeScene();
    // ASSERT rather than EXPECT, because the next line dereferences the instance.
    ASSERT_NE(GameUI::Instance.Get(), nullptr);
    EXPECT_EQ(GameUI::Instance->gameObject(), ui);
    EXPECT_EQ(ui->FindChild("Level text")->GetComponent<Text>()->text, "关卡7");
    EXPECT_TRUE(Shown(start));
    EXPECT_FALSE(Shown(ui->FindChild("Black flash")));
}

// The battle flow calls the display modes through its hooks. Each mode hides the deploy,
// battle and pause panels and shows its own; victory and defeat stay on once shown. Every
// panel starts on but the mode's own.
TEST_F(GameUIPanelsTest, DisplayModesShowOnePanelAndLeaveTheOutcomesOn) {
    // The values index the panels array below and are compared with its loop counter, so both must
    // keep the same order.
    enum Panel { kDeploy, kBattle, kPause, kVictory, kDefeat };
    struct Case {
        const char* mode;
        std::function<void()>* hook;
        Panel own;
    };
    const Case cases[] = {
        {"battle", &BattleServices::setBattleUI, kBattle},
        {"paused", &BattleServices::setPausedUI, kPause},
        {"victory", &BattleServices::setVictoryUI, kVictory},
        {"defeat", &BattleServices::setYouLostUI, kDefeat},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        World::Clear();
        MakeScene();
        GameObject* panels[] = {deploy, battle, paused, victory, defeat};
        // Starting from the opposite state makes the checks prove a change. For "paused", the
        // deploy and battle panels are on and the pause panel is off, so a hook that did nothing
        // would fail all three checks.
        for (int i = kDeploy; i <= kDefeat; ++i) panels[i]->SetActive(i != c.own);
        ASSERT_TRUE(*c.hook);
        (*c.hook)();
        EXPECT_FALSE(Shown(deploy));
        EXPECT_EQ(Shown(battle), c.own == kBattle);
        EXPECT_EQ(Shown(paused), c.own == kPause);
        // Both outcomes are expected on in every case: either the panel was on beforehand and the
        // mode leaves it alone, or it is the mode's own and has just been turned on.
        EXPECT_TRUE(Shown(victory));
        EXPECT_TRUE(Shown(defeat));
    }
}

// Pause and resume pressed on the scene's own buttons, through the battle controller.
TEST_F(GameUIPanelsTest, PauseAndResumeButtonsSwitchPanels) {
    MakeScene();
    // The scene opens with the deploy panel, and the pause button sits in the hidden battle panel,
    // so battle mode has to be entered before the button can be clicked.
    BattleServices::setBattleUI();
    ASSERT_TRUE(UI::Click(*pause));
    EXPECT_TRUE(Shown(paused));
    EXPECT_FALSE(Shown(battle));
    // Pausing must stop game time as well as swap the panels, and resuming must set it running
    // again.
    EXPECT_EQ(Time::TimeScale(), 0.0f);
    ASSERT_TRUE(UI::Click(*resume));
    EXPECT_TRUE(Shown(battle));
    EXPECT_FALSE(Shown(paused));
    EXPECT_EQ(Time::TimeScale(), 1.0f);
}

// Until Play, the controller refreshes the gold label every frame: ten times the gold.
TEST_F(GameUIPanelsTest, GoldLabelShowsTenTimesTheGold) {
    MakeScene();
    // The zero follows a non-zero amount on purpose: it shows that the label is rewritten to "0"
    // instead of staying at "370". The last amount gives "12340", without separators.
    for (int amount : {37, 0, 1234}) {
        GameModel::Gold = amount;
        Frames(1);
        EXPECT_EQ(gold->text, std::to_string(amount * 10));
    }
}

// Play covers the field for a moment even when it turns out there is nothing to send yet;
// the cover fades away by itself, also while the message window that then opens holds game
// time (it used to stay, and the player saw a black field behind the message).
TEST_F(GameUIPanelsTest, PlayShowsTheBlackFlashThatFadesByItself) {
    // The second pass holds game time at zero. A fade driven by scaled time would never advance
    // there, so the fade has to run on unscaled time.
    for (float timeScale : {1.0f, 0.0f}) {
        SCOPED_TRACE(timeScale);
        World::Clear();
        MakeScene();
        GameObject* flash = ui->FindChild("Black flash");
        ASSERT_TRUE(UI::Click(*play));
        EXPECT_TRUE(Shown(flash));
        // Set after the click, so that this pass runs at the wanted scale whatever Play did to it.
        Time::SetTimeScale(timeScale);
        // The fade is sampled twice. After 6 frames it must be partly transparent, and after 36 in
        // total the object must be off. The length of the fade can be tuned only within these
        // bounds.
        Frames(6);
        ASSERT_TRUE(Shown(flash)) << "a flash, not a blink";
        const float alpha = flash->GetComponent<Image>()->color.a;
        EXPECT_LT(alpha, 1.0f) << "it fades";
        EXPECT_GT(alpha, 0.0f);
        Frames(30);
        EXPECT_FALSE(Shown(flash));
        // The next Play shows it again at full black.
        Time::SetTimeScale(1);
        // The previous fade lowered the image's alpha, so turning the object on is not enough: the
        // hook must also put the alpha back to 1, or the next flash would start faint or
        // invisible.
        BattleServices::setBlackLoadingTemp();
        EXPECT_TRUE(Shown(flash));
        EXPECT_EQ(flash->GetComponent<Image>()->color.a, 1.0f);
    }
}

// The battle scene as shipped: Play with no unit opens the message window, which stops game
// time; the field behind it is not left black.
TEST_F(GameUITest, ShippedSceneClearsTheBlackFlashBehindTheMessage) {
    // Loads the real scene instead of the fixture's panels, so the wiring stored in the scene data
    // is covered as well. The frames give it time to start before Play is called on the controller
    // directly.
    SceneManager::LoadSceneNow("Game");
    Frames(70);
    ASSERT_NE(GameController::Instance.Get(), nullptr);
    GameController::Instance->OnBattlePlay();
    // This is the condition that the test is about: if time were still running, the fade below
    // would say nothing about a flash behind a message that stops the game.
    ASSERT_EQ(Time::TimeScale(), 0.0f) << "the message window holds the game";
    GameObject* flash = GameUI::Instance->gameObject()->FindChild("Black flash");
    ASSERT_NE(flash, nullptr);
    EXPECT_TRUE(flash->ActiveSelf());
    Frames(30);
    EXPECT_FALSE(flash->ActiveSelf());
}

TEST_F(GameUIPanelsTest, RestartShowsTheSceneCoverAgain) {
    MakeScene();
    // The fixture leaves the cover on. Without hiding it first, the check below would pass even if
    // the hook did nothing.
    start->SetActive(false);
    BattleServices::setBlackOverlay();
    EXPECT_TRUE(Shown(start));
}

// A scene without the named panels says which ones it lacks; the modes then do nothing.
TEST_F(GameUIPanelsTest, MissingPanelsAreNamedAndTheModesDoNothing) {
    // The capture has to exist before MakeScene, because the missing names are logged while the
    // template starts.
    LogCapture log;
    MakeScene(false);
    for (const char* name : {"'Deploy panel'", "'Battle panel'", "'Pause panel'",
                             "'Victory panel'", "'Game over panel'", "'gold text'"}) {
        EXPECT_TRUE(log.Contains(name)) << name;
    }
    EXPECT_FALSE(log.Contains("'Start panel'")) << "the cover is optional";
    // No check follows these calls: what matters is that they return when there is no panel, label
    // or cover to act on.
    BattleServices::setBattleUI();
    BattleServices::setVictoryUI();
    BattleServices::updateGold();
    BattleServices::setBlackOverlay();
}

// ---- Unit panel: locks by level, greyed buttons, selection, prices ----------------------

// Unlock level of each entry of the fixture's panel. Entries 8 and 9 unlock early on purpose:
// the panel hides them up to level 9 anyway.
const std::vector<int> kUnlockLevels = {1, 1, 2, 3, 4, 5, 6, 10, 1, 1, 11, 12};

// Handles to one unit button and the parts of it that the tests look at, gathered while it is
// built. The world owns the objects, so the pointers must not be used after World::Clear.
struct UnitButton {
    GameObject* object = nullptr;
    ButtonSelectCharacter* unit = nullptr;
    Text* price = nullptr;
    Text* caption = nullptr;
    Image* square = nullptr;
    Image* picture = nullptr;
    Image* gun = nullptr;
    WeaponContainerUI* weapon = nullptr;
};

class UnitPanelTest : public GameUITest {
protected:
    // The tint expected on the gun image alone when a button is greyed; the picture, caption,
    // price and square take kGreyedOut instead.
    static constexpr Color kGrey{0.4f, 0.4f, 0.4f, 1};

    // Twelve unit buttons in a row, entry i on button i; `neededLevel` is every button's own
    // greying level.
    void MakePanel(int level, int neededLevel = 0) {
        // The level and the army are set before the canvas is activated, because the locks and
        // prices are worked out from them as the panel starts. A test that wants a location must
        // likewise set it before calling this.
        GameModel::SetLevel(level);
        army = MakeArmy(static_cast<int>(kUnlockLevels.size()));
        GameObject* canvas = BuildCanvas();
        GameObject* strip = Build(canvas, "Character buttons");
        auto* panel = strip->AddComponent<UnitsSelectUI>();
        RegisteredField<std::string>(*panel, "_lockedSprite") = "UI/Locked";
        RegisteredField<std::vector<int>>(*panel, "_unitUnlockLevel") = kUnlockLevels;
        // Held by reference: the buttons pushed below must land in the component's own list, not
        // in a copy.
        auto& list = RegisteredField<std::vector<Ref<GameObject>>>(*panel, "_unitsButtons");
        // Drops the pointers of an earlier case, whose objects went with World::Clear.
        unitButtons.clear();
        for (int i = 0; i < static_cast<int>(kUnlockLevels.size()); ++i) {
            unitButtons.push_back(BuildUnitButton(strip, i, neededLevel));
            list.push_back(unitButtons.back().object);
        }
        World::Activate(canvas);
        // One frame is enough for the locks but not for the prices or the selection subscription,
        // so tests that need those call Settle or run the world for a while.
        Frames(1);
    }

    UnitButton BuildUnitButton(GameObject* strip, int index, int neededLevel) {
        UnitButton b;
        const std::string name = "Unit " + std::to_string(index);
        // Button i covers x from 10 + 90 i to 80 + 90 i, so button 11 lies between 1000 and 1070.
        b.object = BuildButton(strip, name, {10.0f + 90.0f * index, 10},
                               {{{}, "ButtonSelectCharacter", "OnPress"}});
        // The click goes to a component on the button itself. That object does not exist until
        // BuildButton returns, so the target is filled in afterwards.
        b.object->GetComponent<Button>()->onClick[0].target = b.object;
        b.square = Build(b.object, "Selected")->AddComponent<Image>();
        // Starts hidden, so a square seen later was turned on by a selection.
        b.square->gameObject()->SetActive(false);
        b.square->raycastTarget = false;
        b.picture = Build(b.object, "Unit image")->AddComponent<Image>();
        b.picture->raycastTarget = false;
        GameObject* weapon = Build(b.object, "Weapon");
        b.weapon = weapon->AddComponent<WeaponContainerUI>();
        b.gun = weapon->AddComponent<Image>();
        b.gun->raycastTarget = false;
        b.caption = BuildLabel(b.object, "Name", "Unit");
        // The question mark is a text that no price can produce, so a test can tell that the price
        // has not been written yet.
        b.price = BuildLabel(b.object, "Price", "?");
        b.unit = b.object->AddComponent<ButtonSelectCharacter>();
        // The index ties the button to a troop entry. Buttons are added to the panel in the same
        // order, so it also matches the entry of the unlock list.
        b.unit->index = index;
        // This level greys the button and is separate from the panel's unlock list, which locks
        // it. With the default of 0, no level used here falls below it.
        RegisteredField<int>(*b.unit, "_neededLevel") = neededLevel;
        RegisteredField<Ref<Text>>(*b.unit, "_priceText") = b.price;
        RegisteredField<Ref<Image>>(*b.unit, "_unitSelectSquare") = b.square;
        RegisteredField<Ref<Image>>(*b.unit, "_unitImage") = b.picture;
        RegisteredField<Ref<WeaponContainerUI>>(*b.unit, "_weaponContainerUI") = b.weapon;
        RegisteredField<Ref<Graphic>>(*b.unit, "_gunRenderer") = b.gun;
        RegisteredField<Color>(*b.unit, "_materialGrey") = kGrey;
        return b;
    }

    // Past the price set-up and the subscription of every button.
    static void Settle() { World::Run(0.2f); }

    CharacterManager* army = nullptr;
    std::vector<UnitButton> unitButtons;
};

// By level, and by the number of troop kinds that the battle's location offers (all of them
// without a location).
TEST_F(UnitPanelTest, ButtonsLockByLevelAndByTheOfferedKinds) {
    enum class Look { Open, Locked, Hidden };
    // Zero cannot mean "no location", because a location that offers no kinds at all is one of the
    // cases.
    constexpr int kNoLocation = -1;
    struct Case {
        int level;
        int index;
        Look look;
        int offered = kNoLocation;
    };
    // At level 2, button 3 needs level 3 and is locked. Button 8 needs only level 1, yet it is
    // hidden at level 9 and open at 10. An offer of 2 leaves just indexes 0 and 1 open even at
    // level 20, and an offer of 9 locks index 9. Button 3 at level 2 with an offer of 4 is locked
    // by level alone, while an offer of 30 exceeds the twelve buttons and limits nothing.
    const Case cases[] = {
        {2, 3, Look::Locked}, {3, 3, Look::Open},   {1, 0, Look::Open},
        {9, 8, Look::Hidden}, {9, 9, Look::Hidden}, {10, 8, Look::Open},
        {10, 9, Look::Open},  {10, 10, Look::Locked}, {11, 10, Look::Open},
        {20, 11, Look::Open},
        {20, 1, Look::Open, 2}, {20, 2, Look::Locked, 2}, {20, 11, Look::Locked, 2},
        {2, 3, Look::Locked, 4}, {20, 3, Look::Open, 4}, {20, 0, Look::Locked, 0},
        {20, 11, Look::Open, 30}, {10, 9, Look::Locked, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + ", button " + std::to_string(c.index) +
                     ", offered " + std::to_string(c.offered));
        World::Clear();
        // Set after the world is cleared and before the panel is built, since the panel reads the
        // offer when it starts.
        GameModel::LocationInfo =
            c.offered == kNoLocation
                ? nullptr
                : std::make_shared<LocationInfo>("0_1", 0, 0, 0, 0, "Test", c.offered, 600, false);
        MakePanel(c.level);
        Settle();
        const UnitButton& b = unitButtons[c.index];
        Image* image = b.object->GetComponent<Image>();
        if (c.look == Look::Hidden) {
            EXPECT_FALSE(Shown(b.object));
            continue;
        }
        ASSERT_TRUE(Shown(b.object));
        // Locked buttons are clicked too. UI::Click returns true for them as well, so it tells
        // only that the click landed; the army's selected unit shows whether the press had any
        // effect.
        const bool clicked = UI::Click(*b.object);
        EXPECT_TRUE(clicked);
        if (c.look == Look::Locked) {
            EXPECT_EQ(image->sprite, "UI/Locked");
            ExpectColor(image->color, UnitsSelectUI::kLockedColor);
            EXPECT_FALSE(Shown(b.price->gameObject()));
            // Locking removes the Button component altogether, unlike greying by the button's own
            // level, which keeps it and clears interactable.
            EXPECT_EQ(b.object->GetComponent<Button>(), nullptr);
            EXPECT_EQ(army->SelectedUnit(), 0) << "a locked button cannot be pressed";
        } else {
            EXPECT_EQ(image->sprite, "");
            EXPECT_TRUE(Shown(b.price->gameObject()));
            // The label shows ten times the cost: for button 3, (15 + 15) * 10 gives "300".
            EXPECT_EQ(b.price->text, std::to_string((15 + 5 * c.index) * 10));
            EXPECT_EQ(army->SelectedUnit(), c.index);
        }
    }
}

TEST_F(UnitPanelTest, ButtonBelowItsOwnLevelIsGreyedAndIgnoresPresses) {
    // Entry 3 unlocks at level 3, so at level 5 the panel leaves it open and only the button's own
    // level of 6 holds it back.
    MakePanel(5, 6);
    Settle();
    const UnitButton& b = unitButtons[3];
    EXPECT_FALSE(b.object->GetComponent<Button>()->interactable);
    ExpectColor(b.picture->color, kGreyedOut);
    ExpectColor(b.caption->color, kGreyedOut);
    ExpectColor(b.price->color, kGreyedOut);
    ExpectColor(b.square->color, kGreyedOut);
    ExpectColor(b.gun->color, kGrey);
    // Greying reaches the graphics under the button, while the button's own image keeps the
    // default colour.
    ExpectColor(b.object->GetComponent<Image>()->color, Color{});
    ASSERT_TRUE(UI::Click(*b.object));
    EXPECT_EQ(army->SelectedUnit(), 0);
}

TEST_F(UnitPanelTest, ButtonAtItsOwnLevelShowsTheGreenPictureAndSelects) {
    // Reaching the needed level exactly counts as enough; with the test above, this fixes the
    // boundary between 5 and 6.
    MakePanel(6, 6);
    Settle();
    const UnitButton& b = unitButtons[3];
    EXPECT_TRUE(b.object->GetComponent<Button>()->interactable);
    ExpectColor(b.picture->color, ButtonSelectCharacter::kUnitImageColor);
    ASSERT_TRUE(UI::Click(*b.object));
    EXPECT_EQ(army->SelectedUnit(), 3);
}

// Exactly the button of the selected entry shows its square and turns its weapon preview.
TEST_F(UnitPanelTest, PressSelectsTheEntryAndOnlyItsButtonShowsIt) {
    // Level 20 is above every unlock level, so all twelve buttons are open.
    MakePanel(20);
    Settle();
    LogCapture log;
    ASSERT_TRUE(UI::Click(*unitButtons[5].object));
    EXPECT_EQ(army->SelectedUnit(), 5);
    EXPECT_TRUE(log.Contains("index = 5"));
    for (int i = 0; i < static_cast<int>(unitButtons.size()); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Shown(unitButtons[i].square->gameObject()), i == 5);
        // Compares which step function is current instead of measuring a rotation, so no time has
        // to pass.
        EXPECT_EQ(unitButtons[i].weapon->CurrentAction(),
                  i == 5 ? &WeaponContainerUI::RotateStep : &WeaponContainerUI::StillStep);
    }
    // The second press must also clear the first square: each button reacts to the change of
    // selection, not only to its own click.
    ASSERT_TRUE(UI::Click(*unitButtons[2].object));
    EXPECT_FALSE(Shown(unitButtons[5].square->gameObject()));
    EXPECT_TRUE(Shown(unitButtons[2].square->gameObject()));
}

// A button follows a selection made elsewhere only from 0.1 s after it was enabled until it
// is disabled.
TEST_F(UnitPanelTest, ButtonFollowsTheSelectionOnlyWhileSubscribed) {
    MakePanel(20);
    // This stops short of the 0.1 s delay, so the selection of entry 4 goes unnoticed at first.
    // The next run passes the delay, and the button then picks up the current selection without a
    // new event.
    World::Run(0.05f);
    army->OnSelectUnit(4);
    EXPECT_FALSE(Shown(unitButtons[4].square->gameObject())) << "not subscribed yet";
    World::Run(0.1f);
    EXPECT_TRUE(Shown(unitButtons[4].square->gameObject())) << "subscribing refreshes once";

    army->OnSelectUnit(6);
    EXPECT_TRUE(Shown(unitButtons[6].square->gameObject()));
    EXPECT_FALSE(Shown(unitButtons[4].square->gameObject()));

    // Disabling ends the subscription, so entry 7 can become the selected one while its square
    // stays off.
    unitButtons[7].object->SetActive(false);
    army->OnSelectUnit(7);
    EXPECT_FALSE(Shown(unitButtons[7].square->gameObject()));
}

TEST_F(UnitPanelTest, PricesAreSetShortlyAfterTheStart) {
    MakePanel(20);
    LogCapture log;
    EXPECT_EQ(unitButtons[0].price->text, "?");
    Settle();
    // Entry 0 gives 15 * 10 = 150, and entry 11 gives (15 + 55) * 10 = 700.
    EXPECT_EQ(unitButtons[0].price->text, "150");
    EXPECT_EQ(unitButtons[11].price->text, "700");
    EXPECT_TRUE(log.Contains("getUnitPrice 11"));
}

// Fewer unlock levels than buttons is a scene fault: named, and no button is touched.
TEST_F(UnitPanelTest, ShortUnlockListIsReportedAndLocksNothing) {
    GameModel::SetLevel(1);
    GameObject* canvas = BuildCanvas();
    // Built by hand because MakePanel fills the unlock list completely. Plain buttons without
    // ButtonSelectCharacter will do, since only the panel's handling of its list is tested.
    auto* panel = Build(canvas, "Character buttons")->AddComponent<UnitsSelectUI>();
    auto& list = RegisteredField<std::vector<Ref<GameObject>>>(*panel, "_unitsButtons");
    std::vector<GameObject*> objects;
    for (int i = 0; i < 10; ++i) {
        objects.push_back(BuildButton(panel->gameObject(), "Unit " + std::to_string(i),
                                      {10.0f + 90.0f * i, 10}));
        list.push_back(objects.back());
    }
    RegisteredField<std::vector<int>>(*panel, "_unitUnlockLevel") = {1, 2, 3};
    World::Activate(canvas);
    // The capture can start after activation, because the lists are compared during the first
    // frame.
    LogCapture log;
    Frames(1);
    EXPECT_TRUE(log.Contains("_unitUnlockLevel lists 3 levels for 10 _unitsButtons"));
    // At level 1, the listed levels 2 and 3 would lock the second and third buttons if the short
    // list were applied as far as it goes. Every button must stay shown and keep its Button
    // component.
    for (GameObject* object : objects) {
        EXPECT_TRUE(Shown(object));
        EXPECT_NE(object->GetComponent<Button>(), nullptr);
    }
}

TEST_F(GameUITest, WeaponPreviewTurnsWhileSelectedAndSquaresUpWhenNot) {
    GameObject* holder = World::CreateObject("Holder");
    // The holder is turned by 40 degrees so that world and local angles differ. Yaw reads the
    // world angle: turning starts at 50 and gains about 30 in a second to reach 80, while standing
    // still gives 0 and not the holder's 40.
    holder->transform().SetRotation(Quat::Euler(0, 40, 0));
    GameObject* preview = World::CreateObject("Weapon");
    preview->SetParent(holder, false);
    auto* weapon = preview->AddComponent<WeaponContainerUI>();
    weapon->StartActionRotate();
    EXPECT_NEAR(Yaw(*preview), 50.0f, 0.01f);
    World::Run(1.0f);
    // The tolerance is wider here because the angle depends on how the second divides into frames.
    EXPECT_NEAR(Yaw(*preview), 80.0f, 0.5f);
    weapon->StartActionStill();
    EXPECT_NEAR(Yaw(*preview), 0.0f, 0.01f);
    World::Run(0.5f);
    EXPECT_NEAR(Yaw(*preview), 0.0f, 0.01f);
}

// ---- Unit tabs ----------------------------------------------------------------------------

class UnitTabsTest : public GameUITest {
protected:
    // These names also form the registered ones: "Pistol" gives the method SetTabPistol and the
    // field _unitsPistol. The spelling therefore has to match the component, and the order decides
    // the indexes used in the tests.
    static constexpr const char* kTabs[] = {"Melee", "Pistol", "Projectile", "Rifle", "Misc"};

    void MakeTabs(int level) {
        GameModel::SetLevel(level);
        GameObject* canvas = BuildCanvas();
        GameObject* bar = Build(canvas, "Unit tabs");
        auto* tabs = bar->AddComponent<UnitsSelectTabs>();
        for (int i = 0; i < 5; ++i) {
            const std::string kind = kTabs[i];
            group[i] = Build(canvas, kind + " units");
            tab[i] = BuildButton(bar, kind + " tab", {10.0f + 90.0f * i, 200},
                                 {{bar, "UnitsSelectTabs", "SetTab" + kind}});
            BuildLabel(tab[i], "Label", kind);
            RegisteredField<Ref<GameObject>>(*tabs, "_units" + kind) = group[i];
        }
        const char* markerFields[] = {"_squareNewTabPistol", "_squareNewTabProjectile",
                                      "_squareNewTabRifle"};
        // Melee and Misc have no marker. Adding one skips Melee, so marker 0 sits on the Pistol
        // tab and marker 2 on the Rifle tab.
        for (int i = 0; i < 3; ++i) {
            marker[i] = Build(tab[i + 1], "New");
            marker[i]->AddComponent<Image>()->raycastTarget = false;
            RegisteredField<Ref<GameObject>>(*tabs, markerFields[i]) = marker[i];
        }
        // Only the Rifle tab gets a level lock, at the same level at which its marker first shows.
        auto* rifleLock = tab[3]->AddComponent<EnableTabOnLevel>();
        RegisteredField<int>(*rifleLock, "_neededLevel") = 10;
        World::Activate(canvas);
        Frames(1);
    }

    // Which marker shows: 0 pistol, 1 projectile, 2 rifle, -1 none (and never two).
    int ShownMarker() const {
        int shown = -1;
        for (int i = 0; i < 3; ++i) {
            // A second marker turns the result into 99, which no test expects, so two markers at
            // once always fail.
            if (Shown(marker[i])) shown = shown == -1 ? i : 99;
        }
        return shown;
    }

    GameObject* group[5] = {};
    GameObject* tab[5] = {};
    GameObject* marker[3] = {};
};

// A tab's "new" marker shows in the first battle started at its level only.
TEST_F(UnitTabsTest, NewMarkerShowsOnceAtItsLevel) {
    struct Case {
        int level;
        int marker;
    };
    for (const Case c : {Case{3, 0}, Case{5, 1}, Case{10, 2}, Case{4, -1}, Case{1, -1}}) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        // The store is cleared once per case and not between the two builds. At level 3 the first
        // build writes TAB_SHOWN3, and that key keeps the marker away in the second build, where
        // only the world is new.
        Preferences::DeleteAll();
        World::Clear();
        MakeTabs(c.level);
        EXPECT_EQ(ShownMarker(), c.marker);
        // The key is written only when a marker was shown, so levels 1 and 4 leave nothing in the
        // store.
        EXPECT_EQ(Preferences::HasKey("TAB_SHOWN" + std::to_string(c.level)), c.marker != -1);
        World::Clear();
        MakeTabs(c.level);
        EXPECT_EQ(ShownMarker(), -1) << "second battle at the same level";
    }
}

TEST_F(UnitTabsTest, EachTabShowsItsGroupAndClearsTheMarkers) {
    // Level 10 shows the Rifle marker and also satisfies that tab's lock, so all five tabs can be
    // pressed.
    MakeTabs(10);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(Shown(group[i]), i == 0) << kTabs[i];
    ASSERT_EQ(ShownMarker(), 2);
    // Melee is open from the start, so it is pressed last, when another group is showing and the
    // press has something to change. The first press clears the marker, and the later ones check
    // that it stays away.
    for (int pressed : {4, 1, 2, 3, 0}) {
        SCOPED_TRACE(kTabs[pressed]);
        ASSERT_TRUE(UI::Click(*tab[pressed]));
        for (int i = 0; i < 5; ++i) EXPECT_EQ(Shown(group[i]), i == pressed) << kTabs[i];
        EXPECT_EQ(ShownMarker(), -1);
    }
}

TEST_F(UnitTabsTest, TabBelowItsLevelIsGreyedAndIgnoresPresses) {
    // Level 5 is below the Rifle tab's 10 and shows the Projectile marker. Any press that worked
    // would clear that marker, so the marker still showing at the end proves that this one was
    // ignored.
    MakeTabs(5);
    Text* label = tab[3]->FindChild("Label")->GetComponent<Text>();
    EXPECT_FALSE(tab[3]->GetComponent<Button>()->interactable);
    ExpectColor(label->color, kGreyedOut);
    // The Rifle marker is not shown at this level, yet it must be greyed just like the label.
    ExpectColor(marker[2]->GetComponent<Image>()->color, kGreyedOut);
    ExpectColor(tab[3]->GetComponent<Image>()->color, Color{});
    ASSERT_TRUE(UI::Click(*tab[3]));
    EXPECT_TRUE(Shown(group[0]));
    EXPECT_FALSE(Shown(group[3]));
    EXPECT_TRUE(Shown(marker[1])) << "the press did not happen";
}

// ---- Attack and Defend ------------------------------------------------------------------

class UnitActionsTest : public GameUITest {
protected:
    // Two clearly different tints, so ExpectLook can tell a selected order from a selectable one.
    static constexpr Color kSelected{1, 0.8f, 0.2f, 1};
    static constexpr Color kSelectable{0.9f, 0.9f, 0.9f, 1};

    struct OrderButton {
        GameObject* object = nullptr;
        Image* image = nullptr;
        Button* button = nullptr;
        GameObject* circle = nullptr;
    };

    void MakeButtons(bool showUnitActions) {
        GameModel::LocationInfo = std::make_shared<LocationInfo>("0_1", 0, 0, 0, 0, "Test", 6,
                                                                 600, showUnitActions);
        MakeArmy(1);
        GameObject* canvas = BuildCanvas();
        GameObject* group = Build(canvas, "Unit actions");
        // Assigned before the order buttons are made, because MakeOrderButton binds their clicks
        // to this component's object.
        actions = group->AddComponent<UnitActionsButtons>();
        background = Build(group, "Background");
        attack = MakeOrderButton(background, "Attack button", {10, 300}, "OnSelectAttack");
        defend = MakeOrderButton(background, "Defend button", {100, 300}, "OnSelectDefense");
        RegisteredField<Color>(*actions, "_colorSelected") = kSelected;
        RegisteredField<Color>(*actions, "_colorSelectable") = kSelectable;
        RegisteredField<Ref<Image>>(*actions, "_imageAttack") = attack.image;
        RegisteredField<Ref<Image>>(*actions, "_imageDefense") = defend.image;
        RegisteredField<Ref<Button>>(*actions, "_buttonAttack") = attack.button;
        RegisteredField<Ref<Button>>(*actions, "_buttonDefnse") = defend.button;
        RegisteredField<Ref<GameObject>>(*actions, "_circleAttack") = attack.circle;
        RegisteredField<Ref<GameObject>>(*actions, "_circleDefense") = defend.circle;
        RegisteredField<Ref<GameObject>>(*actions, "_showUnitActionsBackground") = background;
        World::Activate(canvas);
        Frames(1);
    }

    OrderButton MakeOrderButton(GameObject* parent, const std::string& name, Vec2 at,
                                const std::string& method) {
        OrderButton b;
        b.object = BuildButton(parent, name, at, {{actions->gameObject(), "UnitActionsButtons",
                                                   method}});
        b.image = b.object->GetComponent<Image>();
        b.button = b.object->GetComponent<Button>();
        b.circle = Build(b.object, "Circle");
        b.circle->AddComponent<Image>()->raycastTarget = false;
        return b;
    }

    // Circle, colour and enabled state have to agree. The enabled state runs the other way: the
    // selected order's Button component is switched off so that the order cannot be given twice.
    static void ExpectLook(const OrderButton& b, bool selected) {
        EXPECT_EQ(Shown(b.circle), selected);
        ExpectColor(b.image->color, selected ? kSelected : kSelectable);
        EXPECT_EQ(b.button->Enabled(), !selected);
    }

    UnitActionsButtons* actions = nullptr;
    GameObject* background = nullptr;
    OrderButton attack, defend;
};

// The player's army starts every battle in Defend, so Defend is the highlighted order.
TEST_F(UnitActionsTest, BattleStartsWithDefendSelected) {
    MakeButtons(true);
    EXPECT_EQ(GameModel::PlayerArmyMode, ArmyMode::Defend);
    ExpectLook(defend, true);
    ExpectLook(attack, false);
}

TEST_F(UnitActionsTest, PressingAnOrderSetsItAndSwapsTheLook) {
    MakeButtons(true);
    playerAttackOrders = 0;
    // The handler list belongs to GameModel and not to the scene, so the test takes its handler
    // out again at the end.
    GameModel::AddPlayerAttackHandler(GameEventHandler::Of(&CountAttackOrder));

    ASSERT_TRUE(UI::Click(*attack.object));
    EXPECT_EQ(GameModel::PlayerArmyMode, ArmyMode::Attack);
    EXPECT_EQ(playerAttackOrders, 1);
    EXPECT_EQ(buttonSounds, 1);
    ExpectLook(attack, true);
    ExpectLook(defend, false);

    ASSERT_TRUE(UI::Click(*attack.object));
    EXPECT_EQ(playerAttackOrders, 1) << "the selected order cannot be pressed again";
    EXPECT_EQ(buttonSounds, 1);

    ASSERT_TRUE(UI::Click(*defend.object));
    EXPECT_EQ(GameModel::PlayerArmyMode, ArmyMode::Defend);
    // Three clicks but two sounds: the ignored second press on Attack made none.
    EXPECT_EQ(buttonSounds, 2);
    ExpectLook(defend, true);
    ExpectLook(attack, false);
    GameModel::RemovePlayerAttackHandler(GameEventHandler::Of(&CountAttackOrder));
}

TEST_F(UnitActionsTest, OrdersShowOnlyWhereTheLocationOffersThem) {
    for (bool offered : {true, false}) {
        SCOPED_TRACE(offered);
        World::Clear();
        MakeButtons(offered);
        // Checking the background is enough, since both order buttons are its children and
        // disappear with it.
        EXPECT_EQ(Shown(background), offered);
    }
}

// ---- Victory stars, queue badges ---------------------------------------------------------

TEST_F(GameUITest, VictoryShowsOneToAllStarsEachCountAsLikely) {
    for (int drawn : {0, 1, 2}) {
        SCOPED_TRACE(drawn);
        World::Clear();
        GameObject* panel = Build(BuildCanvas(), "Victory panel");
        auto* stars = panel->AddComponent<VictoryStars>();
        auto& list = RegisteredField<std::vector<Ref<GameObject>>>(*stars, "_stars");
        std::vector<GameObject*> objects;
        for (int i = 0; i < 3; ++i) {
            objects.push_back(Build(panel, "Star " + std::to_string(i)));
            list.push_back(objects.back());
        }
        // Hidden before the scene is activated, so no stars are drawn until the panel is turned on
        // below with the script and the recording in place.
        panel->SetActive(false);
        World::Activate(panel->Parent());
        Frames(1);

        // The script fixes the next random result, so each pass knows which number the panel will
        // get.
        Random::Script({static_cast<double>(drawn)});
        Random::SetRecording(true);
        Random::ClearDraws();
        panel->SetActive(true);
        Frames(1);
        Random::SetRecording(false);
        // A single draw between 0 and the number of stars, with no second draw to weight it, is
        // what makes each count equally likely.
        ASSERT_EQ(Random::Draws().size(), 1u);
        EXPECT_EQ(Random::Draws()[0].kind, Random::DrawKind::IntRange);
        EXPECT_EQ(Random::Draws()[0].min, 0);
        EXPECT_EQ(Random::Draws()[0].max, 3);
        // Draw 0 shows one star, draw 1 shows stars 0 and 1, and draw 2 shows all three, so a
        // victory never shows none.
        for (int i = 0; i < 3; ++i) EXPECT_EQ(Shown(objects[i]), i <= drawn) << i;
    }
}

TEST_F(GameUITest, QueueBadgeHolderHidesItsStats) {
    GameObject* button = Build(nullptr, "Unit 0");
    GameObject* stats = Build(button, "Stats");
    button->AddComponent<buttonStats>();
    // The second button has no "Stats" child, which covers the missing case: it must be logged
    // with the object's name, so a scene author can find it.
    GameObject* bare = Build(nullptr, "Unit 1");
    bare->AddComponent<buttonStats>();
    World::Activate(button);
    World::Activate(bare);
    LogCapture log;
    Frames(1);
    EXPECT_FALSE(Shown(stats));
    EXPECT_TRUE(log.Contains("buttonStats on 'Unit 1': no child named 'Stats'"));
}

// ---- Clip debug overlay -----------------------------------------------------------------

class ClipOverlayTest : public AssetsFixture {
protected:
    // These tests write their own clip files, hence AssetsFixture as the base. They use no battle
    // types or hooks, so only the interface types are registered and only the pointer and event
    // state is reset.
    void SetUp() override {
        AssetsFixture::SetUp();
        RegisterGameUITypes();
        Input::Reset();
        EventSystem::Reset();
        Input::SetTouchSupported(false);
    }
    void TearDown() override {
        Input::Reset();
        EventSystem::Reset();
        AssetsFixture::TearDown();
    }

    // A clip set of `count` looping-free clips "Clip0".."ClipN" under a unique name.
    std::string WriteClipSet(int count) {
        // The counter lives across tests, so no two clip sets in one run share a name and data
        // loaded for one cannot be taken for another.
        static int files = 0;
        const std::string name = "Overlay" + std::to_string(++files);
        std::string clips;
        for (int i = 0; i < count; ++i) {
            // The separator goes before every clip but the first, because JSON allows no trailing
            // comma.
            if (i > 0) clips += ", ";
            // Looping is off in the data, so a clip that keeps playing later must have been set to
            // loop by the overlay.
            clips += "\"Clip" + std::to_string(i) + "\": { \"length\": 0.5, \"loop\": false }";
        }
        Write("animations/" + name + ".json", "{ \"clips\": { " + clips + " } }");
        return name;
    }

    buttons* MakeOverlay(int clipCount) {
        model = World::BuildObject("Model");
        animation = model->AddComponent<Animation>();
        animation->clipSet = WriteClipSet(clipCount);
        // Nothing plays by itself, so a clip found playing was started by a press.
        animation->playAutomatically = false;
        // The model goes into play before the overlay, which reads its clips when it starts.
        World::Activate(model);
        GameObject* canvas = World::BuildObject("Canvas");
        canvas->AddComponent<Canvas>();
        GameObject* holder = World::BuildObject("Debug");
        holder->SetParent(canvas, false);
        auto* overlay = holder->AddComponent<buttons>();
        overlay->go = model;
        World::Activate(canvas);
        Frames(1);
        return overlay;
    }

    // The path leads from the overlay's holder through its list object to one button. The result
    // is null when the overlay made no button for that index, and the tests use this to check
    // where the list ends.
    static GameObject* ClipButton(const buttons& overlay, int index) {
        return overlay.gameObject()->FindChild("Clip buttons/Clip" + std::to_string(index));
    }

    GameObject* model = nullptr;
    Animation* animation = nullptr;
};

// Ten buttons of 100 x 60 a row from (20, 20) below the top-left corner, 110 apart, the
// second row 100 lower.
TEST_F(ClipOverlayTest, ListsEighteenClipsInTwoRows) {
    buttons* overlay = MakeOverlay(20);
    // With 20 clips the overlay stops at 18 buttons but still knows all the names, so index 18 is
    // the first one without a button.
    EXPECT_EQ(overlay->ClipCount(), 18);
    EXPECT_EQ(overlay->ClipNames().size(), 20u);
    EXPECT_EQ(ClipButton(*overlay, 18), nullptr);
    const float top = static_cast<float>(Screen::Height());
    // The first and last button of each row. Index 10 opens the second row at x = 20 and 120 below
    // the top; index 17 lies at x = 20 + 110 * 7 = 790.
    for (int i : {0, 9, 10, 17}) {
        SCOPED_TRACE(i);
        GameObject* button = ClipButton(*overlay, i);
        ASSERT_NE(button, nullptr);
        Rect rect;
        ASSERT_TRUE(ScreenRectOf(*button, rect));
        EXPECT_FLOAT_EQ(rect.x, 20.0f + 110.0f * (i % 10));
        // Screen rectangles are measured from the bottom, so the distance from the top is the
        // screen height minus the rectangle's upper edge.
        EXPECT_FLOAT_EQ(top - (rect.y + rect.height), i < 10 ? 20.0f : 120.0f);
        EXPECT_FLOAT_EQ(rect.width, 100.0f);
        EXPECT_FLOAT_EQ(rect.height, 60.0f);
    }
}

TEST_F(ClipOverlayTest, PressPlaysTheClipOnALoop) {
    buttons* overlay = MakeOverlay(18);
    ASSERT_TRUE(UI::Click(*ClipButton(*overlay, 12)));
    EXPECT_EQ(animation->CurrentClip(), "Clip12");
    // Two seconds are four lengths of the clip; without looping it would have ended after the
    // first.
    World::Run(2.0f);
    EXPECT_TRUE(animation->IsPlaying("Clip12")) << "a 0.5 s clip still plays: it loops";
}

TEST_F(ClipOverlayTest, ModelWithFewerClipsGetsFewerButtonsAndALogLine) {
    LogCapture log;
    buttons* overlay = MakeOverlay(10);
    // Ten clips take indexes 0 to 9, so the last button exists and the next index must give null.
    EXPECT_NE(ClipButton(*overlay, 9), nullptr);
    EXPECT_EQ(ClipButton(*overlay, 10), nullptr);
    EXPECT_TRUE(log.Contains("the model has 10 clips, the overlay shows 18"));
}

}  // namespace
