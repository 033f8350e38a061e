/*
 * Draws one factor in Start and uses it for all three axes. It replaces the local scale instead of
 * multiplying it, so any earlier size is lost.
 */
#include "interface/decorations/SetRandomScale.h"

#include "platform/core/Random.h"
#include "platform/core/TypeRegistry.h"

using namespace platform;

void SetRandomScale::Register() {
    TypeRegistry::Register<SetRandomScale>("SetRandomScale")
        .Field("_minScale", &SetRandomScale::_minScale)
        .Field("_maxScale", &SetRandomScale::_maxScale);
}

void SetRandomScale::Start() {
    const float s = Random::Range(_minScale, _maxScale);
    transform().SetLocalScale(Vec3{s, s, s});
}
