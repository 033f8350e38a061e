// Frames per second of a 500 against 500 battle in the game's window (1280 x 720, vsync off),
// the battle scene with its interface and frame-rate meter, from the attack order to the last
// unit of one side. Each frame is split into the world step, the drawing (the renderer's
// commands and the GL finishing them) and the buffer swap; the frame loop is the game's own
// (events, step by the real frame time, draw, swap).
//
// Needs a display (software GL under Xvfb is the case it is written for):
//   Xvfb :89 -screen 0 1280x720x24 &  DISPLAY=:89 WindowBattleBench [--rounds N] [--size WxH]
//   [--screenshot PATH --screenshot-at SECONDS]: writes the frame drawn once that much game
//   time has passed since the attack order (0: the first frame), in the first round only; the
//   time spent writing it is left out of that frame's figures.
// Goal: at least 30 frames per second over every second of the battle, melee included.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "battle/BattleTypes.h"
#include "battle/GameController.h"
#include "battle/GameModel.h"
#include "battle/Manager.h"
#include "battle/RagdollController.h"
#include "interface/InterfaceTypes.h"
#include "platform/Engine.h"
#include "platform/Window.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/data/Preferences.h"
#include "platform/data/SceneManager.h"
#include "platform/render/Camera.h"
#include "platform/render/Render.h"
#include "support/Battlefield.h"

using namespace platform;
using testing_support::Side;
using testing_support::SpawnUnit;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kPerSide = 500;
constexpr float kMaxBattleSeconds = 120;

struct Frame {
    double at = 0;  // real seconds since the attack order, at the frame's end
    double step = 0, draw = 0, swap = 0;
    int live = 0, ragdolls = 0, figures = 0;
};

double Seconds(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double>(b - a).count();
}

int Live(const std::vector<Ref<GameObject>>& units) {
    int n = 0;
    for (const auto& u : units) n += u ? 1 : 0;
    return n;
}

int CountRagdolls() {
    int n = 0;
    for (GameObject* root : World::Roots()) n += root->GetComponent<RagdollController>() ? 1 : 0;
    return n;
}

// The battle camera, over the middle of the field, seeing both armies whole.
void AimCamera() {
    if (Camera* camera = Camera::Main()) {
        const Vec3 centre{0, 0, 0}, eye{0, 42, -62};
        camera->transform().SetPosition(eye);
        camera->transform().SetRotation(Quat::LookRotation(centre - eye));
    }
}

struct Picture {
    std::string path;
    float at = 0;  // game seconds since the attack order
    bool taken = false;
};

// Writes the frame just drawn when its moment has come; the battle's clock and the next
// frame's step do not see the time the writing took.
void TakePicture(Picture& picture, float fed, Clock::time_point& last, Clock::time_point& began) {
    if (picture.path.empty() || picture.taken || fed < picture.at) return;
    picture.taken = true;
    const auto from = Clock::now();
    std::string error;
    if (!Window::SaveScreenshot(picture.path, &error)) {
        std::fprintf(stderr, "WindowBattleBench: %s\n", error.c_str());
    }
    const auto written = Clock::now();
    last += written - from;
    began += written - from;
}

// The frame loop of the window, timed in its three parts. (Software GL rasterises a frame
// when it is flushed and waits for that, so nothing of the drawing overlaps the next step.)
Frame RunFrame(Clock::time_point& last, Clock::time_point& began, Picture& picture, float fed) {
    Frame f;
    Window::PumpEvents();
    const auto t0 = Clock::now();
    const float real = static_cast<float>(Seconds(last, t0));
    last = t0;
    Time::NoteMeasuredFrame(real);
    World::Step(Time::ClampFrameDelta(real));
    AimCamera();
    const auto t1 = Clock::now();
    Renderer::RenderWorld();
    Renderer::Finish();
    const auto t2 = Clock::now();
    TakePicture(picture, fed, last, began);
    const auto t3 = Clock::now();
    Window::SwapBuffers();
    const auto t4 = Clock::now();
    f.step = Seconds(t0, t1);
    f.draw = Seconds(t1, t2);
    f.swap = Seconds(t3, t4);
    f.at = Seconds(began, t4);
    f.figures = Renderer::LastStats().figures;
    return f;
}

std::vector<Frame> RunBattle(Picture& picture) {
    SceneManager::LoadSceneNow("Game");
    while (!(GameController::Instance && Manager::Instance) && Time::TimeSinceLevelLoad() < 5) {
        World::Step(Time::kFixedDelta);
    }
    Random::Seed(11);
    std::vector<Ref<GameObject>> players, enemies;
    const int columns = 25;
    for (int i = 0; i < kPerSide; ++i) {
        float row = static_cast<float>(i / columns), column = static_cast<float>(i % columns);
        players.push_back(SpawnUnit(i % 4 == 0 ? UnitType::Archer : UnitType::Knight,
                                    Side::Player, {-30.0f - row * 1.6f, 0, -40.0f + column * 3.2f})
                              ->gameObject());
        enemies.push_back(
            SpawnUnit(UnitType::Zombie0, Side::Enemy, {30.0f + row * 1.6f, 0, -40.0f + column * 3.2f})
                ->gameObject());
    }
    GameController::Instance->OnBattlePlay();

    std::vector<Frame> frames;
    auto began = Clock::now();
    auto last = began;
    float fed = 0;
    int ragdolls = 0;
    while (fed < kMaxBattleSeconds && !Window::QuitRequested()) {
        Frame f = RunFrame(last, began, picture, fed);
        fed += Time::DeltaTime();
        if (frames.size() % 10 == 0) ragdolls = CountRagdolls();
        f.ragdolls = ragdolls;
        const int p = Live(players), e = Live(enemies);
        f.live = p + e;
        frames.push_back(f);
        if (p == 0 || e == 0) break;
    }
    World::Clear();
    return frames;
}

