/*
 * Moves the object a little on each update. The step is built in the object's own axes and then
 * rotated, so turning the object also turns its drift.
 */
#include "interface/decorations/CloudsControl.h"

#include "platform/core/Time.h"
#include "platform/core/TypeRegistry.h"

using namespace platform;

void CloudsControl::Register() {
    TypeRegistry::Register<CloudsControl>("CloudsControl")
        .Field("cloudsMoveSpeed_x", &CloudsControl::cloudsMoveSpeed_x)
        .Field("cloudsMoveSpeed_z", &CloudsControl::cloudsMoveSpeed_z);
}

void CloudsControl::Update() {
    const float dt = Time::DeltaTime();
    const Vec3 step{cloudsMoveSpeed_x * dt, 0, cloudsMoveSpeed_z * dt};
    transform().SetPosition(transform().Position() + transform().Rotation() * step);
}
