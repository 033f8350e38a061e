/*
 * Schedules the object's removal once, at start, by passing the delay to World::Destroy instead of
 * counting frames.
 */
#include "battle/DeleteParticles.h"

#include "platform/core/TypeRegistry.h"
#include "platform/core/World.h"

void DeleteParticles::Register() {
    platform::TypeRegistry::Register<DeleteParticles>("DeleteParticles")
        .Field("lifetime", &DeleteParticles::lifetime);
}

void DeleteParticles::Start() { platform::World::Destroy(gameObject(), lifetime); }
