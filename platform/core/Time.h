#pragma once
// Game time. Frame time and level time are scaled by the time scale (0 pauses the game);
// unscaled time runs on. The time scale belongs to the process and survives scene loads.
#include <cstdint>

namespace platform {

class Time {
public:
    static float DeltaTime();          // game seconds of the current frame
    static float UnscaledDeltaTime();  // real seconds of the current frame
    // Real seconds the current frame took as measured, before the window loop's clamp: what a
    // frame-rate meter must read, so that a slow frame shows as slow. Equal to
    // UnscaledDeltaTime where nothing was clamped (headless runs, tests).
    static float MeasuredDeltaTime();
    static float GameTime();           // game seconds since the process started
    static float TimeSinceLevelLoad(); // game seconds since the active scene was loaded
    static float UnscaledTime();       // real seconds since the process started
    static float TimeScale();
    static void SetTimeScale(float scale);
    static std::int64_t FrameCount();

    // The window loop never feeds a longer frame than this into the game, so a stall
    // (a window drag, a debugger break) does not make units jump.
    static constexpr float kMaxFrameDelta = 0.1f;
    static float ClampFrameDelta(float realSeconds);
    // The window loop notes the measured length of the frame it is about to step with a
    // clamped time; the next frame reports it as MeasuredDeltaTime.
    static void NoteMeasuredFrame(float realSeconds);

    // Step of the headless loop and of the physics.
    static constexpr float kFixedDelta = 1.0f / 60.0f;

private:
    friend class World;
    static void BeginFrame(float realSeconds);
    static void ResetLevelTime();
    static void ResetAll();
};

}  // namespace platform
