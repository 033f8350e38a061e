// The store link and the review prompt: the button's scene-start count and level rule, and the
// review request 0.01 s of game time after its scene starts, held while the game is paused,
// with the prompt panel of the shipped game.
#include <gtest/gtest.h>

#include <string>

#include "battle/GameModel.h"
#include "interface/store/MoreAppsButton.h"
#include "interface/store/Review.h"
#include "platform/core/Time.h"
#include "platform/data/Localization.h"
#include "platform/services/ReviewPrompt.h"
#include "support/AdServicesFixture.h"

using namespace platform;

namespace {

class StoreTest : public AdServicesFixture {
protected:
    void SetUp() override {
        AdServicesFixture::SetUp();
        MoreAppsButton::ResetLaunch();
    }
    void TearDown() override {
        MoreAppsButton::ResetLaunch();
        StoreReview::SetClock(nullptr);
        AdServicesFixture::TearDown();
    }
    // One scene start with the button; whether it stays shown.
    static bool ButtonShownAfterSceneStart() {
        World::Clear();
        GameObject* button = World::CreateObject("Store page button");
        button->AddComponent<MoreAppsButton>();
        Frames(1);
        return button->ActiveSelf();
    }
};

struct ButtonCase {
    int level;
    const char* shownByStart;  // one letter per scene start: 'y' shown, 'n' hidden
};

class StoreButton : public StoreTest, public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(StoreButton, HiddenForTheFirstThreeScenesAndForBeginners) {
    GameModel::SetLevel(GetParam().level);
    std::string shown;
    for (int start = 0; start < 5; ++start) shown += ButtonShownAfterSceneStart() ? 'y' : 'n';
    EXPECT_EQ(shown, GetParam().shownByStart);
}

INSTANTIATE_TEST_SUITE_P(Levels, StoreButton,
                         ::testing::Values(ButtonCase{5, "nnnyy"}, ButtonCase{4, "nnnyy"},
                                           ButtonCase{3, "nnnnn"}, ButtonCase{0, "nnnnn"}));

TEST_F(StoreTest, TheButtonOpensTheStorePageOfTheSettings) {
    World::CreateObject("Button")->AddComponent<MoreAppsButton>()->OnPressMoreApps();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], Links::All().at("storePage"));
}

TEST_F(StoreTest, TheReviewIsAskedAHundredthOfASecondAfterTheStartAndWaitsWhilePaused) {
    Time::SetTimeScale(0);
    World::CreateObject("Review")->AddComponent<Review>();
    Frames(30);
    EXPECT_TRUE(StoreReview::Requests().empty()) << "paused: the request waits";
    Time::SetTimeScale(1);
    Frames(1);  // one frame of game time is past the 0.01 s
    ASSERT_EQ(StoreReview::Requests().size(), 1u);
    const ReviewRequest& r = StoreReview::Requests()[0];
    EXPECT_EQ(r.launchesUntilPrompt, 2);
    EXPECT_EQ(r.hoursUntilFirstPrompt, 1);
    EXPECT_EQ(r.hoursBetweenPrompts, 1);
    EXPECT_EQ(r.title, "Enjoying the battle?");
    EXPECT_EQ(r.message, Localization::Text("REVIEW_TEXT_GOOGLE"));
    EXPECT_FALSE(r.alternativeStore);
    Frames(60);
    EXPECT_EQ(StoreReview::Requests().size(), 1u) << "once per start";
}

// The rules, over launches a day apart: the first launch only counts; the second, a day
// later, prompts; another request within the hour does not.
TEST_F(StoreTest, ThePromptFollowsItsRulesAndRateOpensTheStorePage) {
    std::int64_t now = 1'000'000;
    StoreReview::SetClock([&] { return now; });
    ReviewRequest rules{2, 1, 1, "Title", "Message", false};
    EXPECT_FALSE(StoreReview::AskForReview(rules)) << "one launch";

    StoreReview::Reset();  // a new process
    StoreReview::SetClock([&] { return now; });
    now += 24 * 3600;
    EXPECT_TRUE(StoreReview::AskForReview(rules));
    Frames(1);
    ASSERT_NE(ReviewPrompt::Current.Get(), nullptr);
    EXPECT_TRUE(Shown("Review prompt"));
    EXPECT_TRUE(Named("Title")->GetComponent<Text>()->text == "Title");

    World::Destroy(ReviewPrompt::Current->gameObject());
    Frames(1);
    now += 1800;
    EXPECT_FALSE(StoreReview::AskForReview(rules)) << "within the hour";
    now += 3600;
    EXPECT_TRUE(StoreReview::AskForReview(rules));
    Frames(1);
    ASSERT_TRUE(UI::Click(*Named("Rate button")));
    EXPECT_EQ(opened.size(), 1u);
    now += 48 * 3600;
    EXPECT_FALSE(StoreReview::AskForReview(rules)) << "rated: never again";
}

}  // namespace
