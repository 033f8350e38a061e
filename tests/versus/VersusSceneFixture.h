#pragma once
// The versus scene as it ships, hosted on this machine: the host's own player object, and on
// request a joining player's object for a remote client with no network peer (what that client
// says comes through NetManager::ReceiveForTest).
#include <string>

#include "platform/core/Log.h"
#include "platform/data/Resources.h"
#include "platform/net/NetIdentity.h"
#include "platform/net/NetManager.h"
#include "support/ShippedSceneFixture.h"
#include "versus/CharacterManagerMultiplayer.h"
#include "versus/CharacterMultiplayer.h"
#include "versus/GameManagerMultiplayer.h"
#include "versus/MobileMultiplayer.h"
#include "versus/VersusTags.h"
#include "versus/VersusTypes.h"

class VersusSceneFixture : public ShippedSceneFixture {
protected:
    void SetUp() override {
        ShippedSceneFixture::SetUp();
        RegisterVersusTypes();
        platform::NetManager::Stop();
        CharacterManagerMultiplayer::selectionMode = false;
        MobileMultiplayer::deployMode = false;
        MobileMultiplayer::camEnabled = true;
        MobileMultiplayer::selectionModeMove = false;
        platform::SceneManager::LoadSceneNow("Versus");
        ASSERT_EQ(platform::SceneManager::ActiveSceneName(), "Versus");
        Frames(2);
    }

    void TearDown() override {
        platform::NetManager::Stop();
        platform::NetManager::SetOutgoingTap(nullptr);
        CharacterManagerMultiplayer::selectionMode = false;
        ShippedSceneFixture::TearDown();
    }

    // Hosts, lets a joiner in and runs until the connection panel has faded.
    void HostWithJoiner() {
        ASSERT_TRUE(platform::NetManager::StartHost(0));
        Frames(2);
        joiner = platform::NetManager::AttachTestClient();
        Frames(120);
    }

    static platform::GameObject* HostPlayer() { return platform::NetManager::LocalPlayer(); }
    static platform::GameObject* JoinerPlayer() {
        for (platform::GameObject* root : platform::World::Roots()) {
            auto* id = root->GetComponent<platform::NetIdentity>();
            if (id && id->IsPlayerObject() && id->OwnerConnection() > 0) return root;
        }
        return nullptr;
    }
    static CharacterManagerMultiplayer* Army(platform::GameObject* player) {
        return player ? player->GetComponent<CharacterManagerMultiplayer>() : nullptr;
    }
    static GameManagerMultiplayer* Match(platform::GameObject* player) {
        return player ? player->GetComponent<GameManagerMultiplayer>() : nullptr;
    }
    static platform::GameObject* Ground() { return Named("Battle ground"); }

    static std::vector<platform::GameObject*> Units(const char* tag) {
        return platform::World::FindGameObjectsWithTag(tag);
    }

    int joiner = -1;
};
