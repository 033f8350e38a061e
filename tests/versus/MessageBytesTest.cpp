/*
 * Checks the exact bytes of the versus remote calls and commands, and what the other end makes of
 * them, in one process and with no second player. The fixture builds a host with an attached test
 * client, or replays that host's messages to build the joiner's view, so a single test can play
 * both roles in turn. A test then sends a call, compares what landed in `sent` with the expected
 * bytes, and lets the receiver read them. Remote calls take effect at the next pump, while
 * commands are fed by hand to a fresh host. The net ids 1, 2 and 3 are written into the expected
 * bytes, so the order in which objects spawn matters.
 */
#include <functional>

#include "platform/core/World.h"
#include "tests/versus/VersusNetFixture.h"
#include "tests/versus/WireBytes.h"

using namespace platform;

namespace {

// On the host: host player (net id 1), the joiner's player (2, owned by the joiner's
// connection) and an archer owned by the joiner (3).
struct Objects {
    GameObject* hostPlayer = nullptr;
    GameObject* joinerPlayer = nullptr;
    GameObject* archer = nullptr;
    // The joiner's connection as the host numbers it. It stays -1 in the set made by Joiner(),
    // since that side has no such connection.
    int joiner = -1;
};

// Sets up either end of the match. Both helpers return values, and gtest's ASSERT macros need a
// void function, so they check with EXPECT and carry on after a failure.
class VersusMessageBytes : public VersusNetFixture {
protected:
    // Spawn order gives the ids: the host's player comes with StartHost (1), the joiner's with the
    // attached client (2), the archer last (3). The template has to be set before StartHost, and
    // another spawn in between would shift the ids that the cases below expect.
    Objects Host() {
        UsePlayerTemplate();
        EXPECT_TRUE(NetManager::StartHost(0));
        Objects o;
        o.hostPlayer = NetManager::LocalPlayer();
        o.joiner = NetManager::AttachTestClient();
        o.archer = SpawnArcher(o.joiner);
        // The joiner's player is found by its id among the root objects. Roots without a
        // NetIdentity are passed over, and if none has id 2 the pointer stays null and the check
        // below reports it.
        for (GameObject* g : World::Roots()) {
            auto* id = g->GetComponent<NetIdentity>();
            if (id && id->NetId() == 2) o.joinerPlayer = g;
        }
        EXPECT_EQ(o.hostPlayer->GetComponent<NetIdentity>()->NetId(), 1u);
        EXPECT_NE(o.joinerPlayer, nullptr);
        EXPECT_EQ(o.archer->GetComponent<NetIdentity>()->NetId(), 3u);
        return o;
    }

    // The same scene as the joining machine sees it, from what the host sent it.
    Objects Joiner() {
        // Emptied first, so that the replay holds only what this host sends.
        sent.clear();
        Host();
        std::vector<std::vector<std::uint8_t>> spawns;
        // The bytes are copied out because `sent` is emptied before they are replayed. Everything
        // the host sent is kept, in its order.
        for (const auto& m : sent) spawns.push_back(m.bytes);
        // The same process now changes sides. The host and its objects must be gone first, or the
        // lookups by net id below could find the host's own objects instead of the replayed ones.
        NetManager::Stop();
        World::Clear();
        // Drops the host's messages. From here on `sent` holds only what the joiner sends, which
        // is why the tests can expect exactly one entry after one command without clearing it
        // again.
        sent.clear();
        NetManager::StartTestClient();
        for (const auto& s : spawns) EXPECT_TRUE(NetManager::ReceiveForTest(0, s.data(), s.size()));
        Objects o;
        o.joinerPlayer = NetManager::LocalPlayer();
        o.hostPlayer = NetManager::FindLocalObject(1);
        o.archer = NetManager::FindLocalObject(3);
        EXPECT_NE(o.joinerPlayer, nullptr);
        EXPECT_NE(o.archer, nullptr);
        // Commands such as CmdShoot are sent from the archer by its owner, so the replay must have
        // given this side authority over it.
        EXPECT_TRUE(o.archer->GetComponent<NetIdentity>()->HasAuthority());
        return o;
    }
};

// One remote call: how to send it, the id, target and arguments its message must carry, and how to
// tell that it ran. `applied` has to be false before the call runs, as the test checks it on both
// sides of the pump.
struct RpcCase {
    const char* name;
    std::function<void(const Objects&)> send;
    std::uint32_t id;
    int netId;
    WireBytes arguments;
    // What the body did on the host's own client once it ran there.
    std::function<bool(const Objects&)> applied;
};

CharacterMultiplayer* Unit(const Objects& o) { return o.archer->GetComponent<CharacterMultiplayer>(); }

TEST_F(VersusMessageBytes, GoldenBytesOfTheEndOfBattle) {
    Objects o = Host();
    // Setting up the host has already sent messages, and they would spoil the count of one.
    sent.clear();
    o.hostPlayer->GetComponent<GameManagerMultiplayer>()->CallRpcEndBattle(37.9f, 0, 83.04f, 3, 0);
    // Written out in full rather than built from the class constants. A changed call id would pass
    // the round trips, which read the same constant, but fails here.
    const std::vector<std::uint8_t> golden = {0x16, 0x00, 0x02, 0x00, 0xbe, 0xaf, 0xff, 0xcd,
                                              0x08, 0x01, 0x9a, 0x99, 0x17, 0x42, 0x00, 0x00,
                                              0x00, 0x00, 0x7b, 0x14, 0xa6, 0x42, 0x03, 0x00};
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].bytes, golden);
}

