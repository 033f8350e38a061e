#pragma once
// The frame-rate meter of the battle: averages the frame rate over intervals of game time,
// shows it in its text label, coloured by how smooth the game runs, and publishes it in `fps`
// for the battle (the wizard summons only while the game runs smoothly enough).
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/ui/UI.h"

class HUDFPS : public platform::Component {
public:
    static void Register();

    // The last measured frame rate: 0 until a meter has finished its first interval. It
    // belongs to no scene and keeps its value while no meter runs.
    static inline float fps = 0;

    static constexpr platform::Color kSlowColor{1, 0, 0, 1};            // below 10
    static constexpr platform::Color kUnsteadyColor{1, 0.92f, 0.016f, 1};  // 10 to below 30
    static constexpr platform::Color kSmoothColor{0, 1, 0, 1};          // 30 and more

    // Seconds of game time per averaging interval.
    float updateInterval = 0.5f;

    void Start() override;
    void Update() override;

    // The label text of a measured rate, "59.87 FPS".
    static std::string FormatRate(float rate);
    static platform::Color RateColor(float rate);

private:
    void FinishInterval();

    float _accumulated = 0;
    int _frames = 0;
    float _timeLeft = 0;
    platform::Ref<platform::Text> _text;
};
