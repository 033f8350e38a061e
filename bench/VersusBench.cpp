// A 200-unit versus battle over loopback: the host's frame cost beside a single-player battle
// of the same units in one process, and the bytes a second that the host puts on the wire.
//
// Both battles are 100 knights a side in blocks facing each other, run for the same game time
// from the first frame. The versus battle runs in the versus scene as it ships, with a joining
// player in a forked process over 127.0.0.1; the host counts every message it sends (the
// layer's payload; ENet and UDP/IP add about 40 bytes a datagram on top, and ENet packs a
// frame's messages into shared datagrams).
//
//   VersusBench [--seconds S]
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "battle/BattleTypes.h"
#include "battle/GameModel.h"
#include "battle/UnitsRegistry.h"
#include "interface/InterfaceTypes.h"
#include "platform/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/data/Preferences.h"
#include "platform/data/Resources.h"
#include "platform/data/SceneManager.h"
#include "platform/net/NetIdentity.h"
#include "platform/net/NetManager.h"
#include "support/Battlefield.h"
#include "versus/CharacterManagerMultiplayer.h"
#include "versus/MatchPlayers.h"
#include "versus/VersusTags.h"
#include "versus/VersusTypes.h"

using namespace platform;
using Clock = std::chrono::steady_clock;

namespace {

// With 25 columns, the 100 units of a side fill four full rows, indices 0 to 24 being the front
// one.
constexpr int kPerSide = 100;
constexpr int kColumns = 25;

// Integer division gives the row and the remainder the column; the sign of front makes further
// rows stack away from the enemy. For i = 30 and front = -30 the row is 1 and the column 5, so x =
// -30 - 1.6 = -31.6 and z = -40 + 16 = -24. The same index with front = 30 gives x = 31.6 and the
// same z, so the two blocks mirror each other.
Vec3 BlockPlace(int i, float front) {
    const float row = static_cast<float>(i / kColumns), column = static_cast<float>(i % kColumns);
    const float side = front < 0 ? -1.0f : 1.0f;
    return {front + side * row * 1.6f, 0, -40.0f + column * 3.2f};
}

struct Timing {
    double medianMs = 0, meanMs = 0, maxMs = 0;
};

// Taken by value because finding the median reorders the samples. With no samples the result stays
// all zero, which also keeps the division and the dereference below away from an empty vector.
Timing Summarise(std::vector<double> ms) {
    Timing t;
    if (ms.empty()) return t;
    double sum = 0;
    for (double m : ms) sum += m;
    t.meanMs = sum / static_cast<double>(ms.size());
    t.maxMs = *std::max_element(ms.begin(), ms.end());
    // A partial sort is enough to put the middle element in place. For an even count this is the
    // upper of the two middle values: 1, 2, 3, 9 gives index 2, so 3, while the mean is 3.75.
    std::nth_element(ms.begin(), ms.begin() + ms.size() / 2, ms.end());
    t.medianMs = ms[ms.size() / 2];
    return t;
}

double StepMs() {
    const auto t0 = Clock::now();
    World::Step(Time::kFixedDelta);
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

Timing SinglePlayer(int frames) {
    World::Clear();
    Random::Seed(11);
    GameModel::SetLevel(5);
    GameModel::ResetBattle();
    UnitsRegistry::Init();
    testing_support::MakeField(260, 120);
    for (int i = 0; i < kPerSide; ++i) {
        testing_support::SpawnUnit(UnitType::Knight, testing_support::Side::Player, BlockPlace(i, -30));
        testing_support::SpawnUnit(UnitType::Knight, testing_support::Side::Enemy, BlockPlace(i, 30));
    }
    // This step runs outside the samples, with the units already placed but before either side has
    // its attack order.
    World::Step(Time::kFixedDelta);
    GameModel::SetPlayerAttack();
    GameModel::SetEnemyAttack();
    std::vector<double> ms;
    for (int f = 0; f < frames; ++f) ms.push_back(StepMs());
    World::Clear();
    return Summarise(ms);
}

// The joining player: joins and plays along until the host is done with it.
[[noreturn]] void Joiner(int portPipe) {
    // The read blocks until the host has written its port. If the host ends without writing, the
    // pipe closes and the short read ends this process; that works only because the child closed
    // its own copy of the write end. _exit leaves out the exit handlers and stdio buffers
    // inherited from the parent.
    std::uint16_t port = 0;
    if (read(portPipe, &port, sizeof port) != sizeof port) _exit(2);
    World::Clear();
    SceneManager::LoadSceneNow("Versus");
    if (!NetManager::StartClient("127.0.0.1", port)) _exit(3);
    for (;;) {
        World::Step(Time::kFixedDelta);
        usleep(1000);
    }
}

// The limit is real time, while each pass advances the game by one fixed step, so the two clocks
// can drift apart. The condition is tested after a step, and being a plain function pointer it
// takes only lambdas without captures.
bool RunUntil(bool (*done)(), double seconds) {
    const auto until = Clock::now() + std::chrono::duration<double>(seconds);
    while (Clock::now() < until) {
        World::Step(Time::kFixedDelta);
        if (done()) return true;
        usleep(1000);
    }
    return false;
}

// Runs on the host for both armies; the player object passed in decides who gets authority over
// the unit. The unit is spawned before the tag call that refers to it, and the two branches swap
// own tag, hostile tag and target castle.
void Deploy(GameObject& player, bool host, Vec3 at) {
    GameObject* unit = NetManager::Instantiate(
        {"Versus/Units/Knight", Resources::Load("Versus/Units/Knight")}, at, Quat::Identity());
    NetManager::SpawnWithClientAuthority(unit, &player);
    auto* army = player.GetComponent<CharacterManagerMultiplayer>();
    if (host) {
        army->CallRpcAddTags(unit, versus::kPlayer1Unit, versus::kPlayer2Unit,
                             versus::kPlayer2Castle, {1, 0, 0, 1});
    } else {
        army->CallRpcAddTags(unit, versus::kPlayer2Unit, versus::kPlayer1Unit,
                             versus::kPlayer1Castle, {0, 0, 1, 1});
    }
}

// Null until a player object with a connection number above 0 is among the roots, so callers must
// wait for it before dereferencing.
GameObject* JoinerPlayer() {
    for (GameObject* root : World::Roots()) {
        auto* id = root->GetComponent<NetIdentity>();
        if (id && id->IsPlayerObject() && id->OwnerConnection() > 0) return root;
    }
    return nullptr;
}

struct VersusResult {
    Timing host;
    double bytesPerSecond = 0;
    double messagesPerSecond = 0;
};

VersusResult Versus(int frames) {
    int fds[2];
    if (pipe(fds) != 0) std::exit(1);
    // The fork comes before either side starts networking, so each process builds its own scene
    // and connection. The port is known only once the host has started, hence the pipe.
    const pid_t joiner = fork();
    if (joiner == 0) {
        close(fds[1]);
        Joiner(fds[0]);
    }
    close(fds[0]);
    World::Clear();
    SceneManager::LoadSceneNow("Versus");
    VersusResult result;
    if (!NetManager::StartHost(0)) std::exit(1);
    const std::uint16_t port = NetManager::Port();
    if (write(fds[1], &port, sizeof port) != sizeof port) std::exit(1);
    close(fds[1]);
    if (!RunUntil([] { return versus::BothPlayersPresent() && JoinerPlayer(); }, 10)) {
        std::fprintf(stderr, "VersusBench: the joining player did not arrive\n");
        std::exit(1);
    }
    // The condition never holds, so this always runs for the full second and its result carries
    // nothing.
    RunUntil([] { return false; }, 1);  // the connection panel fades
    for (int i = 0; i < kPerSide; ++i) {
        Deploy(*NetManager::LocalPlayer(), true, BlockPlace(i, -30));
        Deploy(*JoinerPlayer(), false, BlockPlace(i, 30));
    }
    double bytes = 0, messages = 0;
    // Set after the deployment calls, so messages sent while they run are not counted. The lambda
    // holds references to the locals above and must be removed before they go out of scope.
    NetManager::SetOutgoingTap([&](int, const std::vector<std::uint8_t>& m) {
        bytes += static_cast<double>(m.size());
        messages += 1;
    });
    std::vector<double> ms;
    for (int f = 0; f < frames; ++f) {
        ms.push_back(StepMs());
        // The pause lies outside StepMs, so it does not enter the frame times.
        usleep(200);  // the joiner keeps reading
    }
    NetManager::SetOutgoingTap(nullptr);
    // Game time, not elapsed time: the rates below are per second of battle, however fast the
    // machine steps through it.
    const double seconds = frames * Time::kFixedDelta;
    result.host = Summarise(ms);
    result.bytesPerSecond = bytes / seconds;
    result.messagesPerSecond = messages / seconds;
    // The joiner loops forever and ends only by this signal; the wait then reaps it.
    kill(joiner, SIGKILL);
    waitpid(joiner, nullptr, 0);
    NetManager::Stop();
    World::Clear();
    return result;
}

}  // namespace

int main(int argc, char** argv) {
    float seconds = 20;
    // The bound guarantees a value after the flag, so a trailing --seconds is ignored and the
    // default of 20 stays. If the flag is repeated, the last one wins.
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::string(argv[i]) == "--seconds") seconds = std::stof(argv[i + 1]);
    }
    Log::SetConsoleEnabled(false);
    Preferences::UseStore(MakeMemoryPreferenceStore());
    StartEngine();
    RegisterBattleTypes();
    RegisterInterfaceTypes();
    RegisterVersusTypes();
    const int frames = static_cast<int>(seconds / Time::kFixedDelta);
    const Timing single = SinglePlayer(frames);
    const VersusResult versus = Versus(frames);
    std::printf("%d units, %.0f s of battle (%d frames)\n", 2 * kPerSide, seconds, frames);
    std::printf("single player: frame median %.2f ms, mean %.2f ms, max %.2f ms\n",
                single.medianMs, single.meanMs, single.maxMs);
    std::printf("versus host:   frame median %.2f ms, mean %.2f ms, max %.2f ms\n",
                versus.host.medianMs, versus.host.meanMs, versus.host.maxMs);
    // The header estimate adds 40 bytes for each message: 100,000 bytes/s in 500 messages/s would
    // print as about 120,000. Messages that share a datagram make the real overhead smaller.
    std::printf("versus wire:   %.0f bytes/s of payload in %.0f messages/s (about %.0f bytes/s "
                "with headers, one datagram a message)\n",
                versus.bytesPerSecond, versus.messagesPerSecond,
                versus.bytesPerSecond + 40 * versus.messagesPerSecond);
    return 0;
}
