/*
 * Multiplies a step onto the current local rotation, so turns add up unless something resets the
 * rotation between frames.
 */
#include "battle/LateRotate.h"

#include "platform/core/GameObject.h"
#include "platform/core/TypeRegistry.h"

using namespace platform;

void LateRotate::Register() {
    TypeRegistry::Register<LateRotate>("LateRotate").Field("_rotation", &LateRotate::_rotation);
}

void LateRotate::LateUpdate() {
    Transform& t = transform();
    t.SetLocalRotation(t.LocalRotation() * Quat::Euler(_rotation));
}