struct Second {
    double fps = 0, step = 0, draw = 0, swap = 0;
    int live = 0, ragdolls = 0, figures = 0;
};

// The frames that ended within real second [from, from + 1).
Second Measure(const std::vector<Frame>& frames, double from, double to) {
    Second s;
    int n = 0;
    for (const Frame& f : frames) {
        if (f.at < from || f.at >= to) continue;
        ++n;
        s.step += f.step;
        s.draw += f.draw;
        s.swap += f.swap;
        s.live = f.live;
        s.ragdolls = f.ragdolls;
        s.figures = f.figures;
    }
    if (n == 0) return s;
    s.fps = n / (to - from);
    s.step = s.step / n * 1000;
    s.draw = s.draw / n * 1000;
    s.swap = s.swap / n * 1000;
    return s;
}

void Print(const char* name, const Second& s) {
    std::printf("  %-13s %5.1f fps  step %6.2f ms  draw %6.2f ms  swap %6.2f ms  live %4d  "
                "bodies %3d  figures drawn %4d\n",
                name, s.fps, s.step, s.draw, s.swap, s.live, s.ragdolls, s.figures);
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n == 0 ? 0 : n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

}  // namespace

int main(int argc, char** argv) {
    int rounds = 1, width = 1280, height = 720;
    Picture picture;
    for (int i = 1; i < argc; ++i) {
        const std::string flag = argv[i];
        if (i + 1 >= argc) break;
        const char* value = argv[++i];
        if (flag == "--rounds") rounds = std::atoi(value);
        if (flag == "--screenshot") picture.path = value;
        if (flag == "--screenshot-at") picture.at = std::strtof(value, nullptr);
        if (flag == "--size") std::sscanf(value, "%dx%d", &width, &height);
    }
    Log::SetConsoleEnabled(false);
    Preferences::UseStore(MakeMemoryPreferenceStore());
    StartEngine();
    RegisterBattleTypes();
    RegisterInterfaceTypes();
    GameModel::SetLevel(5);
    WindowSettings settings;
    settings.width = width;
    settings.height = height;
    settings.vsync = false;
    settings.resizable = false;
    try {
        Window::Open(settings);
    } catch (const WindowError& e) {
        std::fprintf(stderr, "WindowBattleBench: %s\n", e.what());
        return 1;
    }
    std::vector<double> slowestFps, wholeFps;
    for (int r = 0; r < rounds; ++r) {
        const std::vector<Frame> frames = RunBattle(picture);
        if (frames.empty()) break;
        const double end = frames.back().at;
        // The slowest whole second, and the moments of the battle.
        Second slowest;
        slowest.fps = 1e9;
        double slowestAt = 0;
        for (double t = 1; t + 1 <= end; t += 0.25) {
            Second s = Measure(frames, t, t + 1);
            if (s.fps < slowest.fps) {
                slowest = s;
                slowestAt = t;
            }
        }
        std::size_t firstDeath = 0, peak = 0;
        for (std::size_t i = 0; i < frames.size(); ++i) {
            if (!firstDeath && frames[i].live < frames[0].live) firstDeath = i;
            if (frames[i].ragdolls > frames[peak].ragdolls) peak = i;
        }
        std::printf("round %d: %.1f s, %zu frames; shadows %s, %d draw calls, %d instances in "
                    "the last frame\n",
                    r + 1, end, frames.size(), RenderSettings::shadows ? "on" : "off",
                    Renderer::LastStats().drawCalls, Renderer::LastStats().instances);
        Print("approach", Measure(frames, 1, 2));
        Print("first clash", Measure(frames, frames[firstDeath].at, frames[firstDeath].at + 1));
        Print("peak melee", Measure(frames, frames[peak].at - 0.5, frames[peak].at + 0.5));
        Print("slowest sec", slowest);
        std::printf("  (slowest second at %.1f s)\n", slowestAt);
        Second whole = Measure(frames, 0, end + 1e-9);
        whole.fps = static_cast<double>(frames.size()) / end;
        Print("whole battle", whole);
        slowestFps.push_back(slowest.fps);
        wholeFps.push_back(whole.fps);
        std::fflush(stdout);
    }
    if (!slowestFps.empty()) {
        std::printf("over %d rounds: slowest second %.1f / %.1f fps, whole battle %.1f / %.1f "
                    "fps (min / median)\n",
                    rounds, *std::min_element(slowestFps.begin(), slowestFps.end()),
                    Median(slowestFps), *std::min_element(wholeFps.begin(), wholeFps.end()),
                    Median(wholeFps));
    }
    Window::Close();
    return 0;
}
