/*
 * Keeps one number, the amount left, and derives the pile's visible size from it. Start draws the
 * amount and lists the pile, each collecting call lowers it and rescales, and falling below zero
 * removes the pile.
 */
#include "battle/GoldResource.h"

#include <algorithm>

#include "battle/GameModel.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/World.h"

using namespace platform;

namespace {
// Taken per call for one frame's time: with one call a frame, an amount of 1.0 lasts about 100
// seconds.
constexpr float kCollectPerSecond = 0.01f;
// A pile's draw is lifted by this much, so most piles are full size and none is tiny.
constexpr float kRemainingLift = 0.3f;
}  // namespace

void GoldResource::Register() {
    TypeRegistry::Register<GoldResource>("GoldResource")
        .Field("_maxScale", &GoldResource::_maxScale)
        .Field("_minScale", &GoldResource::_minScale)
        .Field("_container", &GoldResource::_container)
        .Field("_resourceRemaining", &GoldResource::_resourceRemaining)
        .Method("CollectResource", &GoldResource::CollectResource)
        .Method("DestroyGold", &GoldResource::DestroyGold);
}

// The draw replaces any amount set through the registered field.
void GoldResource::Start() {
    GameModel::GoldResources.push_back(gameObject());
    _resourceRemaining = Random::Value() + kRemainingLift;
    UpdateScale();
}

void GoldResource::UpdateScale() {
    GameObject* container = _container.Get();
    if (!container) return;
    // Amounts above 1 show at full size, so a pile of 1.2 shrinks visibly only after 0.2 is gone.
    // With the default scales, 0.5 gives 0.3 + 0.7 * 0.5 = 0.65.
    const float t = std::clamp(_resourceRemaining, 0.0f, 1.0f);
    const float s = _minScale + (_maxScale - _minScale) * t;
    container->transform().SetLocalScale({s, s, s});
}

void GoldResource::CollectResource() {
    _resourceRemaining -= Time::DeltaTime() * kCollectPerSecond;
    UpdateScale();
    if (_resourceRemaining < 0) DestroyGold();
}

void GoldResource::DestroyGold() {
    const Ref<GameObject> self(gameObject());
    std::erase(GameModel::GoldResources, self);
    World::Destroy(gameObject());
}
