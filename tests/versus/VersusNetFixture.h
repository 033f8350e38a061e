/*
 * Gives each networking test a fresh session, its own JSON templates and a record of outgoing
 * bytes. SetUp writes the templates before a helper loads them and installs a tap that appends to
 * `sent`, which SentOfKind later filters. No host is started here, so a test starts one itself,
 * calling UsePlayerTemplate first when it needs player objects. TearDown stops the session and
 * removes the tap.
 */
#pragma once
// A clean world with the versus message table registered, small player and archer templates,
// and every message the layer sends caught in `sent`.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/data/Resources.h"
#include "platform/net/NetIdentity.h"
#include "platform/net/NetManager.h"
#include "support/AssetsFixture.h"
#include "versus/ArcherMultiplayer.h"
#include "versus/CharacterManagerMultiplayer.h"
#include "versus/CharacterMultiplayer.h"
#include "versus/GameManagerMultiplayer.h"
#include "versus/VersusTypes.h"

// The bytes hold the whole message with its header: a 16-bit length, then the 16-bit kind, low
// byte first.
struct SentMessage {
    int connection;
    std::vector<std::uint8_t> bytes;
};

class VersusNetFixture : public AssetsFixture {
protected:
    void SetUp() override {
        AssetsFixture::SetUp();
        RegisterVersusTypes();
        platform::NetManager::Stop();
        // Static state outlives a test, so a battle ended by one test would otherwise still count
        // as ended in the next.
        GameManagerMultiplayer::battleEnded = false;
        Template("Versus/TestPlayer",
                 R"({"components": {"NetIdentity": {}, "GameManagerMultiplayer": {},
                                    "CharacterManagerMultiplayer": {}}})");
        Write("animators/TestUnit.json",
              R"({"parameters": {"Attacking": false}, "defaultState": "Idle",
                  "states": {"Idle": {"length": 1, "loop": true}}})");
        Template("Versus/TestArrow", R"({"components": {"NetIdentity": {}, "Rigidbody": {}}})");
        Template("Versus/TestArcher",
                 R"({"components": {"NetIdentity": {}, "CharacterMultiplayer": {"lives": 100},
                                    "ArcherMultiplayer": {"arrow": "Versus/TestArrow",
                                                          "arrowSpawner": "."},
                                    "Animator": {"controller": "TestUnit"}}})");
        platform::NetManager::Configure({});
        platform::NetManager::SetOutgoingTap(
            [this](int connection, const std::vector<std::uint8_t>& bytes) {
                sent.push_back({connection, bytes});
            });
    }

    void TearDown() override {
        platform::NetManager::Stop();
        // The tap's lambda captures `this`, so it must go before the fixture is destroyed; a later
        // send would otherwise push into a dead `sent`.
        platform::NetManager::SetOutgoingTap(nullptr);
        platform::NetManager::Configure({});
        AssetsFixture::TearDown();
    }

    static platform::TemplateRef TemplateAt(const std::string& path) {
        return {path, platform::Resources::Load(path)};
    }

    void UsePlayerTemplate() {
        platform::NetManager::Configure(
            {TemplateAt("Versus/TestPlayer"), platform::Vec3(-30, 0, 0), platform::Vec3(30, 0, 0)});
    }

    // An archer unit created and spawned by the host, owned by `owner` (-1: no one).
    static platform::GameObject* SpawnArcher(int owner = -1, platform::Vec3 at = {}) {
        platform::GameObject* unit = platform::NetManager::Instantiate(
            TemplateAt("Versus/TestArcher"), at, platform::Quat::Identity());
        // Connection 0 takes the authority branch too: only a negative owner means a plain spawn.
        if (owner < 0) {
            platform::NetManager::Spawn(unit);
        } else {
            platform::NetManager::SpawnWithClientAuthority(unit, owner);
        }
        return unit;
    }

    // A flat battle ground around the origin, for the commands that must land on it.
    platform::GameObject* MakeGround() const {
        // The box is 1 high and centred at y = -0.5, so its top face lies at y = 0; it reaches
        // from -50 to 50 in x and z.
        Template("Versus/TestGround",
                 R"({"name": "Battle ground", "tag": "Battle ground", "position": [0, -0.5, 0],
                     "components": {"BoxCollider": {"size": [100, 1, 100]}}})");
        return platform::Instantiate(platform::Resources::Load("Versus/TestGround"));
    }

    // Messages sent to `connection` of one kind (the second 16-bit field).
    std::vector<std::vector<std::uint8_t>> SentOfKind(int connection, int kind) const {
        std::vector<std::vector<std::uint8_t>> out;
        for (const auto& m : sent) {
            // Only the low byte of the kind is compared, which is enough for kinds below 256. The
            // size check comes first so that a shorter message is passed over instead of read
            // beyond its end.
            if (m.connection == connection && m.bytes.size() >= 4 && m.bytes[2] == kind) {
                out.push_back(m.bytes);
            }
        }
        return out;
    }

    std::vector<SentMessage> sent;
};
