#pragma once
// Keeps its sprite stacked by where it stands: every frame its sorting order is
// `sortingOrder` plus its world x position cut to a whole number, so sprites further right are
// drawn over those on their left.
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace platform {
class SpriteVisual;
}

class SortingOrderScript : public platform::Component {
public:
    static void Register();
    void Start() override;
    void Update() override;

    int sortingOrder = 0;

private:
    platform::Ref<platform::SpriteVisual> _spriteRenderer;
};
