#pragma once
// Scatters obstacles (cars, barriers, rubble, walls, fences) in a long strip from its object
// along +x, and in a short strip behind it. The object outlives scene loads and generates anew
// only when the stored level has changed: a retried battle keeps its scenery, a won one gets
// new scenery.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/TypeRegistry.h"

class ObstaclesGenerator : public platform::Component {
public:
    static void Register();

    static constexpr int kBackCount = 10;

    int Count = 60;
    int ZDistMax = 60;

    void Awake() override;
    void Start() override;

    // Schedules a generation when the stored level differs from the last one generated for.
    void Init();
    void Generate();
    // The navigation mesh is built before the obstacles come; once the clean-up volumes have
    // cleared the ways through, it is built again around the obstacles that stayed.
    void RebuildNavigation();

    int LastLevel() const { return _lastLevel; }

private:
    void MainStrip();
    void BackStrip();
    // One obstacle: the template draw, the two offsets and the sinking, in that order.
    struct Draws {
        int template_;
        float a;
        float b;
        float y;
    };
    Draws DrawCommon(platform::Vec3 origin);
    void Place(int templateIndex, platform::Vec3 position);

    std::vector<platform::TemplateRef> _obstaclesPrefabs;
    bool _translateRandomY = false;
    bool _random90Degree = false;
    int _lastLevel = -1;
    bool _translateSmallY = false;
    float _spacing = 4.0f;
    float _spacingFactor = 10.0f;
    float _delayTime = 0.01f;
    bool _backAlgo = true;
    bool _usePavement = false;
    float _pavementMin = 1.8f;
    float _pavementMax = 23.3f;
};
