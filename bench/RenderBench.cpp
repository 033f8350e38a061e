// Frame time of the renderer with 2,000 animated stick figures on a battlefield, against the
// bare instanced draw of the same figures in the same run: the difference is what gathering
// the scene, posing the figures and uploading the instances cost. Needs a display; without one
// it starts itself again under xvfb-run (Mesa llvmpipe there).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/Window.h"
#include "platform/animation/Animation.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/data/Resources.h"
#include "platform/render/Camera.h"
#include "platform/render/Render.h"

using namespace platform;

namespace {

constexpr int kFigures = 2000;
constexpr int kColumns = 50;
constexpr float kSpacing = 1.5f;

bool DisplayPresent() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* v = std::getenv(name);
        if (v && *v) return true;
    }
    return false;
}

// Replaces this process with itself under a virtual X server.
[[noreturn]] void RelaunchUnderXvfb(int argc, char** argv) {
    std::string exe = std::filesystem::read_symlink("/proc/self/exe").string();
    std::vector<std::string> args = {"xvfb-run", "-a", "-s", "-screen 0 1600x900x24", exe};
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    std::vector<char*> raw;
    for (auto& a : args) raw.push_back(a.data());
    raw.push_back(nullptr);
    setenv("RENDER_BENCH_UNDER_XVFB", "1", 1);
    execvp("xvfb-run", raw.data());
    std::cerr << "RenderBench: no display, and xvfb-run cannot start\n";
    std::exit(1);
}

