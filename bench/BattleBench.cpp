// The cost of the simulation step of a big battle (units deciding, moving, fighting, dying)
// beside the cost of the crowd update inside that same step, over a whole battle from the
// attack order to the last unit of one side.
//
// The crowd runs once per frame, as in the game: the bench takes the navigation crowd off the
// frame and runs it from a hook of its own in the same place, timing it there. So the units
// march at their real pace and the crowd time is part of the step time. What the frame spends
// before the crowd is its physics step (and the starts of new objects): that is shown too, so a
// figure tells where the rest of the step goes.
//
// The sizes run interleaved in one process (1,000 then 2,000 then 1,000 ...), so that a busy
// machine weighs on both alike and the ratio of the two is stable; each figure is given as the
// minimum and the median over the rounds.
//
// Goal: the step costs at most 1.5 times the crowd update at every moment of the battle, and
// twice the units cost at most 2.2 times as much.
//
//   BattleBench [--rounds N] [--sizes 1000,2000] [--max-seconds S]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "battle/BattleTypes.h"
#include "battle/GameModel.h"
#include "battle/RagdollController.h"
#include "battle/UnitsRegistry.h"
#include "interface/InterfaceTypes.h"
#include "platform/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/data/Preferences.h"
#include "platform/navigation/Navigation.h"
#include "platform/physics/Physics.h"
#include "support/Battlefield.h"

using namespace platform;
using testing_support::LiveCount;
using testing_support::Side;
using testing_support::SpawnUnit;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kWindow = 60;        // frames of one measured moment (a second of battle)
constexpr int kRagdollEvery = 10;  // frames between two counts of the bodies on the field

double gCrowdSeconds = 0;    // the crowd time of the running frame
double gPhysicsSeconds = 0;  // the time from the frame's start to its crowd update
Clock::time_point gFrameStart;

struct Frame {
    double step = 0;   // seconds of the whole world step
    double crowd = 0;  // seconds of the crowd update inside it
    double physics = 0;  // seconds before the crowd update: mostly the physics step
    int live = 0;      // units alive after it
    int ragdolls = 0;  // bodies on the field (last count)
    int asleep = 0;    // of which frozen where they lie
};

struct Moment {
    double stepMs = 0, crowdMs = 0, physicsMs = 0;
    int live = 0, ragdolls = 0, asleep = 0;
    double Ratio() const { return crowdMs > 0 ? stepMs / crowdMs : 0; }
};

const char* const kMoments[] = {"approach", "first clash", "peak melee", "whole battle"};

// Two armies of `perSide` units in blocks facing each other across the field, ordered to
// attack: knights with one archer in four against zombies.
void SetUpBattle(int perSide) {
    World::Clear();
    Random::Seed(11);
    GameModel::SetLevel(5);
    GameModel::ResetBattle();
    UnitsRegistry::Init();
    testing_support::MakeField(200, 120);
    const int columns = 25;
    for (int i = 0; i < perSide; ++i) {
        float row = static_cast<float>(i / columns), column = static_cast<float>(i % columns);
        SpawnUnit(i % 4 == 0 ? UnitType::Archer : UnitType::Knight, Side::Player,
                  {-30.0f - row * 1.6f, 0, -40.0f + column * 3.2f});
        SpawnUnit(UnitType::Zombie0, Side::Enemy, {30.0f + row * 1.6f, 0, -40.0f + column * 3.2f});
    }
    World::Step(Time::kFixedDelta);
    GameModel::SetPlayerAttack();
    GameModel::SetEnemyAttack();
}

struct Bodies {
    int all = 0;
    int asleep = 0;
};

Bodies CountRagdolls() {
    Bodies n;
    for (GameObject* root : World::Roots()) {
        if (!root->GetComponent<RagdollController>()) continue;
        ++n.all;
        const Rigidbody* body = root->GetComponent<Rigidbody>();
        n.asleep += body && body->IsFrozen() ? 1 : 0;
    }
    return n;
}

// Runs the battle to its end (or `maxSeconds`), one frame at a time.
std::vector<Frame> RunBattle(int units, float maxSeconds) {
    SetUpBattle(units / 2);
    std::vector<Frame> frames;
    const int maxFrames = static_cast<int>(maxSeconds / Time::kFixedDelta);
    Bodies ragdolls;
    for (int f = 0; f < maxFrames; ++f) {
        gCrowdSeconds = 0;
        gPhysicsSeconds = 0;
        const auto t0 = Clock::now();
        gFrameStart = t0;
        World::Step(Time::kFixedDelta);
        const double step = std::chrono::duration<double>(Clock::now() - t0).count();
        if (f % kRagdollEvery == 0) ragdolls = CountRagdolls();
        const int players = LiveCount(GameModel::PlayerTroops);
        const int enemies = LiveCount(GameModel::PlayerTargets);
        frames.push_back({step, gCrowdSeconds, gPhysicsSeconds, players + enemies, ragdolls.all,
                          ragdolls.asleep});
        if (players == 0 || enemies == 0) break;
    }
    World::Clear();
    return frames;
}

