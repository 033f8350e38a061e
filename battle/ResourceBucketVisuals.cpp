/*
 * Blends the filling's local position and scale in a straight line between two poses set as
 * fields, one fraction driving both.
 */
#include "battle/ResourceBucketVisuals.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/TypeRegistry.h"

using namespace platform;

void ResourceBucketVisuals::Register() {
    using R = ResourceBucketVisuals;
    TypeRegistry::Register<R>("ResourceBucketVisuals")
        .Field("_fill", &R::_fill)
        .Field("_scaleEmpty", &R::_scaleEmpty)
        .Field("_scaleFull", &R::_scaleFull)
        .Field("_posEmpty", &R::_posEmpty)
        .Field("_posFull", &R::_posFull)
        .Method("SetFillPercent", &R::SetFillPercent);
}

void ResourceBucketVisuals::Start() { SetFillPercent(0); }

// Takes a fraction despite the name: 0.25 puts the filling a quarter of the way from empty to
// full, while 25 is clamped to 1 and shows it full.
void ResourceBucketVisuals::SetFillPercent(float fraction) {
    GameObject* fill = _fill.Get();
    if (!fill) return;
    const float f = std::clamp(fraction, 0.0f, 1.0f);
    fill->transform().SetLocalPosition(_posEmpty + (_posFull - _posEmpty) * f);
    fill->transform().SetLocalScale(_scaleEmpty + (_scaleFull - _scaleEmpty) * f);
}
