// The game executable. With a display it opens the window and runs the loaded scene until the
// window closes (or for --frames, or until --screenshot is written); --headless (the default
// without a display) runs the scene at the fixed step for a few seconds and reports what ran.
#include <chrono>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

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
#include "versus/HostJoinOverlay.h"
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
    // The versus mode: host on a port, or join a host, as the overlay's buttons would.
    HostJoinOverlay::Request versus = HostJoinOverlay::Request::None;
    std::string versusAddress;
    std::uint16_t versusPort = 0;
};

void PrintUsage() {
    std::cout << "usage: game [--window | --headless] [--scene NAME] [--seed N] [--assets DIR]\n"
                 "            [--seconds S]          headless: game seconds to run\n"
                 "            [--frames N]           window: end after N frames\n"
                 "            [--size WxH]           window: its size (default: fits the display)\n"
                 "            [--screenshot PATH [--screenshot-after S]]\n"
                 "                                   window: write the frame after S s, end\n"
                 "            [--host [PORT] | --join HOST[:PORT]]\n"
                 "                                   versus: host a battle, or join one (port 7777\n"
                 "                                   unless given); headless runs S real seconds\n";
}

std::uint16_t ParsePort(const std::string& text) {
    std::size_t used = 0;
    const int port = std::stoi(text, &used);
    if (used != text.size() || port < 1 || port > 65535) throw std::invalid_argument("port");
    return static_cast<std::uint16_t>(port);
}

// A value the option cannot take; the message says what it takes.
class BadValue : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

std::string Range(double low, double high) {
    std::ostringstream text;
    text << low << " to " << high;
    return text.str();
}

// A number the whole text spells, finite and within [low, high]; anything else throws, so that
// "3abc", "nan" or "inf" never pass for a number.
double ParseNumber(const std::string& text, double low, double high) {
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    if (text.empty() || end != text.c_str() + text.size() || !std::isfinite(value) ||
        value < low || value > high) {
        throw BadValue("needs a number from " + Range(low, high) + ", not '" + text + "'");
    }
    return value;
}

int ParseWhole(const std::string& text, int low, int high) {
    std::size_t used = 0;
    int value = 0;
    try {
        value = std::stoi(text, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    if (used == 0 || used != text.size() || value < low || value > high) {
        throw BadValue("needs a whole number from " + Range(low, high) + ", not '" + text + "'");
    }
    return value;
}

std::uint64_t ParseSeed(const std::string& text) {
    std::size_t used = 0;
    std::uint64_t seed = 0;
    try {
        if (!text.empty() && text[0] >= '0' && text[0] <= '9') seed = std::stoull(text, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    if (used == 0 || used != text.size()) {
        throw BadValue("needs a whole number of 0 or more, not '" + text + "'");
    }
    return seed;
}

// A day of game time is far past any use; more is a typo, not a wish to run for ever.
constexpr double kMaxSeconds = 86400;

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
                options.frames = ParseWhole(value().value(), 1, 100000000);
            } else if (arg == "--size") {
                const std::string size = value().value();
                const auto x = size.find('x');
                if (x == std::string::npos) throw std::invalid_argument("size");
                options.width = ParseWhole(size.substr(0, x), 1, 16384);
                options.height = ParseWhole(size.substr(x + 1), 1, 16384);
            } else if (arg == "--screenshot") {
                options.screenshot = value().value();
            } else if (arg == "--screenshot-after") {
                options.screenshotAfter =
                    static_cast<float>(ParseNumber(value().value(), 0, kMaxSeconds));
            } else if (arg == "--scene") {
                options.scene = value().value();
            } else if (arg == "--seconds") {
                options.seconds =
                    static_cast<float>(ParseNumber(value().value(), 1e-3, kMaxSeconds));
            } else if (arg == "--seed") {
                options.seed = ParseSeed(value().value());
            } else if (arg == "--assets") {
                options.assets = value().value();
            } else if (arg == "--host") {
                options.versus = HostJoinOverlay::Request::Host;
                if (i + 1 < argc && argv[i + 1][0] != '-') options.versusPort = ParsePort(argv[++i]);
            } else if (arg == "--join") {
                options.versus = HostJoinOverlay::Request::Join;
                std::string where = value().value();
                const auto colon = where.rfind(':');
                if (colon != std::string::npos) {
                    options.versusPort = ParsePort(where.substr(colon + 1));
                    where = where.substr(0, colon);
                }
                if (where.empty()) throw std::invalid_argument("host");
                options.versusAddress = where;
            } else if (arg == "--help" || arg == "-h") {
                PrintUsage();
                std::exit(0);
            } else {
                std::cerr << "game: unknown option '" << arg << "'\n";
                return std::nullopt;
            }
        } catch (const BadValue& e) {
            std::cerr << "game: option '" << arg << "' " << e.what() << "\n";
            return std::nullopt;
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

// The assets folder must hold the game's scene list, and an asked-for scene must be one of it:
// a scene is chosen by name, never by a path into or out of the folder. Empty when all is well.
std::string CheckAssetsAndScene(const std::string& scene) {
    const std::string root = platform::Resources::AssetsRoot();
    std::error_code ec;
    if (!std::filesystem::is_regular_file(root + "/scenes/scenes.json", ec)) {
        return "--assets: '" + root + "' is not the game's assets folder (it has no " +
               "scenes/scenes.json)";
    }
    const auto& names = platform::SceneManager::SceneNames();
    if (names.empty()) return "the assets folder '" + root + "' lists no scenes";
    if (scene.empty() || std::find(names.begin(), names.end(), scene) != names.end()) return "";
    std::string known;
    for (const std::string& name : names) known += (known.empty() ? "" : ", ") + name;
    return "--scene: no scene '" + scene + "' (the scenes are " + known + ")";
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
    platform::Log::FlushRepeats();
    platform::Audio::Shutdown();
    platform::Window::Close();
    if (!options.screenshot.empty() && !result.screenshotWritten) {
        std::cerr << "game: no screenshot written: "
                  << (result.error.empty() ? "the window closed first" : result.error) << "\n";
        return 1;
    }
    return 0;
}

// Two versus processes meet over the network, which runs on the clock on the wall: a headless
// player runs its frames at the fixed step, paced to real time, for that many real seconds.
void RunInRealTime(float seconds) {
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    const auto end = start + std::chrono::duration<double>(seconds);
    auto next = start;
    while (Clock::now() < end) {
        platform::World::Step(platform::Time::kFixedDelta);
        next += std::chrono::duration_cast<Clock::duration>(
            std::chrono::duration<double>(platform::Time::kFixedDelta));
        std::this_thread::sleep_until(next);
    }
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
    if (const std::string problem = CheckAssetsAndScene(options->scene); !problem.empty()) {
        std::cerr << "game: " << problem << "\n";
        return 2;
    }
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
    const bool versus = options->versus != HostJoinOverlay::Request::None;
    if (versus) {
        scene = "Versus";
        HostJoinOverlay::RequestAtStart(options->versus, options->versusAddress, options->versusPort);
    }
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
    if (versus) {
        RunInRealTime(options->seconds);
    } else {
        platform::World::Run(options->seconds);
    }
    std::cout << "Ran scene '" << platform::SceneManager::ActiveSceneName() << "' headless for "
              << options->seconds << " s of game time (" << platform::Time::FrameCount()
              << " frames, " << platform::World::ObjectCount() << " objects).\n";
    platform::World::Clear();
    platform::Log::FlushRepeats();
    return 0;
}
