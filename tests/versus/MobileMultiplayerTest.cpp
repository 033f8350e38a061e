// The versus touch controls: when their buttons show, and the deploy and box-selection modes
// that exclude each other.
#include "interface/settings/Settings.h"
#include "tests/versus/VersusSceneFixture.h"

using namespace platform;

namespace {

TEST(VersusTouchButtons, ShowOnlyWhilePlaying) {
    struct Case {
        bool both, ended, settings, shown;
    };
    const Case cases[] = {{true, false, false, true},  {false, false, false, false},
                          {true, true, false, false},  {true, false, true, false},
                          {false, true, true, false}};
    for (const auto& c : cases) {
        EXPECT_EQ(MobileMultiplayer::ButtonsShown(c.both, c.ended, c.settings), c.shown)
            << c.both << c.ended << c.settings;
    }
}

class VersusTouch : public VersusSceneFixture {
protected:
    void SetUp() override {
        VersusSceneFixture::SetUp();
        Instantiate(Resources::Load("Versus/TouchControls"));
        Frames(1);
    }
    static MobileMultiplayer* Mobile() {
        return Named("Mobile multiplayer")->GetComponent<MobileMultiplayer>();
    }
};

TEST_F(VersusTouch, ButtonsWaitForBothPlayersAndGoAtTheEnd) {
    ASSERT_TRUE(NetManager::StartHost(0));
    Frames(3);
    EXPECT_FALSE(Shown("Buttons"));
    NetManager::AttachTestClient();
    Frames(3);
    EXPECT_TRUE(Shown("Buttons"));
    Settings::settingsMenuStatic->SetActive(true);
    Frames(1);
    EXPECT_FALSE(Shown("Buttons"));
    Settings::settingsMenuStatic->SetActive(false);
    Match(HostPlayer())->endBattle(100, 0, 10, 0, 0);
    Frames(1);
    EXPECT_FALSE(Shown("Buttons"));
}

// Turning one mode on turns the other off, on this machine's own army, and locks the camera.
TEST_F(VersusTouch, DeployAndBoxSelectionExcludeEachOther) {
    HostWithJoiner();
    CharacterManagerMultiplayer* own = Army(HostPlayer());
    own->selectCharacters();
    ASSERT_TRUE(CharacterManagerMultiplayer::selectionMode);
    Mobile()->toggleDeployMode();
    EXPECT_TRUE(MobileMultiplayer::deployMode);
    EXPECT_FALSE(CharacterManagerMultiplayer::selectionMode);
    EXPECT_FALSE(MobileMultiplayer::camEnabled);
    EXPECT_EQ(Named("Character selection button")->GetComponent<Image>()->color, Color(1, 1, 1, 1));

    own->selectCharacters();
    EXPECT_TRUE(CharacterManagerMultiplayer::selectionMode);
    EXPECT_FALSE(MobileMultiplayer::deployMode);
    EXPECT_FALSE(MobileMultiplayer::camEnabled);
}

// With touch controls a tap deploys only in deploy mode; it never warns of the own half then.
TEST_F(VersusTouch, TapsDeployOnlyInDeployMode) {
    HostWithJoiner();
    CharacterManagerMultiplayer* own = Army(HostPlayer());
    own->gold = 100;
    own->Tap(*Ground(), {-30, 0, 0}, false);
    own->Tap(*Ground(), {-1, 0, 0}, false);
    Frames(1);
    EXPECT_TRUE(Units(versus::kPlayer1Unit).empty());
    EXPECT_FALSE(Shown("Unit deploy warning 2"));
    Mobile()->toggleDeployMode();
    own->Tap(*Ground(), {-30, 0, 0}, false);
    Frames(1);
    EXPECT_EQ(Units(versus::kPlayer1Unit).size(), 1u);
}

}  // namespace
