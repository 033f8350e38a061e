// The unit's behaviour: start-up, sides and orders, the target search, the decisions that
// move it between running, attacking, reloading, running to cover and camping.
#include "battle/Character.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UnitFixture.h"
#include "battle/CrouchCover.h"
#include "platform/core/Log.h"
#include "platform/data/Resources.h"
#include "platform/physics/Physics.h"

using namespace platform;

namespace {

// Builds units with the fixture's helpers, sets the private timers and flags a case needs through
// Field, steps the world by kStep, then reads the unit's action, agent and clips. Draws from
// Random are scripted wherever the outcome hangs on them, and the scripted values are taken in the
// order listed. Orders, covers and target lists live in GameModel and the kill count in Manager,
// shared by all units, so loops that reuse a test's world destroy their units or clear the field
// before the next case.
class CharacterTest : public UnitFixture {
protected:
    // A cover at `at` with a point one unit left and one right of it, in the cover list
    // once it has placed its points (a tenth of a second after it starts).
    CrouchCover* Cover(Vec3 at) {
        GameObject* o = World::CreateObject("Cover");
        o->transform().SetPosition(at);
        auto* cover = o->AddComponent<CrouchCover>();
        // The sign of dx picks the list: -1 goes to CoverPointsL and 1 to CoverPointsR. Both
        // points are handed over before the world runs, because the cover places them shortly
        // after it starts.
        for (float dx : {-1.0f, 1.0f}) {
            GameObject* p = World::CreateObject("CoverPoint");
            p->transform().SetPosition(at + Vec3{dx, 0, 0});
            (dx < 0 ? cover->CoverPointsL : cover->CoverPointsR).push_back(p);
        }
        World::Run(0.125f, kStep);
        // Exactly one cover is expected, so a caller must clear the field before it asks for
        // another.
        EXPECT_EQ(GameModel::Covers.size(), 1u);
        return cover;
    }

};

}  // namespace

// ---- Start-up ---------------------------------------------------------------------------

TEST_F(CharacterTest, StartUpDrawsItsTuningAndWaitsForAnOrder) {
    // The three draws stand in the order in which start-up takes them: the camp cooldown, the
    // cover reach distance, then whether the unit stops to shoot.
    struct Case {
        double cooldownDraw, reachDraw, stopDraw;
        bool alwaysStops;
        float cooldown, reach;
        bool stops;
    };
    // The cooldown draw is a fraction between 2 and 5: 0 gives 2, 0.5 gives 2 + 0.5 * 3 = 3.5, and
    // 1 gives 5. The reach draw is used as it is.
    const Case cases[] = {
        {1, 6, 0.5, false, 5, 6, false},   // a draw of exactly 0.5 does not stop it
        {0, 5, 0.51, false, 2, 5, true},
        {0.5, 5, 0.1, true, 3.5f, 5, true},  // drawn anyway, forced by the template
    };
    for (const Case& c : cases) {
        Character* unit = Unit("Unit", {0, 0, 10});
        // This value and the selection below are set wrong on purpose, so that the later checks
        // show start-up overwriting them with 12 and false.
        unit->castleStoppingDistance = 4;
        unit->selected = true;
        // Must be set before the first step, since start-up combines it with the third draw.
        Field<bool>(*unit, "_alwaysStopsWhenShoots") = c.alwaysStops;
        Random::Script({c.cooldownDraw, c.reachDraw, c.stopDraw});
        World::Step(kStep);
        // Nothing left over means all three draws were taken, even in the row where the flag
        // already decides the outcome. Dropping a draw there would shift the values for whatever
        // draws next.
        EXPECT_EQ(Random::ScriptRemaining(), 0u);
        Random::EndScript();

        EXPECT_FLOAT_EQ(Field<float>(*unit, "_campCooldown"), c.cooldown);
        EXPECT_FLOAT_EQ(Field<float>(*unit, "_coverReachDistance"), c.reach);
        EXPECT_EQ(unit->StopsWhenShoots(), c.stops);
        EXPECT_EQ(unit->CurrentAction(), &Character::ActionNone);
        EXPECT_EQ(unit->CurrentAnimationAction(), &Character::ActionNone);
        EXPECT_FALSE(unit->selected);
        EXPECT_FLOAT_EQ(unit->castleStoppingDistance, 12);
        World::Destroy(unit->gameObject());
    }
}

// The 250 lives must reach the slider as its maximum, otherwise the bar would show a wrong share
// of health for units with other totals.
TEST_F(CharacterTest, StartUpHidesTheDisplaysAndSetsTheHealthBar) {
    Character* unit = Unit("Unit", {0, 0, 10}, {.lives = 250});
    GameObject& self = *unit->gameObject();
    World::Step(kStep);
    EXPECT_FALSE(self.FindChild("Health")->ActiveSelf());
    EXPECT_FALSE(self.FindChild("selected object")->ActiveSelf());
    EXPECT_FLOAT_EQ(self.FindChild("Health/Healthbar")->GetComponent<Slider>()->maxValue, 250);
    EXPECT_EQ(unit->agent.Get(), self.GetComponent<NavMeshAgent>()) << "its own agent";
    EXPECT_TRUE(ClipsOf(unit)->IsPlaying("Idle"));
}

