/*
 * Reads a JSON file strictly and returns a copy of its one section, turning each fault it checks
 * for into a LoadError that starts with the file. The checks go from the outside in, and the
 * entries inside the section are left to the caller.
 */
#include "platform/services/SettingsFile.h"

#include <fstream>

#include "platform/data/Resources.h"

namespace platform {

nlohmann::json ReadSettingsSection(const std::string& file, const std::string& section,
                                   const std::string& entries) {
    std::ifstream in(file);
    if (!in) throw LoadError(file + ": cannot read the file");
    nlohmann::json root;
    try {
        root = nlohmann::json::parse(in);
    } catch (const nlohmann::json::parse_error& e) {
        throw LoadError(file + ": malformed JSON (" + e.what() + ")");
    }
    if (!root.is_object()) {
        throw LoadError(file + ": expected an object with \"" + section + "\"");
    }
    // Runs before the search for the section, so a misspelt section name is reported as an unknown
    // field, not as missing.
    for (const auto& [field, value] : root.items()) {
        if (field != section) throw LoadError(file + ": " + field + ": unknown field");
    }
    auto found = root.find(section);
    if (found == root.end()) throw LoadError(file + ": " + section + ": missing");
    if (!found->is_object()) {
        throw LoadError(file + ": " + section + ": expected an object by " + entries);
    }
    return *found;
}

}  // namespace platform
