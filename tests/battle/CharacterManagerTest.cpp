/*
 * Exercises CharacterManager in a live scene world: deploying on a tapped slot, gold and its
 * warning, button colours, selection mode and the paid build queue. Each test lets MakeManager
 * build the manager and run a frame, then sets gold and calls the manager directly, reading
 * results from the world, the GameModel lists and the recorded hook calls. Much of the state is
 * static (GameModel, Manager flags, BattleServices hooks, the Random script), so the fixture
 * resets it on both sides of a test. Whatever start-up should pick up, such as hooks,
 * subscriptions and interface objects, has to be in place before MakeManager.
 */
#include "battle/CharacterManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "battle/BattleServices.h"
#include "battle/BattleTypes.h"
#include "battle/GameModel.h"
#include "battle/LocationInfo.h"
#include "battle/Manager.h"
#include "battle/Troop.h"
#include "battle/UnitsRegistry.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/data/Preferences.h"
#include "platform/data/Resources.h"
#include "platform/physics/Physics.h"
#include "platform/ui/UI.h"
#include "support/AssetsFixture.h"
#include "support/UnitTemplateTypes.h"

using namespace platform;

namespace {

// Absolute tolerance, so it suits the small coordinates and sizes used here; equality on floats
// would trip over rounding.
bool Near(Vec3 a, Vec3 b) { return Vec3::Distance(a, b) < 1e-4f; }

// Compares the angle between the rotations instead of their components, so rounding in the Euler
// conversion does not matter.
bool SameRotation(Quat a, Quat b) { return Quat::Angle(a, b) < 0.1f; }  // degrees

// The player's army manager with its interface objects, troop entries of tiny unit templates
// (saved turned and scaled, so the deploy's own rotation and size show) and slots to tap.
class CharacterManagerTest : public AssetsFixture {
protected:
    // The base fixture goes first, and the template types are registered before any template is
    // loaded. The static flags and lists are put back here as well as in TearDown, so a test does
    // not depend on which one ran before it.
    void SetUp() override {
        AssetsFixture::SetUp();
        RegisterUnitTemplateTypes();
        Preferences::DeleteAll();
        GameModel::ResetBattle();
        UnitsRegistry::Init();
        ResetRandom();
        Manager::gameOver = false;
        Manager::victory = false;
        CharacterManager::selectionMode = false;
        GameModel::LocationInfo = nullptr;
        // The tutorial count is tested at location 0 and level 0; starting from 1 keeps the other
        // tests out of that case.
        GameModel::LocationIndex = 1;
        // Root and child both start on layer 8, so a deploy that moves just the root to another
        // layer can be told from one that changes the whole tree. The scale of 2 is the base of
        // the size checks: a factor of 1.1 must give 2.2.
        Template("Units/Soldier", R"({"rotation": [0, 45, 0], "scale": [2, 2, 2], "layer": 8,
                                     "children": [{"name": "Body", "layer": 8}]})");
        Template("Game/NewUnit", "{}");
        InstallSoundHooks();
        // These scene objects have to exist before the manager starts, since start-up is expected
        // to end up holding the button and the warning.
        selectionButton = World::CreateObject("Character selection button");
        selectionButton->AddComponent<Image>();
        warning = World::CreateObject("gold warning");
        addedGold = World::CreateObject("added gold text");
        addedGold->AddComponent<Text>();
    }
    // Many hooks capture the fixture or locals of a test body by reference, and those locals are
    // already gone here. The hooks and the defend subscription are therefore dropped before the
    // base fixture takes the scene down, so that no later call can reach them.
    void TearDown() override {
        ResetRandom();
        for (auto* hook : {&BattleServices::playCyberReadySound,
                           &BattleServices::playSoldierReadySound}) {
            *hook = nullptr;
        }
        BattleServices::setPointerPicture = nullptr;
        BattleServices::mobileDeployMode = nullptr;
        BattleServices::toggleMobileDeployMode = nullptr;
        BattleServices::setMobileCameraEnabled = nullptr;
        BattleServices::playButtonSound = nullptr;
        BattleServices::addTrainedSoldier = nullptr;
        BattleServices::addTrainedGoldMiner = nullptr;
        GameModel::LocationInfo = nullptr;
        GameModel::LocationIndex = 0;
        GameModel::OnPlayerDefend.Clear();
        CharacterManager::selectionMode = false;
        GameModel::ResetBattle();
        AssetsFixture::TearDown();
    }
    // Ends the scripted values, stops recording and empties the list of draws. Without this,
    // values left over from one test would feed the next one's pitch or size.
    static void ResetRandom() {
        Random::EndScript();
        Random::SetRecording(false);
        Random::ClearDraws();
    }
    void InstallSoundHooks() {
        // The pitch is kept as text with std::to_string's six decimals, so a pitch of 1 reads
        // "cyber 1.000000"; expectations build their strings the same way.
        BattleServices::playCyberReadySound = [this](float pitch) {
            sounds.push_back("cyber " + std::to_string(pitch));
        };
        BattleServices::playSoldierReadySound = [this](float pitch) {
            sounds.push_back("soldier " + std::to_string(pitch));
        };
    }

