#include "battle/DeleteParticles.h"

#include "platform/TypeRegistry.h"
#include "platform/World.h"

void DeleteParticles::Register() {
    platform::TypeRegistry::Register<DeleteParticles>("DeleteParticles")
        .Field("lifetime", &DeleteParticles::lifetime);
}

void DeleteParticles::Start() { platform::World::Destroy(gameObject(), lifetime); }
