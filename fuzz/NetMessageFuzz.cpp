// Fuzz target of the network message reader, on both ends: the first byte says whether the
// messages reach a host from its joiner (even) or a joiner from its host (odd); the rest is
// a sequence of messages, each behind a 16-bit little-endian byte count. Whatever arrives,
// nothing may crash, leak or hit undefined behaviour.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "platform/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/data/Resources.h"
#include "platform/net/NetManager.h"
#include "versus/VersusTypes.h"

using namespace platform;

namespace {

std::vector<std::vector<std::uint8_t>> g_spawnsForJoiner;

void WriteTemplate(const std::filesystem::path& root, const std::string& path,
                   const std::string& text) {
    const auto file = root / "resources" / (path + ".json");
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

TemplateRef At(const std::string& path) { return {path, Resources::Load(path)}; }

// Host player 1, the joiner's player 2, an archer of the host 3 and one of the joiner 4.
void StartHostScene() {
    NetManager::StartHost(0);
    const int joiner = NetManager::AttachTestClient();
    GameObject* a = NetManager::Instantiate(At("Versus/FuzzArcher"), {}, Quat::Identity());
    NetManager::Spawn(a);
    GameObject* b = NetManager::Instantiate(At("Versus/FuzzArcher"), {}, Quat::Identity());
    NetManager::SpawnWithClientAuthority(b, joiner);
}

void Reset() {
    NetManager::Stop();
    World::Clear();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Log::SetConsoleEnabled(false);
    StartEngine();
    RegisterVersusTypes();
    const auto root = std::filesystem::temp_directory_path() /
                      ("net-fuzz-assets-" + std::to_string(::getpid()));
    WriteTemplate(root, "Versus/FuzzPlayer",
                  R"({"components": {"NetIdentity": {}, "GameManagerMultiplayer": {},
                                     "CharacterManagerMultiplayer": {}}})");
    WriteTemplate(root, "Versus/FuzzArcher",
                  R"({"components": {"NetIdentity": {}, "CharacterMultiplayer": {},
                                     "ArcherMultiplayer": {}}})");
    Resources::SetAssetsRoot(root.string());
    NetManager::Configure({At("Versus/FuzzPlayer"), Vec3(-30, 0, 0), Vec3(30, 0, 0)});
    // What a joiner hears from its host first, so that its side has objects to address.
    NetManager::SetOutgoingTap([](int, const std::vector<std::uint8_t>& bytes) {
        g_spawnsForJoiner.push_back(bytes);
    });
    StartHostScene();
    NetManager::SetOutgoingTap(nullptr);
    Reset();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const bool toHost = (data[0] & 1) == 0;
    int joiner = 0;
    if (toHost) {
        StartHostScene();
        joiner = 100;
    } else {
        NetManager::StartTestClient();
        for (const auto& m : g_spawnsForJoiner) NetManager::ReceiveForTest(0, m.data(), m.size());
    }
    std::size_t at = 1;
    while (at + 2 <= size) {
        std::size_t length = data[at] | (data[at + 1] << 8);
        at += 2;
        if (length > size - at) length = size - at;
        NetManager::ReceiveForTest(toHost ? joiner : 0, data + at, length);
        at += length;
    }
    World::Step(Time::kFixedDelta);
    Reset();
    return 0;
}