    // A started manager with one troop entry per price, all of kind `kind`.
    CharacterManager* MakeManager(const std::vector<int>& prices,
                                  UnitType kind = UnitType::Knight) {
        GameObject* object = World::CreateObject("Manager");
        army = object->AddComponent<CharacterManager>();
        army->newUnitEffect = {"Game/NewUnit", Resources::Load("Game/NewUnit")};
        army->cursorTexture = "UI/Cursor";
        army->cursorTexture1 = "UI/CursorSelect";
        // Troop i costs prices[i] and sits at index i of army->troops, which is the index the
        // tests pass to the selection and queue calls. Its button gets an Image for the
        // affordability colour and an Outline for the selection highlight.
        for (std::size_t i = 0; i < prices.size(); ++i) {
            GameObject* entry = World::CreateObject("Troop " + std::to_string(i));
            entry->SetParent(object);
            auto* troop = entry->AddComponent<Troop>();
            troop->deployableTroops = {"Units/Soldier", Resources::Load("Units/Soldier")};
            troop->troopCosts = prices[i];
            troop->UnitType = kind;
            troop->buildTime = 6;
            GameObject* button = World::CreateObject("Unit button " + std::to_string(i));
            button->AddComponent<Image>();
            button->AddComponent<Outline>();
            troop->button = button->AddComponent<Button>();
            army->troops.push_back(troop);
        }
        // The frame lets start-up run with the troop list already filled; tests that check
        // start-up effects look right after this call.
        Frames(1);
        return army;
    }
    static GameObject* Slot(Vec3 at) {
        GameObject* slot = World::CreateObject("Slot");
        slot->transform().SetPosition(at);
        // The slot's yaw of -30 differs both from the template's 45 and from the 90 a deployed
        // unit must have, so a copied rotation would be noticed.
        slot->transform().SetRotation(Quat::Euler(0, -30, 0));
        return slot;
    }
    // The units the deploys created, in order.
    static std::vector<GameObject*> Deployed() {
        std::vector<GameObject*> units;
        // Looks at top-level objects named "Soldier", so a unit placed under a parent would not be
        // counted. Tests use back() for the newest unit.
        for (GameObject* root : World::Roots()) {
            if (root->name == "Soldier") units.push_back(root);
        }
        return units;
    }
    Color ButtonColor(int index) const {
        // Reaches the image through the Button component, so it cannot be used for an entry whose
        // button has been destroyed; the locked-button test keeps the object pointer for that
        // reason.
        return army->troops[index]->button->gameObject()->GetComponent<Image>()->color;
    }

    // Null until MakeManager runs. This and the pointers below refer to objects created in the
    // world and are not deleted here.
    CharacterManager* army = nullptr;
    GameObject* selectionButton = nullptr;
    GameObject* warning = nullptr;
    GameObject* addedGold = nullptr;
    // Ready sounds in the order they were played, as kind and pitch.
    std::vector<std::string> sounds;
};

// ---- Start-up -------------------------------------------------------------------------------

void CountDefend() { Log::Info("defend order"); }

