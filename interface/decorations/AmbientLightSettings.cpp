/*
 * Copies the scene's values into the main camera and the shared RenderSettings a single time, in
 * Start. Changing a field after that does not reach the renderer, because nothing here runs again.
 */
#include "interface/decorations/AmbientLightSettings.h"

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"

using namespace platform;

namespace {
// Translates by name rather than by cast, so the two enums need not list their modes in the same
// order. Linear, and any value outside the enum, takes the default case.
FogMode ToRenderFog(SceneFogMode mode) {
    switch (mode) {
        case SceneFogMode::Exponential: return FogMode::Exponential;
        case SceneFogMode::ExponentialSquared: return FogMode::ExponentialSquared;
        default: return FogMode::Linear;
    }
}
}  // namespace

void AmbientLightSettings::Register() {
    using A = AmbientLightSettings;
    TypeRegistry::Register<AmbientLightSettings>("AmbientLightSettings")
        .Field("ambientIntensity", &A::ambientIntensity)
        .Field("backgroundColor", &A::backgroundColor)
        .Field("lightDirectionalColor", &A::lightDirectionalColor)
        .Field("lightDirectionalIntensity", &A::lightDirectionalIntensity)
        .Field("ambientLight", &A::ambientLight)
        .Field("useFog", &A::useFog)
        .Field("fogColor", &A::fogColor)
        .Field("fogStart", &A::fogStart)
        .Field("fogEnd", &A::fogEnd)
        .Field("_backgroundType", &A::_backgroundType)
        .Field("_fogMode", &A::_fogMode)
        .Field("_fogDensity", &A::_fogDensity);
}

void AmbientLightSettings::Start() {
    Camera* camera = Camera::Main();
    // Without a main camera just the background is skipped; light and fog are still set.
    if (camera) camera->backgroundColor = backgroundColor;
    RenderSettings::ambientIntensity = ambientIntensity;
    RenderSettings::ambientColor = ambientLight;
    // The renderer has one directional light; the scene's "Directional Light" stands for it.
    if (World::Find("Directional Light")) {
        // If the object is absent, the light keeps whatever values it had before.
        RenderSettings::lightColor = lightDirectionalColor;
        RenderSettings::lightIntensity = lightDirectionalIntensity;
    }
    RenderSettings::fog = useFog;
    RenderSettings::fogMode = ToRenderFog(_fogMode);
    RenderSettings::fogStartDistance = fogStart;
    RenderSettings::fogEndDistance = fogEnd;
    RenderSettings::fogDensity = _fogDensity;
    // The enum value is the index, so this order has to follow SceneFogMode: ExponentialSquared is
    // 2 and picks the third name. A new mode needs a name here too.
    static const char* const kFogNames[] = {"Linear", "Exponential", "ExponentialSquared"};
    Log::Info(std::string("AmbientLightSettings: fog mode ") +
              kFogNames[static_cast<int>(_fogMode)]);
}
