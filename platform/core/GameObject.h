#pragma once
// Scene objects: a name, a tag, a layer, an active flag, a place in the hierarchy, a
// transform and a list of components.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace platform {

class Component;
class GameObject;

// Position, rotation and scale of an object relative to its parent (local) and to the world.
class Transform {
public:
    explicit Transform(GameObject& owner) : _owner(owner) {}

    Vec3 LocalPosition() const { return _localPosition; }
    Quat LocalRotation() const { return _localRotation; }
    Vec3 LocalScale() const { return _localScale; }
    void SetLocalPosition(Vec3 p) { _localPosition = p; }
    void SetLocalRotation(Quat r) { _localRotation = r; }
    void SetLocalScale(Vec3 s) { _localScale = s; }

    Vec3 Position() const;
    Quat Rotation() const;
    Vec3 LossyScale() const;
    void SetPosition(Vec3 world);
    void SetRotation(Quat world);

    Vec3 Forward() const { return Rotation() * Vec3::Forward(); }
    Vec3 Right() const { return Rotation() * Vec3::Right(); }
    Vec3 Up() const { return Rotation() * Vec3::Up(); }
    void Translate(Vec3 worldOffset) { SetPosition(Position() + worldOffset); }
    // Turns the object so that its forward axis points at the world point.
    void LookAt(Vec3 worldPoint, Vec3 up = Vec3::Up());
    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;

private:
    GameObject& _owner;
    Vec3 _localPosition;
    Quat _localRotation;
    Vec3 _localScale = Vec3::One();
};

class GameObject final : public Object {
public:
    explicit GameObject(std::string name = "GameObject");
    ~GameObject() override;

    std::string name;
    std::string tag = "Untagged";
    int layer = 0;

    Transform& transform() { return _transform; }
    const Transform& transform() const { return _transform; }

    bool ActiveSelf() const { return _activeSelf; }
    // Switched on, and so is every ancestor (kept up to date as flags and parents change).
    bool ActiveInHierarchy() const { return _activeInHierarchy; }
    // Switches the object on or off; components get OnEnable / OnDisable as their
    // effective state changes, and a switched-off object's routines end.
    void SetActive(bool active);
    bool CompareTag(std::string_view t) const { return tag == t; }

    // Hierarchy.
    GameObject* Parent() const { return _parent.Get(); }
    const std::vector<Ref<GameObject>>& Children() const { return _children; }
    // Re-parents; with keepWorld the world position, rotation and scale stay as they were.
    void SetParent(GameObject* parent, bool keepWorld = true);
    // A direct child by name, or a path of names separated by '/'.
    GameObject* FindChild(std::string_view nameOrPath) const;
    // Any descendant with that name, depth first.
    GameObject* FindDescendant(std::string_view name) const;
    GameObject* Root();

    // Components.
    const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }
    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;
    // Adds a component at run time: it awakes and is enabled at once, and starts before its
    // first update.
    template <class T, class... Args>
    T* AddComponent(Args&&... args);
    Component* AddComponent(std::unique_ptr<Component> component);

    bool IsKeptAcrossLoads() const { return _keepAcrossLoads; }

private:
    friend class World;
    friend class Transform;
    friend class Component;
    Transform _transform{*this};
    void RefreshActiveInHierarchy();
    bool _activeSelf = true;
    bool _activeInHierarchy = true;
    bool _keepAcrossLoads = false;
    bool _awoken = false;
    Ref<GameObject> _parent;
    std::vector<Ref<GameObject>> _children;
    std::vector<std::unique_ptr<Component>> _components;
};

}  // namespace platform

#include "platform/core/Component.h"

namespace platform {

template <class T>
T* GameObject::GetComponent() const {
    for (const auto& c : _components) {
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyPending()) return t;
    }
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> found;
    for (const auto& c : _components) {
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyPending()) found.push_back(t);
    }
    return found;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !ActiveInHierarchy()) return nullptr;
    if (T* own = GetComponent<T>()) return own;
    for (const auto& child : _children) {
        if (GameObject* c = child.Get()) {
            if (T* t = c->GetComponentInChildren<T>(includeInactive)) return t;
        }
    }
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> found;
    if (!includeInactive && !ActiveInHierarchy()) return found;
    for (T* t : GetComponents<T>()) found.push_back(t);
    for (const auto& child : _children) {
        if (GameObject* c = child.Get()) {
            for (T* t : c->GetComponentsInChildren<T>(includeInactive)) found.push_back(t);
        }
    }
    return found;
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (const GameObject* o = this; o; o = o->Parent()) {
        if (T* t = o->GetComponent<T>()) return t;
    }
    return nullptr;
}

template <class T, class... Args>
T* GameObject::AddComponent(Args&&... args) {
    return static_cast<T*>(AddComponent(std::make_unique<T>(std::forward<Args>(args)...)));
}

}  // namespace platform