TEST_F(CharacterManagerTest, StartOrdersDefendAndFindsItsObjects) {
    std::vector<std::string> pictures;
    BattleServices::setPointerPicture = [&](const std::string& picture, Vec2 hotSpot) {
        pictures.push_back(picture);
        EXPECT_EQ(hotSpot, (Vec2{0, 0}));
    };
    // Starting from Attack makes the switch to Defend visible.
    GameModel::PlayerArmyMode = ArmyMode::Attack;
    // The handler is a plain function without state of its own, so it reports through the log and
    // the capture counts its line.
    GameModel::OnPlayerDefend.Subscribe(Handler<>::Of(&CountDefend));
    LogCapture log;
    MakeManager({10, 20});

    EXPECT_EQ(CharacterManager::Instance.Get(), army);
    EXPECT_EQ(GameModel::PlayerArmyMode, ArmyMode::Defend);
    EXPECT_EQ(log.Count("defend order"), 1);
    EXPECT_NE(World::Find("Characters"), nullptr);
    EXPECT_EQ(army->characterSelectionButton.Get(), selectionButton);
    EXPECT_EQ(army->goldWarning.Get(), warning);
    EXPECT_FALSE(warning->ActiveSelf());
    EXPECT_EQ(army->SelectedUnit(), 0);
    EXPECT_TRUE(army->buildQueue.empty());
    EXPECT_EQ(army->CurrentBuildProgress(), 0.0f);
    EXPECT_EQ(pictures, std::vector<std::string>{"UI/Cursor"});
    EXPECT_EQ(army->GetUnitPrice(1), 20);
}

// ---- Deploy ---------------------------------------------------------------------------------

TEST_F(CharacterManagerTest, DeploySpendsDownToExactlyZero) {
    MakeManager({50});
    GameModel::Gold = 50;
    GameObject* first = Slot({-30, 0, 4});
    GameObject* second = Slot({-26, 0, 4});
    // Draws map to 0.9 + 0.2 * r: the first, 0.5, gives a sound pitch of 1.0, and the second, 1.0,
    // gives a size factor of 1.1.
    Random::Script({0.5, 1.0});
    Random::SetRecording(true);
    LogCapture log;

    army->SpawnCharacter(*first);
    EXPECT_EQ(Random::ScriptRemaining(), 0u) << "one draw for the sound, then one for the size";
    EXPECT_EQ(GameModel::Gold, 0);
    ASSERT_EQ(Deployed().size(), 1u);
    GameObject* unit = Deployed().front();
    EXPECT_TRUE(Near(unit->transform().Position(), {-30, 0, 4}));
    EXPECT_TRUE(SameRotation(unit->transform().Rotation(), Quat::Euler(0, 90, 0)))
        << "whatever the template's and the slot's rotation";
    EXPECT_TRUE(Near(unit->transform().LocalScale(), Vec3{2.2f, 2.2f, 2.2f}))
        << "1.1 times the template's size for a draw of 1";
    EXPECT_EQ(unit->layer, Physics::kIgnoreRaycastLayer);
    EXPECT_EQ(unit->FindChild("Body")->layer, 8) << "children keep their layers";
    EXPECT_FALSE(first->ActiveSelf());
    EXPECT_EQ(sounds, std::vector<std::string>{"soldier " + std::to_string(1.0f)});
    GameObject* effect = World::Find("NewUnit");
    ASSERT_NE(effect, nullptr);
    EXPECT_TRUE(Near(effect->transform().Position(), {-30, 0, 4}));
    EXPECT_EQ(GameModel::PlayerTroops, UnitList{unit});
    EXPECT_EQ(GameModel::PlayerHumanTroops, UnitList{unit}) << "a knight is human";
    EXPECT_TRUE(GameModel::PlayerStrongTroops.empty());
    EXPECT_EQ(GameModel::EnemyTargets, UnitList{unit});
    EXPECT_TRUE(log.Contains(" troops[selectedUnit].troopCosts  = 50,  GameModel.Gold= 50"));
    EXPECT_TRUE(log.Contains("CharacterManager spawn unit 0"));

    // Recording stays on while the earlier draws are cleared, so the empty list at the end shows
    // that a refused deploy uses up no random numbers.
    Random::EndScript();
    Random::ClearDraws();
    army->SpawnCharacter(*second);
    EXPECT_EQ(Deployed().size(), 1u);
    EXPECT_TRUE(warning->ActiveSelf());
    EXPECT_TRUE(second->ActiveSelf()) << "the slot stays free";
    EXPECT_EQ(GameModel::Gold, 0);
    EXPECT_EQ(sounds.size(), 1u);
    EXPECT_TRUE(Random::Draws().empty());
}

