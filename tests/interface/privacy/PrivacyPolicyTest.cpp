// The privacy screen: the exact consent calls, the start-policy panel and its accept rule, the
// banner by level, the stored opt-out kept from start to start, a panel with missing parts,
// and the first start of the shipped game, which waits for the start policy.
#include "interface/privacy/PrivacyPolicy.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/GameModel.h"
#include "battle/RegisteredField.h"
#include "interface/battle_screen/FormationButton.h"
#include "platform/core/Log.h"
#include "platform/ui/UI.h"
#include "support/AdServicesFixture.h"

using namespace platform;

namespace {

// Builds a PrivacyPolicy component by hand and checks what it shows, stores and passes on to the
// ad services; the last test runs the Start scene instead. MakeScreen wires child objects into the
// component by registered field name and runs one frame so that it starts. The tests then call its
// handlers directly and read the outcome from Preferences, Analytics, AdSdk and the objects'
// active flags. Set the level before MakeScreen, because the banner is decided at the start.
// World::Clear stands for a restart: the objects go, the preferences stay, and the member pointers
// are stale until MakeScreen runs again.
class PrivacyPolicyTest : public AdServicesFixture {
protected:
    // The screen with every part, as the scenes wire it; `parts` false leaves the start-policy
    // parts and the opt-out toggle out.
    PrivacyPolicy* MakeScreen(bool parts = true) {
        GameObject* canvas = World::CreateObject("Canvas");
        canvas->AddComponent<Canvas>();
        auto* privacy = canvas->AddComponent<PrivacyPolicy>();
        auto child = [&](const char* name) {
            GameObject* o = World::CreateObject(name);
            o->SetParent(canvas);
            o->AddComponent<UIRect>();
            return o;
        };
        ui = child("Policy screen");
        banner = child("Banner");
        // The string has to match the name under which the component registered the field, so
        // renaming a field there means changing it here too.
        RegisteredField<Ref<GameObject>>(*privacy, "_UI") = ui;
        RegisteredField<Ref<GameObject>>(*privacy, "_UIBanner") = banner;
        RegisteredField<Ref<GameObject>>(*privacy, "_mainText") = child("Policy text");
        if (parts) {
            startPolicy = child("Start policy");
            arrowA = child("Arrow A");
            arrowB = child("Arrow B");
            toggle = child("Accept toggle")->AddComponent<Toggle>();
            // The toggle starts off, so the accept button has to be locked when the panel first
            // appears.
            toggle->isOn = false;
            // The button and its CanvasGroup sit on one object, so the alpha that the tests read
            // fades the same button that is locked.
            GameObject* accept = child("Accept");
            acceptButton = accept->AddComponent<Button>();
            fade = accept->AddComponent<CanvasGroup>();
            optOut = child("Opt out")->AddComponent<Toggle>();
            RegisteredField<Ref<GameObject>>(*privacy, "_startPolicy") = startPolicy;
            RegisteredField<Ref<GameObject>>(*privacy, "_startPolicyArrowA") = arrowA;
            RegisteredField<Ref<GameObject>>(*privacy, "_startPolicyArrowB") = arrowB;
            RegisteredField<Ref<Toggle>>(*privacy, "_startPolicyToggle") = toggle;
            RegisteredField<Ref<Button>>(*privacy, "_acceptStartPolicyButton") = acceptButton;
            RegisteredField<Ref<CanvasGroup>>(*privacy, "_acceptStartPolicyButtonCanvasGroup") = fade;
            RegisteredField<Ref<Toggle>>(*privacy, "_optOutToggle") = optOut;
        }
        // The component starts in this frame. A single frame is far shorter than the panel's 0.2 s
        // delay, so callers still find the start policy hidden.
        Frames(1);
        return privacy;
    }

