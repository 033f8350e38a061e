/*
 * Looks up the main camera afresh on each update and turns toward it; without one the rotation
 * stays unchanged.
 */
#include "interface/decorations/BillboardA.h"

#include "platform/core/TypeRegistry.h"
#include "platform/render/Camera.h"

using namespace platform;

void BillboardA::Register() { TypeRegistry::Register<BillboardA>("BillboardA"); }

void BillboardA::Update() {
    if (const Camera* camera = Camera::Main()) {
        transform().LookAt(camera->transform().Position(), Vec3::Up());
    }
}
