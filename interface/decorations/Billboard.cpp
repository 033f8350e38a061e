/*
 * Re-aims the object at the main camera's position on each update; with no main camera it keeps
 * its rotation.
 */
#include "interface/decorations/Billboard.h"

#include "platform/core/TypeRegistry.h"
#include "platform/render/Camera.h"

using namespace platform;

void Billboard::Register() { TypeRegistry::Register<Billboard>("Billboard"); }

void Billboard::Update() {
    if (const Camera* camera = Camera::Main()) {
        transform().LookAt(camera->transform().Position(), Vec3{0, -1, 0});
    }
}
