#include "interface/decorations/WaterFade.h"

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/TypeRegistry.h"
#include "platform/render/Render.h"

using namespace platform;

void WaterFade::Register() {
    TypeRegistry::Register<WaterFade>("WaterFade")
        .Field("_material", &WaterFade::_material)
        .Field("_speed", &WaterFade::_speed);
}

// A speed of 0 or less would never reach the other end: the water stays as it is.
void WaterFade::Start() {
    if (_speed <= 0) {
        Log::Error("WaterFade on '" + name() + "': _speed must be above 0; the water stays");
        return;
    }
    BeginFadeIn();
}

void WaterFade::Update() {
    if (_step) (this->*_step)();
}

void WaterFade::BeginFadeIn() {
    SetAlpha(0);
    _step = &WaterFade::FadeInStep;
}

void WaterFade::FadeInStep() {
    SetAlpha(Alpha() + Time::DeltaTime() * _speed);
    if (Alpha() > 1) BeginFadeOut();
}

void WaterFade::BeginFadeOut() {
    SetAlpha(1);
    _step = &WaterFade::FadeOutStep;
}

void WaterFade::FadeOutStep() {
    SetAlpha(Alpha() - Time::DeltaTime() * _speed);
    if (Alpha() < 0) BeginFadeIn();
}

// White with the alpha: the surface's own tint is white water light.
void WaterFade::SetAlpha(float alpha) {
    if (SpriteVisual* water = _material.Get()) water->color = Color{1, 1, 1, alpha};
}

float WaterFade::Alpha() const {
    const SpriteVisual* water = _material.Get();
    return water ? water->color.a : 0;
}
