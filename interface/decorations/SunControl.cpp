/*
 * Builds one small turn from both speeds on each update and multiplies it onto the local rotation
 * from the right, so it acts about the object's already turned axes.
 */
#include "interface/decorations/SunControl.h"

#include "platform/core/Time.h"
#include "platform/core/TypeRegistry.h"

using namespace platform;

void SunControl::Register() {
    TypeRegistry::Register<SunControl>("SunControl")
        .Field("sunRotationSpeed_x", &SunControl::sunRotationSpeed_x)
        .Field("sunRotationSpeed_y", &SunControl::sunRotationSpeed_y);
}

void SunControl::Update() {
    const float dt = Time::DeltaTime();
    const Quat turn = Quat::Euler(sunRotationSpeed_x * dt, sunRotationSpeed_y * dt, 0);
    transform().SetLocalRotation(transform().LocalRotation() * turn);
}