TEST_F(CharacterTest, AUnitWithoutItsDisplaysSaysWhatIsMissingAndStillFights) {
    // The object is built first and activated only after its components and lives are in place, so
    // start-up sees the finished unit. It has no model child and no display children.
    GameObject* bare = World::BuildObject("Bare");
    bare->transform().SetPosition({0, 0, 10});
    bare->AddComponent<NavMeshAgent>();
    Character* unit = bare->AddComponent<Character>();
    // Lives must be above zero, because a unit at zero dies on its next step.
    unit->lives = 10;
    World::Activate(bare);
    // The capture has to exist before the step, as the messages are written during start-up.
    LogCapture log;
    World::Step(kStep);
    EXPECT_TRUE(log.Contains("Character on 'Bare': _animation is not set"));
    EXPECT_TRUE(log.Contains("Character on 'Bare': no child 'Health'"));
    EXPECT_TRUE(log.Contains("Character on 'Bare': no child 'selected object'"));
    unit->StartRunToOpponent();
    EXPECT_EQ(unit->CurrentAction(), &Character::ActionRunningToOpponent);
}

// The model is lifted off the pavement band, whose bounds are not on it.
TEST_F(CharacterTest, TheModelIsLiftedOutsideThePavementBand) {
    // Both bounds count as outside the band: 1.8 and 23.3 give the raised 0.75, while 1.81 and
    // 23.29 give 0.5.
    const struct {
        float z;
        float height;
    } cases[] = {{1.8f, 0.75f}, {1.81f, 0.5f}, {10, 0.5f}, {23.29f, 0.5f}, {23.3f, 0.75f},
                 {-5, 0.75f}, {40, 0.75f}};
    // Without an agent, the position set in the loop is the one the height is worked out from.
    Character* unit = Unit("Unit", {0, 0, 10}, {.withAgent = false});
    World::Step(kStep);
    for (const auto& c : cases) {
        unit->transform().SetPosition({0, 0, c.z});
        EXPECT_FLOAT_EQ(unit->GetModelHeight(), c.height) << "z " << c.z;
        // GetModelHeight only computes the value. This call writes it to the model child's local
        // height, so the unit's own position stays on the ground.
        unit->AdjustModelHeight();
        EXPECT_FLOAT_EQ(ClipsOf(unit)->transform().LocalPosition().y, c.height) << "z " << c.z;
    }
}

// ---- Sides and orders -------------------------------------------------------------------

TEST_F(CharacterTest, EachSideListensToItsOwnOrders) {
    // One row for each pair of side and order. The third side, Army, runs on the player's order
    // and ignores the enemy's.
    struct Case {
        Side side;
        Event<>* order;
        bool runs;
    };
    const Case cases[] = {
        {Side::Player, &GameModel::OnPlayerAttack, true},
        {Side::Player, &GameModel::OnEnemyAttack, false},
        {Side::Enemy, &GameModel::OnEnemyAttack, true},
        {Side::Enemy, &GameModel::OnPlayerAttack, false},
        {Side::Army, &GameModel::OnPlayerAttack, true},
        {Side::Army, &GameModel::OnEnemyAttack, false},
    };
    for (const Case& c : cases) {
        ResetModel();
        Character* unit = Unit("Unit", {0, 0, 10}, {.side = c.side});
        World::Step(kStep);
        // The unit has to have started before the order is raised, since an order raised earlier
        // would find no handler.
        c.order->Raise();
        EXPECT_EQ(unit->CurrentAction() == &Character::ActionRunningToOpponent, c.runs)
            << SideName(c.side);
        World::Destroy(unit->gameObject());
        // The removal is carried out by the step, so the handlers are counted only after it.
        World::Step(kStep);
        EXPECT_EQ(c.order->Count(), 0u) << "a removed unit takes its handlers off";
    }
}

// The orders are tied to start-up and not to the enabled state: a unit switched off and on again
// no longer hears attack, win or victory events.
TEST_F(CharacterTest, DisablingTakesTheHandlersOffAndEnablingDoesNotPutThemBack) {
    Character* player = Unit("Player", {0, 0, 10});
    Character* enemy = Unit("Enemy", {5, 0, 10}, {.side = Side::Enemy});
    World::Step(kStep);
    EXPECT_EQ(GameModel::OnPlayerAttack.Count(), 1u);
    EXPECT_EQ(GameModel::OnPlayerWon.Count(), 1u);
    // One handler for two units: only the player unit listens for the victory.
    EXPECT_EQ(GameModel::OnVictory.Count(), 1u);
    EXPECT_EQ(GameModel::OnEnemyAttack.Count(), 1u);
    EXPECT_EQ(GameModel::OnEnemyWon.Count(), 1u);

    player->SetEnabled(false);
    enemy->SetEnabled(false);
    player->SetEnabled(true);
    for (Event<>* e : {&GameModel::OnPlayerAttack, &GameModel::OnPlayerWon, &GameModel::OnVictory,
                       &GameModel::OnEnemyAttack, &GameModel::OnEnemyWon}) {
        EXPECT_EQ(e->Count(), 0u);
    }
}