void WriteFile(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

// A private assets folder: five looks and the humanoid clip set of the game's assets.
std::filesystem::path MakeAssets() {
    auto root = std::filesystem::temp_directory_path() /
                ("render-bench-" + std::to_string(::getpid()));
    const char* looks[] = {
        R"({ "color": [0.8, 0.1, 0.1], "weapon": "sword" })",
        R"({ "color": [0.1, 0.1, 0.8], "weapon": "bow" })",
        R"({ "color": [0.1, 0.1, 0.1], "weapon": "gun" })",
        R"({ "color": [0.6, 0.5, 0.1], "weapon": "shield" })",
        R"({ "body": "giant", "size": 2.6, "color": [0.3, 0.5, 0.3] })",
    };
    for (int i = 0; i < 5; ++i) {
        WriteFile(root / "looks" / ("Look" + std::to_string(i) + ".json"), looks[i]);
    }
    std::filesystem::create_directories(root / "animations");
    std::filesystem::copy_file(std::string(GAME_ASSETS_DIR) + "/animations/Humanoid.json",
                               root / "animations" / "Humanoid.json",
                               std::filesystem::copy_options::overwrite_existing);
    return root;
}

// The battlefield: a ground, a camera over it, 2,000 figures in a grid, each playing one of
// the clips from its own point in the clip.
void MakeBattlefield() {
    GameObject* cam = World::CreateObject("Main Camera");
    cam->tag = "MainCamera";
    const Vec3 center{kColumns * kSpacing * 0.5f, 0, kFigures / kColumns * kSpacing * 0.5f};
    const Vec3 eye = center + Vec3{0, 38, -52};
    cam->transform().SetPosition(eye);
    cam->transform().SetRotation(Quat::LookRotation(center - eye));
    cam->AddComponent<Camera>();
    World::CreateObject("Ground")->AddComponent<GroundVisual>();

    const char* clips[] = {"Idle", "Running", "Attacking", "Attack2", "Reload",
                           "CrouchIdle", "ThrowGrenade", "Death"};
    for (int i = 0; i < kFigures; ++i) {
        GameObject* unit = World::BuildObject("Unit");
        const float x = static_cast<float>(i % kColumns) * kSpacing;
        const float z = static_cast<float>(i / kColumns) * kSpacing;
        unit->transform().SetPosition({x, 0, z});
        unit->transform().SetRotation(Quat::Euler(0, static_cast<float>((i * 37) % 360), 0));
        auto* animation = unit->AddComponent<Animation>();
        animation->clipSet = "Humanoid";
        animation->playAutomatically = false;
        auto* figure = unit->AddComponent<StickFigure>();
        figure->look = "Look" + std::to_string(i % 5);
        figure->tint = i % 2 ? Color{1, 0.85f, 0.85f, 1} : Color{0.85f, 0.85f, 1, 1};
        World::Activate(unit);
        const char* clip = clips[i % 8];
        animation->Play(clip);
        animation->SetTime(clip, animation->Length(clip) * static_cast<float>(i % 17) / 17.0f);
    }
    World::Step(Time::kFixedDelta);
}

void Report(benchmark::State& state) {
    const RenderStats& stats = Renderer::LastStats();
    state.counters["figures"] = stats.figures;
    state.counters["drawCalls"] = stats.drawCalls;
    state.counters["instances"] = stats.instances;
}

// The whole frame: scene gathered, figures posed, instances uploaded and drawn, GPU done.
void BM_FullRender(benchmark::State& state) {
    RenderSettings::shadows = state.range(0) != 0;
    for (auto _ : state) {
        state.PauseTiming();
        World::Step(Time::kFixedDelta);  // the clips move on, as in a game
        state.ResumeTiming();
        Renderer::RenderWorld();
        Renderer::Finish();
    }
    Report(state);
    RenderSettings::shadows = false;
}

// Only the instanced draws of what the last full frame uploaded.
void BM_BareInstancedDraw(benchmark::State& state) {
    RenderSettings::shadows = state.range(0) != 0;
    Renderer::RenderWorld();
    CameraView view = MakeCameraView(*Camera::Main(), Screen::Width(), Screen::Height());
    for (auto _ : state) {
        Renderer::Draw(view);
        Renderer::Finish();
    }
    Report(state);
    RenderSettings::shadows = false;
}

// The CPU side alone: gathering and posing into the frame's instance lists.
void BM_BuildFrame(benchmark::State& state) {
    SceneFrame frame;
    for (auto _ : state) {
        frame.Build();
        benchmark::DoNotOptimize(frame.boxes.data());
    }
    state.counters["figures"] = frame.figures;
    state.counters["instances"] =
        static_cast<double>(frame.boxes.size() + frame.limbs.size() + frame.spheres.size());
}

// Software GL shares the machine's cores with whatever else runs: each case repeats, and the
// fastest repetition is the one least disturbed.
double Fastest(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }

void Setup(benchmark::internal::Benchmark* b) {
    b->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5);
    b->ComputeStatistics("min", Fastest);
}

BENCHMARK(BM_FullRender)->Arg(0)->Arg(1)->ArgName("shadows")->Apply(Setup);
BENCHMARK(BM_BareInstancedDraw)->Arg(0)->Arg(1)->ArgName("shadows")->Apply(Setup);
BENCHMARK(BM_BuildFrame)->Apply(Setup);

}  // namespace

int main(int argc, char** argv) {
    if (!DisplayPresent()) {
        if (std::getenv("RENDER_BENCH_UNDER_XVFB")) {
            std::cerr << "RenderBench: xvfb-run gave no display\n";
            return 1;
        }
        RelaunchUnderXvfb(argc, argv);
    }
    benchmark::Initialize(&argc, argv);
    Log::SetConsoleEnabled(false);
    StartEngine();
    const auto assets = MakeAssets();
    Resources::SetAssetsRoot(assets.string());
    WindowSettings settings;
    settings.hidden = true;
    settings.vsync = false;
    try {
        Window::Open(settings);
    } catch (const WindowError& e) {
        std::cerr << "RenderBench: " << e.what() << "\n";
        return 1;
    }
    MakeBattlefield();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    World::Clear();
    Window::Close();
    std::filesystem::remove_all(assets);
    return 0;
}
