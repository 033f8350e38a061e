// Two real processes over 127.0.0.1: this test hosts, a forked copy of it joins. The port is
// the one the host's socket got from the system, handed to the joiner through a pipe.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>

#include "platform/core/World.h"
#include "platform/net/NetRegistry.h"
#include "tests/versus/VersusNetFixture.h"

using namespace platform;

namespace {

using Clock = std::chrono::steady_clock;

// Runs frames (the pump goes with them) until `done` holds or `seconds` of real time pass.
bool RunUntil(const std::function<bool()>& done, double seconds) {
    const auto until = Clock::now() + std::chrono::duration<double>(seconds);
    while (Clock::now() < until) {
        World::Step(Time::kFixedDelta);
        if (done()) return true;
        usleep(1000);
    }
    return false;
}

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
        for (pid_t pid : _children) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
        VersusNetFixture::TearDown();
    }

    // Forks a joiner that waits for the port, runs `body` with it and exits with its result.
    pid_t Joiner(const std::function<int(std::uint16_t port)>& body) {
        int fds[2];
        EXPECT_EQ(pipe(fds), 0);
        const pid_t pid = fork();
        if (pid == 0) {
            close(fds[1]);
            std::uint16_t port = 0;
            if (read(fds[0], &port, sizeof port) != sizeof port) _exit(90);
            NetManager::SetOutgoingTap(nullptr);
            World::Clear();
            const int result = body(port);
            NetManager::Stop();
            _exit(result);
        }
        close(fds[0]);
        _pipes.push_back(fds[1]);
        _children.push_back(pid);
        return pid;
    }

    void HostAndTellJoiners() {
        UsePlayerTemplate();
        ASSERT_TRUE(NetManager::StartHost(0));
        const std::uint16_t port = NetManager::Port();
        for (int fd : _pipes) {
            EXPECT_EQ(write(fd, &port, sizeof port), static_cast<ssize_t>(sizeof port));
            close(fd);
        }
        _pipes.clear();
    }

    void TellLateJoiner(pid_t) {
        const std::uint16_t port = NetManager::Port();
        for (int fd : _pipes) {
            EXPECT_EQ(write(fd, &port, sizeof port), static_cast<ssize_t>(sizeof port));
            close(fd);
        }
        _pipes.clear();
    }

    // Keeps the host pumping until the joiner ends; its exit code, or -1.
    int WaitFor(pid_t pid, double seconds) {
        int status = 0;
        const bool ended = RunUntil([&] { return waitpid(pid, &status, WNOHANG) == pid; }, seconds);
        std::erase(_children, pid);
        if (!ended) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
            return -1;
        }
        return WIFEXITED(status) ? WEXITSTATUS(status) : -2;
    }

    std::vector<pid_t> _children;
    std::vector<int> _pipes;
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
    TellLateJoiner(second);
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
    kill(joiner, SIGKILL);
    waitpid(joiner, nullptr, 0);
    std::erase(_children, joiner);
    const auto killed = Clock::now();
    ASSERT_TRUE(RunUntil([] { return g_disconnects == 1; }, 8));
    const double seconds = std::chrono::duration<double>(Clock::now() - killed).count();
    EXPECT_LE(seconds, 5.0);
    EXPECT_FALSE(NetManager::DisconnectReason().empty());
    EXPECT_EQ(JoinerPlayerOnHost(), nullptr);
}

}  // namespace
