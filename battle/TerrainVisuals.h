#pragma once
// The battlefield's ground at every battle start: no fog, the ground colour and fog colour of
// the battle's terrain look, a random turn of the decorative terrain from level 5 on, the
// battle's terrain kind in GameModel, and the obstacle generator of that kind (kept from the
// last battle when it is still the right one).
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace platform {
class GroundVisual;
}

class TerrainVisuals : public platform::Component {
public:
    static void Register();

    // The look that every battle uses (the city look).
    static constexpr int kCityLook = 2;
    static constexpr const char* kGeneratorName = "ObstaclesGenerator";
    static constexpr const char* kGeneratorTemplate = "Game/ObstaclesGenerator";

    void Start() override;

    void NewValues();
    // Ground colour and fog colour of look `index`; an index outside either list is logged and
    // that part left as it is.
    void SetGround(int index);
    void ApplyCityTerrain();

    static float Rotation() { return _rotation; }

private:
    void Turn(platform::GameObject& terrain) const;
    platform::GameObject* EnsureGenerator() const;

    std::vector<platform::Color> _groundMaterials;  // ground colour per terrain look
    std::vector<platform::Color> _fogColors;        // fog colour per terrain look
    std::vector<platform::Ref<platform::GroundVisual>> _terrainRenderers;
    std::vector<platform::Ref<platform::GameObject>> _additionalTerrains;

    static inline float _rotation = 0.0f;  // degrees, drawn at every start
};
