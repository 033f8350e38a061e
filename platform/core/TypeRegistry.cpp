/*
 * Holds the process-wide table of component types, reached by registered name or by C++ class. Add
 * creates or refills an entry and hands it back for the builder to fill; the finders then return
 * pointers into it, or null when nothing matches.
 */
#include "platform/core/TypeRegistry.h"

#include <typeinfo>
#include <unordered_map>

namespace platform {
namespace {

// TypeInfo objects are never freed or moved: templates and components keep pointers to them
// across re-registration (tests and hot reloads register the same types again).
struct Registry {
    // Owns the entries; byType only points into them. The transparent comparator lets a
    // string_view be looked up without building a string.
    std::map<std::string, std::unique_ptr<TypeInfo>, std::less<>> byName;
    std::unordered_map<std::type_index, TypeInfo*> byType;
};

Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

}  // namespace

const FieldInfo* TypeInfo::FindField(std::string_view fieldName) const {
    // If a name was added twice, the first field wins.
    for (const FieldInfo& f : fields) {
        if (f.name == fieldName) return &f;
    }
    return nullptr;
}

const std::function<void(Component&)>* TypeInfo::FindMethod(std::string_view method) const {
    auto it = methods.find(method);
    return it == methods.end() ? nullptr : &it->second;
}

const std::function<void(Component&, float)>* TypeInfo::FindValueMethod(
    std::string_view method) const {
    auto it = valueMethods.find(method);
    return it == valueMethods.end() ? nullptr : &it->second;
}

const std::function<void(Component&, std::string_view)>* TypeInfo::FindTextMethod(
    std::string_view method) const {
    auto it = textMethods.find(method);
    return it == textMethods.end() ? nullptr : &it->second;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) {
    const Registry& r = TheRegistry();
    auto it = r.byName.find(name);
    return it == r.byName.end() ? nullptr : it->second.get();
}

const TypeInfo* TypeRegistry::Find(std::type_index type) {
    const Registry& r = TheRegistry();
    auto it = r.byType.find(type);
    return it == r.byType.end() ? nullptr : it->second;
}

// typeid sees the object's dynamic class, and the match is exact: an unregistered subclass gives
// null even if its base is registered.
const TypeInfo* TypeRegistry::Of(const Component& component) {
    return Find(std::type_index(typeid(component)));
}

TypeInfo& TypeRegistry::Add(std::string name, std::type_index type,
                            std::function<std::unique_ptr<Component>()> create) {
    Registry& r = TheRegistry();
    auto it = r.byName.find(name);
    if (it == r.byName.end()) {
        auto info = std::make_unique<TypeInfo>();
        info->name = name;
        it = r.byName.emplace(std::move(name), std::move(info)).first;
    }
    TypeInfo& info = *it->second;
    // The name may have been given to another class before: that class is no longer it.
    if (auto old = r.byType.find(info.type); old != r.byType.end() && old->second == &info) {
        // Erased only while it still points at this entry: a class registered since under another
        // name keeps that newer link. A new entry's type is void, so nothing is found for it.
        r.byType.erase(old);
    }
    info.type = type;
    info.create = std::move(create);
    info.fields.clear();
    info.methods.clear();
    info.valueMethods.clear();
    // A class registered under two names is found by both, but lookup by class gives the latest.
    r.byType[type] = &info;
    return info;
}

}  // namespace platform