TEST_F(CharacterManagerTest, SizeVariesBetweenNineAndElevenTenths) {
    MakeManager({1});
    for (double r : {0.0, 0.25, 1.0}) {
        GameModel::Gold = 1;
        // The 0.5 goes to the ready sound and r to the size. With the template's scale of 2, r =
        // 0, 0.25 and 1 give 1.8, 1.9 and 2.2.
        Random::Script({0.5, r});
        army->SpawnCharacter(*Slot({0, 0, 0}));
        const float expected = 2.0f * (0.9f + 0.2f * static_cast<float>(r));
        EXPECT_NEAR(Deployed().back()->transform().LocalScale().x, expected, 1e-5f);
    }
}

TEST_F(CharacterManagerTest, StrongMachinesGoToTheStrongAndOtherLists) {
    MakeManager({10}, UnitType::CyberA);
    GameModel::Gold = 10;
    army->SpawnCharacter(*Slot({0, 0, 0}));
    // A CyberA unit is entered in two lists at once, strong and other, and stays out of the human
    // one.
    const UnitList expected{Deployed().front()};
    EXPECT_EQ(GameModel::PlayerStrongTroops, expected);
    EXPECT_EQ(GameModel::PlayerOtherTroops, expected);
    EXPECT_TRUE(GameModel::PlayerHumanTroops.empty());
}

// The ready shout goes by the troop's index, not by its kind.
TEST_F(CharacterManagerTest, ReadySoundFollowsTheTroopIndex) {
    // Nineteen entries give indices 0 to 18, all of the default kind Knight, so a cyber shout
    // cannot come from the kind.
    MakeManager(std::vector<int>(19, 1));
    // Index 15 is a soldier between cyber indices, so a single range from 12 to 17 would not do.
    const std::vector<std::pair<int, std::string>> cases = {
        {0, "soldier"}, {11, "soldier"}, {12, "cyber"}, {13, "cyber"}, {14, "cyber"},
        {15, "soldier"}, {16, "cyber"}, {17, "cyber"}, {18, "soldier"}};
    for (const auto& [index, kind] : cases) {
        SCOPED_TRACE(index);
        sounds.clear();
        GameModel::Gold = 1;
        army->OnSelectUnit(index);
        // The first draw of 0.0 gives the lowest pitch, 0.9, which the expected string uses; the
        // second is for the size.
        Random::Script({0.0, 0.5});
        army->SpawnCharacter(*Slot({0, 0, 0}));
        EXPECT_EQ(sounds, std::vector<std::string>{kind + " " + std::to_string(0.9f)});
    }
}

TEST_F(CharacterManagerTest, AfterVictoryDeploysSilentlyAndAfterGameOverNotAtAll) {
    MakeManager({10});
    GameModel::Gold = 100;
    Manager::victory = true;
    // One value is enough because a silent deploy skips the pitch draw; an extra draw before the
    // size would take the 0.5 meant for it.
    Random::Script({0.5});
    army->SpawnCharacter(*Slot({0, 0, 0}));
    EXPECT_EQ(Random::ScriptRemaining(), 0u) << "the size draw only";
    EXPECT_EQ(Deployed().size(), 1u);
    EXPECT_TRUE(sounds.empty());

    // Victory is still set, so game over takes precedence over it. Gold stays at the 90 left by
    // the first deploy, and the empty log shows that the refusal comes before the deploy's usual
    // log lines.
    Manager::gameOver = true;
    LogCapture log;
    GameObject* slot = Slot({4, 0, 0});
    army->SpawnCharacter(*slot);
    EXPECT_EQ(Deployed().size(), 1u);
    EXPECT_EQ(GameModel::Gold, 90);
    EXPECT_TRUE(slot->ActiveSelf());
    EXPECT_TRUE(log.Lines().empty());
}

