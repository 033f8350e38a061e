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

// The rate of a frame is one over the real time it took, as measured: the game's own frame
// time is clamped for the simulation, and a slow frame must still read as slow here. A paused
// frame has no game time; it is left out, so a pause does not spoil the interval it falls in,
// and the interval waits for the game to run again.
void HUDFPS::Update() {
    const float delta = Time::DeltaTime();
    if (delta <= 0) return;
    _timeLeft -= delta;
    _accumulated += 1.0f / Time::MeasuredDeltaTime();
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
