// The versus network layer: how many messages a second go through it, and how many bytes one
// unit costs, so a 200-unit versus battle can be sized.
//   BM_RemoteCallsOnTheHost: a remote call written, queued for the host's own client, read
//     back and dispatched (no socket): the layer's own cost per message.
//   BM_LoopbackRemoteCalls: remote calls from a host to a joiner in another process over
//     127.0.0.1 (ENet), counted when the joiner has read them all.
//   BM_BytesOfAMovingUnit: one second of a unit that walks (its target's position changes
//     every frame at 60 frames a second) and retargets every 0.444 s, as bytes sent to the
//     joiner; "bytes/unit/s" is the layer's payload, "wire bytes/unit/s" adds ENet's and
//     UDP/IP's headers (about 40 bytes a message when each goes in its own datagram; ENet packs
//     a frame's messages into shared datagrams, so the real figure lies between the two).
#include <benchmark/benchmark.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "platform/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/data/Resources.h"
#include "platform/net/NetManager.h"
#include "versus/CharacterMultiplayer.h"
#include "versus/VersusTypes.h"

using namespace platform;

namespace {

TemplateRef UnitTemplate() {
    static const TemplateRef unit = [] {
        const auto root = std::filesystem::temp_directory_path() /
                          ("net-bench-assets-" + std::to_string(::getpid()));
        const auto file = root / "resources/Versus/BenchUnit.json";
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << R"({"components": {"NetIdentity": {}, "CharacterMultiplayer": {}}})";
        Resources::SetAssetsRoot(root.string());
        return TemplateRef{"Versus/BenchUnit", Resources::Load("Versus/BenchUnit")};
    }();
    return unit;
}

void StartUp() {
    static bool started = false;
    if (started) return;
    started = true;
    Log::SetConsoleEnabled(false);
    StartEngine();
    RegisterVersusTypes();
}

CharacterMultiplayer* SpawnUnit(int owner) {
    GameObject* unit = NetManager::Instantiate(UnitTemplate(), {}, Quat::Identity());
    NetManager::SpawnWithClientAuthority(unit, owner);
    return unit->GetComponent<CharacterMultiplayer>();
}

void BM_RemoteCallsOnTheHost(benchmark::State& state) {
    StartUp();
    World::Clear();
    NetManager::StartHost(0);
    CharacterMultiplayer* unit = SpawnUnit(0);
    const int batch = 100;
    for (auto _ : state) {
        for (int i = 0; i < batch; ++i) unit->CallRpcChangeDestination(i & 3);
        NetManager::Pump();
    }
    state.SetItemsProcessed(state.iterations() * batch);
    NetManager::Stop();
    World::Clear();
}
BENCHMARK(BM_RemoteCallsOnTheHost);

// The joiner reads `total` remote calls, then tells how long they took through a pipe.
void RunJoiner(std::uint16_t port, int total, int out) {
    World::Clear();
    int received = 0;
    const int sink = Log::AddSink([&](LogLevel, std::string_view line) {
        if (line == "RpcResumeAgent") ++received;
    });
    NetManager::StartClient("127.0.0.1", port);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (received < total && std::chrono::steady_clock::now() < until) {
        World::Step(Time::kFixedDelta);
    }
    Log::RemoveSink(sink);
    NetManager::Stop();
    const int ok = received >= total ? 1 : 0;
    if (write(out, &ok, sizeof ok) != sizeof ok) _exit(2);
    _exit(0);
}

void BM_LoopbackRemoteCalls(benchmark::State& state) {
    StartUp();
    const int total = 20000;
    const int perFrame = 500;
    for (auto _ : state) {
        World::Clear();
        NetManager::StartHost(0);
        int fds[2];
        if (pipe(fds) != 0) return;
        const std::uint16_t port = NetManager::Port();
        const pid_t child = fork();
        if (child == 0) RunJoiner(port, total, fds[1]);
        while (NetManager::RemoteClientCount() == 0) World::Step(Time::kFixedDelta);
        // Without a player template the joiner owns nothing; a unit of the host's serves.
        CharacterMultiplayer* unit = SpawnUnit(-1);
        World::Step(Time::kFixedDelta);
        const auto start = std::chrono::steady_clock::now();
        for (int sent = 0; sent < total; sent += perFrame) {
            for (int i = 0; i < perFrame; ++i) unit->CallRpcResumeAgent();
            World::Step(Time::kFixedDelta);
        }
        int ok = 0;
        int status = 0;
        while (waitpid(child, &status, WNOHANG) != child) World::Step(Time::kFixedDelta);
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (read(fds[0], &ok, sizeof ok) != sizeof ok || !ok) state.SkipWithError("joiner lost calls");
        close(fds[0]);
        close(fds[1]);
        state.SetIterationTime(seconds);
        NetManager::Stop();
    }
    state.SetItemsProcessed(state.iterations() * total);
    World::Clear();
}
BENCHMARK(BM_LoopbackRemoteCalls)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_BytesOfAMovingUnit(benchmark::State& state) {
    StartUp();
    World::Clear();
    NetManager::StartHost(0);
    const int joiner = NetManager::AttachTestClient();
    CharacterMultiplayer* unit = SpawnUnit(joiner);
    std::size_t bytes = 0;
    std::size_t messages = 0;
    NetManager::SetOutgoingTap([&](int connection, const std::vector<std::uint8_t>& m) {
        if (connection != joiner) return;
        bytes += m.size();
        ++messages;
    });
    int frame = 0;
    for (auto _ : state) {
        for (int i = 0; i < 60; ++i, ++frame) {
            const float t = frame / 60.0f;
            unit->NetworkcurrentTargetPosition({t, 0, 2 * t});
            if (frame % 27 == 0) {  // a decision every 0.444 s
                unit->CallRpcSetCurrentTarget(1);
                unit->CallRpcChangeDestination(1);
                unit->CallRpcSetAnimation("Attacking", true);
            }
            NetManager::Pump();
        }
    }
    NetManager::SetOutgoingTap(nullptr);
    const double seconds = static_cast<double>(state.iterations());
    state.counters["bytes/unit/s"] = static_cast<double>(bytes) / seconds;
    state.counters["messages/unit/s"] = static_cast<double>(messages) / seconds;
    state.counters["wire bytes/unit/s"] = (static_cast<double>(bytes) + 40.0 * messages) / seconds;
    NetManager::Stop();
    World::Clear();
}
BENCHMARK(BM_BytesOfAMovingUnit);

}  // namespace

BENCHMARK_MAIN();
