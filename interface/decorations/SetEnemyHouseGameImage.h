#pragma once
// Shows the picture of the mission being played (the one the map's location button chose) on
// a sprite of the battle scene; without one the sprite keeps its picture.
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace platform {
class SpriteVisual;
}

class SetEnemyHouseGameImage : public platform::Component {
public:
    static void Register();
    void Start() override;

private:
    platform::Ref<platform::SpriteVisual> _spriteRenderer;
};
