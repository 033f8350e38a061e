/*
 * Checks the grid-based target search against a plain pass over the same list. Both answers are
 * brought into one form, the chosen object and its distance, so they can be compared exactly.
 * Small hand-placed cases pin down the rule of choice: ties, a current target within reach,
 * removed entries and height. Random and lattice layouts then compare the two over many queries.
 * The last tests cover the shared search, which has to notice a changed list within a frame and
 * new positions after a step, and the limit on the number of cells.
 */
#include "battle/TargetSearch.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "platform/core/World.h"
#include "support/WorldFixture.h"

using namespace platform;

namespace {

using List = TargetSearch::List;

// The pass over the list that a unit's target search describes, word for word: the grid must
// give the same answer.
struct Reference {
    // Null when there was no current target and the list offered none.
    const GameObject* current = nullptr;
    float distance = -1;  // what _targetDistance would hold; -1: untouched
};

// The slow but obvious form of the rule. The reach test looks at r.current as it stands at that
// moment, so it protects an entry taken earlier in this pass just as it protects the target passed
// in.
Reference NaivePass(const List& list, Vec3 from, const GameObject* current, float keepWithin) {
    Reference r{current, -1};
    float best = INFINITY;
    for (const auto& entry : list) {
        const GameObject* e = entry.Get();
        // A handle whose object has been destroyed gives null; the entry keeps its index but can't
        // be chosen.
        if (!e) continue;
        const float d = Vec3::Distance(from, e->transform().Position());
        // The strict comparison lets the earlier of two equally distant entries win.
        if (d < best) {
            best = d;
            if (r.current &&
                Vec3::Distance(from, r.current->transform().Position()) <= keepWithin) {
                // Once r.current is within reach nothing replaces it for the rest of the pass. If
                // it was the target passed in, the distance stays -1.
                continue;
            }
            r.current = e;
            r.distance = best;
        }
    }
    return r;
}

class TargetSearchTest : public WorldFixture {
protected:
    GameObject* Unit(Vec3 at, const std::string& name = "Unit") {
        GameObject* o = World::CreateObject(name);
        o->transform().SetPosition(at);
        return o;
    }

    // What the search chooses, in the terms of the reference.
    static Reference Searched(const List& list, Vec3 from, const GameObject* current,
                              float keepWithin) {
        // A new search for each call, so no grid from an earlier list can influence the answer.
        TargetSearch search;
        search.Rebuild(list);
        const TargetSearch::Choice c = search.Choose(from, current, keepWithin);
        // A negative index means "no change": the current target stays, and -1 marks the distance
        // as untouched, just as the reference does.
        if (c.index < 0) return Reference{current, -1};
        return Reference{list[c.index].Get(), c.distance};
    }

    // A failed assertion in here leaves only this helper, not the test that called it, so a
    // calling loop goes on to its next position.
    static void ExpectSame(const List& list, Vec3 from, const GameObject* current,
                           const std::string& what) {
        const Reference expected = NaivePass(list, from, current, 2.0f);
        const Reference got = Searched(list, from, current, 2.0f);
        ASSERT_EQ(got.current, expected.current) << what;
        ASSERT_EQ(got.distance, expected.distance) << what;  // bit for bit
    }
};

}  // namespace

// ---- The choice rule --------------------------------------------------------------------

TEST_F(TargetSearchTest, EqualDistancesGoToTheEarlierEntry) {
    // All three stand exactly 10 from the origin, so only their order in the list can decide.
    GameObject* a = Unit({10, 0, 0});
    GameObject* b = Unit({-10, 0, 0});
    GameObject* c = Unit({0, 0, 10});
    const List list{a, b, c};
    EXPECT_EQ(Searched(list, {}, nullptr, 2).current, a);
    const List reversed{c, b, a};
    EXPECT_EQ(Searched(reversed, {}, nullptr, 2).current, c);
}

TEST_F(TargetSearchTest, ACurrentChoiceWithinReachIsKeptAgainstANearerOne) {
    GameObject* current = Unit({2, 0, 0});   // exactly 2 away: still within reach
    GameObject* nearer = Unit({0.5f, 0, 0});
    const List list{current, nearer};
    const Reference kept = Searched(list, {}, current, 2);
    EXPECT_EQ(kept.current, current);
    EXPECT_EQ(kept.distance, -1) << "the distance stays what it was";

    // At 2.01 the current target is just past the reach of 2, so the entry at 0.5 takes over.
    current->transform().SetPosition({2.01f, 0, 0});
    EXPECT_EQ(Searched(list, {}, current, 2).current, nearer);
}