Moment Measure(const std::vector<Frame>& frames, std::size_t begin, std::size_t end) {
    Moment m;
    end = std::min(end, frames.size());
    if (begin >= end) return m;
    double step = 0, crowd = 0, physics = 0, live = 0, ragdolls = 0, asleep = 0;
    for (std::size_t i = begin; i < end; ++i) {
        step += frames[i].step;
        crowd += frames[i].crowd;
        physics += frames[i].physics;
        live += frames[i].live;
        ragdolls += frames[i].ragdolls;
        asleep += frames[i].asleep;
    }
    const double n = static_cast<double>(end - begin);
    m.stepMs = step / n * 1000.0;
    m.crowdMs = crowd / n * 1000.0;
    m.physicsMs = physics / n * 1000.0;
    m.live = static_cast<int>(live / n + 0.5);
    m.ragdolls = static_cast<int>(ragdolls / n + 0.5);
    m.asleep = static_cast<int>(asleep / n + 0.5);
    return m;
}

// The approach is the second second after the order (the armies walk, nobody fights yet);
// the first clash the second from the first death; the peak melee the second with the most
// bodies on the field.
std::vector<Moment> Moments(const std::vector<Frame>& frames) {
    std::size_t firstDeath = frames.size();
    for (std::size_t i = 1; i < frames.size(); ++i) {
        if (frames[i].live < frames[0].live) {
            firstDeath = i;
            break;
        }
    }
    std::size_t peak = firstDeath;
    double most = -1;
    for (std::size_t i = firstDeath; i + kWindow <= frames.size(); i += kWindow / 4) {
        const double r = Measure(frames, i, i + kWindow).ragdolls;
        if (r > most) {
            most = r;
            peak = i;
        }
    }
    return {Measure(frames, kWindow, 2 * kWindow), Measure(frames, firstDeath, firstDeath + kWindow),
            Measure(frames, peak, peak + kWindow), Measure(frames, 0, frames.size())};
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n == 0 ? 0 : n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

double Min(const std::vector<double>& v) {
    return v.empty() ? 0 : *std::min_element(v.begin(), v.end());
}

std::vector<int> ParseSizes(const std::string& text) {
    std::vector<int> sizes;
    for (std::size_t at = 0; at < text.size();) {
        std::size_t comma = text.find(',', at);
        if (comma == std::string::npos) comma = text.size();
        sizes.push_back(std::atoi(text.substr(at, comma - at).c_str()));
        at = comma + 1;
    }
    return sizes;
}

}  // namespace

int main(int argc, char** argv) {
    int rounds = 5;
    std::vector<int> sizes{1000, 2000};
    float maxSeconds = 120;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string flag = argv[i];
        if (flag == "--rounds") rounds = std::atoi(argv[i + 1]);
        else if (flag == "--sizes") sizes = ParseSizes(argv[i + 1]);
        else if (flag == "--max-seconds") maxSeconds = static_cast<float>(std::atof(argv[i + 1]));
    }
    Log::SetConsoleEnabled(false);
    Preferences::UseStore(MakeMemoryPreferenceStore());
    StartEngine();
    RegisterBattleTypes();
    RegisterInterfaceTypes();  // the units' colours
    NavMesh::RemoveFrameHook();
    World::AddFixedStepHook([](float dt) {
        const auto t0 = Clock::now();
        gPhysicsSeconds = std::chrono::duration<double>(t0 - gFrameStart).count();
        if (NavMesh::HasMesh()) NavMesh::UpdateCrowd(dt);
        gCrowdSeconds += std::chrono::duration<double>(Clock::now() - t0).count();
    });

    // results[size][moment] = one Moment per round
    std::map<int, std::vector<std::vector<Moment>>> results;
    for (int r = 0; r < rounds; ++r) {
        for (int size : sizes) {
            const std::vector<Frame> frames = RunBattle(size, maxSeconds);
            const std::vector<Moment> moments = Moments(frames);
            results[size].resize(moments.size());
            std::printf("round %d, %d units, %.1f s of battle\n", r + 1, size,
                        static_cast<double>(frames.size()) * Time::kFixedDelta);
            for (std::size_t k = 0; k < moments.size(); ++k) {
                const Moment& m = moments[k];
                results[size][k].push_back(m);
                std::printf("  %-13s live %5d  bodies %4d (frozen %4d)  step %7.3f ms  "
                            "crowd %7.3f ms  physics %6.3f ms  step/crowd %5.2f\n",
                            kMoments[k], m.live, m.ragdolls, m.asleep, m.stepMs, m.crowdMs,
                            m.physicsMs, m.Ratio());
            }
            std::fflush(stdout);
        }
    }

    std::printf("\nover %d rounds (min / median)\n", rounds);
    for (int size : sizes) {
        for (std::size_t k = 0; k < results[size].size(); ++k) {
            std::vector<double> ratios, steps, physics;
            for (const Moment& m : results[size][k]) {
                ratios.push_back(m.Ratio());
                steps.push_back(m.stepMs);
                physics.push_back(m.physicsMs);
            }
            std::printf("%5d units  %-13s step %7.3f / %7.3f ms  physics %6.3f / %6.3f ms  "
                        "step/crowd %5.2f / %5.2f\n",
                        size, kMoments[k], Min(steps), Median(steps), Min(physics),
                        Median(physics), Min(ratios), Median(ratios));
        }
    }
    // Each larger size against the smallest, round by round, at the same moment.
    for (std::size_t s = 1; s < sizes.size(); ++s) {
        for (std::size_t k = 0; k < std::size(kMoments); ++k) {
            std::vector<double> ratios;
            for (int r = 0; r < rounds; ++r) {
                const double small = results[sizes[0]][k][r].stepMs;
                if (small > 0) ratios.push_back(results[sizes[s]][k][r].stepMs / small);
            }
            std::printf("%d/%d units  %-13s step cost %5.2f / %5.2f times\n", sizes[s], sizes[0],
                        kMoments[k], Min(ratios), Median(ratios));
        }
    }
    return 0;
}
