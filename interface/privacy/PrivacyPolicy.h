#pragma once
// The privacy screen. A banner (up to level 3) opens the full policy screen, which has the
// policy text, links to the privacy pages, the tracking opt-out toggle and a quit button. A
// new player first meets the start-policy panel: its accept button only works once its toggle
// is on, and nothing of the game goes on (nor is any ad asked for) until it is accepted.
//
// Every start applies the restrictive consent first and then the player's stored choice, so
// a player who allowed tracking keeps that choice from one start to the next; a player who
// never chose is opted out.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace platform {
class Button;
class CanvasGroup;
class Toggle;
}  // namespace platform

class PrivacyPolicy : public platform::Component {
public:
    static void Register();

    static constexpr const char* kOptOutKey = "OPT_OUT_TOGGLE";
    static constexpr const char* kStartPolicyKey = "AGREED_START_POLICY";
    static constexpr const char* kPolicyKey = "AGREED_POLICY";

    static inline bool TempAgreedPolicy = false;
    // The scene's privacy screen, set when it starts.
    static inline platform::Ref<PrivacyPolicy> Instance;

    void Start() override;

    void ActivatePolicyGUI();
    void ClosePolicyGUI();
    void ClosePolicyBannerGUI();
    bool IsUIActive() const;
    bool IsPolicyActive() const;
    void OnToggleTrackingOptOut();
    void OnClickAcceptStartPolicy();
    void UpdateStartPolicyUI();
    void ShowStartPolicy();
    void AgreePolicy();
    static void AgreePolicyReset();
    void OnButtonOptOutQuit();
    void OnButtonLinks();
    void ButtonGooglePrivacyPolicy();
    void ButtonNetworkPrivacyPolicy();
    void ButtonSdkPrivacyPolicy();
    void ButtonAnalyticsPrivacyPolicy();
    void ButtonVideoAdsPrivacyPolicy();
    void ButtonEngineAdsPrivacyPolicy();

    // The switches of the ad services and analytics for the player's choice. The network's
    // switches are set only once the network exists (it is created with the ad account).
    static void SetTrackingConsent(bool allow);
    void ApplyStoredOptOut();

    static bool IsOptedOut();
    // The player turned the opt-out off (a store without the key has not chosen).
    static bool HasAllowedTracking();
    static void SetOptedOut(bool optedOut);
    static bool IsStartPolicyAgreed();
    static void SetStartPolicyAgreed(bool agreed);
    static void SetPolicyAgreed(bool agreed);

private:
    platform::Ref<platform::GameObject> _mainText;
    platform::Ref<platform::GameObject> _policyLinks;
    platform::Ref<platform::GameObject> _UI;
    platform::Ref<platform::GameObject> _UIBanner;
    platform::Ref<platform::GameObject> _startPolicy;
    platform::Ref<platform::GameObject> _startPolicyArrowA;
    platform::Ref<platform::GameObject> _startPolicyArrowB;
    platform::Ref<platform::Toggle> _startPolicyToggle;
    platform::Ref<platform::Button> _acceptStartPolicyButton;
    platform::Ref<platform::Toggle> _optOutToggle;
    platform::Ref<platform::CanvasGroup> _acceptStartPolicyButtonCanvasGroup;
};
