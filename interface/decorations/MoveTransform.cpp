/*
 * Advances the object by its direction scaled with the frame time. In Self space the step is first
 * rotated by the object, so its heading follows its turns.
 */
#include "interface/decorations/MoveTransform.h"

#include "platform/core/Time.h"

using namespace platform;

void MoveTransform::Register() {
    TypeRegistry::Register<MoveTransform>("MoveTransform")
        .Field("_direction", &MoveTransform::_direction)
        .Field("_space", &MoveTransform::_space);
}

void MoveTransform::Update() {
    Vec3 step = _direction * Time::DeltaTime();
    if (_space == MoveSpace::Self) step = transform().Rotation() * step;
    transform().SetPosition(transform().Position() + step);
}
