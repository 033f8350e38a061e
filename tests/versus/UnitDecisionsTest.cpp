/*
 * Checks the two pure decisions behind a unit's behaviour, using plain values instead of a running
 * scene. The first takes a list of candidate distances and gives the indices to announce as
 * target. The second takes the facts about one unit and gives what to send: resume the agent,
 * change the destination or stop the attack. Its cases start from a common base and alter only the
 * facts that matter, so each shows which rule wins.
 */
#include <gtest/gtest.h>

#include <vector>

#include "versus/UnitDecisions.h"

using namespace versus;

namespace {

struct SearchCase {
    const char* name;
    std::vector<TargetCandidate> candidates;
    // Indices into candidates, in the order they are announced.
    std::vector<int> announced;
};

// Without a current target the server names every candidate nearer than all before it; the
// last one named is the nearest, the first of equal distances, and a gone one never.
TEST(VersusTargetSearch, AnnouncesEachNearerCandidateInTurn) {
    // In "mixed" the nearest so far goes 6, 2, 0.5, so indices 0, 2 and 4 are named, while 7 and
    // 2.5 are passed over. The gone candidate at distance 1 would have been the nearest, had it
    // counted.
    const SearchCase cases[] = {
        {"no candidates", {}, {}},
        {"nearest first", {{3}, {5}, {9}}, {0}},
        {"nearer and nearer", {{9}, {5}, {3}}, {0, 1, 2}},
        {"equal distances keep the first", {{4}, {4}, {4}}, {0}},
        {"a gone candidate is skipped", {{8}, {1, false}, {2}}, {0, 2}},
        {"mixed", {{6}, {7}, {2}, {2.5f}, {0.5f}}, {0, 2, 4}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TargetAnnouncements(c.candidates), c.announced);
    }
}

struct DestinationCase {
    const char* name;
    UnitFacts facts;
    UnitDecision expected;
};

// A unit with no target, castle or move order, whose castle distance of 30 lies well beyond its
// reach of 6.
UnitFacts Base() {
    UnitFacts f;
    f.stoppingDistance = 2;
    f.minAttackDistance = 10;
    f.castleReach = 6;  // castle stopping distance 4 plus a part of size 2
    f.castleDistance = 30;
    return f;
}

// Works on its own copy, so one case's change can't leak into another.
UnitFacts With(UnitFacts f, auto change) {
    change(f);
    return f;
}

// The first case that applies: the move order, a target within reach, the castle rule.
TEST(VersusDestinationDecision, FirstCaseThatAppliesDecides) {
    // An expected value of {} means nothing is sent; a changeDestination of 0 means the
    // destination stays as it is.
    const DestinationCase cases[] = {
        {"no target, no castle: approach", Base(), {false, kApproachCastle, false}},
        {"approaching already: nothing to send",
         With(Base(), [](UnitFacts& f) { f.destination = kApproachCastle; }), {}},
        {"castle in reach",
         With(Base(), [](UnitFacts& f) { f.hasCastle = true; f.castleDistance = 6; }),
         {false, kAttackCastle, false}},
        {"castle just out of reach",
         With(Base(), [](UnitFacts& f) { f.hasCastle = true; f.castleDistance = 6.01f; }),
         {false, kApproachCastle, false}},
        {"target within reach",
         With(Base(), [](UnitFacts& f) { f.hasTarget = true; f.targetDistance = 9.9f; }),
         {false, kAttackUnit, false}},
        {"target at the reach is not within it",
         With(Base(), [](UnitFacts& f) { f.hasTarget = true; f.targetDistance = 10; }),
         {false, kApproachCastle, false}},
        {"attacking a castle keeps it whatever comes near",
         With(Base(), [](UnitFacts& f) {
             // A target at 1 is well within the attack distance of 10, yet the castle attack goes
             // on.
             f.hasTarget = true; f.targetDistance = 1; f.destination = kAttackCastle;
             f.hasCastle = true; f.castleDistance = 5;
         }), {}},
        {"target out of blow range while attacking: stop the blow",
         With(Base(), [](UnitFacts& f) {
             // Distance 5 is inside the attack distance of 10, so the destination stands, but
             // beyond the stopping distance of 2, so the blow ends.
             f.hasTarget = true; f.targetDistance = 5; f.destination = kAttackUnit;
             f.attacking = true;
         }), {false, 0, true}},
        {"target in blow range keeps attacking",
         With(Base(), [](UnitFacts& f) {
             f.hasTarget = true; f.targetDistance = 1.5f; f.destination = kAttackUnit;
             f.attacking = true;
         }), {}},
        {"move order while the host box-selects and the point is far: keep it",
         With(Base(), [](UnitFacts& f) {
             // The target at distance 1 would otherwise be attacked; the move order is looked at
             // first.
             f.goingToClickedPos = true; f.hostSelectionMode = true; f.distanceToClicked = 8;
             f.hasTarget = true; f.targetDistance = 1;
         }), {}},
        {"move order with the host not box-selecting ends once standing still",
         With(Base(), [](UnitFacts& f) {
             // The point is as far off as in the case before, but without box selection the
             // distance no longer holds the order.
             f.goingToClickedPos = true; f.distanceToClicked = 8; f.velocitySqr = 0;
         }), {true, 0, false}},
        {"move order at the point ends once standing still",
         With(Base(), [](UnitFacts& f) {
             f.goingToClickedPos = true; f.hostSelectionMode = true; f.distanceToClicked = 2.9f;
         }), {true, 0, false}},
        {"a unit still moving keeps its order",
         With(Base(), [](UnitFacts& f) {
             // Even this tiny speed counts as moving, though the point is reached: the order ends
             // only at a speed of exactly zero.
             f.goingToClickedPos = true; f.distanceToClicked = 0.5f; f.velocitySqr = 1e-9f;
         }), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const UnitDecision d = DecideDestination(c.facts);
        EXPECT_EQ(d.resumeAgent, c.expected.resumeAgent);
        EXPECT_EQ(d.changeDestination, c.expected.changeDestination);
        EXPECT_EQ(d.stopAttacking, c.expected.stopAttacking);
    }
}

}  // namespace
