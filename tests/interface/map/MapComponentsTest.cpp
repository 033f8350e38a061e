// The map's smaller components on small fixtures: the title sizes of panel 2, the ending
// scenes' timings, the first-mission arrow's camera distance.
#include <gtest/gtest.h>

#include <string>

#include "battle/BattleTypes.h"
#include "battle/GameModel.h"
#include "battle/LocationInfo.h"
#include "interface/InterfaceTypes.h"
#include "interface/map/LocationObjectivesUIOnMapNew.h"
#include "interface/map/LocationsRegistry.h"
#include "interface/map/OutroScene.h"
#include "interface/map/TutorialArrowFirstMission.h"
#include "platform/core/World.h"
#include "platform/data/Preferences.h"
#include "platform/data/Resources.h"
#include "platform/data/SceneManager.h"
#include "platform/render/Camera.h"
#include "support/AssetsFixture.h"
#include "support/WorldFixture.h"

using namespace platform;

namespace {

// The length is counted in UTF-16 units: up to 30 gives size 57, from 31 on it is 48. Umlauts tell
// this from a byte count: "Zerstört das Königreich Qaesr" has 29 units but 31 bytes and must keep
// the large font.
TEST(TitleFontSizeTest, TitlesLongerThanThirtyUnitsGetTheSmallerFont) {
    struct Case {
        const char* title;
        int size;
    };
    const Case cases[] = {
        {"Destroy the Obrisal Dynasty", 57},
        {"Destroy the Yiddearian Kingdom", 57},        // exactly 30
        {"The Ukhousian Dynasty must fall", 48},       // 31
        {"The Situs Kingdom must be destroyed", 48},   // 35
        {"Zerstört das Königreich der Qaesrisal!", 48},
        {"Zerstört die Ödnis von Nordhumbrien", 48},   // 35 units in 38 bytes
        {"Zerstört das Königreich Qaesrisa", 48},      // 32
        {"Zerstört das Königreich Qaesr", 57},         // 29 units, 31 bytes
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LocationObjectivesUIOnMapNew::TitleFontSize(c.title), c.size) << c.title;
    }
    EXPECT_EQ(LocationObjectivesUIOnMapNew::Utf16Length("Königreich"), 10);
    // The four bytes are one character beyond U+FFFF, which UTF-16 writes as a pair of units.
    EXPECT_EQ(LocationObjectivesUIOnMapNew::Utf16Length("\xF0\x9F\x8F\xB0"), 2) << "a castle emoji";
}

TEST(TitleFontSizeTest, SevenCampaignTitlesAreLong) {
    // This test has no fixture that fills the table, so it does so itself.
    LocationsRegistry::Init();
    int longTitles = 0;
    for (const auto& zone : LocationsRegistry::Locations) {
        for (const auto& location : zone) {
            if (LocationObjectivesUIOnMapNew::TitleFontSize(location->Title) == 48) ++longTitles;
        }
    }
    // Goes by the titles in the table, so a title edited across the limit of 30 units changes this
    // number.
    EXPECT_EQ(longTitles, 7);
}

class OutroSceneTest : public AssetsFixture {
protected:
    // The component types are registered before a scene is loaded, because the scene files name
    // them by text. Next and Outro1 each hold just one object; they exist to be switched to.
    void SetUp() override {
        AssetsFixture::SetUp();
        RegisterBattleTypes();
        RegisterInterfaceTypes();
        Write("scenes/scenes.json", R"(["Outro", "Next", "Outro1"])");
        Write("scenes/Next.json", R"({"objects": [{"name": "Next scene"}]})");
        Write("scenes/Outro1.json", R"({"objects": [{"name": "Second ending"}]})");
    }
};

