// The attack radius of a unit's agent: it widens a delay after an attack starts and narrows
// again when the attack ends; an attack shorter than the delay leaves it wide.
#include "battle/SetAgentRadiusOnAttack.h"

#include <gtest/gtest.h>

#include <vector>

#include "UnitFixture.h"
#include "platform/navigation/Navigation.h"

using namespace platform;

namespace {

struct Check {
    float at;  // seconds after the first attack started
    float radius;
};

struct RadiusCase {
    const char* label;
    float attack;        // length of the first attack
    float secondAttack;  // start of a second attack (0: none), which lasts 0.1 s
    std::vector<Check> checks;
};

class SetAgentRadiusOnAttackTest : public UnitFixture,
                                   public ::testing::WithParamInterface<RadiusCase> {};

TEST_P(SetAgentRadiusOnAttackTest, FollowsTheAttacks) {
    const RadiusCase& c = GetParam();
    Character* unit = Unit("Giant", {0, 0, 50});
    auto* widen = unit->gameObject()->AddComponent<SetAgentRadiusOnAttack>();
    Field<Ref<NavMeshAgent>>(*widen, "_agent") = unit->gameObject()->GetComponent<NavMeshAgent>();
    Field<Ref<Character>>(*widen, "_character") = unit;
    World::Step(kStep);
    ASSERT_FLOAT_EQ(AgentOf(unit)->Radius(), 1);

    float t = 0;
    std::size_t next = 0;
    while (next < c.checks.size()) {
        unit->IsAttacking = t < c.attack ||
                            (c.secondAttack > 0 && t >= c.secondAttack && t < c.secondAttack + 0.1f);
        World::Step(kStep);
        t += kStep;
        if (t + kStep / 2 >= c.checks[next].at) {
            EXPECT_FLOAT_EQ(AgentOf(unit)->Radius(), c.checks[next].radius)
                << c.label << " at " << c.checks[next].at << " s";
            ++next;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Attacks, SetAgentRadiusOnAttackTest,
    ::testing::Values(
        RadiusCase{"short attack", 0.3f, 1.5f,
                   {{0.25f, 1}, {0.45f, 1}, {0.53f, 2}, {1.4f, 2}, {1.55f, 2}, {1.7f, 1}}},
        RadiusCase{"long attack", 2.0f, 0,
                   {{0.45f, 1}, {0.53f, 2}, {1.9f, 2}, {2.05f, 1}, {3.0f, 1}}}),
    [](const auto& info) { return info.param.attack < 1 ? "Short" : "Long"; });

}  // namespace
