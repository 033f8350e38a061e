/*
 * Switches a set of panels and keeps the player's answers as stored integers, where 1 means yes.
 * The tracking answer takes one path: OnToggleTrackingOptOut stores the toggle, then
 * ApplyStoredOptOut reads the store, sets the toggle to match and has SetTrackingConsent tell
 * analytics and the ad services. Start ends with the same step, so the store and not the toggle
 * decides after a restart. The start-policy panel runs apart from this: ShowStartPolicy opens it
 * after a delay, UpdateStartPolicyUI follows its toggle, and accepting it stores a key of its own.
 */
#include "interface/privacy/PrivacyPolicy.h"

#include "battle/EventLog.h"
#include "battle/GameModel.h"
#include "platform/Window.h"
#include "platform/core/TypeRegistry.h"
#include "platform/data/Preferences.h"
#include "platform/data/SceneManager.h"
#include "platform/services/AdSdk.h"
#include "platform/services/Analytics.h"
#include "platform/services/InterstitialNetwork.h"
#include "platform/services/Links.h"
#include "platform/ui/UI.h"

using namespace platform;

namespace {
// Seconds of game time after the start before the start-policy panel shows.
constexpr float kStartPolicyDelay = 0.2f;
constexpr float kFadedAlpha = 0.3f;

// An unset reference is skipped, so callers can switch panels that a scene does not have.
void SetActive(const Ref<GameObject>& object, bool active) {
    if (GameObject* o = object.Get()) o->SetActive(active);
}
bool IsActive(const Ref<GameObject>& object) {
    const GameObject* o = object.Get();
    return o && o->ActiveSelf();
}
}  // namespace

void PrivacyPolicy::Register() {
    using P = PrivacyPolicy;
    // These strings are what callers use: Invoke in Start asks for "ShowStartPolicy", so a renamed
    // entry has to be renamed there too.
    TypeRegistry::Register<PrivacyPolicy>("PrivacyPolicy")
        .Field("_mainText", &P::_mainText)
        .Field("_policyLinks", &P::_policyLinks)
        .Field("_UI", &P::_UI)
        .Field("_UIBanner", &P::_UIBanner)
        .Field("_startPolicy", &P::_startPolicy)
        .Field("_startPolicyArrowA", &P::_startPolicyArrowA)
        .Field("_startPolicyArrowB", &P::_startPolicyArrowB)
        .Field("_startPolicyToggle", &P::_startPolicyToggle)
        .Field("_acceptStartPolicyButton", &P::_acceptStartPolicyButton)
        .Field("_optOutToggle", &P::_optOutToggle)
        .Field("_acceptStartPolicyButtonCanvasGroup", &P::_acceptStartPolicyButtonCanvasGroup)
        .Method("ActivatePolicyGUI", &P::ActivatePolicyGUI)
        .Method("ClosePolicyGUI", &P::ClosePolicyGUI)
        .Method("ClosePolicyBannerGUI", &P::ClosePolicyBannerGUI)
        .Method("OnToggleTrackingOptOut", &P::OnToggleTrackingOptOut)
        .Method("OnClickAcceptStartPolicy", &P::OnClickAcceptStartPolicy)
        .Method("UpdateStartPolicyUI", &P::UpdateStartPolicyUI)
        .Method("ShowStartPolicy", &P::ShowStartPolicy)
        .Method("AgreePolicy", &P::AgreePolicy)
        .Method("OnButtonOptOutQuit", &P::OnButtonOptOutQuit)
        .Method("OnButtonLinks", &P::OnButtonLinks)
        .Method("ButtonGooglePrivacyPolicy", &P::ButtonGooglePrivacyPolicy)
        .Method("ButtonNetworkPrivacyPolicy", &P::ButtonNetworkPrivacyPolicy)
        .Method("ButtonSdkPrivacyPolicy", &P::ButtonSdkPrivacyPolicy)
        .Method("ButtonAnalyticsPrivacyPolicy", &P::ButtonAnalyticsPrivacyPolicy)
        .Method("ButtonVideoAdsPrivacyPolicy", &P::ButtonVideoAdsPrivacyPolicy)
        .Method("ButtonEngineAdsPrivacyPolicy", &P::ButtonEngineAdsPrivacyPolicy);
}

// A player who never chose is opted out; one who chose keeps the choice (storing the
// opt-out again at every start would silently take back a player's consent).
void PrivacyPolicy::Start() {
    Instance = this;
    SetActive(_startPolicy, false);
    SetActive(_UI, false);
    SetActive(_mainText, true);
    SetActive(_policyLinks, false);
    // Below level 4 the banner keeps the state it has in the scene.
    if (GameModel::GetLevel() >= 4) SetActive(_UIBanner, false);
    if (!IsStartPolicyAgreed()) Invoke("ShowStartPolicy", kStartPolicyDelay);
    // From here on the key exists, so HasAllowedTracking depends on its value alone.
    if (!Preferences::HasKey(kOptOutKey)) SetOptedOut(true);
    // A stored 0 gives a refusal here and then an allowance from ApplyStoredOptOut; a stored 1
    // gives the refusal twice.
    SetTrackingConsent(false);
    ApplyStoredOptOut();
}

void PrivacyPolicy::ActivatePolicyGUI() {
    gameObject()->SetActive(true);
    SetActive(_UI, true);
    // The screen opens on the main text with the links hidden, whatever it showed when it was last
    // closed.
    SetActive(_mainText, true);
    SetActive(_policyLinks, false);
    SetActive(_UIBanner, false);
    EventLog::Log("ActivatePolicyGUI");
}

void PrivacyPolicy::ClosePolicyGUI() {
    SetActive(_UI, false);
    SetActive(_UIBanner, true);
}