// A win stops the agent and plays the idle clip but leaves the action alone, so the unit still
// makes decisions. The victory event goes further and clears the action.
TEST_F(CharacterTest, AWinStopsTheUnitButLeavesItDeciding) {
    Character* unit = Running("Unit", {0, 0, 10});
    GameModel::OnPlayerWon.Raise();
    EXPECT_TRUE(AgentOf(unit)->IsStopped());
    EXPECT_EQ(unit->CurrentAction(), &Character::ActionRunningToOpponent);
    EXPECT_TRUE(ClipsOf(unit)->IsPlaying("Idle"));
}

TEST_F(CharacterTest, VictoryFreezesPlayerAndThirdSideUnitsWhereTheyStand) {
    Character* archerUnit = Running("Archer", {0, 0, 10}, {.ranged = true});
    Running("Army", {10, 0, 10}, {.side = Side::Army});
    Character* enemy = Running("Enemy", {20, 0, 10}, {.side = Side::Enemy});
    // The object is kept because the victory removes the Character component. After the next step
    // archerUnit must not be used any more.
    GameObject* archerObject = archerUnit->gameObject();
    GameModel::OnVictory.Raise();
    // These checks run before the step: the action, the animation action and the agent change
    // inside the event itself, while the components go only with the next step.
    EXPECT_EQ(archerUnit->CurrentAction(), &Character::ActionNone);
    EXPECT_EQ(archerUnit->CurrentAnimationAction(), &Character::IdleAnimationAction);
    EXPECT_TRUE(AgentOf(archerUnit)->IsStopped());
    World::Step(kStep);

    EXPECT_EQ(archerObject->GetComponent<Character>(), nullptr);
    EXPECT_EQ(archerObject->GetComponent<archer>(), nullptr);
    EXPECT_EQ(World::Find("Army")->GetComponent<Character>(), nullptr);
    EXPECT_NE(enemy->gameObject()->GetComponent<Character>(), nullptr) << "enemies do not win";
    // The player and the army unit both stand in EnemyTargets, the list that enemies search.
    // Losing their components does not take them out of it.
    EXPECT_EQ(GameModel::EnemyTargets.size(), 2u) << "the figures stay in the side lists";
}

// No order is raised here. With the flag set, start-up itself searches for a target and sets the
// unit running, as a late arrival would have missed the order.
TEST_F(CharacterTest, AUnitArrivingAfterTheReinforcementsGoesForItsTargetAtOnce) {
    GameModel::ReinforcementsArrived = true;
    Character* enemy = Unit("Enemy", {0, 0, 30}, {.side = Side::Enemy});
    Character* unit = Unit("Late", {0, 0, 10});
    World::Step(kStep);
    EXPECT_EQ(unit->currentTarget.Get(), enemy->gameObject());
    EXPECT_EQ(unit->CurrentAction(), &Character::ActionRunningToOpponent);
    EXPECT_EQ(enemy->currentTarget.Get(), unit->gameObject()) << "either side";
}

// The position is compared about 2 s after the start. A unit of the enemy or army side that has
// not moved is logged once, and despite the wording of the message it keeps its Character.
TEST_F(CharacterTest, AnUnmovedEnemyOrThirdSideUnitIsLoggedAndLivesOn) {
    struct Case {
        Side side;
        bool moves;
        int lines;
    };
    const Case cases[] = {{Side::Enemy, false, 1}, {Side::Army, false, 1},
                          {Side::Enemy, true, 0}, {Side::Player, false, 0}};
    for (const Case& c : cases) {
        Character* unit = Unit("Unit", {0, 0, 10}, {.side = c.side, .withAgent = false});
        LogCapture log;
        World::Run(1.0f, kStep);
        // Half a unit along z, made halfway through the wait, is enough to count as having moved.
        if (c.moves) unit->transform().SetPosition({0, 0, 10.5f});
        // This brings the total to 1.99 s, just short of the check. The 0.05 s that follow take it
        // to 2.04 s, past it.
        World::Run(0.99f, kStep);
        EXPECT_EQ(log.Count("CheckStartPos Death"), 0) << "not before 2 s";
        World::Run(0.05f, kStep);
        EXPECT_EQ(log.Count("CheckStartPos Death"), c.lines) << SideName(c.side);
        EXPECT_NE(unit->gameObject()->GetComponent<Character>(), nullptr);
        World::Destroy(unit->gameObject());
    }
}

// ---- Target search ----------------------------------------------------------------------

