#pragma once
// Creates scene objects from the object templates stored under resource paths
// ("Game/Explosion", "EnemyArmies/EnemyArmyLevel3"). Every path the game uses must exist in the
// resource folders: a missing one, or one that holds something other than an object template
// (a picture), throws platform::MissingTemplateError, which ends the caller's current step.
#include <string_view>

#include "platform/core/GameObject.h"
#include "platform/core/Math.h"

class ResourceSpawner {
public:
    ResourceSpawner() = delete;

    // A copy of the template at `position`, upright (identity rotation) whatever rotation the
    // template itself was saved with.
    static platform::GameObject* Spawn(std::string_view path, platform::Vec3 position);
    // Writes the path to the debug log first, then creates the copy with `rotation`.
    static platform::GameObject* Spawn(std::string_view path, platform::Vec3 position,
                                       platform::Quat rotation);
};
