#pragma once
// The projectile of bowmen and gunners (arrow, bullet, bolt). The shooter creates it, fills in
// its owner and side, and launches it with a force; the physics flies it. It stops at the first
// unit tagged "Enemy" (other than its shooter) or at the battle ground, shows its hit effect and,
// when the template enables it, takes lives from the opponents of its side around the impact.
// It lives 1.5 s whatever happens.
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/TypeRegistry.h"

class Arrow : public platform::Component {
public:
    static void Register();

    // Filled by the shooter right after creating the arrow. The side is copied, so the arrow
    // keeps hurting the right units after its shooter died.
    platform::Ref<platform::GameObject> arrowOwner;
    bool IsZombie = false;  // shot by an enemy unit
    bool IsArmy = false;    // shot by a third-side unit

    void Start() override;
    void OnTriggerEnter(platform::GameObject& other) override;

    bool HitFxSpawned() const { return _hitFxSpawned; }

private:
    bool IsOpponent(const platform::GameObject& other) const;
    void StickInto(platform::GameObject& unit);
    void DetachParticles();
    void SpawnHitFx();
    void ApplySplash();

    bool _destroyOnEnemyCollision = false;
    platform::TemplateRef _hitFx;
    bool _hitFxSpawned = false;
    platform::Ref<platform::GameObject> _detachableParticles;  // trail left behind on impact
    bool _splashDamage = false;
    float _splashDamageRadius = 20.0f;
    float _splashDamageAmount = 20.0f;
};
