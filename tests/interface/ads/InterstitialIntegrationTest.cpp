// The full-screen ad after every fifth finished battle: consent before any request, nothing
// before the start policy is accepted, the show count, which service shows, the account pick,
// the level rule of the set-up, and the real map scene showing and closing the ad.
#include "interface/ads/InterstitialIntegration.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "battle/BattleServices.h"
#include "battle/GameModel.h"
#include "interface/privacy/PrivacyPolicy.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/services/InterstitialOverlay.h"
#include "support/AdServicesFixture.h"

using namespace platform;

namespace {

// Gives each test the conditions under which the component sets itself up: the start policy agreed
// and a level below the limit of 90. Tests of either rule change these values after SetUp.
class InterstitialIntegrationTest : public AdServicesFixture {
protected:
    void SetUp() override {
        AdServicesFixture::SetUp();
        PrivacyPolicy::SetStartPolicyAgreed(true);
        GameModel::SetLevel(5);
    }

    // One start of the component, as a scene start makes it.
    static void StartOnce() {
        // The object lives for one frame and is gone after the second, so whatever carries over to
        // the next start is static state: the set-up, the waiting flag and the show count.
        GameObject* ads = World::CreateObject("Ads");
        ads->AddComponent<InterstitialIntegration>();
        Frames(1);
        World::Destroy(ads);
        Frames(1);
    }
    // A battle ended, then the next scene with the component started.
    static void FinishBattleAndStart() {
        // The hook is called before the start because the start uses up the flag it raises. Going
        // through BattleServices also tests the wiring from the battle to AllowShowInterstitial.
        BattleServices::Call(BattleServices::allowShowInterstitial);
        StartOnce();
    }
    // Matches recorded calls by substring, for example "network.CacheInterstitial Default".
    // Initialising and handing over the key count as requests too, so consent has to precede them
    // as well.
    static bool IsRequest(const std::string& call) {
        return call.find("Cache") != std::string::npos ||
               call.find("Preload") != std::string::npos || call.find("Show") != std::string::npos ||
               call.find("Initialise") != std::string::npos ||
               call.find("SetSdkKey") != std::string::npos;
    }
    // A call in neither group, such as "network.Create", is left out of the order check and may
    // come first.
    static bool IsConsent(const std::string& call) {
        return call.find("Consent") != std::string::npos ||
               call.find("Restrict") != std::string::npos ||
               call.find("AgeRestricted") != std::string::npos ||
               call.find("LimitUserTracking") != std::string::npos;
    }
};

TEST_F(InterstitialIntegrationTest, EveryConsentCallComesBeforeEveryRequest) {
    for (bool allowed : {false, true}) {
        SCOPED_TRACE(allowed ? "the player allowed tracking" : "no choice stored");
        // Set-up happens once a process, so the services are reset for the second pass to go
        // through it again.
        ResetServices();
        // The other pass stores nothing at all, which shows that a missing choice is treated like
        // a refusal.
        if (allowed) PrivacyPolicy::SetOptedOut(false);
        FinishBattleAndStart();

        const auto& calls = Calls();
        auto firstRequest = std::find_if(calls.begin(), calls.end(), IsRequest);
        auto lastConsent = std::find_if(calls.rbegin(), calls.rend(), IsConsent);
        ASSERT_NE(firstRequest, calls.end());
        ASSERT_NE(lastConsent, calls.rend());
        // base() of the reverse iterator points one past the consent call, which the + 1 on the
        // other side balances. With the last consent at index 3 and the first request at 5 this
        // compares 4 with 6 and passes; with consent at 6 it compares 7 with 6 and fails.
        EXPECT_LT(lastConsent.base() - calls.begin(), firstRequest - calls.begin() + 1)
            << "a consent call came after a request";
        EXPECT_EQ(calls.front(), "network.Create") << "the network is used only once it exists";
        EXPECT_EQ(AdSdk::InitialiseCount(), 1) << "the SDK is initialised once";
        EXPECT_EQ(AdSdk::UserConsent(), allowed ? "true" : "false") << "the stored choice is kept";
        EXPECT_EQ(Analytics::LimitUserTracking(), !allowed);
        EXPECT_EQ(InterstitialNetwork::DataCollectionRestricted(), !allowed);
        // This value is the same in both passes: permission to track does not widen what the
        // network is told.
        EXPECT_EQ(InterstitialNetwork::Consent(), PersonalDataConsent::NoBehavioural);
    }
}

TEST_F(InterstitialIntegrationTest, NothingIsAskedBeforeTheStartPolicyIsAccepted) {
    PrivacyPolicy::SetStartPolicyAgreed(false);
    // Six battles are one more than a show needs, so a count kept in secret would come out here.
    for (int i = 0; i < 6; ++i) FinishBattleAndStart();
    EXPECT_TRUE(Calls().empty());
    EXPECT_FALSE(InterstitialIntegration::IsSetUp());
    EXPECT_TRUE(InterstitialIntegration::AllowShowInterstitial) << "the flag waits";

    PrivacyPolicy::SetStartPolicyAgreed(true);
    // No battle precedes this start. The six earlier ones left a single raised flag, not a sum, so
    // the counter goes to 1.
    StartOnce();
    EXPECT_TRUE(InterstitialIntegration::IsSetUp());
    EXPECT_FALSE(InterstitialIntegration::AllowShowInterstitial);
    EXPECT_EQ(InterstitialIntegration::ShowRequestCounter(), 1);
}

TEST_F(InterstitialIntegrationTest, EveryFifthFinishedBattleTriesToShow) {
    LogCapture log;
    std::vector<int> tried;
    for (int request = 1; request <= 10; ++request) {
        FinishBattleAndStart();
        if (InterstitialIntegration::ShowingInterstitial) tried.push_back(request);
        // The ad is closed before the next battle, so that the tenth request meets the same state
        // as the fifth and not an overlay still on show.
        if (InterstitialOverlay::Current.Get()) {
            Frames(200);  // the countdown runs out in real time
            InterstitialOverlay::Current->Close();
            Frames(1);
        }
    }
    // Requests 1 to 4 and 6 to 9 only count, which gives the eight "Don't display" lines below;
    // the counter is back at 0 after each show.
    EXPECT_EQ(tried, (std::vector<int>{5, 10}));
    EXPECT_EQ(log.Count("ADS Don't display Interstitial"), 8);
    EXPECT_EQ(log.Count("ADS ShowInterstialGameOverSurvival"), 2);
    EXPECT_EQ(InterstitialIntegration::ShowRequestCounter(), 0);
}

TEST_F(InterstitialIntegrationTest, AStartWithoutAFinishedBattleCountsNothing) {
    LogCapture log;
    // A start with no battle before it still sets the services up and loads an ad from both, but
    // leaves the counter alone.
    StartOnce();
    EXPECT_EQ(InterstitialIntegration::ShowRequestCounter(), 0);
    EXPECT_TRUE(log.Contains("ADS ReturnedFromGame = False"));
    EXPECT_NE(std::find(Calls().begin(), Calls().end(), "sdk.PreloadInterstitial"), Calls().end());
    EXPECT_NE(std::find(Calls().begin(), Calls().end(), "network.CacheInterstitial Default"),
              Calls().end());
}

struct ReadyCase {
    const char* name;
    bool sdkHasAd;
    bool networkHasAd;
    const char* shown;  // the show call made, or "" for none
};

class WhichServiceShows : public InterstitialIntegrationTest,
                          public ::testing::WithParamInterface<ReadyCase> {};

TEST_P(WhichServiceShows, TheSdkFirstThenTheNetwork) {
    const ReadyCase& c = GetParam();
    // Fill is decided before the first start, so the loads made during set-up already have this
    // case's outcome.
    AdSdk::SetFill(c.sdkHasAd);
    InterstitialNetwork::SetFill(c.networkHasAd);
    // Four battles bring the count to 4, and the next one is the request that tries to show.
    // Clearing the call log then drops the set-up and loading calls, leaving just what the fifth
    // request does.
    for (int i = 0; i < 4; ++i) FinishBattleAndStart();
    AdCallLog::Clear();

    FinishBattleAndStart();

    std::vector<std::string> shows;
    for (const auto& call : Calls()) {
        if (call.find("ShowInterstitial") != std::string::npos) shows.push_back(call);
    }
    // An empty shown string becomes an empty list, so the "Neither" case demands that no show call
    // was made.
    const std::vector<std::string> expected =
        *c.shown ? std::vector<std::string>{c.shown} : std::vector<std::string>{};
    EXPECT_EQ(shows, expected);
    EXPECT_EQ(InterstitialOverlay::IsShowing(), *c.shown != '\0');
    EXPECT_EQ(InterstitialIntegration::ShowRequestCounter(), 0) << "the fifth request is used up";
    if (c.sdkHasAd) {
        EXPECT_EQ(Calls().back(), "sdk.PreloadInterstitial") << "the next one loads";
    }
}

// The names become part of the test names, so they must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Ready, WhichServiceShows,
    ::testing::Values(ReadyCase{"Both", true, true, "sdk.ShowInterstitial"},
                      ReadyCase{"NetworkOnly", false, true, "network.ShowInterstitial Default"},
                      ReadyCase{"Neither", false, false, ""}),
    [](const auto& info) { return std::string(info.param.name); });

