#pragma once
// Shows a full-screen ad after every fifth finished battle. The first start in a process (at
// a stored level of 90 or below, once the player accepted the start policy) picks one of the
// two ad accounts and sets the ad services up: the restrictive consent first, then the SDK's
// key and its one initialise. Every start then asks both services for an ad; after a finished
// battle the start counts a show request, and every fifth one shows the SDK's ad, or else the
// network's.
//
// All state belongs to the process, so it survives scene loads.
#include <string>

#include "platform/core/Component.h"

class InterstitialIntegration : public platform::Component {
public:
    static void Register();

    static constexpr const char* kFirstAccount = "Kestrelmoor GooglePlay";
    static constexpr const char* kSecondAccount = "Ombreline GooglePlay";
    static constexpr const char* kLocation = "Default";

    // Set by the battle flow when a battle is won or lost; the next start uses it up.
    static inline bool AllowShowInterstitial = false;
    // Whether the last show request tried to show an ad.
    static inline bool ShowingInterstitial = false;

    void Start() override;

    static void ShowInterstial();
    // For buttons of a scene.
    void CacheInterstitialNetwork();
    void ShowInterstitialNetwork1();

    static int ShowRequestCounter() { return _showRequestCounter; }
    static bool IsSetUp() { return _sdkInitialised; }
    static const std::string& AccountLabel() { return _adAccountLabel; }
    // Forgets this process's set-up and counts (tests).
    static void ResetProcessState();

private:
    // Picks the account and sets the services up; false when there is no account to use.
    static bool SetUpServices();
    static void ShowSdkInterstitial();
    static void ShowNetworkInterstitial();

    static inline bool _sdkInitialised = false;
    static inline int _showRequestCounter = 0;
    static inline std::string _adAccountLabel;
    static inline std::string _networkAppId;
    static inline std::string _networkAppSignature;
    static inline std::string _sdkKey;
    static inline std::string _variantTag;
};
