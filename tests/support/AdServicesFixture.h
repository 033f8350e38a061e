/*
 * Prepares and cleans up the process-wide state that ad tests share. SetUp brings up the scene
 * fixture, writes the settings file, resets the services and then installs a link opener that
 * records instead of opening. The file's path travels through the GAME_ADS_SETTINGS environment
 * variable. A test can swap or remove the file midway; both helpers reset AdAccounts afterwards.
 */
#pragma once
// The local ad services as a fresh process has them, with dummy ad account settings in a
// file of the test's own (or none), the call record empty and no link opened for real.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "interface/ads/InterstitialIntegration.h"
#include "platform/core/Random.h"
#include "platform/services/AdAccounts.h"
#include "platform/services/AdCallLog.h"
#include "platform/services/AdSdk.h"
#include "platform/services/Analytics.h"
#include "platform/services/InterstitialNetwork.h"
#include "platform/services/Links.h"
#include "platform/services/StoreReview.h"
#include "support/ShippedSceneFixture.h"

// Dummy values of the accounts' forms; no real account is in the repository.
inline std::string DummyAdSettings() {
    const std::string id(24, 'a');
    const std::string signature(40, 'b');
    // The key comes to 80 + 6 = 86 characters. Both accounts get the same three values, so only
    // their labels tell them apart.
    const std::string key = std::string(80, 'K') + "-key-1";
    auto account = [&](const char* label) {
        return std::string("\"") + label + "\": {\"networkAppId\": \"" + id +
               "\", \"networkAppSignature\": \"" + signature + "\", \"sdkKey\": \"" + key + "\"}";
    };
    return "{\"accounts\": {" + account(InterstitialIntegration::kFirstAccount) + ", " +
           account(InterstitialIntegration::kSecondAccount) + "}}";
}

class AdServicesFixture : public ShippedSceneFixture {
protected:
    void SetUp() override {
        ShippedSceneFixture::SetUp();
        // The process id keeps test processes running side by side apart. Tests within one process
        // reuse the same path, one after another.
        _settings = std::filesystem::temp_directory_path() /
                    ("game-ads-" + std::to_string(::getpid()) + ".json");
        WriteAdSettings(DummyAdSettings());
        ResetServices();
        // Installed after ResetServices, since that resets Links too. The lambda holds this
        // fixture's pointer, so it must not be called once the fixture is gone.
        platform::Links::SetOpener([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
    }
    void TearDown() override {
        ResetServices();
        platform::Random::EndScript();
        ::unsetenv("GAME_ADS_SETTINGS");
        // With an error_code the removal reports failure without throwing, so the base TearDown
        // still runs.
        std::error_code ignored;
        std::filesystem::remove(_settings, ignored);
        ShippedSceneFixture::TearDown();
    }

    void WriteAdSettings(const std::string& text) {
        // The temporary stream replaces any earlier text and closes at the end of this statement,
        // so the file is complete before AdAccounts is reset.
        std::ofstream(_settings) << text;
        ::setenv("GAME_ADS_SETTINGS", _settings.c_str(), 1);
        platform::AdAccounts::Reset();
    }
    // The variable stays set and now names a file that does not exist, which differs from having
    // no variable.
    void RemoveAdSettings() {
        std::filesystem::remove(_settings);
        platform::AdAccounts::Reset();
    }

    static void ResetServices() {
        InterstitialIntegration::ResetProcessState();
        platform::AdSdk::Reset();
        platform::InterstitialNetwork::Reset();
        platform::Analytics::Reset();
        platform::AdCallLog::Clear();
        platform::AdAccounts::Reset();
        platform::Links::Reset();
        platform::StoreReview::Reset();
    }
    static const std::vector<std::string>& Calls() { return platform::AdCallLog::Calls(); }

    std::vector<std::string> opened;  // links the game asked to open

private:
    std::filesystem::path _settings;
};