struct AccountCase {
    double draw;
    const char* label;
};

class AccountPick : public InterstitialIntegrationTest,
                    public ::testing::WithParamInterface<AccountCase> {};

TEST_P(AccountPick, ByTheDrawOnceAProcess) {
    LogCapture log;
    Random::Script({GetParam().draw});
    StartOnce();
    StartOnce();  // no second draw: the script would throw on it
    EXPECT_EQ(InterstitialIntegration::AccountLabel(), GetParam().label);
    // Two starts, one line: the account is chosen and announced during set-up, which the second
    // start does not repeat.
    EXPECT_EQ(log.Count(std::string("ADS inited ") + GetParam().label), 1);
    // The log may carry the account's label but not its keys, so every captured line is searched,
    // not just the "inited" one.
    for (const auto& line : log.Lines()) {
        EXPECT_EQ(line.find(std::string(24, 'a')), std::string::npos) << "a credential in: " << line;
        EXPECT_EQ(line.find("-key-1"), std::string::npos) << "a credential in: " << line;
    }
}

// The draws stand on both sides of the limit: 0.3 itself still gives the first account, 0.31 the
// second.
INSTANTIATE_TEST_SUITE_P(Draws, AccountPick,
                         ::testing::Values(AccountCase{0.3, InterstitialIntegration::kFirstAccount},
                                           AccountCase{0.31, InterstitialIntegration::kSecondAccount}));

