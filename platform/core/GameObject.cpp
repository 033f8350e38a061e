/*
 * Works out world transforms from local ones by recursing through the parents, and keeps the
 * active state, the hierarchy links and the components of an object in step. World values are
 * computed on every call, so moving a parent moves its whole subtree with no further work. The
 * effective active flag is cached instead: SetActive and SetParent read it, refresh the subtree,
 * and run enable or disable callbacks only when it really changed and the object has awoken.
 */
#include "platform/core/GameObject.h"

#include <algorithm>

#include "platform/core/WorldState.h"

namespace platform {

// ---- Transform --------------------------------------------------------------------------

Vec3 Transform::Position() const {
    const GameObject* parent = _owner.Parent();
    // The parent's TransformPoint asks for its own world values, which recurse in turn up to the
    // root. An unrotated parent at (10, 0, 0) with scale 2 puts a local (1, 0, 0) at (12, 0, 0).
    return parent ? parent->transform().TransformPoint(_localPosition) : _localPosition;
}

Quat Transform::Rotation() const {
    const GameObject* parent = _owner.Parent();
    return parent ? parent->transform().Rotation() * _localRotation : _localRotation;
}

Vec3 Transform::LossyScale() const {
    const GameObject* parent = _owner.Parent();
    return parent ? Vec3::Scale(parent->transform().LossyScale(), _localScale) : _localScale;
}

void Transform::SetPosition(Vec3 world) {
    const GameObject* parent = _owner.Parent();
    _localPosition = parent ? parent->transform().InverseTransformPoint(world) : world;
}

void Transform::SetRotation(Quat world) {
    const GameObject* parent = _owner.Parent();
    // World is parent * local, so local is inverse(parent) * world, in that order. Normalizing
    // keeps rounding errors from piling up, since Inverse() relies on unit length.
    _localRotation =
        parent ? (parent->transform().Rotation().Inverse() * world).Normalized() : world;
}

void Transform::LookAt(Vec3 worldPoint, Vec3 up) {
    Vec3 dir = worldPoint - Position();
    // Closer than a millionth of a unit there is no usable direction, so the rotation stays as it
    // was.
    if (dir.SqrLength() < 1e-12f) return;
    SetRotation(Quat::LookRotation(dir, up));
}

Vec3 Transform::TransformPoint(Vec3 local) const {
    return Position() + Rotation() * Vec3::Scale(LossyScale(), local);
}

namespace {
// An axis scaled to zero maps back to 0 instead of infinity, which would spread through later
// positions.
float SafeInverse(float v) { return std::fabs(v) > 1e-9f ? 1.0f / v : 0.0f; }
}  // namespace

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
    Vec3 s = LossyScale();
    // Undoes TransformPoint in reverse: position first, then rotation, then scale. World x 12
    // under a parent at x 10 with scale 2 becomes 2, then 1.
    Vec3 unrotated = Rotation().Inverse() * (world - Position());
    return Vec3::Scale(unrotated, {SafeInverse(s.x), SafeInverse(s.y), SafeInverse(s.z)});
}

// ---- GameObject -------------------------------------------------------------------------

GameObject::GameObject(std::string name_) : name(std::move(name_)) {}

GameObject::~GameObject() = default;

void GameObject::RefreshActiveInHierarchy() {
    const GameObject* parent = Parent();
    // Set before the recursion, because each child reads its parent's cached flag.
    _activeInHierarchy = _activeSelf && (parent == nullptr || parent->_activeInHierarchy);
    for (const auto& child : _children) {
        if (GameObject* c = child.Get()) c->RefreshActiveInHierarchy();
    }
}