TEST_F(CharacterTest, EachSideSearchesItsHostileList) {
    struct Case {
        Side side;
        const char* nearest;
    };
    // The player unit P is 5 away, the enemy E 6 and the army unit A 4.
    const Case cases[] = {{Side::Player, "A"}, {Side::Enemy, "A"}, {Side::Army, "P"}};
    for (const Case& c : cases) {
        ResetModel();
        Dummy("P", {5, 0, 10}, Side::Player);
        Dummy("E", {6, 0, 10}, Side::Enemy);
        Dummy("A", {4, 0, 10}, Side::Army);
        // The searcher stays out of the side lists, so that they hold nothing but the three
        // dummies.
        Character* unit = Unit("Searcher", {0, 0, 10},
                               {.side = c.side, .withAgent = false, .registered = false});
        World::Step(kStep);
        // Capturing starts after the step, so only the search called below can add to the count.
        LogCapture log;
        unit->FindNearestTarget();
        ASSERT_TRUE(unit->currentTarget) << SideName(c.side);
        EXPECT_EQ(unit->currentTarget->name, c.nearest) << SideName(c.side);
        // An army unit's list holds P and E, hence 2. A is nearer at 4 but on the same side, so P
        // at 5 is chosen.
        EXPECT_EQ(log.Count(" ArmyTargets Count = 2"), c.side == Side::Army ? 1 : 0);
        ClearField();
    }
}

// The search takes a target closer than 2 without comparing it with the rest, which spares a unit
// in close combat from switching back and forth. Beyond that distance the nearest one wins.
TEST_F(CharacterTest, ANearTargetIsKeptAndItsDistanceWithIt) {
    Character* first = Dummy("First", {1.5f, 0, 10}, Side::Enemy);
    Character* nearer = Dummy("Nearer", {0.5f, 0, 10}, Side::Enemy);
    Character* unit = Unit("Unit", {0, 0, 10}, {.withAgent = false});
    World::Step(kStep);
    unit->FindNearestTarget();
    EXPECT_EQ(unit->currentTarget.Get(), first->gameObject()) << "taken first, within 2";
    EXPECT_FLOAT_EQ(unit->TargetDistance(), 1.5f);

    World::Step(kStep);
    // At 2.5 the first target is past the limit of 2, so the full comparison runs and picks the
    // other at 0.5.
    first->transform().SetPosition({2.5f, 0, 10});
    World::Step(kStep);
    unit->FindNearestTarget();
    EXPECT_EQ(unit->currentTarget.Get(), nearer->gameObject());
    EXPECT_FLOAT_EQ(unit->TargetDistance(), 0.5f);
}

// ---- Decisions while running ------------------------------------------------------------

TEST_F(CharacterTest, AMeleeUnitAttacksOnlyInsideItsRange) {
    Character* unit = Running("Knight", {0, 0, 10}, {.range = 3});
    Character* enemy = Dummy("Enemy", {}, Side::Enemy);
    PlaceFrom(enemy, unit, {3, 0, 0});
    // A unit decides only when its think timer has run past the interval, so the timer is brought
    // there by hand before each step that should decide.
    DueToDecide(unit);
    World::Step(kStep);
    EXPECT_EQ(unit->CurrentAction(), &Character::ActionRunningToOpponent) << "exactly 3: runs";
    EXPECT_EQ(AgentOf(unit)->Destination(), PositionOf(enemy));
    // The decision sets the timer back to zero, which is why the next case has to make the unit
    // due again.
    EXPECT_FLOAT_EQ(Field<float>(*unit, "_thinkTimer"), 0);

    // The unit may have moved during the last step, so the enemy is placed anew from where it now
    // stands. 2.99 is inside the range of 3, which itself is excluded.
    PlaceFrom(enemy, unit, {2.99f, 0, 0});
    DueToDecide(unit);
    World::Step(kStep);
    EXPECT_EQ(unit->CurrentAction(), &Character::ActionAttacking);
    EXPECT_TRUE(AgentOf(unit)->IsStopped());
}

TEST_F(CharacterTest, ThinkingWaitsForMoreThanTheInterval) {
    Character* unit = Running("Knight", {0, 0, 10});
    Dummy("Enemy", {0, 0, 11}, Side::Enemy);
    // The step adds its own time first, so the timer reads 0.444 when it is compared. The
    // comparison is strict, and only the step after that gets past it.
    Field<float>(*unit, "_thinkTimer") = 0.444f - kStep;
    World::Step(kStep);
    EXPECT_EQ(unit->CurrentAction(), &Character::ActionRunningToOpponent) << "0.444: not yet";
    World::Step(kStep);
    EXPECT_EQ(unit->CurrentAction(), &Character::ActionAttacking);
}

TEST_F(CharacterTest, AFarTargetFromLowOnTheFieldIsApproachedThroughTheMiddleRow) {
    struct Case {
        float unitZ, distance;
        bool middleRow;
    };
    // The detour needs a z below 8 and a distance above 70, both strict: 8 with 80 and 5 with 70
    // go straight, 7.9 with 70.1 goes by the middle row.
    const Case cases[] = {{5, 80, true}, {9, 80, false}, {5, 70, false}, {8, 80, false},
                          {7.9f, 70.1f, true}};
    for (const Case& c : cases) {
        Character* unit = Running("Unit", {-100, 0, c.unitZ});
        Character* enemy = Dummy("Enemy", {}, Side::Enemy);
        PlaceFrom(enemy, unit, {c.distance, 0, 0});
        DueToDecide(unit);
        World::Step(kStep);
        Vec3 expected = PositionOf(enemy);
        // Only z is replaced. The unit still heads for the enemy's x, along the row at z 20.
        if (c.middleRow) expected.z = 20;
        EXPECT_EQ(AgentOf(unit)->Destination(), expected) << "z " << c.unitZ << ", " << c.distance;
        ClearField();
    }
}

