#include <functional>

#include "platform/core/World.h"
#include "platform/net/NetReader.h"
#include "platform/net/NetRegistry.h"
#include "tests/versus/VersusNetFixture.h"

using namespace platform;

namespace {

class VersusMessageSides : public VersusNetFixture {};

// On the host a command runs at once and nothing goes out; a remote call goes to the joiner
// and runs on the host's own client too, at the next pump, not inside the send.
TEST_F(VersusMessageSides, OnTheHostACommandRunsAtOnceAndARemoteCallRunsOnItsOwnClient) {
    UsePlayerTemplate();
    ASSERT_TRUE(NetManager::StartHost(0));
    const int joiner = NetManager::AttachTestClient();
    auto* manager = NetManager::LocalPlayer()->GetComponent<CharacterManagerMultiplayer>();
    sent.clear();
    LogCapture log;
    manager->CallCmdSpawnUnit({1, 0, 2}, 3);
    // The body ran here and then: it refuses, as the host deploys without asking.
    EXPECT_TRUE(log.Contains("Refused CmdSpawnUnit (1, 0, 2) 3 "));
    EXPECT_TRUE(sent.empty());

    auto* match = NetManager::LocalPlayer()->GetComponent<GameManagerMultiplayer>();
    match->CallRpcEndBattle(0, 10, 5, 1, 2);
    EXPECT_EQ(log.Count("RpcEndBattle (0, 10, 5) 1 2"), 0);
    EXPECT_EQ(SentOfKind(joiner, 2).size(), 1u);
    World::Step(Time::kFixedDelta);
    EXPECT_EQ(log.Count("RpcEndBattle (0, 10, 5) 1 2"), 1);
}

struct WrongSide {
    const char* name;
    std::function<void(GameObject& player, GameObject& unit)> send;
    const char* sendText;
    const char* receiveText;
};

// Without a session neither side is active: every sender and every receive handler logs its
// text as an error and nothing runs.
TEST_F(VersusMessageSides, WrongSideTextsOfEveryMessage) {
    GameObject* player = Instantiate(Resources::Load("Versus/TestPlayer"));
    GameObject* unit = Instantiate(Resources::Load("Versus/TestArcher"));
    auto cm = [](GameObject& p) { return p.GetComponent<CharacterManagerMultiplayer>(); };
    auto ch = [](GameObject& u) { return u.GetComponent<CharacterMultiplayer>(); };
    auto ar = [](GameObject& u) { return u.GetComponent<ArcherMultiplayer>(); };
    const WrongSide cases[] = {
        {"CmdSpawnUnit", [&](GameObject& p, GameObject&) { cm(p)->CallCmdSpawnUnit({}, 0); },
         "Command function CmdSpawnUnit called on server.", "Command CmdSpawnUnit called on client."},
        {"CmdSpawnExplosion", [&](GameObject& p, GameObject&) { cm(p)->CallCmdSpawnExplosion({}); },
         "Command function CmdSpawnExplosion called on server.",
         "Command CmdSpawnExplosion called on client."},
        {"CmdEnemyUnitKilled",
         [&](GameObject& p, GameObject&) { cm(p)->CallCmdEnemyUnitKilled("a", "b"); },
         "Command function CmdEnemyUnitKilled called on server.",
         "Command CmdEnemyUnitKilled called on client."},
        {"RpcAddTags",
         [&](GameObject& p, GameObject& u) { cm(p)->CallRpcAddTags(&u, "a", "b", "c", {}); },
         "RPC Function RpcAddTags called on client.", "RPC RpcAddTags called on server."},
        {"RpcEnemyUnitKilled",
         [&](GameObject& p, GameObject&) { cm(p)->CallRpcEnemyUnitKilled("a", "b"); },
         "RPC Function RpcEnemyUnitKilled called on client.",
         "RPC RpcEnemyUnitKilled called on server."},
        {"RpcEndBattle",
         [&](GameObject& p, GameObject&) {
             p.GetComponent<GameManagerMultiplayer>()->CallRpcEndBattle(0, 0, 0, 0, 0);
         },
         "RPC Function RpcEndBattle called on client.", "RPC RpcEndBattle called on server."},
        {"CmdGoToClickedPosition",
         [&](GameObject&, GameObject& u) { ch(u)->CallCmdGoToClickedPosition({}); },
         "Command function CmdGoToClickedPosition called on server.",
         "Command CmdGoToClickedPosition called on client."},
        {"RpcSetCurrentTarget", [&](GameObject&, GameObject& u) { ch(u)->CallRpcSetCurrentTarget(1); },
         "RPC Function RpcSetCurrentTarget called on client.",
         "RPC RpcSetCurrentTarget called on server."},
        {"RpcSetClosestCastle",
         [&](GameObject&, GameObject& u) { ch(u)->CallRpcSetClosestCastle({}, 0); },
         "RPC Function RpcSetClosestCastle called on client.",
         "RPC RpcSetClosestCastle called on server."},
        {"RpcChangeDestination",
         [&](GameObject&, GameObject& u) { ch(u)->CallRpcChangeDestination(1); },
         "RPC Function RpcChangeDestination called on client.",
         "RPC RpcChangeDestination called on server."},
        {"RpcSetAnimation",
         [&](GameObject&, GameObject& u) { ch(u)->CallRpcSetAnimation("Attacking", true); },
         "RPC Function RpcSetAnimation called on client.", "RPC RpcSetAnimation called on server."},
        {"RpcResumeAgent", [&](GameObject&, GameObject& u) { ch(u)->CallRpcResumeAgent(); },
         "RPC Function RpcResumeAgent called on client.", "RPC RpcResumeAgent called on server."},
        {"CmdShoot", [&](GameObject&, GameObject& u) { ar(u)->CallCmdShoot({}); },
         "Command function CmdShoot called on server.", "Command CmdShoot called on client."},
        {"RpcAssignArrow", [&](GameObject&, GameObject& u) { ar(u)->CallRpcAssignArrow(&u); },
         "RPC Function RpcAssignArrow called on client.", "RPC RpcAssignArrow called on server."},
    };
    const auto entries = NetRegistry::Entries();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        c.send(*player, *unit);
        EXPECT_EQ(log.Lines(), std::vector<std::string>{c.sendText});
        EXPECT_TRUE(sent.empty());
    }
    // Every handler, called without an active side, logs its text and reads nothing.
    std::vector<std::string> receiveTexts;
    for (const auto& entry : entries) {
        LogCapture log;
        const std::uint8_t junk[] = {1, 2, 3};
        NetReader reader(junk, sizeof junk);
        NetComponent* target = player->GetComponent<CharacterManagerMultiplayer>();
        if (entry.className == "GameManagerMultiplayer") {
            target = player->GetComponent<GameManagerMultiplayer>();
        } else if (entry.className == "CharacterMultiplayer") {
            target = unit->GetComponent<CharacterMultiplayer>();
        } else if (entry.className == "ArcherMultiplayer") {
            target = unit->GetComponent<ArcherMultiplayer>();
        }
        entry.handler(*target, reader);
        EXPECT_EQ(reader.Position(), 0u);
        ASSERT_EQ(log.Lines().size(), 1u);
        receiveTexts.push_back(log.Lines()[0]);
    }
    for (const auto& c : cases) {
        EXPECT_EQ(std::count(receiveTexts.begin(), receiveTexts.end(), c.receiveText), 1)
            << c.receiveText;
    }
}

