#pragma once
// A homing ball: when it appears it picks the nearest opponent of its side, flies to a point
// 2 units above it at 10 units per second and takes a random number of lives on arrival. It
// fades out when its target is gone or after 20 s.
#include "platform/core/Component.h"
#include "platform/core/Object.h"

class EnergyBall : public platform::Component {
public:
    static void Register();

    static constexpr float kSpeed = 10.0f;
    static constexpr float kAimHeight = 2.0f;
    static constexpr float kArrivalDistance = 0.2f;
    static constexpr float kLifetime = 20.0f;

    // Both must be called in the frame the ball is created, before it starts.
    void SetIsEnemy() { _isEnemy = true; }
    void SetIsArmy() { _isArmy = true; }

    void Start() override;
    void Update() override;

    platform::GameObject* Target() const { return _target.Get(); }

private:
    void ChooseTarget();
    void FlyTo(platform::GameObject& target);
    static void DamageOnArrival(platform::GameObject& target);
    void FadeOut();

    float _age = 0.0f;
    bool _isEnemy = false;
    bool _isArmy = false;
    platform::Ref<platform::GameObject> _target;
    bool _gone = false;  // faded out or arrived; the destroy takes effect at the end of the frame
};
