/*
 * Compares the screen's width with its height once, at the start, and moves the object to one of
 * two fixed local positions.
 */
#include "interface/cameras/CameraAspect.h"

#include "platform/core/TypeRegistry.h"
#include "platform/render/Camera.h"

using namespace platform;

namespace {
// A 3 : 2 screen counts as narrow.
constexpr float kWideRatio = 1.5f;
}  // namespace

void CameraAspect::Register() {
    TypeRegistry::Register<CameraAspect>("CameraAspect").Field("_camera", &CameraAspect::_camera);
}

void CameraAspect::Start() {
    _widePosition = {-112.2f, -2.2f, -42.4f};
    _narrowPosition = {-111.9f, 2.07f, -46.85f};
    // The casts keep the fraction: 1920 by 1080 gives about 1.78 and the wide position, while
    // exactly 1.5 gives the narrow one.
    const float ratio = static_cast<float>(Screen::Width()) / static_cast<float>(Screen::Height());
    transform().SetLocalPosition(ratio > kWideRatio ? _widePosition : _narrowPosition);
}
