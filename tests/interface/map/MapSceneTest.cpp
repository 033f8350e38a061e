// The campaign map as the game ships it (assets/scenes/Map.json with its zone templates),
// driven the way a player would: stored progress, clicks on the buttons, game time passing.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "battle/BattleTypes.h"
#include "battle/GameModel.h"
#include "battle/LocationInfo.h"
#include "interface/InterfaceTypes.h"
#include "interface/map/LocationButton.h"
#include "interface/map/LocationsRegistry.h"
#include "interface/map/MapScreenController.h"
#include "interface/map/MapZoneButtons.h"
#include "interface/map/NotificationWindow.h"
#include "platform/animation/Animation.h"
#include "platform/audio/Audio.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/data/Localization.h"
#include "platform/data/Preferences.h"
#include "platform/data/SceneManager.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/ui/UI.h"
#include "support/ShippedSceneFixture.h"

using namespace platform;

namespace {

// A missing object or text gives a marker with the name in it, so the comparison fails with a
// readable message and no null is followed.
std::string TextOf(std::string_view name) {
    GameObject* object = Named(name);
    const Text* text = object ? object->GetComponent<Text>() : nullptr;
    return text ? text->text : "<no text " + std::string(name) + ">";
}

// Panel 2's objectives part (panel 1 has a part of the same name).
bool MissionPanelShown() {
    GameObject* panel = Named("Objectives panel");
    GameObject* part = panel ? panel->FindChild("Objectives") : nullptr;
    // Asks for the whole chain of parents, so the part also counts as hidden when only its panel
    // is switched off.
    return part && part->ActiveInHierarchy();
}

// Fills the table first, because tests store progress before the map is loaded. The count must
// stay within the zone, as the locations are used unchecked.
void Complete(int zone, int count) {
    LocationsRegistry::Init();
    for (int i = 0; i < count; ++i) LocationsRegistry::GetLocation(zone, i)->SetCompleted(true);
}

class MapSceneTest : public ShippedSceneFixture {
protected:
    void SetUp() override {
        ShippedSceneFixture::SetUp();
        // The texts may still be cached from an earlier test; clearing them makes the language
        // come from this test's own preferences.
        Localization::ClearCache();
    }
    void TearDown() override {
        Preferences::DeleteAll();
        ShippedSceneFixture::TearDown();
    }

    // Loads the map at once and gives its components two frames to start. A second call replaces
    // the map, so references from the first must not be used after it.
    static MapScreenController& Open() {
        SceneManager::LoadSceneNow("Map");
        Frames(2);
        MapScreenController* map = MapScreenController::Instance.Get();
        EXPECT_NE(map, nullptr);
        return *map;
    }

    // A misspelt or missing widget is reported by name as a failure; the result otherwise is what
    // the interface says about the click.
    static bool Click(std::string_view name) {
        GameObject* widget = Named(name);
        if (!widget) {
            ADD_FAILURE() << "no widget " << name;
            return false;
        }
        return UI::Click(*widget);
    }

