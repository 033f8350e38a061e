#pragma once
// Texts by key in the player's language. Each language is a table of its own,
// assets/localization/<CODE>.json:
//   { "texts": { "UNLOCKED_A": "Unlocked", "FIRST": "first", ... } }
// The language in use is remembered in the preference store, so it survives restarts.
#include <map>
#include <string>

namespace platform {

class Localization {
public:
    Localization() = delete;

    // Where the language chosen last is stored.
    static constexpr const char* kLanguageKey = "Qeltra_lastLanguage";
    // The language of a player who never chose one.
    static constexpr const char* kDefaultLanguage = "EN";

    // The code of the language in use ("EN").
    static std::string CurrentLanguageCode();
    // Uses the table of `code` from now on and stores the choice. A table that cannot be read
    // is logged with its file and field; the language is still switched, and its texts read as
    // their keys. Returns whether the table was read.
    static bool SetLanguage(const std::string& code);
    // The text of `key` in the language in use. A key the table lacks is logged and comes back
    // as it stands, so a missing wording shows up on screen instead of a blank.
    static std::string Text(const std::string& key);

    // Reads one table file. Throws LoadError naming the file and the field when it is
    // missing or broken.
    static std::map<std::string, std::string> LoadTable(const std::string& file);
    // assets/localization/<code>.json under the assets root.
    static std::string TableFile(const std::string& code);
    // Forgets the table read last, so the next text reads it again (tests, asset changes).
    static void ClearCache();
};

}  // namespace platform
