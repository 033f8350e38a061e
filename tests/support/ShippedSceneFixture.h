#pragma once
// The game's own scenes as it ships them (assets/scenes): every type registered, a fresh
// preference store, no location chosen, fresh input with a mouse and no touch screen; and the
// scene's objects found by name.
#include <string_view>

#include "battle/BattleTypes.h"
#include "battle/GameModel.h"
#include "interface/InterfaceTypes.h"
#include "platform/core/World.h"
#include "platform/data/Preferences.h"
#include "platform/data/SceneManager.h"
#include "platform/input/Input.h"
#include "platform/ui/UI.h"
#include "support/WorldFixture.h"

// Any object of the scene by name, shown or hidden (not one that is on its way out).
inline platform::GameObject* Named(std::string_view name) {
    for (platform::GameObject* root : platform::World::Roots()) {
        if (root->IsDestroyPending()) continue;
        if (root->name == name) return root;
        if (platform::GameObject* found = root->FindDescendant(name)) return found;
    }
    return nullptr;
}

// Whether the named object shows: it and all its parents are on.
inline bool Shown(std::string_view name) {
    platform::GameObject* object = Named(name);
    return object && object->ActiveInHierarchy();
}

class ShippedSceneFixture : public WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        RegisterBattleTypes();
        RegisterInterfaceTypes();
        platform::Preferences::DeleteAll();
        GameModel::LocationInfo = nullptr;
        platform::Input::Reset();
        platform::EventSystem::Reset();
        platform::Input::SetTouchSupported(false);
    }
    void TearDown() override {
        platform::Input::Reset();
        platform::EventSystem::Reset();
        GameModel::LocationInfo = nullptr;
        platform::Time::SetTimeScale(1);
        WorldFixture::TearDown();
    }
    // The battle scene once its start panel has faded.
    static void LoadBattleScene() {
        platform::SceneManager::LoadSceneNow("Game");
        ASSERT_EQ(platform::SceneManager::ActiveSceneName(), "Game");
        Frames(70);
    }
};
