/*
 * Each frame turns the three speeds into a step by multiplying them by the frame time, then moves
 * the object along its own axes: speed 2 over 0.02 s gives 0.04 units.
 */
#include "interface/cameras/CameraControl.h"

#include "interface/cameras/CameraMath.h"
#include "platform/core/Time.h"
#include "platform/core/TypeRegistry.h"

using namespace platform;

void CameraControl::Register() {
    TypeRegistry::Register<CameraControl>("CameraControl")
        .Field("cameraMoveSpeed_x", &CameraControl::cameraMoveSpeed_x)
        .Field("cameraMoveSpeed_y", &CameraControl::cameraMoveSpeed_y)
        .Field("cameraMoveSpeed_z", &CameraControl::cameraMoveSpeed_z);
}

void CameraControl::Update() {
    const float dt = Time::DeltaTime();
    camera_math::MoveAlongOwnAxes(
        transform(), Vec3{cameraMoveSpeed_x, cameraMoveSpeed_y, cameraMoveSpeed_z} * dt);
}
