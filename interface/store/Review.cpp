/*
 * Schedules one review request when the component starts and fills in its conditions and localized
 * texts when the delay is over.
 */
#include "interface/store/Review.h"

#include "platform/core/TypeRegistry.h"
#include "platform/data/Localization.h"
#include "platform/services/StoreReview.h"

using namespace platform;

void Review::Register() {
    TypeRegistry::Register<Review>("Review").Method("AskForReview", &Review::AskForReview);
}

// Invoke goes by name, so this string must stay equal to the one given in Register.
void Review::Start() { Invoke("AskForReview", kDelay); }

void Review::AskForReview() {
    ReviewRequest request;
    request.launchesUntilPrompt = 2;
    request.hoursUntilFirstPrompt = 1;
    request.hoursBetweenPrompts = 1;
    request.title = Localization::Text("REVIEW_HELLO");
    request.message = Localization::Text("REVIEW_TEXT_GOOGLE");
    request.alternativeStore = false;
    StoreReview::AskForReview(request);
}
