/*
 * Turns template and scene JSON into a checked TreePlan, reporting each fault with its file and
 * place. ParseJsonFile reads the text and MergeTemplates lays a derived template over its base,
 * both on plain JSON. PlanParser then appends objects to _tree in pre-order and checks keys, types
 * and number ranges on the way. References to objects are only noted in _pending, so
 * ResolveReferences has to run once all objects are in the tree. Objects, components and settings
 * are passed around by index, because the vectors holding them grow during parsing.
 */
#include "platform/data/PlanParser.h"

#include "platform/data/FieldRanges.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <map>
#include <sstream>
#include <utility>

namespace platform::plan {
namespace {

using Keys = std::vector<std::string_view>;
const Keys kObjectKeys = {"name",     "tag",   "layer",      "active",  "position",
                          "rotation", "scale", "components", "children"};
// An entry made from a template may override the root's values and components, but "children" is
// not accepted here.
const Keys kTemplateEntryKeys = {"template", "name",  "tag",       "layer",     "active",
                                 "position", "rotation", "scale", "components"};

// Builds the dotted place shown in errors: "components" and "Bow" give "components.Bow", and at
// the top level the key stands alone.
std::string Join(const std::string& where, std::string_view key) {
    return where.empty() ? std::string(key) : where + "." + std::string(key);
}

std::string Item(const std::string& where, std::size_t i) {
    return where + "[" + std::to_string(i) + "]";
}

// "children[Bow]" finds the place in the file faster than "children[2]"; unnamed entries go
// by index.
std::string Labelled(const std::string& where, const Json& j, std::size_t i) {
    if (j.is_object()) {
        auto it = j.find("name");
        if (it != j.end() && it->is_string()) return where + "[" + it->get<std::string>() + "]";
    }
    return Item(where, i);
}

template <class List>
std::string JoinNames(const List& names) {
    std::string out;
    for (const auto& n : names) {
        if (!out.empty()) out += ", ";
        out += n;
    }
    return out;
}

// nlohmann counts the bytes read up to and including the bad one.
std::string LineAndColumn(const std::string& text, std::size_t byte) {
    const std::size_t pos = std::min(byte > 0 ? byte - 1 : 0, text.size());
    std::size_t line = 1, lineStart = 0;
    for (std::size_t i = 0; i < pos; ++i) {
        if (text[i] == '\n') {
            ++line;
            lineStart = i + 1;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(pos - lineStart + 1);
}

// The reason part of nlohmann's message, without its own prefix and position.
std::string ParseReason(const std::string& what) {
    auto at = what.find("parse error");
    auto colon = at == std::string::npos ? at : what.find(": ", at);
    return colon == std::string::npos ? what : what.substr(colon + 2);
}

// Far deeper than any object tree the game has; a file nested past it is refused before
// nlohmann or our own recursive walks would run out of stack on it.
constexpr int kMaxNesting = 200;

// The deepest bracket nesting of the text and the byte where it first goes past the limit
// (strings skipped), counted without recursion.
std::size_t FirstTooDeep(const std::string& text) {
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // Steps over the escaped character, so that an escaped quote does not end the string
            // and brackets after it are not counted by mistake.
            if (c == '\\') {
                ++i;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // The 200th level is still accepted and the 201st is refused. The result is 1-based
            // like nlohmann's byte, which suits LineAndColumn and leaves 0 free to mean that the
            // limit was not passed.
            if (++depth > kMaxNesting) return i + 1;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return 0;
}

std::string FormatNumber(double value) {
    std::ostringstream out;
    // Default stream formatting keeps six significant digits: 999999 prints in full, 1000000 as
    // 1e+06.
    out << value;
    return out.str();
}

// Every number in the value (a number, or numbers in lists and objects) must lie in the range.
void CheckNumbers(const Json& j, const NumberRange& range, const std::string& where,
                  const PlanParser& parser) {
    if (j.is_number()) {
        // Compared as a double, before any narrowing to int or float, so an oversized number is
        // caught at its written size.
        const double value = j.get<double>();
        if (!range.Contains(value)) {
            parser.Fail(where, FormatNumber(value) + " is out of range (expected " +
                                   FormatNumber(range.min) + " to " + FormatNumber(range.max) +
                                   ")");
        }
    } else if (j.is_array() || j.is_object()) {
        for (const auto& item : j.items()) {
            // Object members add their key to the place, while list items are reported under the
            // list itself: a bad y in a position is reported at "position".
            CheckNumbers(item.value(), range, j.is_object() ? where + "." + item.key() : where,
                         parser);
        }
    }
}

// Checks size and content together, so that At can read the items without checks of its own.
bool IsNumberList(const Json& j, std::size_t minSize, std::size_t maxSize) {
    if (!j.is_array() || j.size() < minSize || j.size() > maxSize) return false;
    return std::all_of(j.begin(), j.end(), [](const Json& x) { return x.is_number(); });
}

float At(const Json& j, std::size_t i) { return j[i].get<float>(); }

// Prefers the registered name, then the readable C++ name, then the raw one if demangling fails.
std::string TypeLabel(std::type_index type) {
    if (const TypeInfo* info = TypeRegistry::Find(type)) return info->name;
    int status = 0;
    char* readable = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string label = status == 0 && readable ? readable : type.name();
    // __cxa_demangle allocates its result with malloc, so it is released with free; a null result
    // is fine here.
    std::free(readable);
    return label;
}

// Whether components of `info`'s class can be held by a handle of the field's type. Exact
// matches are the common case; a handle to a base class needs an instance to ask, so the
// answer is kept (class hierarchies do not change while the game runs).
bool HoldsType(const TypeInfo& info, const FieldType& field) {
    if (info.type == field.refType) return true;
    // Without a type test or a way to create an instance only an exact match counts.
    if (!field.isRefType || !info.create) return false;
    static std::map<std::pair<std::type_index, std::type_index>, bool> answers;
    // The answer depends on both types, the component's and the handle's, so both form the key.
    auto key = std::make_pair(info.type, field.refType);
    auto it = answers.find(key);
    if (it == answers.end()) {
        // The probe belongs to no object and is destroyed at the end of this block; only the
        // answer is kept.
        std::unique_ptr<Component> probe = info.create();
        it = answers.emplace(key, field.isRefType(probe.get())).first;
    }
    return it->second;
}

// "Arm/Bow" gives "Arm" and "Bow". Empty parts are kept, so "Arm//Bow" has three parts and an
// empty path has one empty part, which lets FindPath refuse them.
std::vector<std::string> SplitPath(const std::string& path) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        std::size_t slash = path.find('/', start);
        parts.push_back(path.substr(start, slash - start));
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return parts;
}

// Merges by field: a base with x 1 and y 2 under a derived y 3 gives x 1 and y 3. Components the
// base lacks are added. If either side is not an object, the derived value replaces the base's and
// is left for the parser to judge.
void MergeComponents(Json& base, const Json& derived) {
    for (const auto& entry : derived.items()) {
        auto it = base.find(entry.key());
        if (it != base.end() && it->is_object() && entry.value().is_object()) {
            for (const auto& field : entry.value().items()) (*it)[field.key()] = field.value();
        } else {
            base[entry.key()] = entry.value();
        }
    }
}

void MergeChildren(Json& base, const Json& derived) {
    // Only the children present at the start can be matched; those appended below are never
    // candidates for later entries.
    const std::size_t baseCount = base.size();
    std::vector<bool> matched(baseCount, false);
    for (const Json& child : derived) {
        std::size_t match = baseCount;
        if (child.is_object() && child.contains("name")) {
            for (std::size_t i = 0; i < baseCount; ++i) {
                const Json& b = base[i];
                // Each base child is matched once, so children of the same name pair up in order:
                // with two called "Bow" in the base, a third derived "Bow" is appended as a new
                // child.
                if (!matched[i] && b.is_object() && b.contains("name") &&
                    b["name"] == child["name"]) {
                    match = i;
                    break;
                }
            }
        }
        if (match == baseCount) {
            // Unnamed children and names the base does not have go to the end.
            base.push_back(child);
        } else {
            matched[match] = true;
            // Merged in its old place, which keeps the base's order of children. The call recurses
            // into the child's own components and children.
            base[match] = MergeTemplates(base[match], child);
        }
    }
}

}  // namespace

Json ParseJsonFile(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw LoadError(file + ": cannot read the file");
    // The whole text is kept in memory, since both the depth check and the line and column of an
    // error need it.
    std::stringstream buffer;
    buffer << in.rdbuf();
    const std::string text = buffer.str();
    // Must come before the parse, whose own handling of deep nesting this check is there to
    // prevent.
    if (std::size_t at = FirstTooDeep(text); at != 0) {
        throw LoadError(file + ": " + LineAndColumn(text, at) + ": nested deeper than " +
                        std::to_string(kMaxNesting) + " levels");
    }
    try {
        return Json::parse(text);
    } catch (const Json::parse_error& e) {
        throw LoadError(file + ": " + LineAndColumn(text, e.byte) + ": malformed JSON (" +
                        ParseReason(e.what()) + ")");
    }
}

// Works on a copy, leaving both inputs as they were. Only "components" and "children" are merged
// inside; other keys are replaced whole, so a derived position replaces all three coordinates.
Json MergeTemplates(const Json& base, const Json& derived) {
    Json out = base;
    for (const auto& entry : derived.items()) {
        const std::string& key = entry.key();
        const Json& value = entry.value();
        auto it = out.find(key);
        if (key == "components" && it != out.end() && it->is_object() && value.is_object()) {
            MergeComponents(*it, value);
        } else if (key == "children" && it != out.end() && it->is_array() && value.is_array()) {
            MergeChildren(*it, value);
        } else {
            out[key] = value;
        }
    }
    return out;
}

// ---- Objects ----------------------------------------------------------------------------

void PlanParser::Fail(const std::string& where, const std::string& message) const {
    // Always throws. The checks in this parser rely on that and go on to use the value without an
    // else or a return.
    throw LoadError(_file + ": " + (where.empty() ? std::string() : where + ": ") + message);
}

int PlanParser::ParseObject(const Json& j, int parent, const std::string& where,
                            const std::string& defaultName) {
    if (!j.is_object()) Fail(where, "expected an object");
    // The object's index is fixed before its children are parsed. They are appended after it,
    // which gives the pre-order that TreePlan promises: a root at 0 with its first child at 1 has
    // that child's own children from 2 on.
    const int node = static_cast<int>(_tree.objects.size());
    ObjectPlan object;
    object.name = defaultName;
    object.parent = parent;
    _tree.objects.push_back(std::move(object));
    // A "name" in the file replaces the default given by the caller.
    ParseObjectValues(j, node, where, kObjectKeys);

    auto children = j.find("children");
    if (children == j.end()) return node;
    const std::string at = Join(where, "children");
    if (!children->is_array()) Fail(at, "expected a list of objects");
    for (std::size_t i = 0; i < children->size(); ++i) {
        const Json& child = (*children)[i];
        // The recursive call can reallocate the objects vector, so the parent is handed on as an
        // index.
        ParseObject(child, node, Labelled(at, child, i), "GameObject");
    }
    return node;
}

// The entry must have a "template" key, as at() throws without one. Appends a copy of that
// template's tree as a top-level object and then applies the entry's own values to the copied
// root, so the entry wins over the template.
int PlanParser::ParseTemplateEntry(const Json& j, const std::string& where) {
    const std::string at = Join(where, "template");
    const Json& path = j.at("template");
    if (!path.is_string()) Fail(at, "expected a template path");
    TemplatePtr source = Resources::Load(path.get<std::string>());
    if (!source) Fail(at, "no template '" + path.get<std::string>() + "'");
    // Append renumbers the template's references to fit the tree they are copied into.
    const int root = _tree.Append(source->Tree());
    ParseObjectValues(j, root, where, kTemplateEntryKeys);
    return root;
}

// Children and the template of an entry are the callers' business.
void PlanParser::ParseObjectValues(const Json& j, int node, const std::string& where,
                                   const Keys& allowedKeys) {
    for (const auto& entry : j.items()) {
        const std::string& key = entry.key();
        const Json& v = entry.value();
        const std::string at = Join(where, key);
        if (std::find(allowedKeys.begin(), allowedKeys.end(), key) == allowedKeys.end()) {
            Fail(at, "unknown key (expected one of " + JoinNames(allowedKeys) + ")");
        }
        // Object values have no registered field, so a bare type carrying only the kind is enough,
        // and the default range applies. The empty slot is never used, because none of the kinds
        // read here is a reference.
        auto read = [&](FieldKind kind) {
            FieldType type;
            type.kind = kind;
            CheckNumbers(v, FieldRanges::Default(), at, *this);
            return ParseValue(v, type, at, {});
        };
        // Good for this turn of the loop: reading values and components does not add objects.
        ObjectPlan& o = _tree.objects[node];
        if (key == "name") o.name = std::get<std::string>(read(FieldKind::String));
        if (key == "tag") o.tag = std::get<std::string>(read(FieldKind::String));
        if (key == "layer") o.layer = std::get<int>(read(FieldKind::Int));
        if (key == "active") o.active = std::get<bool>(read(FieldKind::Bool));
        if (key == "position") o.position = std::get<Vec3>(read(FieldKind::Vec3));
        if (key == "rotation") o.rotation = std::get<Quat>(read(FieldKind::Quat));
        if (key == "scale") o.scale = std::get<Vec3>(read(FieldKind::Vec3));
        if (key == "components") ParseComponents(v, node, at);
    }
}

void PlanParser::ParseComponents(const Json& j, int node, const std::string& where) {
    if (!j.is_object()) Fail(where, "expected an object of components by type name");
    for (const auto& entry : j.items()) {
        const std::string at = Join(where, entry.key());
        const TypeInfo* type = TypeRegistry::Find(entry.key());
        if (!type) Fail(at, "unknown component type '" + entry.key() + "'");
        if (!entry.value().is_object()) Fail(at, "expected an object of fields");
        auto& components = _tree.objects[node].components;
        // A component that came with the template is found here and its fields are overridden in
        // place; otherwise a new one is added after those already present. A type therefore
        // appears once per object when parsed this way.
        ComponentPlan* existing = _tree.objects[node].FindComponent(type);
        if (!existing) components.push_back(ComponentPlan{type, {}});
        // Pointer distance gives the index: a match at the third component yields 2. After an
        // addition the new one is last, at size minus 1. The old pointer is not used then, as it
        // was null.
        const int index = existing ? static_cast<int>(existing - components.data())
                                   : static_cast<int>(components.size() - 1);
        ParseFields(entry.value(), node, index, at);
    }
}

void PlanParser::ParseFields(const Json& j, int node, int component, const std::string& where) {
    // Refers to the registry's TypeInfo rather than to the plan, so it is unaffected when the
    // plan's vectors grow.
    const TypeInfo& type = *_tree.objects[node].components[component].type;
    for (const auto& entry : j.items()) {
        const std::string at = Join(where, entry.key());
        const FieldInfo* field = type.FindField(entry.key());
        if (!field) Fail(at, "unknown field '" + entry.key() + "' of " + type.name);
        // A scene entry's value replaces the template's setting of the same field.
        ComponentPlan& plan = _tree.objects[node].components[component];
        // SettingFor returns a reference into plan.fields, and its distance from the start is the
        // index that a pending reference needs later.
        const int setting = static_cast<int>(&plan.SettingFor(entry.key()) - plan.fields.data());

        // Describes where a value will sit in the tree: node, component, setting and item.
        // ParseValue notes it down when the value is a reference.
        PendingRef slot{node, component, setting, 0, "", at, field->type};
        std::vector<Value> values;
        const Json& v = entry.value();
        // Runs before the type checks, over the whole value including lists and nested objects.
        // With a range up to 1000000, 3000000000 in an integer field is reported as out of that
        // range.
        CheckNumbers(v, FieldRanges::For(type.name, entry.key()), at, *this);
        if (field->type.kind == FieldKind::EnumFloatMap) {
            // {"Zombie0": 2.0, ...}: held as the pairs (enum index, number) one after the other.
            if (!v.is_object()) Fail(at, "expected an object of numbers by name");
            // Copies the field's type to keep its enum names, and changes only the kind so that
            // ParseValue reads the key as an enum.
            FieldType keyType = field->type;
            keyType.kind = FieldKind::Enum;
            FieldType numberType;
            numberType.kind = FieldKind::Float;
            for (const auto& item : v.items()) {
                const std::string itemAt = Join(at, item.key());
                // The key is wrapped as a JSON string to go through the same check as an enum
                // value. If "Zombie0" is the first name, "Zombie0": 2.0 is held as 0, 2.0.
                values.push_back(ParseValue(Json(item.key()), keyType, itemAt, slot));
                values.push_back(ParseValue(item.value(), numberType, itemAt, slot));
            }
        } else if (field->type.kind == FieldKind::MethodBinding) {
            ParseBindings(v, slot, values);
        } else if (!field->type.isList) {
            values.push_back(ParseValue(v, field->type, at, slot));
        } else {
            if (!v.is_array()) Fail(at, "expected a list");
            for (std::size_t i = 0; i < v.size(); ++i) {
                // Must equal the value's position in the list, since ResolveReferences writes the
                // found node to that item.
                slot.item = static_cast<int>(i);
                slot.where = Item(at, i);
                values.push_back(ParseValue(v[i], field->type, slot.where, slot));
            }
        }
        // Replaces the old values as a whole: a list in a scene entry is not joined to the
        // template's list.
        _tree.objects[node].components[component].fields[setting].values = std::move(values);
    }
}

// Reads one value of the given kind or fails at the given place. The slot is taken by value, so a
// pending reference keeps its own copy while the caller goes on changing its slot.
Value PlanParser::ParseValue(const Json& j, const FieldType& type, const std::string& where,
                             PendingRef slot) {
    switch (type.kind) {
    case FieldKind::Int: {
        if (!j.is_number_integer()) Fail(where, "expected an integer");
        // Tested as unsigned first: 18446744073709551615 would turn into -1 in the signed
        // conversion below and pass the range check.
        if (j.is_number_unsigned() && j.get<std::uint64_t>() > std::numeric_limits<int>::max()) {
            Fail(where, "integer out of range");
        }
        auto n = j.get<std::int64_t>();
        if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max()) {
            Fail(where, "integer out of range");
        }
        return static_cast<int>(n);
    }
    case FieldKind::Float:
        if (!j.is_number()) Fail(where, "expected a number");
        return j.get<float>();
    case FieldKind::Bool:
        if (!j.is_boolean()) Fail(where, "expected true or false");
        return j.get<bool>();
    case FieldKind::String:
        if (!j.is_string()) Fail(where, "expected a string");
        return j.get<std::string>();
    case FieldKind::Vec2:
        if (!IsNumberList(j, 2, 2)) Fail(where, "expected [x, y]");
        return Vec2{At(j, 0), At(j, 1)};
    case FieldKind::Vec3:
        if (!IsNumberList(j, 3, 3)) Fail(where, "expected [x, y, z]");
        return Vec3{At(j, 0), At(j, 1), At(j, 2)};
    case FieldKind::Quat:
        if (!IsNumberList(j, 3, 4)) {
            Fail(where, "expected [x, y, z] Euler degrees or a quaternion [x, y, z, w]");
        }
        // Three numbers are Euler degrees and four are a quaternion, which is normalized so that
        // hand-written values need not have unit length.
        if (j.size() == 3) return Quat::Euler(At(j, 0), At(j, 1), At(j, 2));
        return Quat{At(j, 0), At(j, 1), At(j, 2), At(j, 3)}.Normalized();
    case FieldKind::Color:
        if (!IsNumberList(j, 3, 4)) Fail(where, "expected [r, g, b] or [r, g, b, a]");
        // Alpha defaults to 1, fully opaque.
        return Color{At(j, 0), At(j, 1), At(j, 2), j.size() == 4 ? At(j, 3) : 1.0f};
    case FieldKind::Enum: {
        const auto& names = *type.enumNames;
        if (!j.is_string()) Fail(where, "expected one of " + JoinNames(names));
        // The match is exact, including case. The position among the names is the stored value:
        // the third name is held as 2.
        auto it = std::find(names.begin(), names.end(), j.get<std::string>());
        if (it == names.end()) {
            Fail(where, "unknown value '" + j.get<std::string>() + "' (expected one of " +
                            JoinNames(names) + ")");
        }
        return static_cast<int>(it - names.begin());
    }
    case FieldKind::ObjectRef:
    case FieldKind::ComponentRef:
        if (j.is_null()) return NodeRef{};
        if (!j.is_string()) Fail(where, "expected the path of an object in this file");
        // The target may stand further down in the file and not be in the tree yet, so only its
        // path is kept for now.
        slot.path = j.get<std::string>();
        _pending.push_back(std::move(slot));
        return NodeRef{};  // filled in by ResolveReferences
    case FieldKind::Template:
        if (j.is_null()) return TemplatePath{};
        if (!j.is_string()) Fail(where, "expected a template path");
        // Only checked here: templates may name each other in a ring, so the target loads
        // when an instance is made.
        if (!Resources::Exists(j.get<std::string>())) {
            Fail(where, "no template '" + j.get<std::string>() + "'");
        }
        return TemplatePath{j.get<std::string>()};
    case FieldKind::EnumFloatMap:
    case FieldKind::MethodBinding:
        break;  // a whole field: ParseFields reads it
    }
    Fail(where, "unsupported field kind");
}

// A binding {"target": path, "component": type, "method": name} with an optional
// "argument": text, or a list of them: each held as four values one after the other (target,
// component, method, and the argument text or false). The type and the method must be
// registered, a method of one text when the binding carries an argument.
void PlanParser::ParseBindings(const Json& j, PendingRef slot, std::vector<Value>& values) {
    const bool list = slot.type.isList;
    // Kept apart, because slot.where is overwritten for each binding below.
    const std::string at = slot.where;
    if (list && !j.is_array()) Fail(at, "expected a list of bindings");
    // A single binding is handled as a list of one.
    const std::size_t count = list ? j.size() : 1;
    for (std::size_t i = 0; i < count; ++i) {
        const Json& b = list ? j[i] : j;
        const std::string where = list ? Item(at, i) : at;
        if (!b.is_object()) {
            Fail(where, "expected a binding {\"target\": object path, \"component\": type, "
                        "\"method\": name}");
        }
        for (const auto& key : b.items()) {
            if (key.key() != "target" && key.key() != "component" && key.key() != "method" &&
                key.key() != "argument") {
                Fail(Join(where, key.key()),
                     "unknown key (expected target, component, method, argument)");
            }
        }
        auto text = [&](const char* key, const char* what) {
            auto it = b.find(key);
            if (it == b.end() || !it->is_string()) Fail(Join(where, key), what);
            return it->get<std::string>();
        };
        // The result is dropped; the call is there to refuse an absent or null target. ParseValue
        // would accept null as no object, and b["target"] on a const object needs the key to
        // exist.
        text("target", "expected the path of an object in this file");
        const std::string component = text("component", "expected a component type name");
        const std::string method = text("method", "expected a method name");
        const bool hasArgument = b.contains("argument");
        const std::string argument = hasArgument ? text("argument", "expected a text") : "";
        const TypeInfo* type = TypeRegistry::Find(component);
        if (!type) Fail(Join(where, "component"), "unknown component type '" + component + "'");
        // The argument decides which methods count: with one the method must take a text, without
        // one it must be a plain or a value method.
        if (hasArgument && !type->FindTextMethod(method)) {
            Fail(Join(where, "method"), type->name + " has no method '" + method +
                                            "' that takes a text argument");
        }
        if (!hasArgument && !type->FindMethod(method) && !type->FindValueMethod(method)) {
            Fail(Join(where, "method"), type->name + " has no method '" + method + "'" +
                                            (type->FindTextMethod(method)
                                                 ? " without an argument (add \"argument\")"
                                                 : ""));
        }
        FieldType target;
        target.kind = FieldKind::ObjectRef;
        // The target is the first of the four values about to be added, so bindings in a list have
        // their targets at items 0, 4, 8 and so on.
        slot.item = static_cast<int>(values.size());
        slot.where = Join(where, "target");
        values.push_back(ParseValue(b["target"], target, slot.where, slot));
        values.push_back(component);
        values.push_back(method);
        // False rather than an empty string marks the lack of an argument, so an argument of ""
        // can still be told apart.
        values.push_back(hasArgument ? Value{argument} : Value{false});
    }
}

// ---- References -------------------------------------------------------------------------

void PlanParser::ResolveReferences() {
    // Replaces each placeholder NodeRef with the index of the object its path names. The stored
    // indices hold because parsing only appends objects, components and settings.
    for (const PendingRef& ref : _pending) {
        const int target = FindPath(ref.path);
        if (target < 0) Fail(ref.where, "no object '" + ref.path + "' in this file");
        // A component reference is held as its object's index, so the object must have a fitting
        // component now; the builder picks it out later.
        if (ref.type.kind == FieldKind::ComponentRef) CheckComponentType(ref, target);
        auto& setting = _tree.objects[ref.node].components[ref.component].fields[ref.setting];
        setting.values[ref.item] = NodeRef{target};
    }
    // Handled references are dropped, so a further call would not resolve them again.
    _pending.clear();
}

int PlanParser::FindPath(const std::string& path) const {
    // Inside a template "." names the root itself, which other paths cannot reach because they
    // start below it.
    if (_scope == RefScope::Template && path == ".") return _tree.objects.empty() ? -1 : 0;
    // In a template the search starts among the root's children, so "Arm/Bow" leaves out the
    // root's name. Otherwise it starts among the top-level objects, and the first part names one
    // of them.
    int current = _scope == RefScope::Template ? 0 : -1;
    for (const std::string& part : SplitPath(path)) {
        // Refuses an empty path and doubled, leading or trailing slashes, even if an object has an
        // empty name.
        if (part.empty()) return -1;
        current = _tree.FindChild(current, part);
        if (current < 0) return -1;
    }
    return current;
}

// One fitting component is enough, of the exact type or of one the handle accepts as its base.
void PlanParser::CheckComponentType(const PendingRef& ref, int target) const {
    for (const ComponentPlan& c : _tree.objects[target].components) {
        if (HoldsType(*c.type, ref.type)) return;
    }
    Fail(ref.where, "object '" + ref.path + "' has no " + TypeLabel(ref.type.refType) +
                        " component");
}

}  // namespace platform::plan
