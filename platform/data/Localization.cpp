/*
 * Looks up texts by key in one cached language table, read from a JSON file per language. The
 * preference store decides which language is in use; the cache remembers which code it was filled
 * for, and Text reads the table again when the two differ. LoadTable checks the whole file and
 * throws on the first fault, while ReadTable turns that error into a log line and an empty table.
 */
#include "platform/data/Localization.h"

#include <fstream>
#include <optional>

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/data/Preferences.h"
#include "platform/data/Resources.h"

namespace platform {

namespace {

struct LoadedTable {
    std::string code;  // the language it belongs to; empty before the first read
    std::map<std::string, std::string> texts;
};

LoadedTable& Loaded() {
    static LoadedTable table;
    return table;
}

// Reads the table of `code` into the cache; a broken table leaves the cache empty for it.
bool ReadTable(const std::string& code) {
    LoadedTable& loaded = Loaded();
    // The code is recorded before the read, even if that fails. Text then finds a matching code
    // and does not read and log the broken file again at each lookup.
    loaded.code = code;
    loaded.texts.clear();
    try {
        loaded.texts = Localization::LoadTable(Localization::TableFile(code));
        return true;
    } catch (const LoadError& e) {
        Log::Error(std::string("Localization: ") + e.what());
        return false;
    }
}

}  // namespace

std::string Localization::CurrentLanguageCode() {
    return Preferences::GetString(kLanguageKey, kDefaultLanguage);
}

bool Localization::SetLanguage(const std::string& code) {
    try {
        // Stores only a changed code, which spares a write when the same language is picked again.
        if (Preferences::GetString(kLanguageKey) != code) Preferences::SetString(kLanguageKey, code);
    } catch (const PreferenceError& e) {
        // The switch still holds for this run; only the next start forgets it.
        Log::Error(std::string("Localization: cannot store the language: ") + e.what());
    }
    return ReadTable(code);
}

std::string Localization::Text(const std::string& key) {
    const std::string code = CurrentLanguageCode();
    // Also covers the first call, when the cached code is still empty.
    if (Loaded().code != code) ReadTable(code);
    const auto& texts = Loaded().texts;
    if (auto it = texts.find(key); it != texts.end()) return it->second;
    Log::Error("Localization: no text for '" + key + "' in language " + code);
    return key;
}

std::map<std::string, std::string> Localization::LoadTable(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw LoadError(file + ": cannot read the file");
    nlohmann::json root;
    try {
        root = nlohmann::json::parse(in);
    } catch (const nlohmann::json::parse_error& e) {
        throw LoadError(file + ": malformed JSON (" + e.what() + ")");
    }
    if (!root.is_object()) throw LoadError(file + ": expected an object with \"texts\"");
    // Unknown fields are refused before "texts" is looked for, so a misspelt "text" is reported
    // under its own name.
    for (const auto& [field, value] : root.items()) {
        if (field != "texts") throw LoadError(file + ": " + field + ": unknown field");
    }
    const auto texts = root.find("texts");
    if (texts == root.end()) throw LoadError(file + ": texts: missing");
    if (!texts->is_object()) throw LoadError(file + ": texts: expected an object of texts");
    std::map<std::string, std::string> table;
    for (const auto& [key, value] : texts->items()) {
        if (!value.is_string()) throw LoadError(file + ": texts." + key + ": expected a text");
        table.emplace(key, value.get<std::string>());
    }
    return table;
}

std::string Localization::TableFile(const std::string& code) {
    return Resources::AssetsRoot() + "/localization/" + code + ".json";
}

// The empty code left behind no longer matches the language in use, which makes the next Text read
// the file.
void Localization::ClearCache() { Loaded() = LoadedTable{}; }

}  // namespace platform