// The entry at 30 is taken first and, being out of reach, gives way to the one at 1.5. That one is
// within 2, so the entry at 0.2 can't replace it although it is nearest.
TEST_F(TargetSearchTest, AnEntryTakenWithinReachIsNotReplacedByANearerLaterOne) {
    GameObject* far = Unit({30, 0, 0});
    GameObject* within = Unit({1.5f, 0, 0});
    GameObject* nearest = Unit({0.2f, 0, 0});
    const List list{far, within, nearest};
    const Reference r = Searched(list, {}, nullptr, 2);
    EXPECT_EQ(r.current, within);
    EXPECT_FLOAT_EQ(r.distance, 1.5f);
}

TEST_F(TargetSearchTest, RemovedEntriesAreSkippedAndAnEmptyListChangesNothing) {
    GameObject* gone = Unit({1, 0, 0});
    GameObject* there = Unit({5, 0, 0});
    GameObject* current = Unit({50, 0, 0});
    const List list{gone, there};
    World::Destroy(gone);
    // The step carries out the destruction, after which the list's handle is empty.
    World::Step(0.01f);
    EXPECT_EQ(Searched(list, {}, current, 2).current, there);

    World::Destroy(there);
    World::Step(0.01f);
    // The list still has two entries, both empty, and must act like the empty list checked below.
    const Reference r = Searched(list, {}, current, 2);
    EXPECT_EQ(r.current, current);
    EXPECT_EQ(r.distance, -1);
    EXPECT_EQ(Searched(List{}, {}, current, 2).current, current);
}

TEST_F(TargetSearchTest, HeightCountsInTheDistance) {
    // The distance is the root of 1 + 900, about 30.02, so the level unit at 10 wins. Measured on
    // the ground alone, this one would be nearest at 1.
    GameObject* high = Unit({1, 30, 0});
    GameObject* level = Unit({10, 0, 0});
    EXPECT_EQ(Searched(List{high, level}, {}, nullptr, 2).current, level);
}

// ---- Same answer as the pass over the list ----------------------------------------------

TEST_F(TargetSearchTest, MatchesThePassOverTheListOnRandomBattlefields) {
    // The fixed seed gives the same sequence on each run, so a failing query number can be
    // reproduced with the same build.
    std::mt19937 rng(12345);
    struct Layout {
        const char* name;
        float width, depth;
        int units;
        float snap;  // > 0: positions on a coarse lattice, so ties and exact borders happen
    };
    // A depth of 0 puts all units on one line, and the layouts with 3 and 1 units leave most of
    // any grid empty.
    const Layout layouts[] = {
        {"open field", 200, 60, 400, 0},
        {"crowd", 10, 10, 300, 0},
        {"lattice with ties", 40, 40, 500, 1},
        {"half-unit lattice", 12, 12, 200, 0.5f},
        {"one line", 300, 0, 150, 0},
        {"few", 100, 100, 3, 0},
        {"one", 50, 50, 1, 0},
    };
    for (const Layout& layout : layouts) {
        World::Clear();
        std::uniform_real_distribution<float> x(-layout.width / 2, layout.width / 2);
        std::uniform_real_distribution<float> z(0, layout.depth);
        std::uniform_real_distribution<float> y(0, 1);
        auto place = [&] {
            // The initialisers in braces run from left to right, so the random draws come in a
            // fixed order. Lattice layouts keep the height at 0, which would otherwise break their
            // ties.
            Vec3 p{x(rng), layout.snap > 0 ? 0 : y(rng), z(rng)};
            if (layout.snap > 0) {
                // With a snap of 0.5, an x of 3.3 becomes round(6.6) * 0.5 = 3.5.
                p.x = std::round(p.x / layout.snap) * layout.snap;
                p.z = std::round(p.z / layout.snap) * layout.snap;
            }
            return p;
        };
        List list;
        for (int i = 0; i < layout.units; ++i) list.push_back(Unit(place()));
        // Some entries are gone by the time of the search.
        for (int i = 0; i < layout.units / 10; ++i) {
            // The same entry may be drawn twice, so at most a tenth goes; with fewer than ten
            // units none does.
            World::Destroy(list[rng() % list.size()].Get());
        }
        World::Step(0.01f);

        TargetSearch search;
        // One build answers all 400 queries. The extra units made below as current targets are not
        // in the list, so they don't make it out of date.
        search.Rebuild(list);
        for (int q = 0; q < 400; ++q) {
            // Searchers inside the field, on entries, and far outside it.
            Vec3 from = place();
            // In the open field this takes x from at most 100 out to 500, far beyond any entry.
            if (q % 7 == 0) from = from * 5.0f;
            if (const GameObject* on = list[q % list.size()].Get(); q % 11 == 0 && on) {
                from = on->transform().Position();
            }
            const GameObject* current = nullptr;
            // May pick a removed entry, which gives null and counts as having no current target.
            if (q % 3 == 1) current = list[rng() % list.size()].Get();
            // The offset is about 1.96 long, just inside the reach of 2, so this target has to be
            // kept.
            if (q % 3 == 2) current = Unit(from + Vec3{1.9f, 0, 0.5f});

            const Reference expected = NaivePass(list, from, current, 2.0f);
            const TargetSearch::Choice c = search.Choose(from, current, 2.0f);
            const Reference got =
                c.index < 0 ? Reference{current, -1} : Reference{list[c.index].Get(), c.distance};
            ASSERT_EQ(got.current, expected.current) << layout.name << " query " << q;
            ASSERT_EQ(got.distance, expected.distance) << layout.name << " query " << q;
        }
    }
}