TEST_F(OutroSceneTest, TheFadeComesAfterItsTimeAndTheNextSceneAfterItsOwn) {
    struct Case {
        const char* outro;
        float fadeAt, nextAt;
        const char* next;
    };
    // The first row leaves the times and the next scene out and so pins the defaults: 2.5 s, 7 s
    // and Outro1. The second sets all three itself. The third has no fade object and must still
    // move on at the default time.
    const Case cases[] = {
        {R"({"name": "Outro", "components": {"OutroScene": {"_fade": "Outro/Fade"}}, "children": [{"name": "Fade"}]})",
         2.5f, 7.0f, "Outro1"},
        {R"({"name": "Outro", "components": {"OutroScene": {"_fade": "Outro/Fade", "_startFadeTime": 1, "_startNextSceneTime": 2, "_nextSceneName": "Next"}}, "children": [{"name": "Fade"}]})",
         1.0f, 2.0f, "Next"},
        {R"({"name": "Outro", "components": {"OutroScene": {}}})", 2.5f, 7.0f, "Outro1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.outro);
        Write("scenes/Outro.json", std::string(R"({"objects": [)") + c.outro + "]}");
        // Each case writes the same scene file anew; without this the scene cached from the
        // previous case could be loaded.
        Resources::ClearCache();
        SceneManager::LoadSceneNow("Outro");
        Frames(1);
        GameObject* outro = World::Find("Outro");
        ASSERT_NE(outro, nullptr);
        GameObject* fade = outro->FindChild("Fade");
        // A missing fade counts as not shown, which lets the row without one go through the same
        // checks.
        const auto fadeShown = [fade] { return fade && fade->ActiveSelf(); };
        EXPECT_FALSE(fadeShown());
        // Looks 0.1 s before and after each moment. For the defaults the checks fall at about 2.4,
        // 2.6, 6.9 and 7.1 s, so an event that comes early is caught as well as a late one.
        World::Run(c.fadeAt - 0.1f);
        EXPECT_FALSE(fadeShown());
        World::Run(0.2f);
        EXPECT_EQ(fadeShown(), fade != nullptr);
        World::Run(c.nextAt - c.fadeAt - 0.2f);
        EXPECT_EQ(SceneManager::ActiveSceneName(), "Outro");
        World::Run(0.2f);
        EXPECT_EQ(SceneManager::ActiveSceneName(), c.next);
    }
}

class TutorialArrowTest : public WorldFixture {
protected:
    // The tagged camera is made before the arrow, so it is there when the arrow starts. The frame
    // at the end lets the arrow start while the camera has not moved and the tutorial is not
    // finished.
    void SetUp() override {
        WorldFixture::SetUp();
        RegisterBattleTypes();
        RegisterInterfaceTypes();
        Preferences::DeleteAll();
        GameObject* camera = World::CreateObject("Camera");
        camera->tag = "MainCamera";
        _camera = camera->AddComponent<Camera>();
        _arrow = World::CreateObject("Arrow");
        _arrow->AddComponent<TutorialArrowFirstMission>();
        Frames(1);
    }
    void TearDown() override {
        Preferences::DeleteAll();
        WorldFixture::TearDown();
    }
    // Handles and not plain pointers, since the test has to see that the arrow is gone: a handle
    // then reads as null.
    Ref<Camera> _camera;
    Ref<GameObject> _arrow;
};

TEST_F(TutorialArrowTest, MovingTheCameraMoreThanTenUnitsDismissesIt) {
    // The square root of 36 + 64 is 10, and the limit itself does not count as more. With y at
    // 8.01 the distance is about 10.008, which is enough.
    _camera->transform().SetPosition({6, 8, 0});  // exactly 10
    Frames(2);
    EXPECT_TRUE(_arrow.Get());
    EXPECT_FALSE(GameModel::IsTutorialFinished());
    _camera->transform().SetPosition({6, 8.01f, 0});
    Frames(2);
    EXPECT_FALSE(_arrow.Get());
    EXPECT_TRUE(GameModel::IsTutorialFinished());
    EXPECT_EQ(Preferences::GetInt("FIRST_MISSION_PRESSED"), 1);
    // A subscription left behind would have the next press of a location call an arrow that no
    // longer exists.
    EXPECT_EQ(GameModel::OnLocationPressed.Count(), 0u) << "unsubscribed when it went";
}

TEST_F(TutorialArrowTest, AFinishedTutorialShowsNoArrow) {
    // Set before the second arrow's first frame; the fixture's own arrow started while the flag
    // was still off.
    GameModel::SetTutorialFinished(true);
    GameObject* again = World::CreateObject("Arrow again");
    again->AddComponent<TutorialArrowFirstMission>();
    Ref<GameObject> handle = again;
    Frames(2);
    EXPECT_FALSE(handle.Get());
}

}  // namespace
