#include "interface/battle_screen/FPSCounter.h"

#include <algorithm>
#include <string>

#include "platform/core/Time.h"
#include "platform/core/TypeRegistry.h"

using namespace platform;

namespace {

// Far beyond any real frame rate; keeps the conversion to an integer defined whatever the
// average does.
constexpr float kMaxShownRate = 1e9f;

}  // namespace

void FPSCounter::Register() {
    TypeRegistry::Register<FPSCounter>("FPSCounter").Field("_textFps", &FPSCounter::_textFps);
}

// A paused frame has no game time: it is left out, so the number shown holds still during a
// pause instead of climbing while the average decays.
void FPSCounter::Update() {
    const float delta = Time::DeltaTime();
    if (delta <= 0) return;
    _deltaAverage += (delta - _deltaAverage) * kSmoothing;
    const float rate = std::min(1.0f / _deltaAverage, kMaxShownRate);
    if (Text* label = _textFps.Get()) label->text = std::to_string(static_cast<long>(rate));
}
