/*
 * Keeps the advertising SDK's state in one process-wide record and notes each call that acts on
 * the SDK in AdCallLog. A preload sets a ready flag; showing clears it and opens
 * InterstitialOverlay, so one preload pays for one show. Initialise and a non-empty key must both
 * come before the preload: one made too early leaves nothing ready and has to be asked for again.
 */
#include "platform/services/AdSdk.h"

#include "platform/services/AdCallLog.h"
#include "platform/services/InterstitialOverlay.h"

namespace platform {
namespace {
struct SdkState {
    int initialised = 0;
    bool hasKey = false;
    bool preloaded = false;
    bool fill = true;
    // Until the game says otherwise, the user has given no consent and counts as age restricted.
    std::string userConsent = "false";
    std::string ageRestricted = "true";
};
SdkState& State() {
    static SdkState state;
    return state;
}
}  // namespace

void AdSdk::Initialise() {
    ++State().initialised;
    AdCallLog::Add("sdk.Initialise");
}

void AdSdk::SetSdkKey(const std::string& key) {
    State().hasKey = !key.empty();
    AdCallLog::Add("sdk.SetSdkKey");
}

void AdSdk::SetUserConsent(const std::string& consent) {
    State().userConsent = consent;
    AdCallLog::Add("sdk.SetUserConsent " + consent);
}

void AdSdk::SetAgeRestrictedUser(const std::string& restricted) {
    State().ageRestricted = restricted;
    AdCallLog::Add("sdk.SetAgeRestrictedUser " + restricted);
}

// An SDK without initialise and key has nothing to give.
void AdSdk::PreloadInterstitial() {
    AdCallLog::Add("sdk.PreloadInterstitial");
    SdkState& s = State();
    if (s.initialised > 0 && s.hasKey && s.fill) s.preloaded = true;
}

bool AdSdk::IsInterstitialPreloaded() {
    AdCallLog::Add("sdk.IsInterstitialPreloaded");
    return State().preloaded;
}

void AdSdk::ShowInterstitial() {
    AdCallLog::Add("sdk.ShowInterstitial");
    if (!State().preloaded) return;
    // Cleared before the overlay opens, so a second call without a new preload shows nothing.
    State().preloaded = false;
    InterstitialOverlay::Open();
}

int AdSdk::InitialiseCount() { return State().initialised; }
std::string AdSdk::UserConsent() { return State().userConsent; }
std::string AdSdk::AgeRestrictedUser() { return State().ageRestricted; }
void AdSdk::SetFill(bool fill) { State().fill = fill; }
void AdSdk::Reset() { State() = SdkState{}; }

}  // namespace platform
