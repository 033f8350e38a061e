// Two real processes over 127.0.0.1: this test hosts, a forked copy of it joins. The port is
// the one the host's socket got from the system, handed to the joiner through a pipe.
#include <chrono>

#include "platform/core/World.h"
#include "platform/net/NetRegistry.h"
#include "tests/versus/JoinerProcesses.h"
#include "tests/versus/VersusNetFixture.h"

using namespace platform;

namespace {

using Clock = std::chrono::steady_clock;

GameObject* JoinerPlayerOnHost() {
    for (GameObject* g : World::Roots()) {
        auto* id = g->GetComponent<NetIdentity>();
        if (id && id->IsPlayerObject() && id->OwnerConnection() > 0) return g;
    }
    return nullptr;
}

int g_disconnects = 0;
void CountDisconnect(int) { ++g_disconnects; }

class VersusLoopback : public VersusNetFixture {
protected:
    void TearDown() override {
        NetManager::Disconnected().Unsubscribe(Handler<int>::Of(&CountDisconnect));
        _joiners.KillAll();
        VersusNetFixture::TearDown();
    }

    // A joiner that starts from an empty world of its own, with none of the host's taps.
    pid_t Joiner(const std::function<int(std::uint16_t port)>& body) {
        return _joiners.Start([body](std::uint16_t port) {
            NetManager::SetOutgoingTap(nullptr);
            World::Clear();
            return body(port);
        });
    }

    void HostAndTellJoiners() {
        UsePlayerTemplate();
        ASSERT_TRUE(NetManager::StartHost(0));
        _joiners.TellPort(NetManager::Port());
    }

    void TellLateJoiner() { _joiners.TellPort(NetManager::Port()); }
    int WaitFor(pid_t pid, double seconds) { return _joiners.WaitFor(pid, seconds); }

