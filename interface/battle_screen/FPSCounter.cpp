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
// pause instead of climbing while the average decays. The average is of the real frame time
// as measured, not of the game's clamped (and scaled) one, so a slow frame shows.
void FPSCounter::Update() {
    if (Time::DeltaTime() <= 0) return;
    const float frame = Time::MeasuredDeltaTime();
    _deltaAverage += (frame - _deltaAverage) * kSmoothing;
    const float rate = std::min(1.0f / _deltaAverage, kMaxShownRate);
    if (Text* label = _textFps.Get()) label->text = std::to_string(static_cast<long>(rate));
}
