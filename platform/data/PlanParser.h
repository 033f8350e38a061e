#pragma once
// Private to the data loader: reads template and scene JSON into checked object plans.
// Every fault is a LoadError "<file>: <field path>: <what is wrong>", the field path in the
// words of the file ("children[Bow].components.archer.arrow").
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "platform/data/ObjectPlan.h"

namespace platform::plan {

// Keeps the order of keys as written: components are created in file order.
using Json = nlohmann::ordered_json;

// The file's text as JSON; malformed text is a LoadError with its line and column.
Json ParseJsonFile(const std::string& file);

// `derived` laid over `base`: object keys override, "components" merge per type and per
// field, "children" merge by name and children the base lacks are appended.
Json MergeTemplates(const Json& base, const Json& derived);

// How the reference paths of a file are read: in a template from its root ("." is the root,
// "Bow/Tip" a descendant), in a scene from a top-level object's name ("Canvas/Gold").
enum class RefScope { Template, Scene };

class PlanParser {
public:
    PlanParser(std::string file, RefScope scope) : _file(std::move(file)), _scope(scope) {}

    // Parses a full object and its children; returns its index in the plan.
    int ParseObject(const Json& j, int parent, const std::string& where,
                    const std::string& defaultName);
    // A scene's {"template": path, ...overrides} entry: the template's objects with the
    // entry's object and component values laid over its root.
    int ParseTemplateEntry(const Json& j, const std::string& where);
    // Resolves every reference met so far; call once all objects are in.
    void ResolveReferences();

    TreePlan& Tree() { return _tree; }
    [[noreturn]] void Fail(const std::string& where, const std::string& message) const;

private:
    struct PendingRef {
        int node, component, setting, item;
        std::string path;
        std::string where;
        FieldType type;
    };

    void ParseObjectValues(const Json& j, int node, const std::string& where,
                           const std::vector<std::string_view>& allowedKeys);
    void ParseComponents(const Json& j, int node, const std::string& where);
    void ParseFields(const Json& j, int node, int component, const std::string& where);
    Value ParseValue(const Json& j, const FieldType& type, const std::string& where,
                     PendingRef slot);
    void ParseBindings(const Json& j, PendingRef slot, std::vector<Value>& values);
    int FindPath(const std::string& path) const;
    void CheckComponentType(const PendingRef& ref, int target) const;

    std::string _file;
    RefScope _scope;
    TreePlan _tree;
    std::vector<PendingRef> _pending;
};

}  // namespace platform::plan
