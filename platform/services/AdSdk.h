#pragma once
// The advertising SDK, served locally: a preload makes an interstitial ready (when the local
// provider has one to give), showing it opens our own full-screen overlay and uses it up.
// Consent values are the texts "true" and "false", as the SDK takes them.
#include <string>

namespace platform {

class AdSdk {
public:
    AdSdk() = delete;

    static void Initialise();
    static void SetSdkKey(const std::string& key);
    static void SetUserConsent(const std::string& consent);
    static void SetAgeRestrictedUser(const std::string& restricted);
    static void PreloadInterstitial();
    static bool IsInterstitialPreloaded();
    static void ShowInterstitial();

    // What the SDK holds now.
    static int InitialiseCount();
    static std::string UserConsent();
    static std::string AgeRestrictedUser();

    // Whether a preload finds an ad to give (on by default; tests turn it off).
    static void SetFill(bool fill);
    // Back to a process that never called the SDK (tests).
    static void Reset();
};

}  // namespace platform