namespace {

// Calls the enable or disable callbacks of every object in the subtree whose effective
// state follows from `root` (objects switched off themselves are left alone).
void PropagateActivation(GameObject& object, bool nowActive, bool isRoot = true) {
    // A child switched off itself was inactive before and stays so, hence nothing below it changes
    // either.
    if (!isRoot && !object.ActiveSelf()) return;
    for (const auto& c : object.Components()) {
        if (c->IsDestroyPending()) continue;
        if (nowActive) {
            internal::RunAwakeAndEnable(*c);
        } else {
            internal::RunDisable(*c);
            internal::StopRoutinesOf(*c);
        }
    }
    for (const auto& child : object.Children()) {
        if (GameObject* c = child.Get()) PropagateActivation(*c, nowActive, false);
    }
}

}  // namespace

void GameObject::SetActive(bool active) {
    if (_activeSelf == active) return;
    bool wasActive = ActiveInHierarchy();
    _activeSelf = active;
    RefreshActiveInHierarchy();
    bool nowActive = ActiveInHierarchy();
    // Switching on a child of an inactive parent changes its own flag but not the effective one,
    // so no callback runs.
    if (_awoken && wasActive != nowActive) {
        PropagateActivation(*this, nowActive);
    }
}

void GameObject::SetParent(GameObject* parent, bool keepWorld) {
    if (parent == Parent()) return;
    for (GameObject* p = parent; p; p = p->Parent()) {
        if (p == this) return;  // never make an object its own ancestor
    }
    // Read before the link changes, because these getters go through Parent() and would otherwise
    // use the new parent.
    Vec3 worldPos = _transform.Position();
    Quat worldRot = _transform.Rotation();
    Vec3 worldScale = _transform.LossyScale();
    bool wasActive = ActiveInHierarchy();

    if (GameObject* old = Parent()) {
        auto& siblings = old->_children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), Ref<GameObject>(this)),
                       siblings.end());
    }
    _parent = parent;
    if (parent) parent->_children.push_back(this);

    if (keepWorld) {
        _transform.SetPosition(worldPos);
        _transform.SetRotation(worldRot);
        // Local scale is world scale over the parent's: world 6 under a parent of 2 is stored as
        // 3.
        Vec3 ps = parent ? parent->transform().LossyScale() : Vec3::One();
        _transform.SetLocalScale({worldScale.x * SafeInverse(ps.x), worldScale.y * SafeInverse(ps.y),
                                  worldScale.z * SafeInverse(ps.z)});
    }
    RefreshActiveInHierarchy();
    bool nowActive = ActiveInHierarchy();
    if (_awoken && wasActive != nowActive) PropagateActivation(*this, nowActive);
}

// Goes down one name per step and takes the first match among the children without backtracking:
// if the first "a" holds no "b", then "a/b" gives null even when a second "a" has one. An empty
// path also gives null.
GameObject* GameObject::FindChild(std::string_view path) const {
    const GameObject* current = this;
    while (!path.empty() && current) {
        auto slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const GameObject* next = nullptr;
        for (const auto& child : current->_children) {
            if (GameObject* c = child.Get(); c && c->name == part) {
                next = c;
                break;
            }
        }
        current = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<GameObject*>(current == this ? nullptr : current);
}

GameObject* GameObject::FindDescendant(std::string_view childName) const {
    for (const auto& child : _children) {
        GameObject* c = child.Get();
        if (!c) continue;
        if (c->name == childName) return c;
        // Searches this child's whole subtree before its next sibling, so a deep match can win
        // over a later direct child.
        if (GameObject* deeper = c->FindDescendant(childName)) return deeper;
    }
    return nullptr;
}

GameObject* GameObject::Root() {
    GameObject* o = this;
    while (GameObject* p = o->Parent()) o = p;
    return o;
}

Component* GameObject::AddComponent(std::unique_ptr<Component> component) {
    Component* c = component.get();
    // The owner is set before anything else can reach the component, since its Awake may already
    // use it. The object keeps ownership and the returned pointer is only borrowed.
    c->_gameObject = this;
    _components.push_back(std::move(component));
    internal::AddToPasses(*c);
    if (_awoken && ActiveInHierarchy()) internal::RunAwakeAndEnable(*c);
    return c;
}

}  // namespace platform
