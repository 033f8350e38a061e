#pragma once
// The services' settings files (private to the engine): a JSON object with one section.
#include <nlohmann/json.hpp>
#include <string>

namespace platform {

// The object under `section` in `file`, which may hold nothing else; `entries` says what the
// section's keys are ("label", "name") for the error. Throws LoadError naming the file and
// the field at fault.
nlohmann::json ReadSettingsSection(const std::string& file, const std::string& section,
                                   const std::string& entries);

}  // namespace platform
