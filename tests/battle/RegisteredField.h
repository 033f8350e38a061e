#pragma once
// Reads and writes a component's field through its registration, the way the scene loader
// fills it, so tests can set up private tuning fields without the classes growing setters.
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/core/TypeRegistry.h"

template <class M>
M& RegisteredField(platform::Component& component, std::string_view name) {
    const platform::TypeInfo* info = platform::TypeRegistry::Of(component);
    if (!info) throw std::logic_error("component type is not registered");
    const platform::FieldInfo* field = info->FindField(name);
    if (!field) {
        throw std::logic_error(info->name + " has no registered field '" + std::string(name) +
                               "'");
    }
    using Traits = platform::detail::ListTraits<M>;
    const platform::FieldType expected =
        platform::detail::MakeFieldType<typename Traits::Element>();
    if (field->type.kind != expected.kind || field->type.isList != Traits::isList) {
        throw std::logic_error(info->name + "." + std::string(name) +
                               " is registered with another type");
    }
    return *static_cast<M*>(field->address(component));
}
