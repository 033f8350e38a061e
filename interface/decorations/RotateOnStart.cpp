/*
 * Applies one random turn in Start. Multiplying on the right adds it to the existing local
 * rotation instead of replacing that.
 */
#include "interface/decorations/RotateOnStart.h"

#include "platform/core/Random.h"
#include "platform/core/TypeRegistry.h"

using namespace platform;

void RotateOnStart::Register() { TypeRegistry::Register<RotateOnStart>("RotateOnStart"); }

void RotateOnStart::Start() {
    const float degrees = static_cast<float>(Random::Range(0, 360));
    transform().SetLocalRotation(transform().LocalRotation() * Quat::Euler(0, degrees, 0));
}
