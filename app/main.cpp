// The game executable. Until the window arrives it starts headless: it loads the first scene
// (or the one asked for), runs it at the fixed step for a few seconds and reports what ran.
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>

#include "battle/BattleTypes.h"
#include "platform/Log.h"
#include "platform/Preferences.h"
#include "platform/Random.h"
#include "platform/Resources.h"
#include "platform/SceneManager.h"
#include "platform/World.h"

namespace {

struct Options {
    bool headless = true;  // the only mode so far
    std::string scene;
    float seconds = 3.0f;
    std::optional<std::uint64_t> seed;
    std::string assets;
};

void PrintUsage() {
    std::cout << "usage: game [--headless] [--scene NAME] [--seconds S] [--seed N] [--assets DIR]\n";
}

std::optional<Options> ParseOptions(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        auto value = [&]() -> std::optional<std::string> {
            if (i + 1 >= argc) return std::nullopt;
            return std::string(argv[++i]);
        };
        try {
            if (arg == "--headless") {
                options.headless = true;
            } else if (arg == "--scene") {
                options.scene = value().value();
            } else if (arg == "--seconds") {
                options.seconds = std::stof(value().value());
            } else if (arg == "--seed") {
                options.seed = std::stoull(value().value());
            } else if (arg == "--assets") {
                options.assets = value().value();
            } else if (arg == "--help" || arg == "-h") {
                PrintUsage();
                std::exit(0);
            } else {
                std::cerr << "game: unknown option '" << arg << "'\n";
                return std::nullopt;
            }
        } catch (const std::exception&) {
            std::cerr << "game: option '" << arg << "' needs a valid value\n";
            return std::nullopt;
        }
    }
    return options;
}

// An installed game keeps its data in <prefix>/share/sticksiege/assets beside bin/.
std::string FindAssets(const std::string& asked) {
    if (!asked.empty()) return asked;
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        auto installed = exe.parent_path().parent_path() / "share" / "sticksiege" / "assets";
        if (std::filesystem::exists(installed / "scenes")) return installed.string();
    }
    return platform::Resources::AssetsRoot();
}

}  // namespace

int main(int argc, char** argv) {
    auto options = ParseOptions(argc, argv);
    if (!options) {
        PrintUsage();
        return 2;
    }
    platform::Log::OpenFile(platform::Log::DefaultFilePath());
    platform::Resources::SetAssetsRoot(FindAssets(options->assets));
    if (options->seed) platform::Random::Seed(*options->seed);
    try {
        platform::Preferences::OpenDefaultStore();
    } catch (const platform::PreferenceError& e) {
        std::cerr << "game: cannot open the saved progress: " << e.what() << "\n";
        return 1;
    }
    RegisterBattleTypes();

    const auto& scenes = platform::SceneManager::SceneNames();
    std::string scene = options->scene.empty() && !scenes.empty() ? scenes.front() : options->scene;
    try {
        platform::SceneManager::LoadSceneNow(scene);
    } catch (const std::exception& e) {
        std::cerr << "game: cannot load scene '" << scene << "': " << e.what() << "\n";
        return 1;
    }
    if (platform::SceneManager::ActiveSceneName() != scene) {
        std::cerr << "game: cannot load scene '" << scene << "' (see the log above)\n";
        return 1;
    }
    platform::World::Run(options->seconds);
    std::cout << "Ran scene '" << platform::SceneManager::ActiveSceneName() << "' headless for "
              << options->seconds << " s of game time (" << platform::Time::FrameCount()
              << " frames, " << platform::World::ObjectCount()
              << " objects). This build has no window yet; the battle runs headless only.\n";
    platform::World::Clear();
    return 0;
}
