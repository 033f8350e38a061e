/*
 * Passes one Init call on to the active strip generators below it, each of which decides for
 * itself whether to generate.
 */
#include "battle/ObstacleGeneratorRoot.h"

#include "battle/ObstaclesGenerator.h"
#include "platform/core/GameObject.h"
#include "platform/core/TypeRegistry.h"

using namespace platform;

void ObstacleGeneratorRoot::Register() {
    TypeRegistry::Register<ObstacleGeneratorRoot>("ObstacleGeneratorRoot")
        .Field("BackgroundType", &ObstacleGeneratorRoot::BackgroundType)
        .Method("Init", &ObstacleGeneratorRoot::Init);
}

void ObstacleGeneratorRoot::Init() {
    for (ObstaclesGenerator* strip : gameObject()->GetComponentsInChildren<ObstaclesGenerator>()) {
        // Repeated calls do nothing more while the stored level is unchanged.
        if (strip->IsActiveAndEnabled()) strip->Init();
    }
}
