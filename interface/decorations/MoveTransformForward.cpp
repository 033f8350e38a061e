/*
 * Registers the component and exposes its stored direction as a field.
 */
#include "interface/decorations/MoveTransformForward.h"

#include "platform/core/TypeRegistry.h"

void MoveTransformForward::Register() {
    platform::TypeRegistry::Register<MoveTransformForward>("MoveTransformForward")
        .Field("_direction", &MoveTransformForward::_direction);
}
