#pragma once
// A gold pile on the battlefield. It takes a random size when it starts and keeps a place in
// the battle's list of live piles until it is removed.
#include "platform/core/Component.h"
#include "platform/core/Object.h"

class GoldResource : public platform::Component {
public:
    static void Register();

    void Start() override;

    // Takes one frame's share of the pile; the pile goes once it is used up.
    void CollectResource();
    // Out of the list of live piles, and the pile's object destroyed.
    void DestroyGold();

    float ResourceRemaining() const { return _resourceRemaining; }

private:
    void UpdateScale();

    float _maxScale = 1.0f;
    float _minScale = 0.3f;
    platform::Ref<platform::GameObject> _container;  // the part that is scaled; optional
    float _resourceRemaining = 1.0f;
};
