/*
 * Calls the Register method of each camera component in turn; a component added later needs its
 * own call here to be registered with them.
 */
#include "interface/cameras/CameraTypes.h"

#include "interface/cameras/CamController.h"
#include "interface/cameras/CameraAspect.h"
#include "interface/cameras/CameraControl.h"
#include "interface/cameras/Inertia.h"
#include "interface/cameras/MoveCamera.h"
#include "interface/cameras/SmoothCameraOrbit.h"

void RegisterCameraTypes() {
    Inertia::Register();
    MoveCamera::Register();
    CameraAspect::Register();
    CameraControl::Register();
    CamController::Register();
    SmoothCameraOrbit::Register();
}
