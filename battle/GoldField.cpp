/*
 * Drops a fixed number of piles at random points of a flat square centred on the object, each with
 * its own random heading. The loop runs once, in Start, and keeps no hold on the piles it spawned.
 */
#include "battle/GoldField.h"

#include "battle/ResourceSpawner.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/TypeRegistry.h"

using namespace platform;

void GoldField::Register() {
    TypeRegistry::Register<GoldField>("GoldField")
        .Field("_isPlayerGold", &GoldField::_isPlayerGold)
        .Field("_spread", &GoldField::_spread);
}

void GoldField::Start() {
    for (int i = 0; i < kPileCount; ++i) {
        const Vec3 p = transform().Position();
        const float dx = Random::Range(-_spread, _spread);
        const float dz = Random::Range(-_spread, _spread);
        GameObject* pile = ResourceSpawner::Spawn(kPileTemplate, {p.x + dx, p.y, p.z + dz});
        Transform& t = pile->transform();
        const auto degrees = static_cast<float>(Random::Range(0, 360));
        // Multiplied onto the spawned rotation, so a tilt built into the template survives and
        // only the heading varies.
        t.SetLocalRotation(t.LocalRotation() * Quat::Euler(0, degrees, 0));
    }
}