TEST_F(CharacterTest, WithoutATargetTheUnitStandsUntilTheNextOrder) {
    Character* unit = Running("Unit", {0, 0, 10});
    DueToDecide(unit);
    World::Step(kStep);
    EXPECT_TRUE(AgentOf(unit)->IsStopped());
    // The action stays on running although the agent stands. That keeps the decisions coming, so a
    // target that appears later is noticed.
    EXPECT_EQ(unit->CurrentAction(), &Character::ActionRunningToOpponent);

    // A target found later is only aimed at: the agent stays stopped until an order.
    Character* enemy = Dummy("Enemy", {0, 0, 40}, Side::Enemy);
    DueToDecide(unit);
    World::Step(kStep);
    EXPECT_EQ(AgentOf(unit)->Destination(), PositionOf(enemy));
    EXPECT_TRUE(AgentOf(unit)->IsStopped());
    GameModel::OnPlayerAttack.Raise();
    EXPECT_FALSE(AgentOf(unit)->IsStopped());
}

// Nobody killed a unit lost off the ground: it leaves the field and its side's lists, but the
// player's kill count (which wins kill missions) stays as it was.
TEST_F(CharacterTest, AUnitOffTheMeshDiesWhenItShouldRunAndIsNoKill) {
    // The counter is static and may already hold kills, so the test compares with its value at the
    // start.
    const int killed = Manager::enemiesKilled;
    // An x of 300 is off the navigation mesh. The assertion below makes sure of that, since the
    // rest of the test depends on it.
    Character* lost = Unit("Lost", {300, 0, 10}, {.side = Side::Enemy});
    World::Step(kStep);
    ASSERT_FALSE(AgentOf(lost)->IsOnNavMesh());
    GameModel::OnEnemyAttack.Raise();
    World::Step(kStep);
    EXPECT_EQ(World::Find("Lost"), nullptr);
    // PlayerTargets is the list player units search, so a lost enemy left in it would still be
    // chased.
    EXPECT_TRUE(GameModel::PlayerTargets.empty());
    EXPECT_EQ(Manager::enemiesKilled, killed);

    // An enemy that dies of its wounds still counts.
    Character* slain = Unit("Slain", {0, 0, 10}, {.side = Side::Enemy});
    World::Step(kStep);
    slain->lives = 0;
    World::Step(kStep);
    EXPECT_EQ(World::Find("Slain"), nullptr);
    EXPECT_EQ(Manager::enemiesKilled, killed + 1);
}

TEST_F(CharacterTest, ARangedUnitWaitsForItsCooldownAndItsLineOfSight) {
    Character* unit = Running("Archer", {0, 0, 10}, {.ranged = true, .range = 20});
    Character* enemy = Dummy("Enemy", {}, Side::Enemy);
    PlaceFrom(enemy, unit, {10, 0, 0});
    unit->currentTarget = enemy->gameObject();  // seen at the last decision
    // The decision relies on the sight result stored earlier, so target and flag are both set as
    // if a previous decision had found them.
    Field<bool>(*unit, "_canSeeOpponent") = true;

    // Last attack exactly 1 s ago (after this frame's time is added): not yet.
    Field<float>(*unit, "_attackCooldownTimer") = 1.0f - kStep;
    DueToDecide(unit);
    World::Step(kStep);
    EXPECT_EQ(unit->CurrentAction(), &Character::ActionRunningToOpponent);
    EXPECT_EQ(AgentOf(unit)->Destination(), PositionOf(enemy));

    // One more step has taken the timer past 1 s, and the same decision now ends in an attack,
    // which sets the timer back to zero.
    DueToDecide(unit);
    World::Step(kStep);
    EXPECT_EQ(unit->CurrentAction(), &Character::ActionAttacking);
    EXPECT_FLOAT_EQ(Field<float>(*unit, "_attackCooldownTimer"), 0);

    // Behind a wall it keeps running, even in range with the cooldown passed.
    Character* blocked = Running("Blocked", {0, 0, 60}, {.ranged = true, .range = 20});
    Character* hidden = Dummy("Hidden", {}, Side::Enemy);
    PlaceFrom(hidden, blocked, {10, 0, 0});
    GameObject* wall = World::CreateObject("Wall");
    // The wall stands at 5, halfway along the 10 units between the two, and is tall and deep
    // enough to cut the line between them.
    wall->transform().SetPosition(PositionOf(blocked) + Vec3{5, 0, 0});
    wall->AddComponent<BoxCollider>()->size = {1, 40, 10};
    World::Step(kStep);
    blocked->currentTarget = hidden->gameObject();
    // Far above the 1 s needed, so that the wall is the only thing left to hold the attack back.
    Field<float>(*blocked, "_attackCooldownTimer") = 5;
    // The second decision starts from the sight result of the first, so the blocked view has to
    // hold on repeated decisions too.
    for (int decision = 0; decision < 2; ++decision) {
        DueToDecide(blocked);
        World::Step(kStep);
        EXPECT_EQ(blocked->CurrentAction(), &Character::ActionRunningToOpponent);
        EXPECT_FALSE(Field<bool>(*blocked, "_canSeeOpponent"));
    }
}

