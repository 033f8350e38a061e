#pragma once
// Every call the game makes into the advertising SDK, the interstitial network and the
// analytics switch, in the order made ("sdk.PreloadInterstitial", "network.Cache Default"), so
// tests can check what was asked and in which order. Credentials are never written here.
#include <string>
#include <vector>

namespace platform {

class AdCallLog {
public:
    AdCallLog() = delete;

    static void Add(std::string call) { Calls().push_back(std::move(call)); }
    static std::vector<std::string>& Calls() {
        static std::vector<std::string> calls;
        return calls;
    }
    static void Clear() { Calls().clear(); }
};

}  // namespace platform
