/*
 * Reads the table of allowed number ranges from JSON, keeps it in memory and answers lookups by
 * "Type.field" name. The lookups go through Current, which loads the table on first use and loads
 * it again when the assets root differs from the one it was read from. A listed field gets its own
 * range, and an unlisted one gets the table's fallback.
 */
#include "platform/data/FieldRanges.h"

#include <filesystem>
#include <map>

#include "platform/data/PlanParser.h"
#include "platform/data/Resources.h"

namespace platform {
namespace {

struct Table {
    std::string root;  // the assets root it was read from
    bool loaded = false;
    NumberRange fallback = FieldRanges::kBuiltInDefault;
    std::map<std::string, NumberRange, std::less<>> fields;
};

NumberRange ReadRange(const plan::Json& j, const std::string& file, const std::string& where) {
    const bool pair = j.is_array() && j.size() == 2 && j[0].is_number() && j[1].is_number();
    if (!pair) throw LoadError(file + ": " + where + ": expected [min, max]");
    NumberRange range{j[0].get<double>(), j[1].get<double>()};
    // Equal bounds pass, so [5, 5] pins a field to one value.
    if (!(range.min <= range.max)) {
        throw LoadError(file + ": " + where + ": min is greater than max");
    }
    return range;
}

void Read(Table& table) {
    const std::string file = FieldRanges::File();
    std::error_code ignored;
    // Without a file the table keeps the built-in fallback and no fields. Current still marks it
    // loaded, so a file added later under the same root goes unnoticed.
    if (!std::filesystem::exists(file, ignored)) return;
    const plan::Json doc = plan::ParseJsonFile(file);
    if (!doc.is_object()) throw LoadError(file + ": expected an object");
    for (const auto& entry : doc.items()) {
        if (entry.key() == "default") {
            table.fallback = ReadRange(entry.value(), file, "default");
        } else if (entry.key() == "fields") {
            if (!entry.value().is_object()) {
                throw LoadError(file + ": fields: expected an object of [min, max] by Type.field");
            }
            for (const auto& field : entry.value().items()) {
                table.fields[field.key()] =
                    ReadRange(field.value(), file, "fields." + field.key());
            }
        } else {
            throw LoadError(file + ": " + entry.key() + ": unknown key (expected default, fields)");
        }
    }
}

// Read again whenever the assets root changes (tests use roots of their own).
const Table& Current() {
    static Table table;
    if (!table.loaded || table.root != Resources::AssetsRoot()) {
        // Built aside and moved in only when complete: if Read throws, the old table stays and the
        // next call tries again.
        Table fresh;
        fresh.root = Resources::AssetsRoot();
        Read(fresh);
        fresh.loaded = true;
        table = std::move(fresh);
    }
    return table;
}

}  // namespace

NumberRange FieldRanges::For(std::string_view type, std::string_view field) {
    const Table& table = Current();
    std::string name;
    // The key must be spelled exactly as in the file, type and field joined by one dot.
    name.append(type).append(".").append(field);
    auto it = table.fields.find(name);
    return it != table.fields.end() ? it->second : table.fallback;
}

NumberRange FieldRanges::Default() { return Current().fallback; }

std::vector<std::string> FieldRanges::Names() {
    std::vector<std::string> names;
    for (const auto& [name, range] : Current().fields) names.push_back(name);
    return names;
}

std::string FieldRanges::File() { return Resources::AssetsRoot() + "/settings/FieldRanges.json"; }

}  // namespace platform
