#include "platform/data/TemplateFields.h"

#include <variant>

#include "platform/data/ObjectPlan.h"

namespace platform {

std::optional<std::string> FindTemplateText(const Template& source, std::string_view component,
                                            std::string_view field) {
    // The tree is in pre-order, so the first hit is the one nearest the root.
    for (const plan::ObjectPlan& object : source.Tree().objects) {
        for (const plan::ComponentPlan& c : object.components) {
            if (!c.type || c.type->name != component) continue;
            for (const plan::FieldSetting& setting : c.fields) {
                if (setting.field != field || setting.values.size() != 1) continue;
                if (const auto* text = std::get_if<std::string>(&setting.values[0])) return *text;
            }
        }
    }
    return std::nullopt;
}

}  // namespace platform
