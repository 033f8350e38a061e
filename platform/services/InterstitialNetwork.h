#pragma once
// The interstitial network, served locally: ads are cached and shown at named locations;
// showing one opens our own full-screen overlay and uses the cached ad up. Every call but
// Create is dropped, with an error in the log, while the network has not been created.
#include <string>

namespace platform {

// How far the player lets the network use personal data.
enum class PersonalDataConsent { Unknown, NoBehavioural, Behavioural };

class InterstitialNetwork {
public:
    InterstitialNetwork() = delete;

    static void Create(const std::string& appId, const std::string& appSignature);
    static bool IsCreated();
    static void RestrictDataCollection(bool restrict);
    static void SetPersonalDataConsent(PersonalDataConsent consent);
    static void CacheInterstitial(const std::string& location);
    static bool HasCachedInterstitial(const std::string& location);
    static void ShowInterstitial(const std::string& location);

    static bool DataCollectionRestricted();
    static PersonalDataConsent Consent();

    // Whether a cache finds an ad to give (on by default; tests turn it off).
    static void SetFill(bool fill);
    static void Reset();
};

}  // namespace platform