TEST_F(InterstitialIntegrationTest, AboveLevel90NothingIsSetUpUntilALaterStartAt90) {
    // 91 is the first level above the limit. As with the unaccepted policy, the flag stays raised
    // while nothing is set up.
    GameModel::SetLevel(91);
    for (int i = 0; i < 6; ++i) FinishBattleAndStart();
    EXPECT_TRUE(Calls().empty());
    EXPECT_TRUE(InterstitialIntegration::AllowShowInterstitial);

    GameModel::SetLevel(90);
    // The first start at 90 sets up and counts the waiting flag as 1; the second finds nothing to
    // set up and no flag, so both counts stay at one.
    StartOnce();
    StartOnce();
    EXPECT_EQ(AdSdk::InitialiseCount(), 1);
    EXPECT_EQ(std::count(Calls().begin(), Calls().end(), "network.Create"), 1);
    EXPECT_EQ(InterstitialIntegration::ShowRequestCounter(), 1);

    // The level matters only until set-up is done. Four more battles take the counter from 1 to 5,
    // and the ad is tried although 95 is above the limit.
    GameModel::SetLevel(95);
    for (int i = 0; i < 4; ++i) FinishBattleAndStart();
    EXPECT_TRUE(InterstitialIntegration::ShowingInterstitial) << "a set-up process keeps showing";
}

