/*
 * Holds the current per-frame step as a member pointer. The two start methods, registered by name,
 * swap that pointer and change the rotation at once; Update then runs the chosen step until the
 * next swap.
 */
#include "interface/battle_screen/WeaponContainerUI.h"

#include "platform/core/Time.h"
#include "platform/core/TypeRegistry.h"

using namespace platform;

void WeaponContainerUI::Register() {
    TypeRegistry::Register<WeaponContainerUI>("WeaponContainerUI")
        .Method("StartActionRotate", &WeaponContainerUI::StartActionRotate)
        .Method("StartActionStill", &WeaponContainerUI::StartActionStill);
}

void WeaponContainerUI::StartActionRotate() {
    _action = &WeaponContainerUI::RotateStep;
    TurnAboutOwnUp(kRotateStartDegrees);
}

void WeaponContainerUI::StartActionStill() {
    _action = &WeaponContainerUI::StillStep;
    // Sets the world rotation, so a tilted parent does not tilt the resting preview.
    transform().SetRotation(Quat::Euler(0, 0, 0));
}

void WeaponContainerUI::Update() {
    // Null until a start method has run; the preview then keeps its scene rotation.
    if (_action) (this->*_action)();
}

void WeaponContainerUI::RotateStep() {
    TurnAboutOwnUp(kRotateDegreesPerSecond * Time::DeltaTime());
}

void WeaponContainerUI::StillStep() {}

void WeaponContainerUI::TurnAboutOwnUp(float degrees) {
    Transform& t = transform();
    t.SetLocalRotation(t.LocalRotation() * Quat::AngleAxis(degrees, Vec3::Up()));
}
