/*
 * Writes small language tables into the test's asset folder and checks which text a key gives, how
 * the chosen language is remembered and what a broken table reports. The choice lives in
 * Preferences and loaded tables in a static cache, so both are reset around each test. Loading a
 * table directly throws an error that names the file and field, while switching languages logs it
 * and goes on with keys as texts.
 */
#include "platform/data/Localization.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/core/Log.h"
#include "platform/data/Preferences.h"
#include "platform/data/Resources.h"
#include "support/AssetsFixture.h"

namespace platform {
namespace {

class LocalizationTest : public AssetsFixture {
protected:
    void SetUp() override {
        AssetsFixture::SetUp();
        Preferences::DeleteAll();
        // A table cached by an earlier test would hide the files written below.
        Localization::ClearCache();
        Write("localization/EN.json", R"({"texts": {"FIRST": "first", "GET": "Get"}})");
        Write("localization/FR.json", R"({"texts": {"FIRST": "d'abord"}})");
    }
    void TearDown() override {
        Preferences::DeleteAll();
        Localization::ClearCache();
        AssetsFixture::TearDown();
    }
};

TEST_F(LocalizationTest, EnglishUntilAnotherLanguageIsChosenAndStored) {
    EXPECT_EQ(Localization::CurrentLanguageCode(), "EN");
    EXPECT_EQ(Localization::Text("FIRST"), "first");

    EXPECT_TRUE(Localization::SetLanguage("FR"));
    EXPECT_EQ(Localization::CurrentLanguageCode(), "FR");
    EXPECT_EQ(Preferences::GetString("Qeltra_lastLanguage"), "FR");
    EXPECT_EQ(Localization::Text("FIRST"), "d'abord");

    // A later run finds the stored choice.
    Localization::ClearCache();
    // With the cache gone, only the stored preference can lead back to French.
    EXPECT_EQ(Localization::Text("FIRST"), "d'abord");
}

TEST_F(LocalizationTest, AMissingKeyIsLoggedAndShownAsTheKey) {
    LogCapture log;
    EXPECT_EQ(Localization::Text("MORE_STARS_IN"), "MORE_STARS_IN");
    EXPECT_TRUE(log.Contains("MORE_STARS_IN"));
}

TEST_F(LocalizationTest, ABrokenTableNamesItsFileAndField) {
    struct Case {
        const char* content;
        const char* field;
    };
    const Case cases[] = {
        {R"({"texts": {"GET": 5}})", "texts.GET: expected a text"},
        {R"({"texts": ["GET"]})", "texts: expected an object"},
        {R"({"words": {}})", "words: unknown field"},
        {R"({})", "texts: missing"},
        {R"({"texts": {)", "malformed JSON"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content);
        // Each round overwrites the same file, so LoadTable has to read it afresh to report the
        // new error.
        Write("localization/DE.json", c.content);
        try {
            Localization::LoadTable(Localization::TableFile("DE"));
            // Records the failure without leaving the loop, so the remaining cases still run.
            ADD_FAILURE() << "no error";
        } catch (const LoadError& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find("localization/DE.json"), std::string::npos) << message;
            EXPECT_NE(message.find(c.field), std::string::npos) << message;
        }
    }
}

// A broken or missing table must not take the game down: texts read as their keys.
TEST_F(LocalizationTest, SwitchingToATableThatCannotBeReadKeepsTheGameGoing) {
    Write("localization/DE.json", R"({"texts": {"GET": 5}})");
    LogCapture log;
    EXPECT_FALSE(Localization::SetLanguage("DE"));
    EXPECT_TRUE(log.Contains("localization/DE.json: texts.GET"));
    // GET reads as its key although EN.json has a text for it: a failed switch does not fall back
    // to English.
    EXPECT_EQ(Localization::Text("GET"), "GET");
    EXPECT_FALSE(Localization::SetLanguage("XX"));
    EXPECT_EQ(Localization::Text("GET"), "GET");
    EXPECT_TRUE(Localization::SetLanguage("EN"));
    EXPECT_EQ(Localization::Text("GET"), "Get");
}

}  // namespace
}  // namespace platform