// A tap on the grid while the deploy interface is hidden, itself or with the panel around it,
// buys nothing; once it shows again the same slot deploys.
TEST_F(CharacterManagerTest, NoDeployWhileTheDeployInterfaceIsHidden) {
    GameObject* gamePanel = World::CreateObject("Game panel");
    GameObject* deployPanel = World::CreateObject("Deploy panel");
    // With the panel nested, hiding the outer one leaves the deploy panel's own active flag set,
    // so the manager has to take the parents into account. Tests that create no such panel still
    // deploy.
    deployPanel->SetParent(gamePanel);
    MakeManager({10});
    GameModel::Gold = 100;
    GameObject* slot = Slot({0, 0, 0});
    for (GameObject* hidden : {deployPanel, gamePanel}) {
        SCOPED_TRACE(hidden->name);
        hidden->SetActive(false);
        army->SpawnCharacter(*slot);
        EXPECT_TRUE(Deployed().empty());
        EXPECT_EQ(GameModel::Gold, 100);
        EXPECT_TRUE(slot->ActiveSelf());
        EXPECT_TRUE(sounds.empty());
        hidden->SetActive(true);
    }
    army->SpawnCharacter(*slot);
    EXPECT_EQ(Deployed().size(), 1u);
    EXPECT_EQ(GameModel::Gold, 90);
}

TEST_F(CharacterManagerTest, BadTroopEntryChangesNothing) {
    MakeManager({10}, UnitType::Skeleton);  // no unit-table row
    GameModel::Gold = 100;
    GameObject* slot = Slot({0, 0, 0});
    // The unit-table lookup must fail before gold is taken, the slot is hidden or a unit is
    // created; the checks at the end of the test cover both failures.
    EXPECT_THROW(army->SpawnCharacter(*slot), MissingUnitRowError);
    // Selecting an index past the end is accepted without an error; the deploy is what rejects it.
    // The explicit try block is there to read the message as well as the exception type.
    army->OnSelectUnit(3);
    try {
        army->SpawnCharacter(*slot);
        ADD_FAILURE() << "troop 3 does not exist";
    } catch (const std::out_of_range& e) {
        EXPECT_NE(std::string(e.what()).find("no troop entry 3"), std::string::npos) << e.what();
    }
    EXPECT_TRUE(Deployed().empty());
    EXPECT_EQ(GameModel::Gold, 100);
    EXPECT_TRUE(slot->ActiveSelf());
    EXPECT_TRUE(GameModel::PlayerTroops.empty());
}

// ---- Gold warning and added gold ------------------------------------------------------------

TEST_F(CharacterManagerTest, GoldWarningIsNotExtendedByASecondTap) {
    MakeManager({50});
    GameModel::Gold = 10;
    army->SpawnCharacter(*Slot({0, 0, 0}));
    EXPECT_TRUE(warning->ActiveSelf());
    // At 60 frames per second the checks fall at 117 frames (1.95 s) and 122 frames (2.03 s) after
    // the first tap. A timer restarted by the second tap would keep the warning up until about
    // frame 180.
    Frames(60);  // 1 s
    army->SpawnCharacter(*Slot({4, 0, 0}));
    Frames(57);  // 1.95 s after the first tap
    EXPECT_TRUE(warning->ActiveSelf());
    Frames(5);
    EXPECT_FALSE(warning->ActiveSelf()) << "2 s after the first tap, not after the second";
    EXPECT_TRUE(Deployed().empty());
}

// The interface locks a button by level by taking its button component away and giving it a
// half-transparent locked look; the gold trickle must not paint over that look.
TEST_F(CharacterManagerTest, AddedGoldLeavesALockedButtonAlone) {
    MakeManager({5, 10});
    // The object is fetched while the button component still exists, because the path through
    // troops[1]->button is gone after the destroy.
    GameObject* locked = army->troops[1]->button->gameObject();
    const Color lockedLook{1, 1, 1, 0.5f};
    locked->GetComponent<Image>()->color = lockedLook;
    World::Destroy(army->troops[1]->button.Get());
    // A frame passes so that the button's removal is complete before the gold arrives.
    Frames(1);
    GameModel::Gold = 3;

    // Gold becomes 23, enough for both prices, so entry 1 would be painted affordable if a missing
    // button were not skipped.
    army->AddGold(20, false);
    EXPECT_EQ(ButtonColor(0), CharacterManager::kAffordable);
    EXPECT_EQ(locked->GetComponent<Image>()->color, lockedLook);
}

