#pragma once
// The ad accounts' credentials, read from a settings file that is never committed:
//   $GAME_ADS_SETTINGS, else $XDG_CONFIG_HOME/sticksiege/ads.json, else
//   ~/.config/sticksiege/ads.json
// of the form
//   { "accounts": { "<account label>": { "networkAppId": "<24 lower-case hex>",
//                                        "networkAppSignature": "<40 lower-case hex>",
//                                        "sdkKey": "<86 letters, digits or hyphens>" }, ... } }
// Without the file, or with a broken one, there are no accounts and the advertising layer
// stays off; that is logged once per process (a broken file with its file and field). Log
// lines name an account only by its label, never a credential.
#include <map>
#include <string>

namespace platform {

struct AdAccount {
    std::string networkAppId;
    std::string networkAppSignature;
    std::string sdkKey;
};

class AdAccounts {
public:
    AdAccounts() = delete;

    // The accounts by label, read once per process; empty when the layer is off.
    static const std::map<std::string, AdAccount>& All();
    // The account of `label`, or null (logged once) when the settings lack it.
    static const AdAccount* Find(const std::string& label);
    static std::string SettingsPath();
    // Reads one settings file. Throws LoadError naming the file and the field when broken.
    static std::map<std::string, AdAccount> Read(const std::string& file);
    // Forgets what was read, so the next call reads again (tests).
    static void Reset();
};

}  // namespace platform
