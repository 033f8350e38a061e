/*
 * Finds ad account credentials by label in a JSON settings file. Find asks All, which reads the
 * file on first use and keeps the result for the whole process. Read throws LoadError on bad
 * content; All logs it and keeps an empty map, so a bad or absent file just leaves ads off and is
 * not read again until Reset.
 */
#include "platform/services/AdAccounts.h"

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>

#include "platform/core/Log.h"
#include "platform/data/Resources.h"
#include "platform/services/SettingsFile.h"

namespace platform {
namespace {

// An empty optional means not read yet, while an empty map means read without result.
std::optional<std::map<std::string, AdAccount>>& Loaded() {
    static std::optional<std::map<std::string, AdAccount>> loaded;
    return loaded;
}

// The cast matters: a negative char is undefined input for isdigit and isalnum.
bool IsLowerHex(char c) { return std::isdigit(static_cast<unsigned char>(c)) || (c >= 'a' && c <= 'f'); }
bool IsKeyChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '-'; }

// A credential of the wrong form would fail at the services much later and far away from
// the file: reject it here, naming where it is.
std::string Credential(const nlohmann::json& account, const std::string& where,
                       const char* field, std::size_t length, bool (*allowed)(char)) {
    auto value = account.find(field);
    const std::string path = where + "." + field;
    if (value == account.end()) throw LoadError(path + ": missing");
    if (!value->is_string()) throw LoadError(path + ": expected a text");
    const std::string text = value->get<std::string>();
    bool ok = text.size() == length;
    for (char c : text) ok = ok && allowed(c);
    // Names the place and the expected length but not the text, which keeps the credential out of
    // the log.
    if (!ok) throw LoadError(path + ": expected " + std::to_string(length) + " characters of its form");
    return text;
}

AdAccount ReadAccount(const nlohmann::json& account, const std::string& where) {
    if (!account.is_object()) throw LoadError(where + ": expected an object");
    for (const auto& [field, value] : account.items()) {
        if (field != "networkAppId" && field != "networkAppSignature" && field != "sdkKey") {
            throw LoadError(where + "." + field + ": unknown field");
        }
    }
    return AdAccount{Credential(account, where, "networkAppId", 24, IsLowerHex),
                     Credential(account, where, "networkAppSignature", 40, IsLowerHex),
                     Credential(account, where, "sdkKey", 86, IsKeyChar)};
}

}  // namespace

std::string AdAccounts::SettingsPath() {
    // A variable that is set but empty counts as unset here.
    if (const char* path = std::getenv("GAME_ADS_SETTINGS"); path && *path) return path;
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && *config) {
        return std::string(config) + "/sticksiege/ads.json";
    }
    const char* home = std::getenv("HOME");
    return std::string(home && *home ? home : ".") + "/.config/sticksiege/ads.json";
}

std::map<std::string, AdAccount> AdAccounts::Read(const std::string& file) {
    const nlohmann::json accounts = ReadSettingsSection(file, "accounts", "label");
    std::map<std::string, AdAccount> result;
    for (const auto& [label, account] : accounts.items()) {
        // One bad account throws, so none of the file's accounts are used.
        result[label] = ReadAccount(account, file + ": accounts." + label);
    }
    return result;
}

const std::map<std::string, AdAccount>& AdAccounts::All() {
    auto& loaded = Loaded();
    if (loaded) return *loaded;
    // Filled before anything can fail, so later calls return above.
    loaded.emplace();
    const std::string file = SettingsPath();
    std::error_code ec;
    // With an error code this does not throw; a failed check counts as absent.
    if (!std::filesystem::exists(file, ec)) {
        Log::Info("ADS off: no ad account settings at " + file);
        return *loaded;
    }
    try {
        *loaded = Read(file);
    } catch (const LoadError& e) {
        Log::Error(std::string("ADS off: ") + e.what());
    }
    return *loaded;
}

const AdAccount* AdAccounts::Find(const std::string& label) {
    const auto& all = All();
    auto it = all.find(label);
    if (it != all.end()) return &it->second;
    // Lasts for the whole process; Reset does not clear it.
    static bool told = false;
    if (!told && !all.empty()) Log::Error("ADS off: the ad account settings lack '" + label + "'");
    told = true;
    return nullptr;
}

// Ends the life of the map, and with it the pointers from Find and references from All.
void AdAccounts::Reset() { Loaded().reset(); }

}  // namespace platform