    // These pointers do not own their objects. Those from startPolicy down are filled only when
    // MakeScreen is called with `parts` true, so a test that passes false must not use them.
    GameObject* ui = nullptr;
    GameObject* banner = nullptr;
    GameObject* startPolicy = nullptr;
    GameObject* arrowA = nullptr;
    GameObject* arrowB = nullptr;
    Toggle* toggle = nullptr;
    Button* acceptButton = nullptr;
    CanvasGroup* fade = nullptr;
    Toggle* optOut = nullptr;
};

// One consent choice with the full list of calls it must cause, in order. The name becomes the
// suffix of the test's name.
struct ConsentCase {
    const char* name;
    bool allow;
    std::vector<std::string> calls;
};

class TrackingConsent : public PrivacyPolicyTest,
                        public ::testing::WithParamInterface<ConsentCase> {};

TEST_P(TrackingConsent, MakesExactlyTheseCalls) {
    // The network has to exist first, since its switches are skipped without it. The log is
    // cleared afterwards so that calls made by Create do not count.
    InterstitialNetwork::Create("id", "signature");
    AdCallLog::Clear();
    PrivacyPolicy::SetTrackingConsent(GetParam().allow);
    // Comparing whole vectors makes an extra, missing or reordered call fail, not just a wrong
    // argument.
    EXPECT_EQ(Calls(), GetParam().calls);
}

// The first two calls carry the choice negated and SetUserConsent carries it as it is: Allow gives
// false, false, true. Deny adds two calls that Allow must not make, the NoBehavioural consent and
// the age restriction.
INSTANTIATE_TEST_SUITE_P(
    Choices, TrackingConsent,
    ::testing::Values(
        ConsentCase{"Allow", true,
                    {"analytics.LimitUserTracking false", "network.RestrictDataCollection false",
                     "sdk.SetUserConsent true"}},
        ConsentCase{"Deny", false,
                    {"analytics.LimitUserTracking true", "network.RestrictDataCollection true",
                     "network.SetPersonalDataConsent NoBehavioural", "sdk.SetUserConsent false",
                     "sdk.SetAgeRestrictedUser true"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The same denial as in the Deny case, but without InterstitialNetwork::Create: of its five calls
// the two that start with "network." drop out and the other three keep their order. The log must
// stay free of the network's complaint as well.
TEST_F(PrivacyPolicyTest, BeforeTheNetworkExistsItsSwitchesAreLeftAlone) {
    LogCapture log;
    PrivacyPolicy::SetTrackingConsent(false);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"analytics.LimitUserTracking true",
                                                 "sdk.SetUserConsent false",
                                                 "sdk.SetAgeRestrictedUser true"}));
    EXPECT_FALSE(log.Contains("before the network was created"));
}

TEST_F(PrivacyPolicyTest, TheStartPolicyShowsAfterAFifthOfASecondAndUnlocksWithItsToggle) {
    GameModel::SetLevel(1);
    PrivacyPolicy* privacy = MakeScreen();
    EXPECT_FALSE(startPolicy->ActiveSelf());
    EXPECT_TRUE(banner->ActiveSelf()) << "the banner keeps its scene state below level 4";
    Frames(10);  // 0.17 s
    EXPECT_FALSE(startPolicy->ActiveSelf());
    // Thirteen frames since the first check make about 0.22 s, just past the 0.2 s delay, while
    // the ten before stayed short of it.
    Frames(3);
    ASSERT_TRUE(startPolicy->ActiveSelf());
    EXPECT_FALSE(acceptButton->interactable);
    EXPECT_FLOAT_EQ(fade->alpha, 0.3f);
    EXPECT_TRUE(arrowA->ActiveSelf());
    EXPECT_FALSE(arrowB->ActiveSelf());
    // The start policy and the full policy screen are separate states: this panel counts as an
    // active policy but not as an open UI.
    EXPECT_TRUE(privacy->IsPolicyActive());
    EXPECT_FALSE(privacy->IsUIActive());
    EXPECT_TRUE(FormationButton::privacyPolicyActive()) << "the deploy grid ignores taps";

    toggle->isOn = true;
    // MakeScreen binds no handler to the toggle, so the update that a tap would trigger is called
    // by hand.
    privacy->UpdateStartPolicyUI();
    EXPECT_TRUE(acceptButton->interactable);
    EXPECT_FLOAT_EQ(fade->alpha, 1.0f);
    EXPECT_FALSE(arrowA->ActiveSelf());
    EXPECT_TRUE(arrowB->ActiveSelf());

    privacy->OnClickAcceptStartPolicy();
    EXPECT_EQ(Preferences::GetInt("AGREED_START_POLICY"), 1);
    EXPECT_FALSE(startPolicy->ActiveSelf());
    EXPECT_FALSE(privacy->IsPolicyActive());

    World::Clear();
    MakeScreen();
    // Half a second is well past the delay, so a panel that was going to appear would be visible
    // by now.
    Frames(30);
    EXPECT_FALSE(startPolicy->ActiveSelf()) << "accepted for good";
}

struct BannerCase {
    int level;
    bool bannerAtStart;
};

class BannerByLevel : public PrivacyPolicyTest, public ::testing::WithParamInterface<BannerCase> {};

// Levels 3 and 4 lie on either side of the limit. Closing the full screen turns the banner on in
// both cases, so at level 4 a banner that was hidden at the start is visible afterwards.
TEST_P(BannerByLevel, HiddenFromLevel4AndBackAfterTheFullScreen) {
    GameModel::SetLevel(GetParam().level);
    PrivacyPolicy* privacy = MakeScreen();
    EXPECT_EQ(banner->ActiveSelf(), GetParam().bannerAtStart);
    privacy->ActivatePolicyGUI();
    EXPECT_TRUE(privacy->IsUIActive());
    EXPECT_FALSE(banner->ActiveSelf());
    EXPECT_TRUE(FormationButton::privacyUIActive());
    privacy->ClosePolicyGUI();
    EXPECT_FALSE(privacy->IsUIActive());
    EXPECT_TRUE(banner->ActiveSelf());
}

INSTANTIATE_TEST_SUITE_P(Levels, BannerByLevel,
                         ::testing::Values(BannerCase{3, true}, BannerCase{4, false}));

TEST_F(PrivacyPolicyTest, ANewPlayerIsOptedOutAndAStoredOptInIsKept) {
    PrivacyPolicy* privacy = MakeScreen();
    // The default of -1 tells a stored value from a missing key, so this proves that the start
    // itself wrote the 1.
    EXPECT_EQ(Preferences::GetInt("OPT_OUT_TOGGLE", -1), 1);
    EXPECT_TRUE(optOut->isOn);
    EXPECT_TRUE(Analytics::LimitUserTracking());

    // The toggle means opting out, so off allows tracking: 0 is stored, the analytics limit is
    // lifted and the consent becomes "true".
    optOut->isOn = false;
    privacy->OnToggleTrackingOptOut();
    EXPECT_EQ(Preferences::GetInt("OPT_OUT_TOGGLE", -1), 0);
    EXPECT_FALSE(Analytics::LimitUserTracking()) << "allowed at once";
    EXPECT_EQ(AdSdk::UserConsent(), "true");

    World::Clear();
    MakeScreen();
    EXPECT_EQ(Preferences::GetInt("OPT_OUT_TOGGLE", -1), 0) << "the player's choice is kept";
    // MakeScreen has replaced optOut with the new screen's toggle, so this reads what the second
    // start put there.
    EXPECT_FALSE(optOut->isOn);
    EXPECT_FALSE(Analytics::LimitUserTracking());
    EXPECT_EQ(AdSdk::UserConsent(), "true");
}

TEST_F(PrivacyPolicyTest, AScreenWithoutStartPolicyPartsStillStarts) {
    PrivacyPolicy* privacy = MakeScreen(false);
    // Half a second takes the screen past the 0.2 s step that would show the panel, which must
    // cope with the unset parts.
    Frames(30);  // the scheduled panel step runs
    EXPECT_FALSE(privacy->IsPolicyActive());
    privacy->OnToggleTrackingOptOut();
    EXPECT_EQ(Preferences::GetInt("OPT_OUT_TOGGLE", -1), 0) << "no toggle reads as off";
}

TEST_F(PrivacyPolicyTest, LinksOpenFromTheSettingsAndQuitLogsFirst) {
    PrivacyPolicy* privacy = MakeScreen();
    privacy->OnButtonLinks();
    privacy->ButtonSdkPrivacyPolicy();
    ASSERT_EQ(opened.size(), 2u);
    // rfind with position 0 can only match at the very beginning, so a result of 0 means that the
    // address starts with https.
    for (const auto& url : opened) EXPECT_EQ(url.rfind("https://", 0), 0u) << url;
    LogCapture log;
    privacy->OnButtonOptOutQuit();
    EXPECT_TRUE(log.Contains("LOG EVENT: OnButtonOptOutQuit"));
}

// ---- The first start of the shipped game ----------------------------------------------------

TEST_F(PrivacyPolicyTest, AFirstStartShowsTheStartPolicyAndAcceptingLeadsOn) {
    SceneManager::LoadSceneNow("Start");
    // Twenty frames are about a third of a second, enough for the delayed panel to appear.
    Frames(20);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Start") << "nothing goes on before the policy";
    ASSERT_TRUE(Shown("Start policy"));
    GameObject* accept = Named("Accept button");
    ASSERT_NE(accept, nullptr);
    // The result of this click is not checked, because the button is still locked; what counts is
    // that the scene stays.
    UI::Click(*accept);
    Frames(2);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Start") << "the toggle is not on yet";

    // The order matters: the toggle unlocks the button, and only then does the click on it store
    // the agreement and lead to the next scene.
    ASSERT_TRUE(UI::Click(*Named("Accept toggle")));
    ASSERT_TRUE(UI::Click(*accept));
    Frames(3);
    EXPECT_EQ(Preferences::GetInt("AGREED_START_POLICY"), 1);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "ColorSelect");
}

}  // namespace