// ---- Reloading --------------------------------------------------------------------------

TEST_F(CharacterTest, AnEmptyMagazineIsReloadedBeforeTheNextDecision) {
    Character* unit = Running("Rifleman", {0, 0, 10}, {.ranged = true, .range = 20});
    unit->AmmoMaxCount = 5;
    unit->AmmoCurrent = 0;
    // At 40 away the enemy is outside the range of 20, so no attack can get in before the reload.
    Dummy("Enemy", {0, 0, 50}, Side::Enemy);
    DueToDecide(unit);
    World::Step(kStep);
    EXPECT_EQ(unit->CurrentAction(), &Character::ActionReloading);
    EXPECT_EQ(unit->CurrentAnimationAction(), &Character::ReloadAnimationAction);
    // The magazine is full as soon as the reload begins, not when the clip ends. The action alone
    // keeps the unit from shooting meanwhile.
    EXPECT_EQ(unit->AmmoCurrent, 5);
    EXPECT_TRUE(AgentOf(unit)->IsStopped());
    EXPECT_TRUE(ClipsOf(unit)->IsPlaying("Reload"));
    EXPECT_EQ(unit->currentTarget.Get(), nullptr) << "no search before the reload";

    World::Step(kStep);
    EXPECT_EQ(unit->DebugText(), "ActionReloading isPlaying=True");
    int frames = 0;
    // The limit of 200 frames ends the loop if the reload never finishes, so the test fails
    // instead of hanging.
    while (unit->CurrentAction() == &Character::ActionReloading && frames < 200) {
        World::Step(kStep);
        ++frames;
    }
    EXPECT_NEAR(frames * kStep, 1.0f, 3 * kStep) << "the reload clip's length";
    // The text is written by the reload action and stays after it, so it still names the reload
    // although the unit is running again.
    EXPECT_EQ(unit->DebugText(), "ActionReloading isPlaying=False");
    EXPECT_FALSE(AgentOf(unit)->IsStopped());
    // Its think timer ran on through the reload: it decides on the first frame back.
    World::Step(kStep);
    EXPECT_TRUE(unit->currentTarget);
    EXPECT_FLOAT_EQ(Field<float>(*unit, "_thinkTimer"), 0);
}

TEST_F(CharacterTest, AUnitThatNeedsNoReloadOnlyRefills) {
    Character* unit = Running("Gunner", {0, 0, 10}, {.ranged = true});
    Field<bool>(*unit, "_needsReload") = false;
    unit->AmmoMaxCount = 3;
    // A count below zero shows that the refill sets the maximum and does not add to what is there:
    // adding 3 to -2 would give 1, not 3.
    unit->AmmoCurrent = -2;
    unit->StartReloading();
    EXPECT_EQ(unit->AmmoCurrent, 3);
    EXPECT_EQ(unit->CurrentAction(), &Character::ActionRunningToOpponent);
    EXPECT_FALSE(AgentOf(unit)->IsStopped());
}

// ---- Cover and camping ------------------------------------------------------------------

TEST_F(CharacterTest, ARangedUnitRunsToANearerCoverOnlyWhenEverythingAllows) {
    struct Case {
        const char* what;
        float targetDistance;
        float campCooldown;
        bool canCrouch, ranged, coverNearer;
        bool toCover;
    };
    // The first row meets every condition, and each later row breaks exactly one. In the last, the
    // cover is 30 away and the target 20.
    const Case cases[] = {
        {"all allow", 39.9f, -1, true, true, true, true},
        {"target exactly 40", 40, -1, true, true, true, false},
        {"cooling down", 39.9f, 0.5f, true, true, true, false},
        {"cannot crouch", 39.9f, -1, false, true, true, false},
        {"melee", 39.9f, -1, true, false, true, false},
        {"cover farther", 20, -1, true, true, false, false},
    };
    for (const Case& c : cases) {
        CrouchCover* cover = Cover({c.coverNearer ? -10.0f : -30.0f, 0, 10});
        // A range of 2 keeps every target out of reach, so an attack cannot take the place of the
        // run to cover.
        Character* unit = Running("Unit", {0, 0, 10}, {.ranged = c.ranged, .range = 2});
        Field<bool>(*unit, "_canCrouch") = c.canCrouch;
        // Because of the added step, the value compared is the one in the table: -1 has run out,
        // 0.5 has not.
        Field<float>(*unit, "_campCooldown") = c.campCooldown + kStep;  // counts down first
        Character* enemy = Dummy("Enemy", {}, Side::Enemy);
        PlaceFrom(enemy, unit, {c.targetDistance, 0, 0});
        DueToDecide(unit);
        World::Step(kStep);
        EXPECT_EQ(unit->CurrentAction() == &Character::ActionRunningToCover, c.toCover) << c.what;
        // The nearest cover is remembered in every row, also when the unit decides not to run
        // there. CurrentCover therefore does not tell whether it is on its way.
        EXPECT_EQ(unit->CurrentCover(), cover) << c.what;
        if (c.toCover) {
            EXPECT_EQ(AgentOf(unit)->Destination(), unit->CoverPoint());
            // The cover lies to the unit's left at x -10, so the point at -9 on its right is the
            // nearer one.
            EXPECT_EQ(unit->CoverPoint(), (cover->transform().Position() + Vec3{1, 0, 0}))
                << "the point on the unit's side";
            EXPECT_GT(Field<float>(*unit, "_thinkTimer"), 0.444f) << "not reset on the way";
        }
        // The cover has to go as well, or the helper would find two in the next row.
        ClearField();
    }
}