TEST_F(TargetSearchTest, EntriesOnCellBordersAreFound) {
    // Everything on whole numbers with the searcher on borders too: the ring bounds must not
    // stop a ring early when the best distance equals the border distance.
    List list;
    // Ten columns and six rows, 4 apart: x runs from 0 to 36 and z from 0 to 20.
    for (int i = 0; i < 60; ++i) {
        list.push_back(Unit({static_cast<float>(i % 10) * 4, 0, static_cast<float>(i / 10) * 4}));
    }
    // Whole-number steps from outside the lattice on one side to outside on the other. At x = 2
    // two columns are equally far, so ties are covered as well.
    for (float fx = -3; fx <= 40; fx += 1) {
        for (float fz = -3; fz <= 25; fz += 1) {
            ExpectSame(list, {fx, 0, fz}, nullptr, "at " + std::to_string(fx) + "," +
                                                      std::to_string(fz));
        }
    }
}

// ---- Keeping up with the list -----------------------------------------------------------

TEST_F(TargetSearchTest, TheSharedSearchFollowsChangesOfItsListWithinAFrame) {
    List list{Unit({10, 0, 0}), Unit({20, 0, 0})};
    World::Step(0.01f);
    EXPECT_EQ(TargetSearch::Of(list).Nearest({}).index, 0);

    // A unit dies and another one arrives in the same frame: same size, new last entry.
    GameObject* arrived = Unit({1, 0, 0});
    list.erase(list.begin());
    list.push_back(arrived);
    TargetSearch& search = TargetSearch::Of(list);
    EXPECT_TRUE(search.IsCurrentFor(list));
    // The list now holds the units at 20 and 1, so the answer must be index 1. Looking it up in
    // the present list would expose an index left over from before the change.
    EXPECT_EQ(list[search.Nearest({}).index].Get(), arrived);

    list.pop_back();
    // The search does not follow the list by itself: it only reports that it is out of date, and
    // the next call to Of brings it up to date.
    EXPECT_FALSE(search.IsCurrentFor(list));
    EXPECT_EQ(TargetSearch::Of(list).Nearest({}).index, 0);
    EXPECT_FLOAT_EQ(TargetSearch::Of(list).Nearest({}).distance, 20);
}

TEST_F(TargetSearchTest, TheSharedSearchIsBuiltAtMostOncePerFrame) {
    List list{Unit({10, 0, 0})};
    World::Step(0.01f);
    TargetSearch& search = TargetSearch::Of(list);
    list[0]->transform().SetPosition({50, 0, 0});
    // Same frame: positions stay those of the first search (the crowd moves units before
    // any update, so nothing moves in between in a real frame).
    EXPECT_FLOAT_EQ(TargetSearch::Of(list).Nearest({}).distance, 10);
    World::Step(0.01f);
    // A step alone makes the search out of date, even though the list itself has not changed; only
    // then is the new position of 50 seen.
    EXPECT_FALSE(search.IsCurrentFor(list));
    EXPECT_FLOAT_EQ(TargetSearch::Of(list).Nearest({}).distance, 50);
}

TEST_F(TargetSearchTest, AThinBattlefieldDoesNotGetACellPerMetre) {
    List list{Unit({0, 0, 0}), Unit({100000, 0, 0})};
    TargetSearch search;
    search.Rebuild(list);
    // Two units 100000 apart may use at most 4 * 2 + 16 = 24 cells, so the bound depends on the
    // number of units and not on the extent. The cast makes the product a long.
    EXPECT_LE(static_cast<long>(search.CellsX()) * search.CellsZ(), 4 * 2 + 16);
    // The few, very long cells must still give the right answer: the second unit is 10 away, the
    // first 99990.
    EXPECT_EQ(search.Nearest({99990, 0, 0}).index, 1);
}