// A joiner may send a command only for its own player object or an object it has authority
// over; for any other the layer drops it with its own warning.
TEST_F(VersusMessageSides, JoinerSendsCommandsOnlyForWhatItOwns) {
    UsePlayerTemplate();
    ASSERT_TRUE(NetManager::StartHost(0));
    const int joiner = NetManager::AttachTestClient();
    SpawnArcher(-1);  // net id 3, the host's
    SpawnArcher(joiner);  // net id 4, the joiner's
    std::vector<std::vector<std::uint8_t>> spawns;
    for (const auto& m : sent) spawns.push_back(m.bytes);
    NetManager::Stop();
    World::Clear();
    NetManager::StartTestClient();
    for (const auto& s : spawns) ASSERT_TRUE(NetManager::ReceiveForTest(0, s.data(), s.size()));
    sent.clear();
    LogCapture log;
    NetManager::FindLocalObject(3)->GetComponent<CharacterMultiplayer>()->CallCmdGoToClickedPosition({});
    EXPECT_TRUE(sent.empty());
    EXPECT_TRUE(log.Contains("has no authority"));
    NetManager::FindLocalObject(4)->GetComponent<CharacterMultiplayer>()->CallCmdGoToClickedPosition({});
    EXPECT_EQ(sent.size(), 1u);
}

}  // namespace

namespace {

// A remote call may rely on the state it was sent with: the object's dirty variables go out
// just before it, not at the end of the frame.
TEST_F(VersusMessageSides, DirtyVariablesGoOutBeforeTheObjectsRemoteCall) {
    ASSERT_TRUE(NetManager::StartHost(0));
    const int joiner = NetManager::AttachTestClient();
    GameObject* unit = SpawnArcher(joiner);
    sent.clear();
    auto* character = unit->GetComponent<CharacterMultiplayer>();
    character->NetworkclickedPosition({5, 6, 7});
    character->CallRpcResumeAgent();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].bytes[2], 8);  // variables
    EXPECT_EQ(sent[1].bytes[2], 2);  // then the remote call
    EXPECT_EQ(character->SyncVarDirtyBits(), 0u);
    NetManager::Pump();
    EXPECT_EQ(sent.size(), 2u);  // nothing dirty is left for the pump
}

}  // namespace