TEST_F(CharacterTest, EachCampingLastsTheTimeDrawnForIt) {
    Character* unit = Running("Sniper", {0, 0, 10}, {.ranged = true, .range = 5});
    Field<bool>(*unit, "_canCrouch") = true;
    unit->CROUCH_IDLE = "CrouchIdle";
    Dummy("Enemy", {0, 0, 40}, Side::Enemy);  // out of range all along

    // Camps once for the drawn number of seconds and returns the simulated time until the action
    // changed.
    auto camp = [&](double drawn) {
        Random::Script({drawn});
        unit->StartCamping();
        Random::EndScript();
        EXPECT_EQ(unit->CurrentAction(), &Character::ActionCamping);
        EXPECT_TRUE(unit->Crouching());
        EXPECT_TRUE(AgentOf(unit)->IsStopped());
        EXPECT_TRUE(ClipsOf(unit)->IsPlaying("CrouchIdle"));
        int frames = 0;
        while (unit->CurrentAction() == &Character::ActionCamping && frames < 2000) {
            // The frame in which the camping ends is not known beforehand, so the script is laid
            // out for every frame and dropped again. Only the ending frame uses it.
            Random::Script({9, 0.5});  // the cooldown drawn when the camping ends, a spare
            World::Step(kStep);
            Random::EndScript();
            ++frames;
        }
        return frames * kStep;
    };
    EXPECT_NEAR(camp(3), 3, 2 * kStep);
    EXPECT_FLOAT_EQ(Field<float>(*unit, "_campCooldown"), 9);
    EXPECT_EQ(unit->CurrentAction(), &Character::ActionRunningToOpponent);
    // Were the clock not restarted, the 3 s left from the first camping would already exceed 2 and
    // end this one at once.
    EXPECT_NEAR(camp(2), 2, 2 * kStep) << "the second camping starts its own clock";
}

TEST_F(CharacterTest, ReachingTheCoverStartsACampingWithANewDraw) {
    Character* unit = Running("Sniper", {0, 0, 10}, {.ranged = true, .range = 5});
    Field<bool>(*unit, "_canCrouch") = true;
    // Larger than the 4.5 to the cover's right point, so the unit counts as arrived on the first
    // step after it sets out.
    Field<float>(*unit, "_coverReachDistance") = 5;
    Field<float>(*unit, "_minCampTime") = 2;
    Field<float>(*unit, "_maxCampTime") = 4;
    Character* enemy = Dummy("Enemy", {}, Side::Enemy);
    PlaceFrom(enemy, unit, {20, 0, 0});
    Cover({-5.5f, 0, 10});  // its right point is 4.5 away
    // Set after Cover(), which itself runs the world and so lets the unit's timers move on.
    Field<float>(*unit, "_campCooldown") = -1;
    DueToDecide(unit);
    World::Step(kStep);
    ASSERT_EQ(unit->CurrentAction(), &Character::ActionRunningToCover);
    // A value between the minimum of 2 and the maximum of 4. It is the only draw the arrival
    // takes, as the check for leftovers confirms.
    Random::Script({3.5});
    World::Step(kStep);
    EXPECT_EQ(Random::ScriptRemaining(), 0u);
    Random::EndScript();
    EXPECT_EQ(unit->CurrentAction(), &Character::ActionCamping);
    EXPECT_FLOAT_EQ(Field<float>(*unit, "_maxCampTimeCurrent"), 3.5f);
}

