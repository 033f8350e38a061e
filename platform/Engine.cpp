#include "platform/Engine.h"

#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/animation/Animation.h"
#include "platform/audio/Audio.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/data/Resources.h"
#include "platform/data/SceneManager.h"
#include "platform/input/Input.h"
#include "platform/navigation/Navigation.h"
#include "platform/net/NetManager.h"
#include "platform/physics/Physics.h"
#include "platform/render/Render.h"
#include "platform/ui/UI.h"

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
    RegisterNetTypes();
    static bool hooked = false;
    if (!hooked) {
        // Physics first, so triggers of this frame's positions reach the units before they move.
        Physics::InstallFrameHook();
        NavMesh::InstallFrameHook();
        // A scene asked for during the frame loads once its destroys are done; the input of
        // the frame ends after that, so the new scene's objects never see a stale press.
        World::AddEndOfFrameHook(&SceneManager::ProcessPendingLoad);
        World::AddEndOfFrameHook(&Input::EndFrame);
        // Messages move every frame, whatever the time scale.
        NetManager::InstallFrameHook();
        hooked = true;
    }
    ApplyPhysicsSettings();
}

}  // namespace platform