TEST_F(InterstitialIntegrationTest, WithoutAccountSettingsTheLayerStaysOffAndSaysSoOnce) {
    RemoveAdSettings();
    LogCapture log;
    for (int i = 0; i < 5; ++i) FinishBattleAndStart();
    EXPECT_TRUE(Calls().empty());
    int told = 0;
    // rfind with position 0 tests whether the line starts with "ADS off"; each such line adds 1.
    for (const auto& line : log.Lines()) told += line.rfind("ADS off", 0) == 0;
    EXPECT_EQ(told, 1);
}

TEST_F(InterstitialIntegrationTest, BrokenAccountSettingsNameTheFieldAndKeepTheLayerOff) {
    WriteAdSettings(R"({"accounts": {"Kestrelmoor GooglePlay": {"networkAppId": "XYZ",
        "networkAppSignature": "", "sdkKey": ""}}})");
    LogCapture log;
    FinishBattleAndStart();
    EXPECT_TRUE(Calls().empty());
    // The message gives the field's path in the settings: "accounts", the account's label, then
    // the field.
    EXPECT_TRUE(log.Contains("accounts.Kestrelmoor GooglePlay.networkAppId"));
}

// ---- The map as the game ships it -----------------------------------------------------------

// Where the map's own buttons sit, as fractions of the screen: a click there must reach the ad,
// not the map behind it.
struct ScreenSpot {
    const char* what;
    float x, y;
};
// Fractions keep the spots in place at any screen size.
constexpr ScreenSpot kMapSpots[] = {
    {"the VERSUS button", 0.08f, 0.05f},   {"the Privacy banner", 0.09f, 0.94f},
    {"the first mission", 0.18f, 0.80f},   {"the second mission", 0.33f, 0.72f},
    {"the next zone arrow", 0.95f, 0.50f}, {"the middle of the map", 0.5f, 0.5f},
};

// The object hit may be a child of the overlay, so the search climbs through the parents. Null
// gives false: a click that hits nothing does not count as caught by the ad.
bool InsideTheAd(const GameObject* object) {
    for (; object; object = object->Parent()) {
        if (object->GetComponent<InterstitialOverlay>()) return true;
    }
    return false;
}

GameObject* TopAt(const ScreenSpot& spot) {
    return EventSystem::RaycastTop(
        {spot.x * static_cast<float>(Screen::Width()), spot.y * static_cast<float>(Screen::Height())});
}

TEST_F(InterstitialIntegrationTest, TheMapShowsTheAdAfterTheFifthBattleAndItCloses) {
    for (int battle = 1; battle <= 5; ++battle) {
        // The hook comes before the load, since here it is the map scene that starts the component
        // and uses up the flag.
        BattleServices::Call(BattleServices::allowShowInterstitial);
        SceneManager::LoadSceneNow("Map");
        Frames(2);
        EXPECT_EQ(InterstitialOverlay::IsShowing(), battle == 5) << "after battle " << battle;
    }
    ASSERT_TRUE(Shown("Interstitial"));
    EXPECT_EQ(Time::TimeScale(), 0.0f) << "the game waits behind the ad";
    for (const ScreenSpot& spot : kMapSpots) {
        EXPECT_TRUE(InsideTheAd(TopAt(spot))) << "a click on " << spot.what << " passes the ad";
    }
    EXPECT_FALSE(Shown("Ad close button")) << "not before the countdown";
    // Sixty frames are about a second, too early for the button; 140 more make 200, by which it
    // must be there. The game's time scale is 0 throughout, so the countdown cannot depend on it.
    Frames(60);
    EXPECT_FALSE(Shown("Ad close button"));
    Frames(140);
    ASSERT_TRUE(Shown("Ad close button"));
    ASSERT_TRUE(UI::Click(*Named("Ad close button")));
    Frames(1);
    EXPECT_FALSE(InterstitialOverlay::IsShowing());
    EXPECT_EQ(Time::TimeScale(), 1.0f);
    int mapButtonsHit = 0;
    for (const ScreenSpot& spot : kMapSpots) mapButtonsHit += TopAt(spot) != nullptr;
    // One hit is enough, because some spots, such as the middle of the map, need not have a button
    // under them.
    EXPECT_GT(mapButtonsHit, 0) << "once the ad is gone the map's buttons take clicks again";
}

}  // namespace
