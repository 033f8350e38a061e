#pragma once
// Private to the data loader: the range every number a template or scene sets must lie in.
// Each numeric field has one: its own from the table in assets/settings/FieldRanges.json
// ({"default": [min, max], "fields": {"Type.field": [min, max], ...}}), or the table's
// default. Without a table the built-in default applies, so a count of two billion or a
// price near the integer limit never reaches the game.
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct NumberRange {
    double min = 0;
    double max = 0;

    bool Contains(double value) const { return value >= min && value <= max; }
};

class FieldRanges {
public:
    // Used when the table has no default, and for the object values (layer, position, ...).
    static constexpr NumberRange kBuiltInDefault{-1000000, 1000000};

    // The range of `field` of the component type `type`. Throws LoadError naming the table
    // file and entry when the table is broken.
    static NumberRange For(std::string_view type, std::string_view field);
    static NumberRange Default();
    // The "Type.field" names the table lists.
    static std::vector<std::string> Names();
    // The table of the current assets root.
    static std::string File();
};

}  // namespace platform
