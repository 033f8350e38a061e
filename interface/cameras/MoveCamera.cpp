/*
 * Casts a ray from the main camera through the pointer each frame. When a press hits anything at
 * all, _root becomes the object that the drag moves, and the main camera is put under it.
 */
#include "interface/cameras/MoveCamera.h"

#include <limits>

#include "interface/cameras/Inertia.h"
#include "interface/cameras/Pointer.h"
#include "platform/core/TypeRegistry.h"
#include "platform/render/Camera.h"

using namespace platform;

void MoveCamera::Register() {
    TypeRegistry::Register<MoveCamera>("MoveCamera")
        .Field("inertia", &MoveCamera::inertia)
        .Field("_root", &MoveCamera::_root);
}

void MoveCamera::Update() {
    Camera* camera = Camera::Main();
    if (!camera) return;
    const Pointer pointer = Pointer::Read();
    _ray = camera->ScreenPointToRay(pointer.position);
    const bool hit = Physics::Raycast(_ray, std::numeric_limits<float>::infinity(), &_hit);
    if (!hit || !pointer.down) return;
    Inertia* drag = inertia.Get();
    GameObject* root = _root.Get();
    // Checked together before either change, so the drag target and the camera's parent switch as
    // a pair or not at all.
    if (!drag || !root) return;
    drag->refObject = root;
    camera->gameObject()->SetParent(root, true);
}
