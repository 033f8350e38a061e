#pragma once
// Sprite units face where they walk: the sprite is mirrored by the side of the agent's
// destination. HeadLook mirrors it when the destination lies ahead in x (or level), HeadLookA
// when it lies behind, for sprites drawn facing the other way. Nothing changes before the
// battle's first one-second check.
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace platform {
class NavMeshAgent;
class SpriteVisual;
}  // namespace platform

class HeadLook : public platform::Component {
public:
    static void Register();

    void Update() override;

    // A sprite is mirrored in x by drawing it with a negative width.
    static bool IsMirrored(const platform::SpriteVisual& sprite);
    static void SetMirrored(platform::SpriteVisual& sprite, bool mirrored);

protected:
    // Whether the sprite is mirrored for a destination at `destinationX`.
    virtual bool MirrorFor(float destinationX, float ownX) const { return destinationX >= ownX; }

    platform::Ref<platform::NavMeshAgent> _agent;
    platform::Ref<platform::SpriteVisual> _spriteRenderer;
};

class HeadLookA : public HeadLook {
public:
    static void Register();

protected:
    bool MirrorFor(float destinationX, float ownX) const override { return destinationX < ownX; }
};
