#pragma once
// A scene's light, fog and background, set once when it starts: the main camera's background
// colour, the ambient light, the directional light (the object "Directional Light"), and the
// fog. The settings menu also sets the ambient colour at its start; of the two, the one that
// starts later decides.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/TypeRegistry.h"
#include "platform/render/Render.h"

// How the main camera clears its background. Our renderer draws no sky box, so both clear to
// the background colour.
enum class CameraClearMode { Skybox, SolidColor };

template <>
struct platform::EnumNames<CameraClearMode> {
    static const std::vector<std::string>& Get() {
        static const std::vector<std::string> names{"Skybox", "SolidColor"};
        return names;
    }
};

// The fog's fall-off, as scene data names it.
enum class SceneFogMode { Linear, Exponential, ExponentialSquared };

template <>
struct platform::EnumNames<SceneFogMode> {
    static const std::vector<std::string>& Get() {
        static const std::vector<std::string> names{"Linear", "Exponential", "ExponentialSquared"};
        return names;
    }
};

class AmbientLightSettings : public platform::Component {
public:
    static void Register();

    float ambientIntensity = 1;
    platform::Color backgroundColor;
    platform::Color lightDirectionalColor;
    float lightDirectionalIntensity = 1;
    platform::Color ambientLight;
    bool useFog = false;
    platform::Color fogColor;  // kept as scene data; the fog takes its colour from the terrain
    float fogStart = 100;
    float fogEnd = 300;

    void Start() override;

private:
    CameraClearMode _backgroundType = CameraClearMode::SolidColor;
    SceneFogMode _fogMode = SceneFogMode::Linear;
    float _fogDensity = 1;
};
