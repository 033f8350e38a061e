/*
 * Publishes the component through a shared handle; the last started wins.
 */
#include "battle/SceneVisuals.h"

#include "platform/core/TypeRegistry.h"

void SceneVisuals::Register() { platform::TypeRegistry::Register<SceneVisuals>("SceneVisuals"); }

void SceneVisuals::Start() { Instance = this; }
