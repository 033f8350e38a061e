/*
 * Keeps one process-wide clock that BeginFrame moves forward and that the getters and the routine
 * waits read. A frame's measured length has to be noted before the BeginFrame it belongs to, which
 * uses it up. Times add up in double and narrow to float only in the public getters.
 */
#include "platform/core/Time.h"

#include <algorithm>

#include "platform/core/Routine.h"

namespace platform {
namespace {

struct Clock {
    double gameTime = 0;
    double levelStart = 0;
    double unscaledTime = 0;
    float delta = 0;
    float unscaledDelta = 0;
    float measuredDelta = 0;
    float notedMeasured = -1;  // set by the window loop for the next frame only
    float scale = 1;
    std::int64_t frames = 0;
};

Clock& TheClock() {
    static Clock clock;
    return clock;
}

}  // namespace

float Time::DeltaTime() { return TheClock().delta; }
float Time::UnscaledDeltaTime() { return TheClock().unscaledDelta; }
float Time::MeasuredDeltaTime() { return TheClock().measuredDelta; }
float Time::GameTime() { return static_cast<float>(TheClock().gameTime); }
float Time::TimeSinceLevelLoad() {
    return static_cast<float>(TheClock().gameTime - TheClock().levelStart);
}
float Time::UnscaledTime() { return static_cast<float>(TheClock().unscaledTime); }
float Time::TimeScale() { return TheClock().scale; }
void Time::SetTimeScale(float scale) { TheClock().scale = std::max(0.0f, scale); }
std::int64_t Time::FrameCount() { return TheClock().frames; }

float Time::ClampFrameDelta(float realSeconds) {
    return std::clamp(realSeconds, 0.0f, kMaxFrameDelta);
}

void Time::NoteMeasuredFrame(float realSeconds) {
    TheClock().notedMeasured = std::max(0.0f, realSeconds);
}

// With 0.25 noted, 0.1 passed in and a scale of 0.5, the frame measures 0.25, lasts 0.1 unscaled
// and adds 0.05 to game time.
void Time::BeginFrame(float realSeconds) {
    Clock& c = TheClock();
    c.unscaledDelta = std::max(0.0f, realSeconds);
    c.measuredDelta = c.notedMeasured >= 0 ? std::max(c.notedMeasured, c.unscaledDelta)
                                           : c.unscaledDelta;
    // Zero is a valid note, so a negative value marks none.
    c.notedMeasured = -1;
    c.delta = c.unscaledDelta * c.scale;
    c.unscaledTime += c.unscaledDelta;
    c.gameTime += c.delta;
    ++c.frames;
}

// Moves the mark, not gameTime, so wake times that waiting routines hold stay valid.
void Time::ResetLevelTime() { TheClock().levelStart = TheClock().gameTime; }

void Time::ResetAll() { TheClock() = Clock{}; }

namespace detail {
double GameTimeNow() { return TheClock().gameTime; }
double RealTimeNow() { return TheClock().unscaledTime; }
}  // namespace detail

}  // namespace platform
