/*
 * Flips a coin once in Start. Negating the scale, rather than setting it, keeps the object's size
 * and reverses any existing mirroring.
 */
#include "interface/decorations/RandomFlipX.h"

#include "platform/core/Random.h"
#include "platform/core/TypeRegistry.h"

using namespace platform;

void RandomFlipX::Register() { TypeRegistry::Register<RandomFlipX>("RandomFlipX"); }

void RandomFlipX::Start() {
    if (Random::Value() <= 0.5f) return;
    Vec3 scale = transform().LocalScale();
    scale.x = -scale.x;
    transform().SetLocalScale(scale);
}
