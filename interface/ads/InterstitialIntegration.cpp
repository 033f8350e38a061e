#include "interface/ads/InterstitialIntegration.h"

#include "battle/GameModel.h"
#include "interface/privacy/PrivacyPolicy.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/TypeRegistry.h"
#include "platform/services/AdAccounts.h"
#include "platform/services/AdSdk.h"
#include "platform/services/InterstitialNetwork.h"

using namespace platform;

namespace {
// Above this stored level a process that has not set the services up never does.
constexpr int kMaxSetUpLevel = 90;
// A draw of this or less picks the first account.
constexpr float kFirstAccountShare = 0.3f;
// Requests that show nothing before the one that tries.
constexpr int kSkippedRequests = 4;

const char* TrueFalse(bool value) { return value ? "True" : "False"; }
}  // namespace

void InterstitialIntegration::Register() {
    TypeRegistry::Register<InterstitialIntegration>("InterstitialIntegration")
        .Method("CacheInterstitialNetwork", &InterstitialIntegration::CacheInterstitialNetwork)
        .Method("ShowInterstitialNetwork1", &InterstitialIntegration::ShowInterstitialNetwork1);
}

// No ad request of any kind before the player accepted the start policy: the end-of-battle
// flag waits for a later start.
void InterstitialIntegration::Start() {
    if (!PrivacyPolicy::IsStartPolicyAgreed()) return;
    if (!_sdkInitialised) {
        if (GameModel::GetLevel() > kMaxSetUpLevel) return;
        if (!SetUpServices()) return;
    }
    InterstitialNetwork::CacheInterstitial(kLocation);
    AdSdk::PreloadInterstitial();
    Log::Info(std::string("ADS ReturnedFromGame = ") + TrueFalse(AllowShowInterstitial));
    if (AllowShowInterstitial) {
        ShowInterstial();
        AllowShowInterstitial = false;
    }
}

// The consent comes before anything that could use the player's data: the network is created
// first (it cannot take its switches before it exists), then every switch is set to
// restrictive, then to the player's own choice where the player allowed tracking, and only
// then the SDK gets its key and its one initialise.
bool InterstitialIntegration::SetUpServices() {
    if (AdAccounts::All().empty()) return false;  // the ad layer is off (logged once)
    const char* label = Random::Value() <= kFirstAccountShare ? kFirstAccount : kSecondAccount;
    const AdAccount* account = AdAccounts::Find(label);
    if (!account) return false;
    _adAccountLabel = label;
    _networkAppId = account->networkAppId;
    _networkAppSignature = account->networkAppSignature;
    _sdkKey = account->sdkKey;
    _variantTag = "A";
    InterstitialNetwork::Create(_networkAppId, _networkAppSignature);
    PrivacyPolicy::SetTrackingConsent(false);
    if (PrivacyPolicy::HasAllowedTracking()) PrivacyPolicy::SetTrackingConsent(true);
    AdSdk::SetSdkKey(_sdkKey);
    AdSdk::Initialise();
    _sdkInitialised = true;
    Log::Info("ADS inited " + _adAccountLabel);
    return true;
}

void InterstitialIntegration::ShowInterstial() {
    if (++_showRequestCounter <= kSkippedRequests) {
        Log::Info("ADS Don't display Interstitial");
        ShowingInterstitial = false;
        return;
    }
    _showRequestCounter = 0;
    ShowingInterstitial = true;
    AllowShowInterstitial = false;
    Log::Info("ADS ShowInterstialGameOverSurvival");
    const bool network = InterstitialNetwork::HasCachedInterstitial(kLocation);
    Log::Info(std::string("ADS hasCachedNetwork = ") + TrueFalse(network));
    const bool sdk = AdSdk::IsInterstitialPreloaded();
    Log::Info(std::string("ADS hasCachedSdk = ") + TrueFalse(sdk));
    if (sdk) {
        ShowSdkInterstitial();
    } else if (network) {
        ShowNetworkInterstitial();
    }
}

void InterstitialIntegration::ShowSdkInterstitial() {
    Log::Info("ADS Show " + _adAccountLabel + " sdk");
    AdSdk::ShowInterstitial();
    AdSdk::PreloadInterstitial();
}

void InterstitialIntegration::ShowNetworkInterstitial() {
    Log::Info("ADS Show " + _adAccountLabel + " network");
    InterstitialNetwork::ShowInterstitial(kLocation);
}

// Before the set-up the network does not exist yet: nothing to ask.
void InterstitialIntegration::CacheInterstitialNetwork() {
    if (_sdkInitialised) InterstitialNetwork::CacheInterstitial(kLocation);
}

void InterstitialIntegration::ShowInterstitialNetwork1() {
    if (_sdkInitialised) ShowNetworkInterstitial();
}

void InterstitialIntegration::ResetProcessState() {
    AllowShowInterstitial = false;
    ShowingInterstitial = false;
    _sdkInitialised = false;
    _showRequestCounter = 0;
    _adAccountLabel.clear();
    _networkAppId.clear();
    _networkAppSignature.clear();
    _sdkKey.clear();
    _variantTag.clear();
}
