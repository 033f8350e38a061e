// Target choice for a battle of two armies: the grid search against the pass over the hostile
// list that it replaces. Each unit decides every 0.444 s, so with 2,000 units about 75 units
// decide per frame at 60 frames per second; the grid is rebuilt once per frame.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

#include "battle/TargetSearch.h"
#include "platform/core/World.h"

using namespace platform;

namespace {

struct Battlefield {
    TargetSearch::List hostiles;
    std::vector<Vec3> searchers;

    explicit Battlefield(int units) {
        World::Clear();
        std::mt19937 rng(7);
        std::uniform_real_distribution<float> x(-150, 150), z(0, 60);
        for (int i = 0; i < units; ++i) {
            GameObject* o = World::CreateObject("Unit");
            o->transform().SetPosition({x(rng), 0, z(rng)});
            hostiles.push_back(o);
        }
        for (int i = 0; i < units; ++i) searchers.push_back({x(rng), 0, z(rng)});
    }
};

constexpr float kKeepWithin = 2.0f;  // the units' keep-the-current-choice reach

// The pass over the list in order that the grid replaces, with the same rule: for each live
// entry nearer than every entry before it, the current choice is kept while it is within
// reach, else the entry replaces it.
int NaiveChoice(const TargetSearch::List& list, Vec3 from, const GameObject* current,
                float keepWithin) {
    float best = INFINITY;
    int chosen = -1;
    const GameObject* choice = current;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const GameObject* e = list[i].Get();
        if (!e) continue;
        const float d = Vec3::Distance(from, e->transform().Position());
        if (d >= best) continue;
        best = d;
        if (choice && Vec3::Distance(from, choice->transform().Position()) <= keepWithin) continue;
        choice = e;
        chosen = static_cast<int>(i);
    }
    return chosen;
}

// Both searches must give the same answers, or the figures compare different work.
void CheckSameAnswers(const Battlefield& field) {
    TargetSearch search;
    search.Rebuild(field.hostiles);
    for (const Vec3& from : field.searchers) {
        if (search.Choose(from, nullptr, kKeepWithin).index !=
            NaiveChoice(field.hostiles, from, nullptr, kKeepWithin)) {
            std::fprintf(stderr, "TargetSearchBench: the grid and the pass disagree\n");
            std::abort();
        }
    }
}

// One frame's decisions: 1/27 of the searchers (0.444 s at 60 frames per second).
void BM_GridFrame(benchmark::State& state) {
    Battlefield field(static_cast<int>(state.range(0)));
    TargetSearch search;
    const std::size_t perFrame = field.searchers.size() / 27 + 1;
    std::size_t next = 0;
    for (auto _ : state) {
        search.Rebuild(field.hostiles);
        for (std::size_t k = 0; k < perFrame; ++k) {
            const Vec3 from = field.searchers[next++ % field.searchers.size()];
            benchmark::DoNotOptimize(search.Choose(from, nullptr, kKeepWithin));
        }
    }
}

void BM_NaiveFrame(benchmark::State& state) {
    Battlefield field(static_cast<int>(state.range(0)));
    CheckSameAnswers(field);
    const std::size_t perFrame = field.searchers.size() / 27 + 1;
    std::size_t next = 0;
    for (auto _ : state) {
        for (std::size_t k = 0; k < perFrame; ++k) {
            const Vec3 from = field.searchers[next++ % field.searchers.size()];
            benchmark::DoNotOptimize(NaiveChoice(field.hostiles, from, nullptr, kKeepWithin));
        }
    }
}

// A single search on a built grid.
void BM_GridChoose(benchmark::State& state) {
    Battlefield field(static_cast<int>(state.range(0)));
    TargetSearch search;
    search.Rebuild(field.hostiles);
    std::size_t next = 0;
    for (auto _ : state) {
        const Vec3 from = field.searchers[next++ % field.searchers.size()];
        benchmark::DoNotOptimize(search.Choose(from, nullptr, kKeepWithin));
    }
}

}  // namespace

BENCHMARK(BM_GridFrame)->Arg(500)->Arg(1000)->Arg(2000)->Arg(4000);
BENCHMARK(BM_NaiveFrame)->Arg(500)->Arg(1000)->Arg(2000)->Arg(4000);
BENCHMARK(BM_GridChoose)->Arg(1000)->Arg(2000);
BENCHMARK_MAIN();