TEST_F(CharacterManagerTest, AddedGoldShowsTheAmountAndGreysWhatItCannotPay) {
    GameModel::LocationInfo =
        std::make_shared<LocationInfo>("0_3", 3, 1, 3, 2, "Four kinds", 4, 200, false);
    // With 3 + 7 = 10 gold, the prices 5, 10 and 11 sit below, on and above the limit. The last
    // two cost 1 and could be paid, so their untouched colour comes from the location's four kinds
    // and not from the price.
    MakeManager({5, 10, 11, 30, 1, 1});
    for (int i = 0; i < 6; ++i) {
        // Blue marks a button that has not been repainted.
        army->troops[i]->button->gameObject()->GetComponent<Image>()->color = Color{0, 0, 1, 1};
    }
    GameModel::Gold = 3;

    army->AddGold(7, true);
    EXPECT_EQ(GameModel::Gold, 10);
    EXPECT_EQ(addedGold->GetComponent<Text>()->text, "+7") << "the gold itself, not tenfold";
    EXPECT_TRUE(addedGold->ActiveSelf());
    EXPECT_EQ(ButtonColor(0), CharacterManager::kAffordable);
    EXPECT_EQ(ButtonColor(1), CharacterManager::kAffordable) << "price equal to the gold";
    EXPECT_EQ(ButtonColor(2), CharacterManager::kUnaffordable);
    EXPECT_EQ(ButtonColor(3), CharacterManager::kUnaffordable);
    EXPECT_EQ(ButtonColor(4), (Color{0, 0, 1, 1})) << "the location offers four kinds";
    EXPECT_EQ(ButtonColor(5), (Color{0, 0, 1, 1}));
    // The label is still up after 41 frames and gone after 43 (0.72 s), which brackets how long it
    // shows.
    Frames(41);  // 0.68 s
    EXPECT_TRUE(addedGold->ActiveSelf());
    Frames(2);
    EXPECT_FALSE(addedGold->ActiveSelf());
}

TEST_F(CharacterManagerTest, TrickleWithoutTextLeavesTheLabelAlone) {
    MakeManager({5});
    // Hidden beforehand, so a label that shows up later could be traced to AddGold. The gold
    // itself must be credited all the same.
    addedGold->SetActive(false);
    GameModel::Gold = 0;
    army->AddGold(9, false);
    EXPECT_EQ(GameModel::Gold, 9);
    EXPECT_FALSE(addedGold->ActiveSelf());
    EXPECT_EQ(addedGold->GetComponent<Text>()->text, "");
}

// ---- Selection mode -------------------------------------------------------------------------

TEST_F(CharacterManagerTest, SelectionModeFlipsPointerButtonAndTouchCamera) {
    std::vector<std::string> pictures;
    std::vector<std::string> mobileCalls;
    // Stands in for the touch interface's own state: the query hook reads it and the toggle hook
    // flips it, so the manager sees the effect of its own toggle.
    bool deployMode = true;
    BattleServices::setPointerPicture = [&](const std::string& picture, Vec2) {
        pictures.push_back(picture);
    };
    BattleServices::mobileDeployMode = [&](GameObject&) { return deployMode; };
    BattleServices::toggleMobileDeployMode = [&](GameObject& mobile) {
        mobileCalls.push_back("toggle " + mobile.name);
        deployMode = !deployMode;
    };
    BattleServices::setMobileCameraEnabled = [&](GameObject&, bool enabled) {
        mobileCalls.push_back(enabled ? "camera on" : "camera off");
    };
    World::CreateObject("Mobile");
    MakeManager({5});
    // Start-up has already set the normal cursor; clearing leaves just the pictures from the two
    // flips.
    pictures.clear();

    army->selectCharacters();
    EXPECT_TRUE(CharacterManager::selectionMode);
    EXPECT_EQ(selectionButton->GetComponent<Image>()->color, (Color{1, 0, 0, 1}));
    army->selectCharacters();
    EXPECT_FALSE(CharacterManager::selectionMode);
    EXPECT_EQ(selectionButton->GetComponent<Image>()->color, (Color{1, 1, 1, 1}));
    EXPECT_EQ(pictures, (std::vector<std::string>{"UI/CursorSelect", "UI/Cursor"}));
    // Entering selection turns deploy mode off and then disables the camera. Leaving it enables
    // the camera again but does not toggle deploy mode back, hence a single toggle and a final
    // deployMode of false.
    EXPECT_EQ(mobileCalls,
              (std::vector<std::string>{"toggle Mobile", "camera off", "camera on"}));
    EXPECT_FALSE(deployMode);
}

