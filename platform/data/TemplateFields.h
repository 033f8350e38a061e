#pragma once
// Reads a template's tuning without making an object of it: what an interface needs to show a
// unit (its look, its name) before any unit of that kind exists.
#include <optional>
#include <string>
#include <string_view>

#include "platform/data/Resources.h"

namespace platform {

// The text value of `field` on the first component of type `component` in the template, its
// root first and then its children in file order; none when no such component sets it (or
// sets it to something other than a text).
std::optional<std::string> FindTemplateText(const Template& source, std::string_view component,
                                            std::string_view field);

}  // namespace platform
