#include "battle/ResourceSpawner.h"

#include <string>

#include "platform/core/Log.h"
#include "platform/data/Resources.h"

using namespace platform;

namespace {

// The platform's create operation refuses a null template; the error is passed on with the
// path added, so the log line says which resource the content is missing.
GameObject* Create(std::string_view path, Vec3 position, Quat rotation) {
    try {
        return Instantiate(Resources::Load(path), position, rotation);
    } catch (const MissingTemplateError& e) {
        throw MissingTemplateError("no object template at resource path '" + std::string(path) +
                                   "': " + e.what());
    }
}

}  // namespace

GameObject* ResourceSpawner::Spawn(std::string_view path, Vec3 position) {
    return Create(path, position, Quat::Identity());
}

GameObject* ResourceSpawner::Spawn(std::string_view path, Vec3 position, Quat rotation) {
    Log::Info(path);
    return Create(path, position, rotation);
}
