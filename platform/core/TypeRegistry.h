#pragma once
// Component types register themselves by name, with their data fields (so scenes and templates
// can fill them, like an inspector would) and their callable methods (for delayed calls,
// animation events and buttons).
//
//   TypeRegistry::Register<DestroyAfterTime>("DestroyAfterTime")
//       .Field("TimerMax", &DestroyAfterTime::TimerMax)
//       .Method("Activate", &DestroyAfterTime::Activate);
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace platform {

class Template;

// A field that names another object template by resource path ("Game/Explosion").
// The loader checks that the template exists and loads it.
struct TemplateRef {
    std::string path;
    std::shared_ptr<const Template> asset;
    explicit operator bool() const { return static_cast<bool>(asset); }
};

// A call by name of a registered method on a component of another object, as scene data
// writes it: {"target": "Canvas/Menu", "component": "MenuController", "method": "OnPlay"}.
// With "argument": "left" it calls a method that takes a text with that text, so one method
// can serve several buttons. Interface widgets call their bindings when the player uses them.
struct MethodBinding {
    Ref<GameObject> target;
    std::string component;  // registered type name
    std::string method;
    std::optional<std::string> argument;
};

// Names of an enumeration's values, by value from 0 up. Game code specialises it:
//   template <> struct platform::EnumNames<UnitType> { static const std::vector<std::string>& Get(); };
template <class E>
struct EnumNames;

enum class FieldKind { Int, Float, Bool, String, Vec3, Quat, Color, Enum, ObjectRef, ComponentRef,
                       Template, EnumFloatMap, Vec2, MethodBinding };

struct FieldType {
    FieldKind kind = FieldKind::Int;
    bool isList = false;  // the member is a std::vector of the kind
    const std::vector<std::string>* enumNames = nullptr;
    // For component references: the C++ type and a test that an object is of it.
    std::type_index refType = typeid(void);
    bool (*isRefType)(const Object*) = nullptr;
    // Writers that know the member's own C++ type, for the kinds whose storage differs from
    // type to type: enums (whatever their underlying type) and component handles. A single
    // member takes the first value; a list member is replaced by all of them.
    void (*writeEnums)(void* member, const std::vector<int>& values) = nullptr;
    void (*writeComponentRefs)(void* member, const std::vector<Ref<Component>>& values) = nullptr;
    // A std::map<enum, float> member (written in data as {"Name": number}); entries are
    // (enum index, value), and replace the whole map.
    void (*writeEnumFloatMap)(void* member, const std::vector<std::pair<int, float>>& entries) =
        nullptr;
};

struct FieldInfo {
    std::string name;
    FieldType type;
    std::function<void*(Component&)> address;  // where the member lives in a component
};

struct TypeInfo {
    std::string name;
    std::type_index type = typeid(void);
    // Whether the class has per-frame work of its own; the world skips the others in its
    // update passes (a battle holds tens of thousands of components, most without any).
    bool hasUpdate = true;
    bool hasLateUpdate = true;
    std::function<std::unique_ptr<Component>()> create;
    std::vector<FieldInfo> fields;
    std::map<std::string, std::function<void(Component&)>, std::less<>> methods;
    // Methods that take one value (a slider's number, a toggle's state as 1 or 0, a dropdown's
    // index), held as taking a float.
    std::map<std::string, std::function<void(Component&, float)>, std::less<>> valueMethods;
    // Methods that take one text, for bindings that carry an argument.
    std::map<std::string, std::function<void(Component&, std::string_view)>, std::less<>>
        textMethods;

    const FieldInfo* FindField(std::string_view fieldName) const;
    const std::function<void(Component&)>* FindMethod(std::string_view method) const;
    const std::function<void(Component&, float)>* FindValueMethod(std::string_view method) const;
    const std::function<void(Component&, std::string_view)>* FindTextMethod(
        std::string_view method) const;
};

namespace detail {
template <class M>
struct FieldTraits;
template <> struct FieldTraits<int> { static constexpr FieldKind kind = FieldKind::Int; };
template <> struct FieldTraits<float> { static constexpr FieldKind kind = FieldKind::Float; };
template <> struct FieldTraits<bool> { static constexpr FieldKind kind = FieldKind::Bool; };
template <> struct FieldTraits<std::string> { static constexpr FieldKind kind = FieldKind::String; };
template <> struct FieldTraits<Vec2> { static constexpr FieldKind kind = FieldKind::Vec2; };
template <> struct FieldTraits<Vec3> { static constexpr FieldKind kind = FieldKind::Vec3; };
template <> struct FieldTraits<Quat> { static constexpr FieldKind kind = FieldKind::Quat; };
template <> struct FieldTraits<Color> { static constexpr FieldKind kind = FieldKind::Color; };
template <> struct FieldTraits<TemplateRef> { static constexpr FieldKind kind = FieldKind::Template; };
template <> struct FieldTraits<Ref<GameObject>> { static constexpr FieldKind kind = FieldKind::ObjectRef; };
template <> struct FieldTraits<MethodBinding> { static constexpr FieldKind kind = FieldKind::MethodBinding; };

template <class M>
struct EnumFloatMapTraits { static constexpr bool isMap = false; };
template <class E>
    requires std::is_enum_v<E>
struct EnumFloatMapTraits<std::map<E, float>> {
    static constexpr bool isMap = true;
    using Key = E;
};

template <class M>
void WriteEnumFloatMap(void* member, const std::vector<std::pair<int, float>>& entries) {
    using E = typename EnumFloatMapTraits<M>::Key;
    M& map = *static_cast<M*>(member);
    map.clear();
    for (const auto& [key, value] : entries) map[static_cast<E>(key)] = value;
}

template <class M>
FieldType MakeFieldType() {
    FieldType t;
    if constexpr (EnumFloatMapTraits<M>::isMap) {
        t.kind = FieldKind::EnumFloatMap;
        t.enumNames = &EnumNames<typename EnumFloatMapTraits<M>::Key>::Get();
        t.writeEnumFloatMap = &WriteEnumFloatMap<M>;
    } else if constexpr (std::is_enum_v<M>) {
        t.kind = FieldKind::Enum;
        t.enumNames = &EnumNames<M>::Get();
    } else if constexpr (requires { FieldTraits<M>::kind; }) {
        t.kind = FieldTraits<M>::kind;
    } else {
        // Ref<T> to a component type.
        using Target = std::remove_pointer_t<decltype(std::declval<M>().Get())>;
        static_assert(std::is_base_of_v<Component, Target>, "unsupported field type");
        t.kind = FieldKind::ComponentRef;
        t.refType = typeid(Target);
        t.isRefType = [](const Object* o) { return dynamic_cast<const Target*>(o) != nullptr; };
    }
    return t;
}

template <class M>
struct ListTraits { static constexpr bool isList = false; using Element = M; };
template <class E>
struct ListTraits<std::vector<E>> { static constexpr bool isList = true; using Element = E; };

template <class M>
constexpr bool kIsComponentRef = !std::is_enum_v<M> && !EnumFloatMapTraits<M>::isMap &&
                                 !requires { FieldTraits<M>::kind; };

template <class M>
void WriteEnums(void* member, const std::vector<int>& values) {
    using Traits = ListTraits<M>;
    using E = typename Traits::Element;
    if constexpr (Traits::isList) {
        M& list = *static_cast<M*>(member);
        list.clear();
        for (int v : values) list.push_back(static_cast<E>(v));
    } else if (!values.empty()) {
        *static_cast<M*>(member) = static_cast<E>(values.front());
    }
}

template <class M>
void WriteComponentRefs(void* member, const std::vector<Ref<Component>>& values) {
    using Traits = ListTraits<M>;
    using R = typename Traits::Element;
    if constexpr (Traits::isList) {
        M& list = *static_cast<M*>(member);
        list.clear();
        for (const auto& v : values) list.push_back(R::FromRaw(v.RawSlot(), v.RawGeneration()));
    } else if (!values.empty()) {
        *static_cast<M*>(member) = R::FromRaw(values.front().RawSlot(),
                                              values.front().RawGeneration());
    }
}
}  // namespace detail

template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : _info(info) {}

    // `member` may belong to a base class of T: a derived type registers inherited fields.
    template <class M, class Owner>
        requires std::is_base_of_v<Owner, T>
    TypeBuilder& Field(std::string name, M Owner::*member) {
        using Traits = detail::ListTraits<M>;
        FieldInfo f;
        f.name = std::move(name);
        f.type = detail::MakeFieldType<typename Traits::Element>();
        f.type.isList = Traits::isList;
        if constexpr (std::is_enum_v<typename Traits::Element>) {
            f.type.writeEnums = &detail::WriteEnums<M>;
        } else if constexpr (detail::kIsComponentRef<typename Traits::Element>) {
            f.type.writeComponentRefs = &detail::WriteComponentRefs<M>;
        }
        f.address = [member](Component& c) -> void* { return &(static_cast<T&>(c).*member); };
        _info.fields.push_back(std::move(f));
        return *this;
    }

    template <class Owner>
        requires std::is_base_of_v<Owner, T>
    TypeBuilder& Method(std::string name, void (Owner::*method)()) {
        _info.methods[std::move(name)] = [method](Component& c) { (static_cast<T&>(c).*method)(); };
        return *this;
    }

    // Methods of one value, for widget bindings: a bool method is called with value != 0, an
    // int method with the value rounded.
    template <class Owner>
        requires std::is_base_of_v<Owner, T>
    TypeBuilder& Method(std::string name, void (Owner::*method)(float)) {
        _info.valueMethods[std::move(name)] = [method](Component& c, float v) {
            (static_cast<T&>(c).*method)(v);
        };
        return *this;
    }
    template <class Owner>
        requires std::is_base_of_v<Owner, T>
    TypeBuilder& Method(std::string name, void (Owner::*method)(int)) {
        _info.valueMethods[std::move(name)] = [method](Component& c, float v) {
            (static_cast<T&>(c).*method)(static_cast<int>(std::lround(v)));
        };
        return *this;
    }
    template <class Owner>
        requires std::is_base_of_v<Owner, T>
    TypeBuilder& Method(std::string name, void (Owner::*method)(bool)) {
        _info.valueMethods[std::move(name)] = [method](Component& c, float v) {
            (static_cast<T&>(c).*method)(v != 0);
        };
        return *this;
    }

    template <class Owner>
        requires std::is_base_of_v<Owner, T>
    TypeBuilder& Method(std::string name, void (Owner::*method)(std::string_view)) {
        _info.textMethods[std::move(name)] = [method](Component& c, std::string_view text) {
            (static_cast<T&>(c).*method)(text);
        };
        return *this;
    }

    // Registers a coroutine method, started as a routine of the component when called by name.
    template <class Owner>
        requires std::is_base_of_v<Owner, T>
    TypeBuilder& Method(std::string name, Routine (Owner::*method)()) {
        _info.methods[std::move(name)] = [method](Component& c) {
            c.StartCoroutine((static_cast<T&>(c).*method)());
        };
        return *this;
    }

private:
    TypeInfo& _info;
};

class TypeRegistry {
public:
    // Registers (or re-registers) T under `name`. T must be default-constructible.
    template <class T>
    static TypeBuilder<T> Register(std::string name) {
        TypeInfo& info = Add(std::move(name), typeid(T), [] { return std::make_unique<T>(); });
        // &T::Update names the class that declares it: Component itself when T has none.
        if constexpr (requires { &T::Update; }) {
            info.hasUpdate = !std::is_same_v<decltype(&T::Update), void (Component::*)()>;
        }
        if constexpr (requires { &T::LateUpdate; }) {
            info.hasLateUpdate = !std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>;
        }
        return TypeBuilder<T>(info);
    }

    static const TypeInfo* Find(std::string_view name);
    static const TypeInfo* Find(std::type_index type);
    static const TypeInfo* Of(const Component& component);

private:
    static TypeInfo& Add(std::string name, std::type_index type,
                         std::function<std::unique_ptr<Component>()> create);
};

}  // namespace platform
