#pragma once
// The root of an obstacle generator object: the terrain kind it was made for, and the call
// that starts all its strips.
#include "battle/TerrainType.h"
#include "platform/core/Component.h"

class ObstacleGeneratorRoot : public platform::Component {
public:
    static void Register();

    TerrainType BackgroundType = TerrainType::Forest;

    // Init() on every active strip generator of this object and its descendants.
    void Init();
};
