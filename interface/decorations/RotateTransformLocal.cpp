/*
 * Adds a small turn to the local rotation on each update. The right-hand multiplication makes the
 * angles count about the object's current axes, not its parent's.
 */
#include "interface/decorations/RotateTransformLocal.h"

#include "platform/core/Time.h"
#include "platform/core/TypeRegistry.h"

using namespace platform;

void RotateTransformLocal::Register() {
    TypeRegistry::Register<RotateTransformLocal>("RotateTransformLocal")
        .Field("_rotation", &RotateTransformLocal::_rotation);
}

void RotateTransformLocal::Update() {
    const float dt = Time::DeltaTime();
    transform().SetLocalRotation(transform().LocalRotation() * Quat::Euler(_rotation * dt));
}