// ---- Queued path ----------------------------------------------------------------------------

TEST_F(CharacterManagerTest, QueuedTroopIsPaidAndNeverBuilt) {
    GameModel::LocationInfo =
        std::make_shared<LocationInfo>("0_3", 3, 1, 3, 2, "Three kinds", 3, 200, false);
    MakeManager({10, 40, 60});
    int clicks = 0;
    BattleServices::playButtonSound = [&] { ++clicks; };
    int notified = 0;
    struct Listener {
        int* count;
        void Raised() { ++*count; }
    } listener{&notified};
    army->UnitSelectAction.Subscribe(Handler<>::Of(&listener, &Listener::Raised));
    // The outline checks below depend on this switch being on.
    army->highlightSelectedButton = true;
    GameModel::Gold = 50;

    // Selecting this way also pays and queues: 50 - 40 leaves 10 gold, with one click sound and
    // one notification. OnSelectUnit, used in the deploy tests, changes the selection without
    // touching the gold.
    army->selectUnit(1);
    EXPECT_EQ(army->SelectedUnit(), 1);
    EXPECT_EQ(GameModel::Gold, 10);
    EXPECT_EQ(army->buildQueue, std::vector<int>{1});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(notified, 1);
    EXPECT_TRUE(army->troops[1]->button->gameObject()->GetComponent<Outline>()->Enabled());
    EXPECT_FALSE(army->troops[0]->button->gameObject()->GetComponent<Outline>()->Enabled());
    EXPECT_EQ(ButtonColor(1), CharacterManager::kAffordable) << "queued, though 40 > 10";
    EXPECT_EQ(ButtonColor(2), CharacterManager::kUnaffordable);
    // Ten seconds at 60 frames per second, in which the paid entry must neither progress nor
    // produce a unit.
    Frames(600);
    EXPECT_EQ(army->CurrentBuildProgress(), 0.0f) << "nothing advances the queue";
    EXPECT_TRUE(Deployed().empty());

    // The refusal must leave both gold and queue as they were and raise the same warning as a
    // deploy that cannot be paid.
    army->AddCharacterToBuildQueue(2);  // priced as the selected entry (40), not as entry 2
    EXPECT_EQ(GameModel::Gold, 10);
    EXPECT_TRUE(warning->ActiveSelf());
    EXPECT_EQ(army->buildQueue, std::vector<int>{1});
}

TEST_F(CharacterManagerTest, TutorialCountsTrainedSoldiersAndMiners) {
    std::vector<std::string> counted;
    BattleServices::addTrainedSoldier = [&] { counted.push_back("soldier"); };
    BattleServices::addTrainedGoldMiner = [&] { counted.push_back("miner"); };
    MakeManager({1, 1});
    GameModel::Gold = 10;
    // Counting needs location 0 together with level 0. Both entries are Knights, so the index
    // decides: 1 counts as a soldier and 0 as a miner. After the level changes to 1, the same call
    // for entry 1 adds nothing.
    GameModel::LocationIndex = 0;
    GameModel::SetLevel(0);
    army->AddCharacterToBuildQueue(1);
    army->AddCharacterToBuildQueue(0);
    GameModel::SetLevel(1);
    army->AddCharacterToBuildQueue(1);
    EXPECT_EQ(counted, (std::vector<std::string>{"soldier", "miner"}));
}

TEST_F(CharacterManagerTest, BuildSliderShowsNoProgressBeforeABuild) {
    MakeManager({1});
    // The slider is saved at 0.5, so reading 0 afterwards proves that the progress component wrote
    // to it.
    Template("Progress", R"({"components": {"Slider": {"value": 0.5},
                            "CharacterBuildSliderProgress": {"_slider": "."}}})");
    GameObject* progress = Instantiate(Resources::Load("Progress"));
    Frames(2);
    EXPECT_EQ(progress->GetComponent<Slider>()->value, 0.0f);
}

}  // namespace
