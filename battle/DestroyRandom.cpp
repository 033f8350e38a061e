#include "battle/DestroyRandom.h"

#include "platform/core/Random.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/World.h"

using namespace platform;

void DestroyRandom::Register() {
    TypeRegistry::Register<DestroyRandom>("DestroyRandom")
        .Field("_additional", &DestroyRandom::_additional);
}

void DestroyRandom::Start() {
    if (Random::Value() <= 0.5f) return;
    // Entries whose object is already gone read as null and are skipped by Destroy.
    for (const Ref<GameObject>& extra : _additional) World::Destroy(extra.Get());
    World::Destroy(gameObject());
}