    JoinerProcesses _joiners;
};

// The joiner's side of the match: the numbers say which step failed.
int PlayAsJoiner(std::uint16_t port) {
    LogCapture log;
    if (!NetManager::StartClient("127.0.0.1", port)) return 1;
    // Both player objects arrive, the host's first, so it starts first.
    if (!RunUntil([] { return NetManager::LocalPlayer() && NetManager::FindLocalObject(1); }, 3)) {
        return 2;
    }
    const auto roots = World::Roots();
    const auto hostAt = std::find(roots.begin(), roots.end(), NetManager::FindLocalObject(1));
    const auto ownAt = std::find(roots.begin(), roots.end(), NetManager::LocalPlayer());
    if (!(hostAt < ownAt) || !NetManager::FindLocalObject(1)->GetComponent<GameManagerMultiplayer>()) {
        return 3;
    }
    NetManager::LocalPlayer()->GetComponent<CharacterManagerMultiplayer>()->CallCmdSpawnUnit(
        {1, 2, 3}, 4);
    // The unit spawned with our authority, its variables, then the remote call.
    auto destination = [] {
        GameObject* unit = NetManager::FindLocalObject(3);
        return unit ? unit->GetComponent<CharacterMultiplayer>()->destination : 0;
    };
    if (!RunUntil([&] { return destination() == 3; }, 3)) return 4;
    GameObject* unit = NetManager::FindLocalObject(3);
    if (!unit || !unit->GetComponent<NetIdentity>()->HasAuthority()) return 5;
    auto* character = unit->GetComponent<CharacterMultiplayer>();
    if (!(character->clickedPosition == Vec3(5, 6, 7)) || !character->goingToClickedPos) return 6;
    character->CallCmdGoToClickedPosition({8, 9, 10});
    if (!RunUntil([] { return NetManager::FindLocalObject(3) == nullptr; }, 3)) return 7;
    return 0;
}

TEST_F(VersusLoopback, HostAndJoinerPlayAMatchOfMessages) {
    const pid_t joiner = Joiner(&PlayAsJoiner);
    Time::SetTimeScale(0);  // the host waits for its joiner at time scale 0
    HostAndTellJoiners();
    NetManager::Disconnected().Subscribe(Handler<int>::Of(&CountDisconnect));
    g_disconnects = 0;
    LogCapture log;
    ASSERT_TRUE(RunUntil([] { return NetManager::RemoteClientCount() == 1; }, 3));
    ASSERT_TRUE(RunUntil([&] { return log.Contains("CmdSpawnUnit (1, 2, 3) 4"); }, 3));

    GameObject* unit = NetManager::Instantiate(TemplateAt("Versus/TestArcher"), {0, 0, 0},
                                               Quat::Identity());
    ASSERT_TRUE(NetManager::SpawnWithClientAuthority(unit, JoinerPlayerOnHost()));
    auto* character = unit->GetComponent<CharacterMultiplayer>();
    World::Step(Time::kFixedDelta);
    character->NetworkclickedPosition({5, 6, 7});
    character->NetworkgoingToClickedPos(true);
    character->CallRpcChangeDestination(3);
    // The order is read (and refused: the test has no battle ground to walk to).
    ASSERT_TRUE(RunUntil([&] { return log.Contains("CmdGoToClickedPosition (8, 9, 10)"); }, 3));
    EXPECT_EQ(character->destination, 3);  // the host's own client ran it too
    World::Destroy(unit);
    EXPECT_EQ(WaitFor(joiner, 5), 0);
    EXPECT_TRUE(RunUntil([] { return g_disconnects == 1; }, 5));
    EXPECT_EQ(NetManager::RemoteClientCount(), 0);
    EXPECT_EQ(JoinerPlayerOnHost(), nullptr);  // the joiner's player object went with it
}

int JoinAndStay(std::uint16_t port) {
    // The fixture's match has no castles, so it ends at once and the end can reach us in the
    // same pump as the welcome: the log keeps the join that the connection state may have lost.
    LogCapture log;
    if (!NetManager::StartClient("127.0.0.1", port)) return 1;
    if (!RunUntil([&] { return NetManager::IsClientConnected() || log.Contains("Joined the host"); },
                  3)) {
        return 2;
    }
    RunUntil([] { return !NetManager::IsClientActive(); }, 4);
    return 0;
}

int JoinExpectingRefusal(std::uint16_t port, const char* reason) {
    if (!NetManager::StartClient("127.0.0.1", port)) return 1;
    if (!RunUntil([] { return !NetManager::IsClientActive(); }, 4)) return 2;
    if (NetManager::IsClientConnected()) return 3;
    return NetManager::LastError().find(reason) != std::string::npos ? 0 : 4;
}

TEST_F(VersusLoopback, ThirdConnectionIsRefused) {
    const pid_t first = Joiner(&JoinAndStay);
    HostAndTellJoiners();
    ASSERT_TRUE(RunUntil([] { return NetManager::RemoteClientCount() == 1; }, 3));
    const pid_t second = Joiner([](std::uint16_t port) {
        return JoinExpectingRefusal(port, "the host already has a second player");
    });
    LogCapture log;
    TellLateJoiner();
    EXPECT_EQ(WaitFor(second, 6), 0);
    EXPECT_TRUE(log.Contains("Refused connection"));
    EXPECT_EQ(NetManager::RemoteClientCount(), 1);
    NetManager::Stop();
    EXPECT_EQ(WaitFor(first, 6), 0);
}

struct SomeOtherClass {};

TEST_F(VersusLoopback, MismatchedHandshakeIsRefused) {
    const pid_t joiner = Joiner([](std::uint16_t port) {
        // A game built with one more networked class has another message table.
        NetRegistry::RegisterClass<SomeOtherClass>("SomeOtherClass", 0);
        return JoinExpectingRefusal(port, "different versions");
    });
    LogCapture log;
    HostAndTellJoiners();
    EXPECT_EQ(WaitFor(joiner, 6), 0);
    EXPECT_TRUE(log.Contains("different versions"));
    EXPECT_EQ(NetManager::RemoteClientCount(), 0);
}

TEST_F(VersusLoopback, KilledJoinerIsNoticedWithinFiveSeconds) {
    const pid_t joiner = Joiner([](std::uint16_t port) {
        if (!NetManager::StartClient("127.0.0.1", port)) return 1;
        RunUntil([] { return false; }, 30);
        return 0;
    });
    HostAndTellJoiners();
    NetManager::Disconnected().Subscribe(Handler<int>::Of(&CountDisconnect));
    g_disconnects = 0;
    ASSERT_TRUE(RunUntil([] { return NetManager::RemoteClientCount() == 1; }, 3));
    _joiners.Kill(joiner);
    const auto killed = Clock::now();
    ASSERT_TRUE(RunUntil([] { return g_disconnects == 1; }, 8));
    const double seconds = std::chrono::duration<double>(Clock::now() - killed).count();
    EXPECT_LE(seconds, 5.0);
    EXPECT_FALSE(NetManager::DisconnectReason().empty());
    EXPECT_EQ(JoinerPlayerOnHost(), nullptr);
}

}  // namespace
