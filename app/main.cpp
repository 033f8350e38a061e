// The game executable. With a display it opens the window and runs the loaded scene until the
// window closes (or for --frames, or until --screenshot is written); --headless (the default
// without a display) runs the scene at the fixed step for a few seconds and reports what ran.
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>

#include "battle/BattleTypes.h"
#include "interface/InterfaceTypes.h"
#include "platform/Engine.h"
#include "platform/Window.h"
#include "platform/audio/Audio.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/data/Preferences.h"
#include "platform/data/Resources.h"
#include "platform/data/SceneManager.h"
#include "versus/VersusTypes.h"

namespace {

enum class Mode { Automatic, Window, Headless };

struct Options {
    Mode mode = Mode::Automatic;  // a window when a display is there
    std::string scene;
    float seconds = 3.0f;
    std::optional<std::uint64_t> seed;
    std::string assets;
    int frames = 0;
    std::string screenshot;
    float screenshotAfter = 0;
    int width = 0;  // window size; 0 fits the window to the display
    int height = 0;
};

void PrintUsage() {
    std::cout << "usage: game [--window | --headless] [--scene NAME] [--seed N] [--assets DIR]\n"
                 "            [--seconds S]          headless: game seconds to run\n"
                 "            [--frames N]           window: end after N frames\n"
                 "            [--size WxH]           window: its size (default: fits the display)\n"
                 "            [--screenshot PATH [--screenshot-after S]]\n"
                 "                                   window: write the frame after S s, end\n";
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
                options.mode = Mode::Headless;
            } else if (arg == "--window") {
                options.mode = Mode::Window;
            } else if (arg == "--frames") {
                options.frames = std::stoi(value().value());
                if (options.frames < 1) throw std::invalid_argument("frames");
            } else if (arg == "--size") {
                const std::string size = value().value();
                const auto x = size.find('x');
                if (x == std::string::npos) throw std::invalid_argument("size");
                options.width = std::stoi(size.substr(0, x));
                options.height = std::stoi(size.substr(x + 1));
                if (options.width < 1 || options.height < 1) throw std::invalid_argument("size");
            } else if (arg == "--screenshot") {
                options.screenshot = value().value();
            } else if (arg == "--screenshot-after") {
                options.screenshotAfter = std::stof(value().value());
                if (options.screenshotAfter < 0) throw std::invalid_argument("seconds");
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

bool DisplayPresent() {
    auto set = [](const char* name) {
        const char* value = std::getenv(name);
        return value && *value;
    };
    return set("DISPLAY") || set("WAYLAND_DISPLAY");
}

// Opens the window before the scene loads, so the scene sets itself up for the real screen
// size. Returns false when it cannot; asked for, that ends the game, guessed, the game goes on
// headless.
bool OpenWindow(const Options& options, bool& fatal) {
    try {
        platform::WindowSettings settings;
        settings.width = options.width;
        settings.height = options.height;
        platform::Window::Open(settings);
        return true;
    } catch (const platform::WindowError& e) {
        fatal = options.mode == Mode::Window;
        std::cerr << "game: " << e.what() << (fatal ? "\n" : "; running headless\n");
        return false;
    }
}

// Runs the loaded scene in the window until it closes; returns the exit code.
int RunWindowed(const Options& options) {
    platform::WindowLoopOptions loop;
    loop.maxFrames = options.frames;
    loop.screenshotPath = options.screenshot;
    loop.screenshotAfter = options.screenshotAfter;
    platform::WindowLoopResult result = platform::RunWindowLoop(loop);
    platform::World::Clear();
    platform::Audio::Shutdown();
    platform::Window::Close();
    if (!options.screenshot.empty() && !result.screenshotWritten) {
        std::cerr << "game: no screenshot written: "
                  << (result.error.empty() ? "the window closed first" : result.error) << "\n";
        return 1;
    }
    return 0;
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
    platform::StartEngine();
    RegisterBattleTypes();
    RegisterInterfaceTypes();
    RegisterVersusTypes();
    bool windowed = options->mode == Mode::Window ||
                    (options->mode == Mode::Automatic && DisplayPresent());
    if (windowed) {
        bool fatal = false;
        windowed = OpenWindow(*options, fatal);
        if (fatal) return 1;
        // Sound only with a window: headless runs record their sounds instead.
        if (windowed) platform::Audio::Start(platform::AudioBackend::Auto);
    }
    if (!windowed && !options->screenshot.empty()) {
        std::cerr << "game: --screenshot needs the window (no display to open it on)\n";
        return 1;
    }

    const auto& scenes = platform::SceneManager::SceneNames();
    std::string scene = options->scene.empty() && !scenes.empty() ? scenes.front() : options->scene;
    try {
        platform::SceneManager::LoadSceneNow(scene);
    } catch (const std::exception& e) {
        std::cerr << "game: cannot load scene '" << scene << "': " << e.what() << "\n";
        platform::Window::Close();
        return 1;
    }
    if (platform::SceneManager::ActiveSceneName() != scene) {
        std::cerr << "game: cannot load scene '" << scene << "' (see the log above)\n";
        platform::Window::Close();
        return 1;
    }
    if (windowed) return RunWindowed(*options);
    platform::World::Run(options->seconds);
    std::cout << "Ran scene '" << platform::SceneManager::ActiveSceneName() << "' headless for "
              << options->seconds << " s of game time (" << platform::Time::FrameCount()
              << " frames, " << platform::World::ObjectCount() << " objects).\n";
    platform::World::Clear();
    return 0;
}
