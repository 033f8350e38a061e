#pragma once
// Components: the behaviour attached to scene objects. The world calls, on its one thread:
// Awake and OnEnable when the component is created (or its object first switched on), Start
// once before its first Update (so after the set-up calls of whoever created it), then Update
// and LateUpdate every frame, OnDisable and OnDestroy at the end. A callback that throws is
// caught, logged with the object and the callback, and the frame goes on.
#include <string>
#include <string_view>

#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace platform {

class Component;
class GameObject;
class Transform;
struct TypeInfo;

namespace internal {
void RunAwakeAndEnable(Component& c);
void RunDisable(Component& c);
}  // namespace internal

// What a collision callback is told about the other body.
struct Collision {
    Ref<GameObject> other;
    Vec3 point;
    Vec3 normal;
    Vec3 relativeVelocity;
};

class Component : public Object {
public:
    Component() = default;
    ~Component() override = default;

    GameObject* gameObject() const { return _gameObject; }
    Transform& transform() const;
    const std::string& name() const;

    bool Enabled() const { return _enabled; }
    // Enabling or disabling calls OnEnable / OnDisable when the object is active.
    void SetEnabled(bool enabled);
    // Enabled, on an object that is active in the hierarchy.
    bool IsActiveAndEnabled() const;
    bool HasStarted() const { return _started; }

    // The registered name of this component's class ("Character"), or its C++ name.
    std::string TypeName() const;

    // Delayed calls by method name, in game time. The method must be registered in the
    // class's method table; an unknown name is logged and dropped.
    void Invoke(std::string_view method, float delaySeconds);
    void InvokeRepeating(std::string_view method, float delaySeconds, float repeatSeconds);
    void CancelInvoke();
    void CancelInvoke(std::string_view method);
    bool IsInvoking() const;
    bool IsInvoking(std::string_view method) const;
    // Runs a registered method by name now (animation events and buttons use this too).
    // Returns false, after logging, when the class has no such method.
    bool SendMessage(std::string_view method);

    void StartCoroutine(Routine routine);
    void StopAllCoroutines();

    // Callbacks.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void FixedUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(GameObject& /*other*/) {}
    virtual void OnTriggerStay(GameObject& /*other*/) {}
    virtual void OnTriggerExit(GameObject& /*other*/) {}
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}

private:
    friend class World;
    friend class GameObject;
    friend void internal::RunAwakeAndEnable(Component& c);
    friend void internal::RunDisable(Component& c);
    GameObject* _gameObject = nullptr;
    bool _enabled = true;
    bool _awoken = false;
    bool _started = false;
    bool _enableCalled = false;  // OnEnable ran and OnDisable has not yet
};

}  // namespace platform

#include "platform/core/GameObject.h"
