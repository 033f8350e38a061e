// The local services' guards: only https links of the settings open, broken link and account
// settings are rejected with their file and field, the network drops calls made before it
// exists, and the SDK gives no ad before its key and initialise.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/data/Resources.h"
#include "platform/services/AdAccounts.h"
#include "platform/services/AdCallLog.h"
#include "platform/services/AdSdk.h"
#include "platform/services/InterstitialNetwork.h"
#include "platform/services/Links.h"
#include "support/AssetsFixture.h"

using namespace platform;

namespace {

// The services are reached through static functions, so their state outlives a test object. Both
// SetUp and TearDown reset it, and no test depends on what ran before.
class ServicesTest : public AssetsFixture {
protected:
    void SetUp() override {
        AssetsFixture::SetUp();
        Links::Reset();
        // Stands in for the browser: it records the link and reports success. It captures this, so
        // it must not be called once the fixture is gone.
        Links::SetOpener([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
        AdSdk::Reset();
        InterstitialNetwork::Reset();
        AdCallLog::Clear();
    }
    void TearDown() override {
        Links::Reset();
        AdSdk::Reset();
        InterstitialNetwork::Reset();
        AdCallLog::Clear();
        AssetsFixture::TearDown();
    }
    std::string Path(const std::string& relative) const { return Resources::AssetsRoot() + "/" + relative; }

    // Links that reached the opener, in call order; empty means that nothing got past the guards.
    std::vector<std::string> opened;
};

// The refused texts cover other schemes, a missing host, a space or line break inside, and a
// leading space. IsHttps needs no settings, so this runs without the fixture.
TEST(LinksTest, OnlyWholeHttpsLinksCount) {
    struct Case {
        const char* url;
        bool https;
    };
    for (const Case& c : {Case{"https://example.org/privacy", true}, Case{"http://example.org", false},
                          Case{"market://details?id=x", false}, Case{"https://", false},
                          Case{"file:///etc/passwd", false}, Case{"https://a.org/x y", false},
                          Case{"https://a.org/\n--help", false}, Case{" https://a.org", false}}) {
        EXPECT_EQ(Links::IsHttps(c.url), c.https) << c.url;
    }
}

TEST_F(ServicesTest, ANamedLinkOpensAndAnUnknownNameOpensNothing) {
    Write("settings/links.json", R"({"links": {"privacyPolicy": "https://example.org/privacy"}})");
    LogCapture log;
    EXPECT_TRUE(Links::Open("privacyPolicy"));
    // The text is the very address stored under privacyPolicy, yet the lookup goes by name and
    // finds nothing. The single entry in opened shows that the second call stopped before the
    // opener.
    EXPECT_FALSE(Links::Open("https://example.org/privacy")) << "a link is a name, never a text";
    EXPECT_EQ(opened, std::vector<std::string>{"https://example.org/privacy"});
    EXPECT_TRUE(log.Contains("no link named"));
}

TEST_F(ServicesTest, ALinkWithNoDesktopHandlerIsReportedAsNotOpened) {
    Write("settings/links.json", R"({"links": {"privacyPolicy": "https://example.org/privacy"}})");
    Links::SetOpener(nullptr);  // the real handler, looked up on a PATH that has none
    // An existing but empty folder as the whole PATH gives the same result on machines with and
    // without a browser.
    const std::string emptyFolder = Path("no-programs");
    std::filesystem::create_directories(emptyFolder);
    const char* oldPath = std::getenv("PATH");
    // Copied before setenv runs, since the pointer from getenv may no longer be valid after the
    // environment changes.
    const std::string savedPath = oldPath ? oldPath : "";
    ::setenv("PATH", emptyFolder.c_str(), 1);
    LogCapture log;
    // Kept in a local so that PATH is back in place before the first expectation is checked.
    const bool opened = Links::Open("privacyPolicy");
    ::setenv("PATH", savedPath.c_str(), 1);
    EXPECT_FALSE(opened);
    EXPECT_TRUE(log.Contains("no xdg-open on PATH"));
    EXPECT_TRUE(log.Contains("could not start the browser for 'privacyPolicy'"));
}

// The cases are a link that is not https, a value of the wrong type, an unknown top-level key and
// JSON that breaks off.
TEST_F(ServicesTest, BrokenLinkSettingsNameTheirFileAndField) {
    struct Case {
        const char* text;
        const char* field;
    };
    for (const Case& c : {Case{R"({"links": {"store": "http://example.org"}})", "links.store"},
                          Case{R"({"links": {"store": 3}})", "links.store"},
                          Case{R"({"pages": {}})", "pages"}, Case{"{", "malformed"}}) {
        Write("settings/links.json", c.text);
        try {
            Links::Read(Path("settings/links.json"));
            // Records the failure without throwing, so the loop goes on to the next case.
            ADD_FAILURE() << "accepted " << c.text;
        } catch (const LoadError& e) {
            EXPECT_NE(std::string(e.what()).find("links.json"), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.field), std::string::npos) << e.what();
        }
    }
    // The last case, a lone brace, is still on disk. Read throws on it, while Open has to turn the
    // same fault into a plain false.
    Links::Reset();
    LogCapture log;
    EXPECT_FALSE(Links::Open("store")) << "a broken file opens nothing";
    EXPECT_TRUE(opened.empty());
}

// The accepted file has an id of 24 characters, a signature of 40 and a key of 86. The others
// break one rule at a time: capitals in the id, a signature of 39, an underscore ending the key,
// missing fields, or a list in place of an object.
TEST_F(ServicesTest, AccountSettingsOfTheWrongFormAreRejectedByField) {
    const std::string id(24, 'a');
    const std::string signature(40, 'b');
    const std::string key(86, 'K');
    // Splices the values in unescaped, so they must not contain quotes or backslashes.
    auto file = [&](const std::string& i, const std::string& s, const std::string& k) {
        return R"({"accounts": {"First": {"networkAppId": ")" + i + R"(", "networkAppSignature": ")" + s +
               R"(", "sdkKey": ")" + k + R"("}}})";
    };
    struct Case {
        std::string text;
        const char* field;  // "" when it is accepted
    };
    const std::vector<Case> cases = {
        {file(id, signature, key), ""},
        {file(std::string(24, 'A'), signature, key), "First.networkAppId"},
        {file(id, std::string(39, 'b'), key), "First.networkAppSignature"},
        {file(id, signature, std::string(85, 'K') + "_"), "First.sdkKey"},
        {R"({"accounts": {"First": {"networkAppId": "x"}}})", "First.networkAppId"},
        {R"({"accounts": []})", "accounts"},
    };
    for (const Case& c : cases) {
        Write("ads.json", c.text);
        try {
            auto accounts = AdAccounts::Read(Path("ads.json"));
            EXPECT_STREQ(c.field, "") << "accepted " << c.text;
            if (!*c.field) {
                EXPECT_EQ(accounts.at("First").sdkKey, key);
            }
        } catch (const LoadError& e) {
            EXPECT_NE(std::string(e.what()).find(c.field), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("ads.json"), std::string::npos) << e.what();
            // The message names the field but must not repeat the signature that stands in the
            // same file.
            EXPECT_EQ(std::string(e.what()).find(signature), std::string::npos) << "no credential";
        }
    }
}

// Nothing here creates the network, so both calls must leave no trace in the call log. Lifting the
// restriction is dropped too, which is why data collection still reads as restricted.
TEST_F(ServicesTest, TheNetworkDropsCallsBeforeItExistsAndTheSdkNeedsKeyAndInitialise) {
    LogCapture log;
    InterstitialNetwork::CacheInterstitial("Default");
    InterstitialNetwork::RestrictDataCollection(false);
    EXPECT_TRUE(AdCallLog::Calls().empty());
    EXPECT_TRUE(InterstitialNetwork::DataCollectionRestricted());
    EXPECT_TRUE(log.Contains("before the network was created"));

    // The same preload call is made twice: without key and initialise it has no effect, after them
    // it succeeds.
    AdSdk::PreloadInterstitial();
    EXPECT_FALSE(AdSdk::IsInterstitialPreloaded());
    AdSdk::SetSdkKey("key");
    AdSdk::Initialise();
    AdSdk::PreloadInterstitial();
    EXPECT_TRUE(AdSdk::IsInterstitialPreloaded());
}

}  // namespace
