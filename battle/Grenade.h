#pragma once
// A thrown grenade: it bounces with a sound and explodes 1.3 s after it was created, taking
// lives from every opponent of its thrower's side closer than 14 units.
#include "platform/core/Component.h"

class Grenade : public platform::Component {
public:
    static void Register();

    // Filled by the thrower; copied, so the grenade keeps its side after the thrower died.
    bool IsArmy = false;
    bool IsZombie = false;

    static constexpr float kFuseSeconds = 1.3f;
    static constexpr float kBlastRadius = 14.0f;
    static constexpr float kBlastDamage = 4.1f;

    void Update() override;
    void OnCollisionEnter(const platform::Collision& collision) override;

    bool HasExploded() const { return _exploded; }

private:
    void Explode();

    float _timer = 0.0f;
    bool _exploded = false;
};