TEST_F(VersusMessageBytes, GoldenBytesOfADeployWithIndexMinusOne) {
    Objects o = Joiner();
    o.joinerPlayer->GetComponent<CharacterManagerMultiplayer>()->CallCmdSpawnUnit({1, 2, 3}, -1);
    // The index -1 is the edge case: packed integers are unsigned, so it travels as 0xFFFFFFFF.
    const std::vector<std::uint8_t> golden = {
        0x19, 0x00, 0x05, 0x00, 0xa9, 0xd5, 0x9a, 0xaa, 0x0a, 0x02, 0x00, 0x00, 0x80, 0x3f,
        0x00, 0x00, 0x00, 0x40, 0x00, 0x00, 0x40, 0x40, 0xff, 0xff, 0xff, 0xff, 0x0f};
    ASSERT_EQ(sent.size(), 1u);
    // Seen from the joiner, connection 0 is the host.
    EXPECT_EQ(sent[0].connection, 0);
    EXPECT_EQ(sent[0].bytes, golden);
}

// Every remote call: its bytes as sent to the joiner, and the same bytes read back by the
// host's own client, which runs the body at the next pump.
TEST_F(VersusMessageBytes, RemoteCallsRoundTrip) {
    const RpcCase cases[] = {
        {"RpcAddTags",
         [](const Objects& o) {
             // The call goes out on the joiner's player (2) and names the archer as an argument.
             // An object argument travels as its net id, hence Packed(3).
             o.joinerPlayer->GetComponent<CharacterManagerMultiplayer>()->CallRpcAddTags(
                 o.archer, "Player 2 unit", "Player 1 unit", "Player 1 castle", {0, 0, 1, 1});
         },
         CharacterManagerMultiplayer::kRpcAddTags, 2,
         WireBytes().Packed(3).Str("Player 2 unit").Str("Player 1 unit").Str("Player 1 castle")
             .Four(0, 0, 1, 1),
         [](const Objects& o) {
             return o.archer->tag == "Player 2 unit" && Unit(o)->attackTag == "Player 1 unit" &&
                    Unit(o)->attackCastleTag == "Player 1 castle";
         }},
        {"RpcEnemyUnitKilled",
         [](const Objects& o) {
             // The tag is that of the dead unit, so a fallen "Player 2 unit" raises player1kills
             // and leaves player2kills at 0.
             o.hostPlayer->GetComponent<CharacterManagerMultiplayer>()->CallRpcEnemyUnitKilled(
                 "Player 2 unit", "Archer");
         },
         CharacterManagerMultiplayer::kRpcEnemyUnitKilled, 1,
         WireBytes().Str("Player 2 unit").Str("Archer"),
         [](const Objects& o) {
             const auto* army = o.hostPlayer->GetComponent<CharacterManagerMultiplayer>();
             return army->player1kills == 1 && army->player2kills == 0;
         }},
        {"RpcEndBattle",
         [](const Objects& o) {
             o.hostPlayer->GetComponent<GameManagerMultiplayer>()->CallRpcEndBattle(0, 12.5f, 5,
                                                                                    0, 7);
         },
         GameManagerMultiplayer::kRpcEndBattle, 1,
         WireBytes().F32(0).F32(12.5f).F32(5).Packed(0).Packed(7),
         [](const Objects&) { return GameManagerMultiplayer::battleEnded; }},
        {"RpcSetCurrentTarget",
         [](const Objects& o) {
             // The target is passed as a net id: 2 must resolve to the joiner's player.
             o.archer->GetComponent<CharacterMultiplayer>()->CallRpcSetCurrentTarget(2);
         },
         CharacterMultiplayer::kRpcSetCurrentTarget, 3, WireBytes().Packed(2),
         [](const Objects& o) { return Unit(o)->currentTarget.Get() == o.joinerPlayer; }},
        {"RpcSetClosestCastle",
         [](const Objects& o) {
             // The castle index -1 is sent as 0xFFFFFFFF and must come out as no castle, with the
             // position still set.
             o.archer->GetComponent<CharacterMultiplayer>()->CallRpcSetClosestCastle({1, 2, 3}, -1);
         },
         CharacterMultiplayer::kRpcSetClosestCastle, 3,
         WireBytes().Vec(1, 2, 3).Packed(0xFFFFFFFFu),
         [](const Objects& o) {
             return Unit(o)->castleAttackPosition == Vec3(1, 2, 3) && !Unit(o)->closestCastle.Get();
         }},
        {"RpcChangeDestination",
         [](const Objects& o) {
             o.archer->GetComponent<CharacterMultiplayer>()->CallRpcChangeDestination(4);
         },
         CharacterMultiplayer::kRpcChangeDestination, 3, WireBytes().Packed(4),
         [](const Objects& o) { return Unit(o)->destination == 4; }},
        {"RpcSetAnimation",
         [](const Objects& o) {
             o.archer->GetComponent<CharacterMultiplayer>()->CallRpcSetAnimation("Attacking",
                                                                                 true);
         },
         CharacterMultiplayer::kRpcSetAnimation, 3, WireBytes().Str("Attacking").Bool(true),
         [](const Objects& o) { return o.archer->GetComponent<Animator>()->GetBool("Attacking"); }},
        {"RpcResumeAgent",
         [](const Objects& o) {
             // Raised first, because the call's effect is to lower it. Otherwise `applied` would
             // already hold before the pump.
             Unit(o)->NetworkgoingToClickedPos(true);
             o.archer->GetComponent<CharacterMultiplayer>()->CallRpcResumeAgent();
         },
         CharacterMultiplayer::kRpcResumeAgent, 3, WireBytes(),
         [](const Objects& o) { return !Unit(o)->goingToClickedPos; }},
        {"RpcAssignArrow",
         [](const Objects& o) {
             // The call carries only a net id, so the joiner's player (2) can serve as the arrow.
             o.archer->GetComponent<ArcherMultiplayer>()->CallRpcAssignArrow(o.joinerPlayer);
         },
         ArcherMultiplayer::kRpcAssignArrow, 3, WireBytes().Packed(2),
         [](const Objects& o) {
             return o.archer->GetComponent<ArcherMultiplayer>()->LastProjectile() == o.joinerPlayer;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Objects o = Host();
        sent.clear();
        c.send(o);
        // Filtered by connection and by kind 2, the remote calls, so other traffic such as a
        // changed variable does not disturb the count.
        const auto toJoiner = SentOfKind(o.joiner, 2);
        ASSERT_EQ(toJoiner.size(), 1u);
        EXPECT_EQ(toJoiner[0], WireBytes::Message(2, c.id, c.netId, c.arguments));
        EXPECT_FALSE(c.applied(o));  // not inside the send: at the next pump
        NetManager::Pump();
        EXPECT_TRUE(c.applied(o));
        // Each case starts from an empty network and world, so that Host() hands out 1, 2 and 3
        // again.
        NetManager::Stop();
        World::Clear();
    }
}

// One command, sent from the joiner's view and read in the host's. `read` gets the host's objects,
// not the ones that `send` used, which are gone by then.
struct CmdCase {
    const char* name;
    std::function<void(const Objects&)> send;
    std::uint32_t id;
    int netId;
    WireBytes arguments;
    // What the host made of the command: its effect, or the line that refuses it naming the
    // values read (the test templates have no troops, ground or charge to pay with).
    std::function<bool(const Objects& host, const LogCapture& log)> read;
};

// Every command: its bytes as the joiner sends them, and the host's reading of those bytes.
TEST_F(VersusMessageBytes, CommandsRoundTrip) {
    const CmdCase cases[] = {
        {"CmdSpawnUnit",
         [](const Objects& o) {
             o.joinerPlayer->GetComponent<CharacterManagerMultiplayer>()->CallCmdSpawnUnit(
                 {1, 2, 3}, 0);
         },
         CharacterManagerMultiplayer::kCmdSpawnUnit, 2, WireBytes().Vec(1, 2, 3).Packed(0),
         [](const Objects&, const LogCapture& log) {
             // The space after the 0 ends the value, so an index misread as 05 would not match.
             return log.Contains("Refused CmdSpawnUnit (1, 2, 3) 0 ");
         }},
        {"CmdSpawnExplosion",
         [](const Objects& o) {
             o.joinerPlayer->GetComponent<CharacterManagerMultiplayer>()->CallCmdSpawnExplosion(
                 {4, 5, -6});
         },
         CharacterManagerMultiplayer::kCmdSpawnExplosion, 2, WireBytes().Vec(4, 5, -6),
         [](const Objects&, const LogCapture& log) {
             return log.Contains("Refused CmdSpawnExplosion (4, 5, -6) ");
         }},
        {"CmdEnemyUnitKilled",
         [](const Objects& o) {
             o.joinerPlayer->GetComponent<CharacterManagerMultiplayer>()->CallCmdEnemyUnitKilled(
                 "Player 1 unit", "Giant");
         },
         CharacterManagerMultiplayer::kCmdEnemyUnitKilled, 2,
         WireBytes().Str("Player 1 unit").Str("Giant"),
         [](const Objects&, const LogCapture& log) {
             return log.Contains("Refused CmdEnemyUnitKilled Player 1 unit Giant ");
         }},
        {"CmdGoToClickedPosition",
         [](const Objects& o) {
             o.archer->GetComponent<CharacterMultiplayer>()->CallCmdGoToClickedPosition({7, 0, 9});
         },
         CharacterMultiplayer::kCmdGoToClickedPosition, 3, WireBytes().Vec(7, 0, 9),
         [](const Objects& o, const LogCapture&) {
             const auto* unit = o.archer->GetComponent<CharacterMultiplayer>();
             return unit->clickedPosition == Vec3(7, 0, 9) && unit->goingToClickedPos;
         }},
        {"CmdShoot",
         [](const Objects& o) {
             // Not of unit length on purpose of the check: the expected bytes hold 0.5 as given,
             // where a normalised rotation would carry about 0.707.
             o.archer->GetComponent<ArcherMultiplayer>()->CallCmdShoot({0, 0.5f, 0, 0.5f});
         },
         ArcherMultiplayer::kCmdShoot, 3, WireBytes().Four(0, 0.5f, 0, 0.5f),
         [](const Objects& o, const LogCapture&) {
             // A net id other than 0 shows that the shot was spawned on the network, not just
             // created on the host.
             const GameObject* shot = o.archer->GetComponent<ArcherMultiplayer>()->LastProjectile();
             return shot && shot->GetComponent<NetIdentity>()->NetId() != 0;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Objects joiner = Joiner();
        c.send(joiner);
        ASSERT_EQ(sent.size(), 1u);
        // A copy, since `sent` changes while the host is set up below.
        const auto bytes = sent[0].bytes;
        EXPECT_EQ(sent[0].connection, 0);
        EXPECT_EQ(bytes, WireBytes::Message(5, c.id, c.netId, c.arguments));
        NetManager::Stop();
        World::Clear();
        // The host's objects get the same ids as in the joiner's view, so a message for 3 finds
        // this archer.
        Objects host = Host();
        // The move order needs ground to walk to, or the host would refuse it.
        MakeGround();
        World::Step(Time::kFixedDelta);
        // Starts after the setup, so the lines it holds come from the command.
        LogCapture log;
        // Delivered as coming from the joiner's connection, which owns both the player and the
        // archer the commands address.
        EXPECT_TRUE(NetManager::ReceiveForTest(host.joiner, bytes.data(), bytes.size()));
        EXPECT_TRUE(c.read(host, log)) << (log.Lines().empty() ? "" : log.Lines()[0]);
        NetManager::Stop();
        World::Clear();
    }
}

// Units die on the host, which reports every death itself: a kill report from the joiner
// would only forge a kill, so it reaches no machine and counts nowhere.
TEST_F(VersusMessageBytes, KillReportFromTheJoinerIsDropped) {
    Objects o = Host();
    sent.clear();
    WireBytes args;
    args.Str("Player 1 unit").Str("Giant");
    const auto bytes =
        WireBytes::Message(5, CharacterManagerMultiplayer::kCmdEnemyUnitKilled, 2, args);
    // The message itself is accepted as readable; only its effect is dropped.
    ASSERT_TRUE(NetManager::ReceiveForTest(o.joiner, bytes.data(), bytes.size()));
    // No remote call went back to the joiner, so its kill count is not touched either.
    EXPECT_TRUE(SentOfKind(o.joiner, 2).empty());
    // The host's own client runs remote calls only at a pump. Without this one, the counts would
    // be 0 even if the report had been passed on.
    NetManager::Pump();
    for (GameObject* player : {o.hostPlayer, o.joinerPlayer}) {
        // A dead "Player 1 unit" would count for player 2, and either player's object could hold
        // the count, so both are checked.
        EXPECT_EQ(player->GetComponent<CharacterManagerMultiplayer>()->player2kills, 0);
    }
}

}  // namespace