    // Gives "off" for a fade that is absent or inactive, else its animator's state. The tests meet
    // two: FadeInBlack on a change of zone and FadeBlack on the way into a battle.
    static std::string FadeState() {
        GameObject* fade = Named("Fade");
        if (!fade || !fade->ActiveSelf()) return "off";
        return fade->GetComponent<Animator>()->CurrentStateName();
    }
};

TEST_F(MapSceneTest, AFirstStartShowsTheLockedLevantAndWhatToDoFirst) {
    MapScreenController& map = Open();
    EXPECT_EQ(map.CurrentZone(), 1);
    EXPECT_EQ(TextOf("Zone name"), "The Levant");
    EXPECT_EQ(TextOf("Collected stars"), "0/7");
    EXPECT_TRUE(Shown("Zone locked"));
    // The message is checked twice. Built from the translation keys it shows how the parts are
    // joined; the English sentence after it would fail if a key had no text and came out wrong on
    // both sides.
    EXPECT_EQ(TextOf("Zone locked text"),
              Localization::Text("GET") + " 5 " + Localization::Text("MORE_STARS_IN") +
                  " Northumbria " + Localization::Text("FIRST"));
    EXPECT_EQ(TextOf("Zone locked text"), "Get 5 more stars in Northumbria first");
    EXPECT_FALSE(Shown("Buttons")) << "a locked zone hides its buttons";
    EXPECT_FALSE(Shown("Window")) << "no announcement";
    EXPECT_EQ(FadeState(), "off");
    // Opening the map is what ends the first launch.
    EXPECT_FALSE(GameModel::IsFirstLaunch());
    EXPECT_EQ(Localization::CurrentLanguageCode(), "EN");
}

TEST_F(MapSceneTest, LockedMessagesNameTheZoneBefore) {
    struct Case {
        std::vector<int> completed;
        int zone;
        const char* message;
    };
    // In the first row Alpha Centauri already has two stars and the message still says 5: it names
    // the full threshold and not what is missing. In the second row the zone before is locked
    // itself, and the message carries no number.
    const Case cases[] = {
        {{5, 5, 2, 0}, 3, "Get 5 more stars in Alpha Centauri first"},
        {{0, 0, 0, 0}, 2, "Get more stars in The Levant first"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        Preferences::DeleteAll();
        for (int zone = 0; zone < 4; ++zone) Complete(zone, c.completed[zone]);
        // Announcements already made, so the map stays on the zone it is told.
        for (int zone = 1; zone < 4; ++zone) LocationsRegistry::SetZoneUnlockNotificationShown(zone);
        // The stored level is what tells the map which zone to open on.
        GameModel::SetLevel(c.zone);
        Open();
        EXPECT_EQ(TextOf("Zone locked text"), c.message);
    }
}

TEST_F(MapSceneTest, ANewlyUnlockedZoneIsAnnouncedOnce) {
    GameModel::SetLevel(0);
    Complete(0, 5);
    // Remembers how many sounds were already recorded, so the search below hears only those made
    // by opening the map.
    const std::size_t soundsBefore = Audio::Recorded().size();
    MapScreenController& map = Open();
    EXPECT_TRUE(Shown("Window"));
    EXPECT_EQ(TextOf("Notification text"), "You unlocked The Levant !");
    // The announcement also moves the player: the stored level goes from 0 to the new zone 1, not
    // just the picture on the screen.
    EXPECT_EQ(GameModel::GetLevel(), 1);
    EXPECT_EQ(map.CurrentZone(), 1);
    EXPECT_EQ(TextOf("Zone name"), "The Levant");
    EXPECT_TRUE(Shown("Buttons"));
    bool unlockSound = false;
    const auto sounds = Audio::Recorded();
    for (std::size_t i = soundsBefore; i < sounds.size(); ++i) {
        unlockSound |= sounds[i].kind == AudioEventKind::Play && sounds[i].ClipName() == "victory";
    }
    EXPECT_TRUE(unlockSound);

    // Game time runs on behind the window; OK closes it.
    World::Run(0.5f);
    EXPECT_TRUE(Click("OK button"));
    EXPECT_FALSE(Shown("Window"));

    // A fresh load of the map finds the zone still unlocked, but the stored flag now keeps the
    // window shut.
    Open();
    EXPECT_FALSE(Shown("Window")) << "announced once";
    EXPECT_EQ(MapScreenController::Instance->CurrentZone(), 1);
}

// Old saves and won battles leave "LEVEL" past the four zones.
TEST_F(MapSceneTest, AStoredLevelPastTheZonesShowsTheNearestZone) {
    struct Case {
        int level, zone;
        const char* name;
    };
    // Levels outside 0 to 3 are brought to the nearer end: 20 and 4 become 3, and -2 becomes 0.
    for (const Case c : {Case{20, 3, "Hell"}, Case{4, 3, "Hell"}, Case{-2, 0, "Northumbria"}}) {
        SCOPED_TRACE(c.level);
        GameModel::SetLevel(c.level);
        LogCapture log;
        MapScreenController& map = Open();
        EXPECT_EQ(map.CurrentZone(), c.zone);
        EXPECT_EQ(TextOf("Zone name"), c.name);
        // The right zone on the screen is not enough; loading with such a level must not leave an
        // exception in the log either.
        for (const std::string& line : log.Lines()) {
            EXPECT_EQ(line.find("Exception"), std::string::npos) << line;
        }
    }
}

TEST_F(MapSceneTest, ArrowsWrapAroundBehindAFade) {
    MapScreenController& map = Open();
    // The map opened on zone 1. The controller takes the new zone at the click itself, while the
    // texts change only once the fade has had time to cover them.
    EXPECT_TRUE(Click("Previous zone button"));
    EXPECT_EQ(map.CurrentZone(), 0);
    EXPECT_EQ(FadeState(), "FadeInBlack");
    EXPECT_EQ(TextOf("Zone name"), "The Levant") << "the old zone stays under the fade";
    World::Run(0.12f);
    EXPECT_EQ(TextOf("Zone name"), "Northumbria");
    EXPECT_EQ(FadeState(), "FadeInBlack");
    World::Run(0.3f);
    EXPECT_EQ(FadeState(), "off");

    // Steps over both ends: back from 0 goes to 3, and on from 3 goes to 0. Each 0.5 s lets the
    // fade finish before the next click, as it was off after 0.42 s above.
    EXPECT_TRUE(Click("Previous zone button"));
    World::Run(0.5f);
    EXPECT_EQ(map.CurrentZone(), 3);
    EXPECT_EQ(TextOf("Zone name"), "Hell");
    EXPECT_TRUE(Click("Next zone button"));
    World::Run(0.5f);
    EXPECT_EQ(map.CurrentZone(), 0);
    EXPECT_TRUE(Click("Next zone button"));
    World::Run(0.5f);
    EXPECT_EQ(map.CurrentZone(), 1);
}

// The whole road from the map into a battle, by clicks.
TEST_F(MapSceneTest, PressingALocationAndStartLoadsItsBattle) {
    // Five stars open zone 1, and its announcement is marked as made so that no window opens over
    // the buttons. The two stars of zone 1 must be enough to open 1_4.
    Complete(0, 5);
    LocationsRegistry::SetZoneUnlockNotificationShown(1);
    GameModel::SetLevel(1);
    Complete(1, 2);
    MapScreenController& map = Open();
    EXPECT_EQ(TextOf("Collected stars"), "2/7");

    ASSERT_TRUE(Click("Location 1_4"));
    const auto location = LocationsRegistry::GetLocation(1, 4);
    EXPECT_EQ(map.SelectedLocation(), location);
    EXPECT_TRUE(MissionPanelShown());
    EXPECT_EQ(TextOf("Mission title"), "Defeat the Godel Kingdom");
    // The title has 24 characters, under the limit of 30, and so gets the larger font.
    EXPECT_EQ(Named("Mission title")->GetComponent<Text>()->fontSize, 57);
    EXPECT_EQ(Named("Mission picture")->GetComponent<Image>()->sprite, "Map/Mission1_4");
    EXPECT_EQ(GameModel::MissionImage, "Map/Mission1_4");
    const Vec3 circle = map.SelectCircle->transform().Position();
    // The circle is compared with the place the button reports for itself, with a small tolerance
    // for rounding.
    const Vec3 button = Named("Location 1_4")->GetComponent<LocationButton>()->WorldPosition();
    EXPECT_LT((circle - button).Length(), 1e-4f);

    ASSERT_TRUE(Click("Start button"));
    // The battle scene learns of its mission through these GameModel values, so they must be in
    // place before the scene changes.
    EXPECT_EQ(GameModel::LocationInfo, location);
    EXPECT_EQ(GameModel::LocationIndex, 4);
    EXPECT_EQ(GameModel::GetLevel(), 1);
    EXPECT_EQ(FadeState(), "FadeBlack");
    // The battle loads about one second after the press, behind the fade: at 0.9 s the map is
    // still there, at 1.1 s it is gone.
    World::Run(0.9f);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Map");
    World::Run(0.2f);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Game");
}

TEST_F(MapSceneTest, CompletedLocationsShowAStarAndOpenTheNextOnes) {
    GameModel::SetLevel(0);
    Open();
    const auto* buttons = Named("Buttons")->GetComponent<MapZoneButtons>();
    ASSERT_EQ(buttons->LocationButtons().size(), 7u);
    std::vector<bool> shown;
    for (const auto& b : buttons->LocationButtons()) shown.push_back(b->gameObject()->ActiveSelf());
    // All seven buttons exist from the start; those of locked locations are only inactive. Without
    // stars that leaves just 0_0.
    EXPECT_EQ(shown, (std::vector<bool>{true, false, false, false, false, false, false}));
    EXPECT_EQ(Named("Location 0_0")->GetComponent<Image>()->sprite, "Map/Mission0_0");

    Complete(0, 1);
    // The map is loaded again to show the new star. The buttons pointer taken above belongs to the
    // old map and is not used any more.
    Open();
    EXPECT_EQ(Named("Location 0_0")->GetComponent<Image>()->sprite, "Map/StarFull");
    EXPECT_TRUE(Shown("Location 0_1"));
    EXPECT_TRUE(Shown("Location 0_2"));
    EXPECT_FALSE(Shown("Location 0_3"));
    // The press still hands over the mission's own picture.
    ASSERT_TRUE(Click("Location 0_0"));
    EXPECT_EQ(GameModel::MissionImage, "Map/Mission0_0");
}

TEST_F(MapSceneTest, StartDoesNothingUntilALocationIsPressed) {
    GameModel::SetLevel(0);
    GameModel::SetTutorialFinished(true);
    MapScreenController& map = Open();
    // Calls the handler directly, so this holds even where the button could not be clicked. The
    // wait of 1.5 s is longer than the second a real start needs to load its battle.
    map.OnButtonStartMission();
    World::Run(1.5f);
    EXPECT_EQ(GameModel::LocationInfo, nullptr);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Map");
    EXPECT_EQ(FadeState(), "off");
}

// Start after a zone change would have paired the new zone with the last zone's location.
TEST_F(MapSceneTest, AZoneChangeClearsTheSelectionAndClosesThePanel) {
    GameModel::SetLevel(0);
    MapScreenController& map = Open();
    ASSERT_TRUE(Click("Location 0_0"));
    ASSERT_TRUE(MissionPanelShown());
    // The change goes to a zone whose own locations have not been pressed, so nothing may be left
    // for Start to use.
    map.OnButtonNextZone();
    EXPECT_EQ(map.SelectedLocation(), nullptr);
    map.OnButtonStartMission();
    World::Run(1.5f);
    EXPECT_EQ(GameModel::LocationInfo, nullptr);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Map");
    EXPECT_FALSE(MissionPanelShown()) << "panel 2 closed";
    // The selection circle is put away by moving it far to the side, to x 1000.
    EXPECT_EQ(map.SelectCircle->transform().Position().x, 1000.0f);
}

TEST_F(MapSceneTest, TheFirstMissionArrowGoesOnTheFirstPressForGood) {
    GameModel::SetLevel(0);
    Open();
    ASSERT_TRUE(Shown("Tutorial arrow"));
    ASSERT_TRUE(Click("Location 0_0"));
    // The arrow goes during the frame after the press, so one is run before looking.
    Frames(1);
    EXPECT_FALSE(Shown("Tutorial arrow"));
    EXPECT_TRUE(GameModel::IsTutorialFinished());
    EXPECT_EQ(Preferences::GetInt("FIRST_MISSION_PRESSED"), 1);
    // The dismissal is stored, so a newly loaded map does not bring the arrow back.
    Open();
    EXPECT_FALSE(Shown("Tutorial arrow"));
}

// A player who left in another language gets the map again, in English.
TEST_F(MapSceneTest, AnotherStoredLanguageReloadsTheMapInEnglish) {
    Preferences::SetString(Localization::kLanguageKey, "FR");
    // Loaded without the Open helper, because the test has to look between the frames: the
    // language is switched in the first, and the frames after it give the reloaded map time to
    // start.
    SceneManager::LoadSceneNow("Map");
    Frames(1);
    EXPECT_EQ(Localization::CurrentLanguageCode(), "EN");
    Frames(2);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Map");
    EXPECT_EQ(TextOf("Zone name"), "The Levant");
}

}  // namespace

namespace {

// The statics hold handles: once the map is gone they read as none, not as freed memory.
TEST_F(MapSceneTest, TheMapsInstancesReadNoneOnceTheMapIsGone) {
    Open();
    ASSERT_NE(MapScreenController::Instance.Get(), nullptr);
    ASSERT_NE(NotificationWindow::Instance.Get(), nullptr);
    // The ending scene has neither of the two components, so nothing sets the instances again and
    // what they read is the lost handle.
    SceneManager::LoadSceneNow("Outro0");
    EXPECT_EQ(MapScreenController::Instance.Get(), nullptr);
    EXPECT_EQ(NotificationWindow::Instance.Get(), nullptr);
}

}  // namespace

namespace {

// The battle's scenery outlives the battle (a retried battle keeps its field), so it is still in
// the world behind the map. The map's camera must not draw it: seen past the map's edges it
// showed as stray boxes beside the zone arrows. The map's own picture stays in view.
TEST_F(MapSceneTest, TheBattleSceneryLeftInTheWorldDoesNotShowOnTheMap) {
    SceneManager::LoadSceneNow("Game");
    // Gives the battle time to put up its scenery before the map takes over.
    Frames(120);
    SceneManager::LoadSceneNow("Map");
    Frames(5);
    Camera* camera = Camera::Main();
    ASSERT_NE(camera, nullptr);
    GameObject* scenery = World::Find("ObstaclesGenerator");
    ASSERT_NE(scenery, nullptr) << "the battle's scenery is expected to outlive the battle";
    GameObject* picture = Named("Zone picture");
    ASSERT_NE(picture, nullptr);
    // Keeps the far limit honest: drawing it in until nothing is seen would hide the scenery, but
    // the map's picture as well.
    EXPECT_LT(camera->WorldToScreenPoint(picture->transform().Position()).z, camera->farClip);

    int inFrame = 0;
    // Walks the whole tree under the scenery with a list of objects still to visit, so pieces
    // nested at any depth are checked.
    std::vector<GameObject*> open = {scenery};
    while (!open.empty()) {
        GameObject* object = open.back();
        open.pop_back();
        for (const Ref<GameObject>& child : object->Children()) {
            if (child.Get()) open.push_back(child.Get());
        }
        if (object == scenery) continue;
        const Vec3 seen = camera->WorldToScreenPoint(object->transform().Position());
        // Depth z is measured from the camera, and zero or less lies behind it. Objects outside
        // the screen's width or height cannot show either, so only those in the frame go on to the
        // check of depth.
        if (seen.z <= 0 || seen.x < 0 || seen.x > Screen::Width() || seen.y < 0 ||
            seen.y > Screen::Height()) {
            continue;
        }
        ++inFrame;
        // Beyond the far plane the camera draws nothing, so scenery may lie in the frame's
        // direction as long as it is farther away than that. The check goes by each object's
        // position.
        EXPECT_GT(seen.z, camera->farClip) << object->name << " shows on the map";
    }
    // If no piece lay in the frame, the loop would have tested nothing and the test would pass for
    // the wrong reason.
    EXPECT_GT(inFrame, 0) << "no scenery in the map camera's frame: the check shows nothing";
}

}  // namespace
