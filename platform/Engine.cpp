#include "platform/Engine.h"

#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/Log.h"
#include "platform/Navigation.h"
#include "platform/Physics.h"
#include "platform/Resources.h"

namespace platform {
namespace {

// The project's physics settings: which layers never touch (units do not push or trigger each
// other, so thousands of them cost no pairs). assets/settings/physics.json.
void ApplyPhysicsSettings() {
    const std::string path = Resources::AssetsRoot() + "/settings/physics.json";
    std::ifstream file(path);
    if (!file) return;
    try {
        auto settings = nlohmann::json::parse(file);
        const auto& layers = settings.at("layers");
        for (const auto& pair : settings.at("ignoreLayerCollisions")) {
            Physics::IgnoreLayerCollision(layers.at(pair.at(0).get<std::string>()).get<int>(),
                                          layers.at(pair.at(1).get<std::string>()).get<int>());
        }
    } catch (const std::exception& e) {
        Log::Error(path + ": " + e.what());
    }
}

}  // namespace

void StartEngine() {
    RegisterPhysicsTypes();
    RegisterNavigationTypes();
    RegisterAnimationTypes();
    RegisterAudioTypes();
    RegisterUITypes();
    RegisterRenderTypes();
    static bool hooked = false;
    if (!hooked) {
        // Physics first, so triggers of this frame's positions reach the units before they move.
        Physics::InstallFrameHook();
        NavMesh::InstallFrameHook();
        hooked = true;
    }
    ApplyPhysicsSettings();
}

}  // namespace platform