void PrivacyPolicy::ClosePolicyBannerGUI() { SetActive(_UIBanner, false); }

bool PrivacyPolicy::IsUIActive() const { return IsActive(_UI); }

bool PrivacyPolicy::IsPolicyActive() const { return IsActive(_UI) || IsActive(_startPolicy); }

void PrivacyPolicy::OnToggleTrackingOptOut() {
    const Toggle* toggle = _optOutToggle.Get();
    SetOptedOut(toggle && toggle->isOn);
    // The store has to be written first, since ApplyStoredOptOut reads only the store; in the
    // other order it would send the previous choice.
    ApplyStoredOptOut();
}

void PrivacyPolicy::OnClickAcceptStartPolicy() {
    // Once this is stored, the next Start no longer schedules the panel.
    SetStartPolicyAgreed(true);
    EventLog::Log("OnClickAcceptStartPolicy");
    SetActive(_startPolicy, false);
}

void PrivacyPolicy::ShowStartPolicy() {
    SetActive(_startPolicy, true);
    // Sets the arrows and the accept button from the toggle's present state, without waiting for
    // its first change.
    UpdateStartPolicyUI();
}

// A panel that lacks its toggle reads as not ticked: the accept button stays locked.
void PrivacyPolicy::UpdateStartPolicyUI() {
    const Toggle* toggle = _startPolicyToggle.Get();
    const bool on = toggle && toggle->isOn;
    SetActive(_startPolicyArrowA, !on);
    SetActive(_startPolicyArrowB, on);
    // This does the locking; the alpha below only makes the button look locked.
    if (Button* accept = _acceptStartPolicyButton.Get()) accept->interactable = on;
    if (CanvasGroup* fade = _acceptStartPolicyButtonCanvasGroup.Get()) fade->alpha = on ? 1.0f : kFadedAlpha;
}

void PrivacyPolicy::AgreePolicy() {
    // This key is separate from the start-policy one, so agreeing here does not keep the
    // start-policy panel from showing.
    SetPolicyAgreed(true);
    SceneManager::LoadScene("Game");
}

void PrivacyPolicy::AgreePolicyReset() { SetPolicyAgreed(false); }

void PrivacyPolicy::OnButtonOptOutQuit() {
    EventLog::Log("OnButtonOptOutQuit");
    Window::RequestQuit();
}

// The link handlers pass names, not addresses, and a name need not follow its method:
// ButtonAnalyticsPrivacyPolicy opens "analyticsOptOut".
void PrivacyPolicy::OnButtonLinks() { Links::Open("privacyPolicy"); }
void PrivacyPolicy::ButtonGooglePrivacyPolicy() { Links::Open("storeOwnerPrivacy"); }
void PrivacyPolicy::ButtonNetworkPrivacyPolicy() { Links::Open("networkPrivacy"); }
void PrivacyPolicy::ButtonSdkPrivacyPolicy() { Links::Open("sdkPrivacy"); }
void PrivacyPolicy::ButtonAnalyticsPrivacyPolicy() { Links::Open("analyticsOptOut"); }
void PrivacyPolicy::ButtonVideoAdsPrivacyPolicy() { Links::Open("videoAdsPrivacy"); }
void PrivacyPolicy::ButtonEngineAdsPrivacyPolicy() { Links::Open("engineAdsPrivacy"); }

void PrivacyPolicy::SetTrackingConsent(bool allow) {
    // A network created after this call has received none of these switches, so the choice has to
    // be sent again once it exists.
    const bool network = InterstitialNetwork::IsCreated();
    if (allow) {
        // The first two switches restrict, so allowing is passed to them as false; the ad SDK
        // takes the consent itself, as text.
        Analytics::SetLimitUserTracking(false);
        if (network) InterstitialNetwork::RestrictDataCollection(false);
        AdSdk::SetUserConsent("true");
        return;
    }
    Analytics::SetLimitUserTracking(true);
    if (network) {
        InterstitialNetwork::RestrictDataCollection(true);
        InterstitialNetwork::SetPersonalDataConsent(PersonalDataConsent::NoBehavioural);
    }
    AdSdk::SetUserConsent("false");
    AdSdk::SetAgeRestrictedUser("true");
}

void PrivacyPolicy::ApplyStoredOptOut() {
    Toggle* toggle = _optOutToggle.Get();
    if (!IsOptedOut()) {
        // Set without notifying, so that showing the stored choice does not raise the toggle's own
        // change event.
        if (toggle) toggle->SetIsOnWithoutNotify(false);
        SetTrackingConsent(true);
        return;
    }
    SetTrackingConsent(false);
    if (toggle) toggle->SetIsOnWithoutNotify(true);
}

bool PrivacyPolicy::IsOptedOut() { return Preferences::GetInt(kOptOutKey) == 1; }
// A missing key is no choice, so it has to be told apart from a stored 0: no key gives false, 0
// gives true and 1 gives false.
bool PrivacyPolicy::HasAllowedTracking() { return Preferences::HasKey(kOptOutKey) && !IsOptedOut(); }
void PrivacyPolicy::SetOptedOut(bool optedOut) { Preferences::SetInt(kOptOutKey, optedOut ? 1 : 0); }
bool PrivacyPolicy::IsStartPolicyAgreed() { return Preferences::GetInt(kStartPolicyKey) == 1; }
void PrivacyPolicy::SetStartPolicyAgreed(bool agreed) { Preferences::SetInt(kStartPolicyKey, agreed ? 1 : 0); }
void PrivacyPolicy::SetPolicyAgreed(bool agreed) { Preferences::SetInt(kPolicyKey, agreed ? 1 : 0); }