TEST_F(CharacterTest, CampingTurnsIntoAttackOrReloadAndBackToRunning) {
    Character* unit = Running("Sniper", {0, 0, 10}, {.ranged = true, .range = 5});
    Field<bool>(*unit, "_canCrouch") = true;
    unit->CROUCH_RELOAD = "CrouchReload";
    // Ten seconds is longer than the whole test, so the camping cannot end by running out of time.
    Random::Script({10});
    unit->StartCamping();
    Random::EndScript();

    // Out of ammunition: a crouched reload, then camping again (a new draw).
    unit->AmmoMaxCount = 4;
    unit->AmmoCurrent = 0;
    World::Step(kStep);
    EXPECT_EQ(unit->CurrentAction(), &Character::ActionCampingReloading);
    EXPECT_EQ(unit->AmmoCurrent, 4);
    EXPECT_TRUE(ClipsOf(unit)->IsPlaying("CrouchReload"));
    Random::Script({10});
    // Long enough for the crouched reload clip to finish. The scripted 10 is then drawn as the
    // length of the new camping.
    World::Run(1.6f, kStep);
    Random::EndScript();
    EXPECT_EQ(unit->CurrentAction(), &Character::ActionCamping);

    // A target in range: the attack from cover, which takes no ammunition.
    Character* enemy = Dummy("Enemy", {}, Side::Enemy);
    PlaceFrom(enemy, unit, {4, 0, 0});
    // Just past the interval of 0.444, so the unit decides on the very next step. The target at 4
    // is inside the range of 5.
    Field<float>(*unit, "_thinkTimer") = 0.45f;
    World::Step(kStep);
    EXPECT_EQ(unit->CurrentAction(), &Character::ActionCampingAttacking);
    EXPECT_EQ(unit->AmmoCurrent, 4);
    EXPECT_TRUE(unit->Crouching());

    // The target steps out of range: back to running, with a whole-number cooldown.
    PlaceFrom(enemy, unit, {5.5f, 0, 0});
    // The first value becomes the camp cooldown. The target at 5.5 is out of the range of 5, which
    // ends the attack without any wait for the camping time.
    Random::Script({11, 0.5});
    World::Step(kStep);
    Random::EndScript();
    EXPECT_EQ(unit->CurrentAction(), &Character::ActionRunningToOpponent);
    EXPECT_FLOAT_EQ(Field<float>(*unit, "_campCooldown"), 11);
}

// ---- Unit templates ---------------------------------------------------------------------

// The unit templates name the tuning fields and the animation events name the methods; a
// renamed one would silently drop out of every unit.
TEST_F(CharacterTest, TemplatesFillTheTuningFieldsAndEventsReachTheMethods) {
    // Field names are given as text, so the compiler cannot notice a mismatch. The values are
    // chosen to be recognisable, such as a _pavementMax of 20 where the band test works with 23.3.
    Template("Units/Tuned", R"({ "components": {
        "NavMeshAgent": { "speed": 0 },
        "Character": {
            "UnitType": "Rifleman", "lives": 120, "damage": 7.5, "minAttackDistance": 22,
            "AmmoMaxCount": 6, "_canCrouch": true, "_canCrouchAttack": true,
            "_canThrowGrenade": true, "_alwaysStopsWhenShoots": true, "_needsReload": false,
            "_minCampTime": 2, "_maxCampTime": 5, "_pavementMin": 3, "_pavementMax": 20,
            "_attackCooldownMax": 1.5, "_attackingAnimNames": ["Swing", "Stab"],
            "_unitDamageFactors": { "Zombie0": 2, "Giant": 0.5 },
            "_attackSoundsGroupA": 4, "_attackSoundsPitch": 1.2, "_useBlood": false,
            "_particlesDelay": 0.3, "DEATH": "Dying", "CROUCH_IDLE": "CrouchIdle",
            "_animation": "Model", "_raycastPoint": "Model", "_bloodPoints": ["Model"] } },
        "children": [ { "name": "Model", "components": { "Animation": { "clipSet": "Unit" } } } ]
        })");
    GameObject* unit = Instantiate(Resources::Load("Units/Tuned"));
    Character* c = unit->GetComponent<Character>();
    EXPECT_EQ(c->UnitType, UnitType::Rifleman);
    EXPECT_FLOAT_EQ(c->lives, 120);
    EXPECT_EQ(c->AmmoMaxCount, 6);
    EXPECT_EQ(c->DEATH, "Dying");
    // The keys are written as unit type names and must come out as UnitType values, each with its
    // own factor.
    EXPECT_EQ(Field<UnitDamageFactorDictionary>(*c, "_unitDamageFactors"),
              (UnitDamageFactorDictionary{{UnitType::Zombie0, 2.0f}, {UnitType::Giant, 0.5f}}));
    // The template gives only the child's name, which has to be resolved to the Animation
    // component on this instance's own child.
    EXPECT_EQ(Field<Ref<Animation>>(*c, "_animation").Get(),
              unit->FindChild("Model")->GetComponent<Animation>());
    EXPECT_FLOAT_EQ(Field<float>(*c, "_pavementMax"), 20);

    // Methods are looked up by name at run time, and a true result shows that the name was found.
    // No step has run yet, so each must also cope with a unit that has not started.
    for (const char* method : {"RememberStartPosition", "CheckStartPos", "EnableAttackParticles",
                               "OnSwordAttackSound", "OnGoldMinerAttack", "PlayAttackSound",
                               "DelayedAttackStart", "OnAttackStart"}) {
        EXPECT_TRUE(c->SendMessage(method)) << method;
    }
}
