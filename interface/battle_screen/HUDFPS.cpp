#include "interface/battle_screen/HUDFPS.h"

#include <cstdio>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/TypeRegistry.h"

using namespace platform;

void HUDFPS::Register() {
    TypeRegistry::Register<HUDFPS>("HUDFPS")
        .Field("updateInterval", &HUDFPS::updateInterval)
        .Field("_text", &HUDFPS::_text);
}

void HUDFPS::Start() {
    Text* own = gameObject()->GetComponent<Text>();
    if (!own) {
        Log::Info("UtilityFramesPerSecond needs a Text component!");
        SetEnabled(false);
        return;
    }
    if (_text.IsEmpty()) _text = own;
    _timeLeft = updateInterval;
}

// The rate of a frame is the time scale over its game time, which is the real rate at any
// time scale. A paused frame has no game time and no rate; it is left out, so a pause does not
// spoil the interval it falls in, and the interval waits for the game to run again.
void HUDFPS::Update() {
    const float delta = Time::DeltaTime();
    if (delta <= 0) return;
    _timeLeft -= delta;
    _accumulated += Time::TimeScale() / delta;
    ++_frames;
    if (_timeLeft <= 0) FinishInterval();
}

// The time by which the last frame overshot is not carried into the next interval.
void HUDFPS::FinishInterval() {
    fps = _accumulated / static_cast<float>(_frames);
    if (Text* label = _text.Get()) {
        label->text = FormatRate(fps);
        label->color = RateColor(fps);
    }
    _accumulated = 0;
    _frames = 0;
    _timeLeft = updateInterval;
}

std::string HUDFPS::FormatRate(float rate) {
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%.2f FPS", static_cast<double>(rate));
    return buffer;
}

Color HUDFPS::RateColor(float rate) {
    if (rate < 10) return kSlowColor;
    if (rate < 30) return kUnsteadyColor;
    return kSmoothColor;
}
