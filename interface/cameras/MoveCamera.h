#pragma once
// Hands the drag camera over to a fixed rig: the first press on anything with a collider makes
// `_root` the object that Inertia moves and puts the main camera under it (keeping where the
// camera is). Nothing hands it back; later presses repeat the same assignment.
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/physics/Physics.h"

class Inertia;

class MoveCamera : public platform::Component {
public:
    static void Register();

    platform::Ref<Inertia> inertia;

    void Update() override;

private:
    platform::Ray _ray;
    platform::RaycastHit _hit;
    platform::Ref<platform::GameObject> _root;
};
