/*
 * Models an ad network that hands out interstitials by location, with its state in one
 * process-wide record. Create opens the gate, and the calls that set consent, cache or show pass
 * through Created first, so a dropped one changes nothing and leaves no entry in AdCallLog.
 * Caching puts a location in a set, and showing takes it out and opens InterstitialOverlay. The
 * usual order is therefore create, set the privacy choices, cache, then show at the same location.
 */
#include "platform/services/InterstitialNetwork.h"

#include <set>

#include "platform/core/Log.h"
#include "platform/services/AdCallLog.h"
#include "platform/services/InterstitialOverlay.h"

namespace platform {
namespace {
// Starts at the strict end: data collection is restricted and consent unknown until the game sets
// them.
struct NetworkState {
    bool created = false;
    bool restricted = true;
    PersonalDataConsent consent = PersonalDataConsent::Unknown;
    bool fill = true;
    std::set<std::string> cached;
};
NetworkState& State() {
    static NetworkState state;
    return state;
}

// The network is never used before it exists: such a call is a fault of the caller.
bool Created(const char* call) {
    if (State().created) return true;
    Log::Error(std::string("ADS network: ") + call + " before the network was created; dropped");
    return false;
}

const char* ConsentName(PersonalDataConsent consent) {
    switch (consent) {
        case PersonalDataConsent::NoBehavioural: return "NoBehavioural";
        case PersonalDataConsent::Behavioural: return "Behavioural";
        default: return "Unknown";
    }
}
}  // namespace

void InterstitialNetwork::Create(const std::string& appId, const std::string& appSignature) {
    AdCallLog::Add("network.Create");
    // Both credentials are needed. A later call with an empty one closes the gate again, but keeps
    // the consent and the cached locations.
    State().created = !appId.empty() && !appSignature.empty();
}

bool InterstitialNetwork::IsCreated() { return State().created; }

void InterstitialNetwork::RestrictDataCollection(bool restrict) {
    if (!Created("RestrictDataCollection")) return;
    State().restricted = restrict;
    AdCallLog::Add(std::string("network.RestrictDataCollection ") + (restrict ? "true" : "false"));
}

void InterstitialNetwork::SetPersonalDataConsent(PersonalDataConsent consent) {
    if (!Created("SetPersonalDataConsent")) return;
    State().consent = consent;
    AdCallLog::Add(std::string("network.SetPersonalDataConsent ") + ConsentName(consent));
}

void InterstitialNetwork::CacheInterstitial(const std::string& location) {
    if (!Created("CacheInterstitial")) return;
    AdCallLog::Add("network.CacheInterstitial " + location);
    // A set holds a location once, so caching "Default" twice still gives a single show.
    if (State().fill) State().cached.insert(location);
}

bool InterstitialNetwork::HasCachedInterstitial(const std::string& location) {
    if (!Created("HasCachedInterstitial")) return false;
    AdCallLog::Add("network.HasCachedInterstitial " + location);
    return State().cached.contains(location);
}

void InterstitialNetwork::ShowInterstitial(const std::string& location) {
    if (!Created("ShowInterstitial")) return;
    AdCallLog::Add("network.ShowInterstitial " + location);
    // The erase both tests for and uses up the ad: it returns 0 when nothing was cached at this
    // location, and then no overlay opens.
    if (State().cached.erase(location) == 0) return;
    InterstitialOverlay::Open();
}

bool InterstitialNetwork::DataCollectionRestricted() { return State().restricted; }
PersonalDataConsent InterstitialNetwork::Consent() { return State().consent; }
void InterstitialNetwork::SetFill(bool fill) { State().fill = fill; }
void InterstitialNetwork::Reset() { State() = NetworkState{}; }

}  // namespace platform
