// Arrow, Grenade, EnergyBall and ShootEnergyBall: what they hit and whom they hurt.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "RegisteredField.h"
#include "battle/Arrow.h"
#include "battle/BattleServices.h"
#include "battle/BattleTypes.h"
#include "battle/Character.h"
#include "battle/DestroyAfterTime.h"
#include "battle/EnergyBall.h"
#include "battle/GameModel.h"
#include "battle/Grenade.h"
#include "battle/ShootEnergyBall.h"
#include "platform/animation/Particles.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/data/Resources.h"
#include "support/AssetsFixture.h"
#include "support/UnitTemplateTypes.h"

using namespace platform;

namespace {

constexpr float kStep = Time::kFixedDelta;
constexpr float kFullLives = 100.0f;

// Rounds up, so the simulated time is never shorter than asked for. At 60 steps a second, 0.2 s
// comes to about 12 frames; float rounding can add one. Tests around a deadline therefore leave a
// margin of several frames on both sides instead of checking the exact frame.
int FramesFor(float seconds) { return static_cast<int>(std::ceil(seconds / kStep)); }

enum class Side { Player, Enemy, Army };

// Indexed by the enum value, so the array must keep the order of Side. The result goes into unit
// names, which the ShootEnergyBall test compares, and into parameterized test names, where spaces
// and punctuation are not allowed.
const char* SideName(Side side) {
    const char* names[] = {"Player", "Enemy", "Army"};
    return names[static_cast<int>(side)];
}

// Sees top-level objects only, not children. Objects waiting to be destroyed are left out because
// they can still be among the roots until the frame ends.
std::vector<GameObject*> RootsNamed(const std::string& name) {
    std::vector<GameObject*> found;
    for (GameObject* root : World::Roots()) {
        if (root->name == name && !root->IsDestroyPending()) found.push_back(root);
    }
    return found;
}

// An object counts as gone from the moment its destruction is requested, so the answer is the same
// before and after the world actually removes it and the Ref turns empty.
bool Gone(const Ref<GameObject>& object) { return !object || object->IsDestroyPending(); }

}  // namespace

// Units of the three sides in the GameModel lists, the way their spawners register them.
class ProjectilesTest : public AssetsFixture {
protected:
    // Runs before each test. The GameModel lists and the random script are static state that
    // outlives a single test, so both are reset here as well as in TearDown.
    void SetUp() override {
        AssetsFixture::SetUp();
        RegisterUnitTemplateTypes();
        ClearSides();
        Random::EndScript();
        // The two effect templates hold nothing but a name. Their copies have no component that
        // could remove them, so RootsNamed can count how many were spawned.
        Template("Game/Explosion3", R"({ "name": "Explosion3" })");
        Template("Game/HitFx", R"({ "name": "HitFx" })");
        Template("Game/EnergyBall", R"({ "name": "EnergyBall",
                                         "components": { "EnergyBall": {} } })");
    }

    void TearDown() override {
        // The hook can hold a lambda that refers to a local variable of a finished test body, so
        // it is dropped before the rest of the teardown runs.
        BattleServices::playGrenadeBounce = nullptr;
        Random::EndScript();
        ClearSides();
        AssetsFixture::TearDown();
    }

    // Units register themselves here through Unit(). Entries left over from an earlier test would
    // otherwise be offered as targets to the projectiles of the next one.
    static void ClearSides() {
        GameModel::PlayerTroops.clear();
        GameModel::PlayerStrongTroops.clear();
        GameModel::PlayerHumanTroops.clear();
        GameModel::PlayerOtherTroops.clear();
        GameModel::PlayerTargets.clear();
        GameModel::EnemyTargets.clear();
        GameModel::ArmyTargets.clear();
    }

    // A unit whose own behaviour is switched off: only the projectiles touch its lives.
    static Character* Unit(Side side, Vec3 position, UnitType kind = UnitType::Archer) {
        // The name is the side plus "Unit", for example "EnemyUnit". BallsSeekTheShootersOpponents
        // relies on this form to tell which side a target belongs to.
        GameObject* object = World::CreateObject(std::string(SideName(side)) + "Unit");
        object->transform().SetPosition(position);
        Character* unit = object->AddComponent<Character>();
        unit->SetEnabled(false);
        // LivesLost subtracts from this same constant, so a test that changes lives by hand must
        // put kFullLives back before measuring.
        unit->lives = kFullLives;
        unit->UnitType = kind;
        // Tag and registration have to name the same side. Units are appended in call order, which
        // matters to the tests that depend on which unit a search meets first.
        switch (side) {
            case Side::Player:
                object->tag = "Knight";
                GameModel::RegisterPlayerUnit(object, false, true);
                break;
            case Side::Enemy:
                object->tag = "Enemy";
                GameModel::RegisterEnemyUnit(object);
                break;
            case Side::Army:
                object->tag = "Army";
                GameModel::RegisterArmyUnit(object);
                break;
        }
        return unit;
    }

    static float LivesLost(const Character* unit) { return kFullLives - unit->lives; }

    // Differs from the wall in ArrowContactTest only by name and tag, yet an arrow ends here and
    // passes the wall. It is not in any GameModel list, so an arrow touching it can hurt units
    // through splash alone.
    static GameObject* Ground() {
        GameObject* ground = World::CreateObject("Ground");
        ground->tag = "Battle ground";
        return ground;
    }

    // The owner is optional: the side is carried by the two flags below, and most tests fire
    // without a shooter.
    static Arrow* MakeArrow(Side side, Vec3 position, GameObject* owner = nullptr) {
        GameObject* object = World::CreateObject("Arrow");
        object->transform().SetPosition(position);
        Arrow* arrow = object->AddComponent<Arrow>();
        arrow->arrowOwner = owner;
        // A player arrow is the one with neither flag set. The grenade uses the same pair of
        // flags.
        arrow->IsZombie = side == Side::Enemy;
        arrow->IsArmy = side == Side::Army;
        return arrow;
    }

    // Needs the Game/HitFx template from SetUp. The type given to RegisteredField must be the
    // registered one, otherwise it throws std::logic_error instead of returning a reference.
    static void SetHitFx(Arrow& arrow) {
        RegisteredField<TemplateRef>(arrow, "_hitFx") =
            TemplateRef{"Game/HitFx", Resources::Load("Game/HitFx")};
    }

    // Nothing else is needed to arm it: the fuse runs down as the test advances frames.
    static Grenade* MakeGrenade(Side side, Vec3 position) {
        GameObject* object = World::CreateObject("Grenade");
        object->transform().SetPosition(position);
        Grenade* grenade = object->AddComponent<Grenade>();
        grenade->IsZombie = side == Side::Enemy;
        grenade->IsArmy = side == Side::Army;
        return grenade;
    }

    // The side has to be set before the next frame runs, because the ball picks its target in its
    // first frame. Without either call it is a player ball.
    static EnergyBall* MakeBall(Side side, Vec3 position) {
        GameObject* object = World::CreateObject("EnergyBall");
        object->transform().SetPosition(position);
        EnergyBall* ball = object->AddComponent<EnergyBall>();
        if (side == Side::Enemy) ball->SetIsEnemy();
        if (side == Side::Army) ball->SetIsArmy();
        return ball;
    }

    // A trail child with an emitter of its own and one below it.
    static GameObject* Trail(GameObject& parent) {
        // Two levels of emitters let ExpectFaded show that the whole subtree is switched off and
        // not just the top object.
        GameObject* trail = World::CreateObject("Trail");
        trail->SetParent(&parent, false);
        trail->AddComponent<ParticleSystem>();
        GameObject* sparks = World::CreateObject("Sparks");
        sparks->SetParent(trail, false);
        sparks->AddComponent<ParticleSystem>();
        return trail;
    }

    // A faded trail has been cut loose from its projectile, so it does not vanish with it; it
    // emits nothing new and carries a timer component that removes it later. The name printed on
    // failure tells which of the two emitters is still on.
    static void ExpectFaded(GameObject& trail) {
        EXPECT_EQ(trail.Parent(), nullptr);
        EXPECT_NE(trail.GetComponent<DestroyAfterTime>(), nullptr);
        for (ParticleSystem* emitter : trail.GetComponentsInChildren<ParticleSystem>(true)) {
            EXPECT_FALSE(emitter->emissionEnabled) << emitter->gameObject()->name;
        }
    }
};

// ---- Arrow contacts ---------------------------------------------------------------------------

enum class Contact { Ignored, Sticks, Destroyed };

// What the arrow touches: a unit of one of the three sides, its own shooter, or scenery.
enum class Touched { PlayerUnit, EnemyUnit, ArmyUnit, Shooter, Ground, Wall };

// The label becomes part of the test name, so it must be unique within the suite and made of
// letters, digits or underscores.
struct ContactCase {
    const char* label;
    Side arrowSide;
    Touched other;
    bool destroyOnEnemyCollision;
    Contact result;
};

class ArrowContactTest : public ProjectilesTest,
                         public ::testing::WithParamInterface<ContactCase> {
protected:
    // Creates the touched object on demand, except for Shooter, which hands back the unit the
    // arrow already knows as its owner. Wall leaves the switch and is built below it.
    static GameObject* Touch(Touched kind, GameObject* shooter) {
        switch (kind) {
            case Touched::PlayerUnit: return Unit(Side::Player, {0, 0, 5})->gameObject();
            case Touched::EnemyUnit: return Unit(Side::Enemy, {0, 0, 5})->gameObject();
            case Touched::ArmyUnit: return Unit(Side::Army, {0, 0, 5})->gameObject();
            case Touched::Shooter: return shooter;
            case Touched::Ground: return Ground();
            case Touched::Wall: break;
        }
        GameObject* wall = World::CreateObject("Wall");
        wall->tag = "Wall";
        return wall;
    }
};

// The shooter is a registered unit of the arrow's side, so its own side's lists hold it.
TEST_P(ArrowContactTest, StopsOnlyAtTheShootersOpponentsAndTheGround) {
    const ContactCase& c = GetParam();
    GameObject* shooter = Unit(c.arrowSide, {0, 0, 0})->gameObject();
    GameObject* other = Touch(c.other, shooter);
    Arrow* arrow = MakeArrow(c.arrowSide, {0, 1, 5}, shooter);
    // Must be set before the contact: it decides whether an arrow that meets an opponent is
    // destroyed or stays attached to it.
    RegisteredField<bool>(*arrow, "_destroyOnEnemyCollision") = c.destroyOnEnemyCollision;
    SetHitFx(*arrow);

    // The handler is called directly, so no physics step or overlap is involved and the positions
    // do not decide whether contact happens.
    arrow->OnTriggerEnter(*other);
    GameObject* self = arrow->gameObject();
    // The outcomes exclude each other: a destroyed arrow is not attached to what it hit, a stuck
    // one is a child of it, and an ignored contact leaves the arrow a root object. Both real hits
    // spawn exactly one effect.
    EXPECT_EQ(self->IsDestroyPending(), c.result == Contact::Destroyed);
    EXPECT_EQ(self->Parent(), c.result == Contact::Sticks ? other : nullptr);
    EXPECT_EQ(arrow->HitFxSpawned(), c.result != Contact::Ignored);
    EXPECT_EQ(RootsNamed("HitFx").size(), c.result != Contact::Ignored ? 1u : 0u);
}

// The flag matters for opponents only: ArrowEndsOnGround has it off and still expects Destroyed,
// while PlayerArrowStopsAtEnemy and PlayerArrowDestroyedAtEnemy differ in nothing but the flag.
INSTANTIATE_TEST_SUITE_P(
    Cases, ArrowContactTest,
    ::testing::Values(
        ContactCase{"PlayerArrowStopsAtEnemy", Side::Player, Touched::EnemyUnit, false,
                    Contact::Sticks},
        ContactCase{"PlayerArrowDestroyedAtEnemy", Side::Player, Touched::EnemyUnit, true,
                    Contact::Destroyed},
        ContactCase{"PlayerArrowStopsAtArmyUnit", Side::Player, Touched::ArmyUnit, false,
                    Contact::Sticks},
        ContactCase{"PlayerArrowPassesPlayerUnit", Side::Player, Touched::PlayerUnit, false,
                    Contact::Ignored},
        ContactCase{"EnemyArrowStopsAtPlayerUnit", Side::Enemy, Touched::PlayerUnit, false,
                    Contact::Sticks},
        ContactCase{"EnemyArrowStopsAtArmyUnit", Side::Enemy, Touched::ArmyUnit, true,
                    Contact::Destroyed},
        ContactCase{"EnemyArrowPassesAnotherEnemy", Side::Enemy, Touched::EnemyUnit, false,
                    Contact::Ignored},
        ContactCase{"EnemyArrowPassesItsShooter", Side::Enemy, Touched::Shooter, false,
                    Contact::Ignored},
        ContactCase{"ArmyArrowStopsAtPlayerUnit", Side::Army, Touched::PlayerUnit, false,
                    Contact::Sticks},
        ContactCase{"ArmyArrowStopsAtEnemy", Side::Army, Touched::EnemyUnit, false,
                    Contact::Sticks},
        ContactCase{"ArmyArrowPassesArmyUnit", Side::Army, Touched::ArmyUnit, false,
                    Contact::Ignored},
        ContactCase{"ArrowEndsOnGround", Side::Army, Touched::Ground, false,
                    Contact::Destroyed},
        ContactCase{"ArrowPassesScenery", Side::Player, Touched::Wall, false,
                    Contact::Ignored}),
    [](const auto& info) { return std::string(info.param.label); });

// Brackets the 1.5 s lifetime: still there after about 1.4 s, gone after about 1.6 s. The Ref is
// taken first because the arrow pointer is no longer usable once the object is removed.
TEST_F(ProjectilesTest, ArrowThatHitsNothingGoesAfterOneAndAHalfSeconds) {
    Arrow* arrow = MakeArrow(Side::Player, {0, 50, 0});
    Ref<GameObject> object = arrow->gameObject();
    Frames(FramesFor(1.4f));
    EXPECT_FALSE(Gone(object));
    Frames(FramesFor(0.2f));
    EXPECT_TRUE(Gone(object));
}

// The spawned effect is what marks an arrow as having hit. Two contacts cost 20 + 20 = 40 lives
// without an effect, but 20 with one, since the second contact is then ignored.
TEST_F(ProjectilesTest, StuckArrowWithoutHitEffectCanHitAgain) {
    Character* enemy = Unit(Side::Enemy, {0, 0, 5});
    for (bool withHitFx : {false, true}) {
        SCOPED_TRACE(withHitFx ? "with hit effect" : "without hit effect");
        // Both passes share one enemy, so the loss of the first pass must not be counted in the
        // second.
        enemy->lives = kFullLives;
        Arrow* arrow = MakeArrow(Side::Player, {0, 1, 5});
        RegisteredField<bool>(*arrow, "_splashDamage") = true;
        if (withHitFx) SetHitFx(*arrow);
        arrow->OnTriggerEnter(*enemy->gameObject());
        arrow->OnTriggerEnter(*enemy->gameObject());
        EXPECT_FLOAT_EQ(LivesLost(enemy), withHitFx ? 20.0f : 40.0f);
    }
}

// Covers both ways an arrow can end, sticking to a unit and being destroyed on the ground; the
// trail has to be released in either case.
TEST_F(ProjectilesTest, TrailIsLeftBehindToFade) {
    GameObject* enemy = Unit(Side::Enemy, {0, 0, 5})->gameObject();
    for (GameObject* other : {enemy, Ground()}) {
        SCOPED_TRACE(other->tag);
        Arrow* arrow = MakeArrow(Side::Player, {3, 1, 5});
        GameObject* trail = Trail(*arrow->gameObject());
        // Half a unit behind an arrow at z = 5 puts the trail at 4.5 in the world. The check at
        // the end finds it there only if detaching keeps the world position; keeping the local one
        // would give -0.5.
        trail->transform().SetLocalPosition({0, 0, -0.5f});
        RegisteredField<Ref<GameObject>>(*arrow, "_detachableParticles") = trail;
        arrow->OnTriggerEnter(*other);
        ExpectFaded(*trail);
        EXPECT_NEAR(trail->transform().Position().z, 4.5f, 1e-4f);
    }
}

// ---- Splash and explosion: the right side only -----------------------------------------------

struct SideDamageCase {
    Side shooter;
    bool hurtsPlayer;
    bool hurtsEnemy;
    bool hurtsArmy;
};

// Every row spares the shooter's own side and hurts the other two, so no two sides are allied.
const SideDamageCase kSideDamage[] = {
    {Side::Player, false, true, true},
    {Side::Enemy, true, false, true},
    {Side::Army, true, true, false},
};

class SideDamageTest : public ProjectilesTest,
                       public ::testing::WithParamInterface<SideDamageCase> {
protected:
    // The base SetUp must come first because it empties the lists these units are then registered
    // in. All three stand 5 units from the origin, so distance cannot explain a difference in
    // damage.
    void SetUp() override {
        ProjectilesTest::SetUp();
        player = Unit(Side::Player, {5, 0, 0});
        enemy = Unit(Side::Enemy, {0, 0, 5});
        army = Unit(Side::Army, {-5, 0, 0});
    }

    // Opponents must lose exactly the given amount and the shooter's own side exactly nothing, as
    // the row of the current parameter says.
    void ExpectHurt(float amount) const {
        const SideDamageCase& c = GetParam();
        EXPECT_FLOAT_EQ(LivesLost(player), c.hurtsPlayer ? amount : 0.0f);
        EXPECT_FLOAT_EQ(LivesLost(enemy), c.hurtsEnemy ? amount : 0.0f);
        EXPECT_FLOAT_EQ(LivesLost(army), c.hurtsArmy ? amount : 0.0f);
    }

    Character* player = nullptr;
    Character* enemy = nullptr;
    Character* army = nullptr;
};

TEST_P(SideDamageTest, ArrowSplashHurtsTheShootersOpponents) {
    Arrow* arrow = MakeArrow(GetParam().shooter, {0, 0, 0});
    RegisteredField<bool>(*arrow, "_splashDamage") = true;
    // The ground itself has no lives, so what the units lose comes from the splash. With the
    // default tuning that is 20 lives within a radius of 20.
    arrow->OnTriggerEnter(*Ground());
    ExpectHurt(20.0f);
}

TEST_P(SideDamageTest, GrenadeHurtsTheThrowersOpponents) {
    MakeGrenade(GetParam().shooter, {0, 0, 0});
    // Long enough for the fuse: the grenade is still whole after 1.25 s and has exploded by 1.35
    // s.
    Frames(FramesFor(1.35f));
    ExpectHurt(Grenade::kBlastDamage);
}

// The shooter died after the shot: the projectile still knows its side.
TEST_P(SideDamageTest, ArrowOfADeadShooterKeepsItsSide) {
    GameObject* shooter = World::CreateObject("Shooter");
    Arrow* arrow = MakeArrow(GetParam().shooter, {0, 0, 0}, shooter);
    RegisteredField<bool>(*arrow, "_splashDamage") = true;
    // The object is really removed only when a frame completes, hence the single frame before the
    // contact. By then the owner is gone and only the flags on the arrow still tell its side.
    World::Destroy(shooter);
    Frames(1);
    arrow->OnTriggerEnter(*Ground());
    ExpectHurt(20.0f);
}

INSTANTIATE_TEST_SUITE_P(Sides, SideDamageTest, ::testing::ValuesIn(kSideDamage),
                         [](const auto& info) {
                             return std::string(SideName(info.param.shooter));
                         });

// The limit is exclusive: 19.9 is inside a radius of 20, while exactly 20.0 is not.
TEST_F(ProjectilesTest, SplashReachesStrictlyInsideItsRadius) {
    Character* inside = Unit(Side::Enemy, {19.9f, 0, 0});
    Character* onEdge = Unit(Side::Enemy, {0, 0, 20.0f});
    Character* custom = Unit(Side::Enemy, {0, 0, -6.0f});
    World::Destroy(Unit(Side::Enemy, {1, 0, 0})->gameObject());  // dead, still in the list
    // Completes the destruction, so the list now holds an entry whose object no longer exists and
    // the splash has to step over it.
    Frames(1);
    Arrow* arrow = MakeArrow(Side::Player, {0, 0, 0});
    RegisteredField<bool>(*arrow, "_splashDamage") = true;
    arrow->OnTriggerEnter(*Ground());
    EXPECT_FLOAT_EQ(LivesLost(inside), 20.0f);
    EXPECT_FLOAT_EQ(LivesLost(onEdge), 0.0f);

    // Losses add up, as lives are not reset in between. The unit 6 away is inside both radii and
    // loses 20 + 3.5 = 23.5; the one at 19.9 is outside the radius of 7 and stays at 20.
    Arrow* small = MakeArrow(Side::Player, {0, 0, 0});
    RegisteredField<bool>(*small, "_splashDamage") = true;
    RegisteredField<float>(*small, "_splashDamageRadius") = 7.0f;
    RegisteredField<float>(*small, "_splashDamageAmount") = 3.5f;
    small->OnTriggerEnter(*Ground());
    EXPECT_FLOAT_EQ(LivesLost(custom), 20.0f + 3.5f);
    EXPECT_FLOAT_EQ(LivesLost(inside), 20.0f);
}

// Even a direct hit takes no lives here; an arrow does its damage through splash, which is off
// unless the field is set.
TEST_F(ProjectilesTest, ArrowWithoutSplashHurtsNobody) {
    Character* enemy = Unit(Side::Enemy, {0, 0, 1});
    MakeArrow(Side::Player, {0, 0, 0})->OnTriggerEnter(*enemy->gameObject());
    EXPECT_FLOAT_EQ(LivesLost(enemy), 0.0f);
}

// ---- Grenade ----------------------------------------------------------------------------

TEST_F(ProjectilesTest, GrenadeBlastReachesStrictlyInsideFourteen) {
    // Just inside the radius still costs the full kBlastDamage, the same as at 5 units in
    // SideDamageTest: the blast does not weaken with distance.
    Character* inside = Unit(Side::Player, {13.9f, 0, 0});
    Character* onEdge = Unit(Side::Player, {0, 0, 14.0f});
    Character* above = Unit(Side::Player, {0, 13.0f, 6.0f});
    MakeGrenade(Side::Enemy, {0, 0, 0});
    Frames(FramesFor(1.35f));
    EXPECT_FLOAT_EQ(LivesLost(inside), Grenade::kBlastDamage);
    EXPECT_FLOAT_EQ(LivesLost(onEdge), 0.0f);
    // Only 6 away across the ground, but 14.3 away in space: the blast is a sphere.
    EXPECT_FLOAT_EQ(LivesLost(above), 0.0f);
}

TEST_F(ProjectilesTest, GrenadeExplodesOnceAfterItsFuseEvenWithNobodyNear) {
    Grenade* grenade = MakeGrenade(Side::Player, {3, 0, 4});
    Ref<GameObject> object = grenade->gameObject();
    // The two steps bracket the fuse. About 75 frames pass without an explosion, and about 6 more
    // are enough for the grenade to go and leave one behind.
    Frames(FramesFor(1.25f));
    EXPECT_FALSE(Gone(object));
    EXPECT_TRUE(RootsNamed("Explosion3").empty());
    Frames(FramesFor(0.1f));
    EXPECT_TRUE(Gone(object));
    std::vector<GameObject*> explosions = RootsNamed("Explosion3");
    ASSERT_EQ(explosions.size(), 1u);
    EXPECT_EQ(explosions[0]->transform().Position(), (Vec3{3, 0, 4}));
    // A few more frames show that the explosion is not repeated. The template has no component
    // that removes it, so the first one is still there to be counted.
    Frames(5);
    EXPECT_EQ(RootsNamed("Explosion3").size(), 1u);
}

// Two contacts with the same ground must give two calls, so the bounce is neither limited to the
// first contact nor suppressed for a surface already touched.
TEST_F(ProjectilesTest, GrenadeAsksForABounceOnEveryCollision) {
    int bounces = 0;
    BattleServices::playGrenadeBounce = [&bounces] { ++bounces; };
    Grenade* grenade = MakeGrenade(Side::Player, {0, 0, 0});
    GameObject* ground = Ground();
    grenade->OnCollisionEnter(Collision{ground, {}, {0, 1, 0}, {}});
    grenade->OnCollisionEnter(Collision{ground, {}, {0, 1, 0}, {}});
    EXPECT_EQ(bounces, 2);
}

// ---- Energy ball ------------------------------------------------------------------------

TEST_F(ProjectilesTest, EnergyBallPicksTheNearestOpponent) {
    // The nearest unit is registered between two farther ones, so taking the first or the last
    // entry of the list would fail. The player unit at distance 1 would win if the ball looked at
    // its own side.
    Unit(Side::Enemy, {0, 0, 9});
    Character* nearest = Unit(Side::Enemy, {0, 0, 4});
    Unit(Side::Enemy, {0, 0, 6});
    Unit(Side::Player, {0, 0, 1});  // own side
    EnergyBall* ball = MakeBall(Side::Player, {0, 0, 0});
    Frames(1);
    EXPECT_EQ(ball->Target(), nearest->gameObject());
}

// A target already chosen within 2 units of the ball is not swapped for a nearer one found later.
TEST_F(ProjectilesTest, EnergyBallKeepsAChosenTargetWithinTwoUnits) {
    // Registered first so the search meets it first. In the opposite order the unit at 1.0 would
    // be chosen with or without the two-unit rule, and the test would show nothing.
    Character* first = Unit(Side::Player, {0, 0, 1.5f});
    Unit(Side::Player, {0, 0, 1.0f});
    EnergyBall* ball = MakeBall(Side::Enemy, {0, 0, 0});
    Frames(1);
    EXPECT_EQ(ball->Target(), first->gameObject());
}

TEST_F(ProjectilesTest, EnergyBallFliesAtTenUnitsASecondTowardsAboveItsTarget) {
    Unit(Side::Army, {0, 0, 30});
    // The ball aims 2 units above its target's position. Starting at that height makes the flight
    // level, so all 10 units of the first second go into z, and the target at 30 is not reached.
    EnergyBall* ball = MakeBall(Side::Enemy, {0, 2, 0});
    Frames(60);  // it starts and moves in its first frame
    Vec3 at = ball->transform().Position();
    EXPECT_NEAR(at.x, 0.0f, 1e-4f);
    EXPECT_NEAR(at.y, 2.0f, 1e-4f);
    EXPECT_NEAR(at.z, 10.0f, 1e-3f);
}

// The draws are the scripted random results in the order they are used, and lost is their sum, or
// zero for a kind that takes no damage.
struct ArrivalCase {
    UnitType kind;
    std::vector<double> draws;
    float lost;
};

class EnergyBallArrivalTest : public ProjectilesTest,
                              public ::testing::WithParamInterface<ArrivalCase> {};

TEST_P(EnergyBallArrivalTest, DamagesByUnitKindAndDisappears) {
    const ArrivalCase& c = GetParam();
    Character* target = Unit(Side::Enemy, {0, 0, 0}, c.kind);
    // Starts 0.1 above the aim point, which is 2 over the target. One frame of flight covers about
    // 0.17 units, so the ball arrives in its first frame.
    EnergyBall* ball = MakeBall(Side::Player, {0, 2.1f, 0});
    Ref<GameObject> object = ball->gameObject();
    Random::Script(c.draws);
    Frames(1);
    EXPECT_TRUE(Gone(object));
    EXPECT_FLOAT_EQ(LivesLost(target), c.lost);
    // A value left in the script would mean fewer draws than the unit kind calls for, which the
    // total alone might not reveal.
    EXPECT_EQ(Random::ScriptRemaining(), 0u);
}

// Archer and Giant take one draw, Bot and BotAlien two, for example 7 + 14 = 21. Skeleton takes
// none and loses nothing.
INSTANTIATE_TEST_SUITE_P(
    Kinds, EnergyBallArrivalTest,
    ::testing::Values(ArrivalCase{UnitType::Skeleton, {}, 0.0f},
                      ArrivalCase{UnitType::Archer, {7}, 7.0f},
                      ArrivalCase{UnitType::Giant, {14}, 14.0f},
                      ArrivalCase{UnitType::Bot, {7, 14}, 21.0f},
                      ArrivalCase{UnitType::BotAlien, {14, 14}, 28.0f}),
    [](const auto& info) { return UnitTypeName(info.param.kind); });

TEST_F(ProjectilesTest, EnergyBallDrawsItsDamageFromSevenToFourteen) {
    // A Bot is hit with two draws, so both can be checked for the same range.
    Unit(Side::Enemy, {0, 0, 0}, UnitType::Bot);
    MakeBall(Side::Player, {0, 2.1f, 0});
    Random::SetRecording(true);
    Random::ClearDraws();
    Frames(1);
    // Switched off before the assertions, because a failed ASSERT leaves the test at once and
    // recording would stay on for the tests that follow.
    Random::SetRecording(false);
    ASSERT_EQ(Random::Draws().size(), 2u);
    for (const Random::Draw& draw : Random::Draws()) {
        EXPECT_EQ(draw.kind, Random::DrawKind::IntRange);
        EXPECT_EQ(draw.min, 7);
        // The upper bound is exclusive, so 15 here means that 14 is the highest damage of one
        // draw.
        EXPECT_EQ(draw.max, 15);
    }
}

TEST_F(ProjectilesTest, EnergyBallFadesOutWhenItsTargetIsGone) {
    Character* target = Unit(Side::Player, {0, 0, 40});
    EnergyBall* ball = MakeBall(Side::Army, {0, 2, 0});
    // Unlike the arrow, the ball is given no field that names its trail; it has to find and
    // release it by itself. The raw pointer stays usable at the end only because the trail was
    // detached in time.
    GameObject* trail = Trail(*ball->gameObject());
    Ref<GameObject> object = ball->gameObject();
    Frames(10);
    ASSERT_FALSE(Gone(object));
    World::Destroy(target->gameObject());
    Frames(1);  // the target goes at the end of this frame
    EXPECT_FALSE(Gone(object));
    // The ball notices the loss in the frame after the removal and ends then, still far from the
    // place where the target stood.
    Frames(1);
    EXPECT_TRUE(Gone(object));
    ExpectFaded(*trail);
}

TEST_F(ProjectilesTest, EnergyBallWithoutOpponentsFadesInItsFirstFrame) {
    // Being closest does not help: a unit of the ball's own side is no target, so the ball has
    // nothing to fly to and ends at once.
    Unit(Side::Player, {0, 0, 3});  // own side only
    Ref<GameObject> object = MakeBall(Side::Player, {0, 2, 0})->gameObject();
    Frames(1);
    EXPECT_TRUE(Gone(object));
}

TEST_F(ProjectilesTest, EnergyBallFadesOutAfterTwentySeconds) {
    // In 20 s the ball covers about 200 units, so it cannot reach a unit at 500 and only its age
    // can end it. The checks at 19.9 s and about 20.1 s bracket that limit.
    Unit(Side::Player, {0, 0, 500});
    Ref<GameObject> object = MakeBall(Side::Enemy, {0, 2, 0})->gameObject();
    Frames(FramesFor(19.9f));
    EXPECT_FALSE(Gone(object));
    Frames(FramesFor(0.2f));
    EXPECT_TRUE(Gone(object));
}

// ---- ShootEnergyBall --------------------------------------------------------------------

struct ShooterCase {
    Side side;
    Side seeks;  // the side of the unit the ball picks
};

class ShootEnergyBallTest : public ProjectilesTest,
                            public ::testing::WithParamInterface<ShooterCase> {};

// Each side has a unit at a different distance, the shooter's own side nearest, so a ball that
// read the wrong list would pick the wrong unit.
TEST_P(ShootEnergyBallTest, BallsSeekTheShootersOpponents) {
    const ShooterCase& c = GetParam();
    Character* shooter = Unit(c.side, {0, 0, 0});
    Unit(c.side, {0, 0, 2});
    for (Side s : {Side::Player, Side::Enemy, Side::Army}) {
        // The expected target stands at 10 and the remaining side at 15, both behind the shooter's
        // own unit at 2.
        if (s != c.side) Unit(s, {0, 0, s == c.seeks ? 10.0f : 15.0f});
    }
    ShootEnergyBall* gun = shooter->gameObject()->AddComponent<ShootEnergyBall>();
    // Links the gun to the shooter by hand, as the scene loader would, since the field is private.
    RegisteredField<Ref<Character>>(*gun, "_character") = shooter;

    // Brackets the first shot, which comes after 2 s: nothing after 1.95 s, one ball after 2.05 s.
    Frames(FramesFor(1.95f));
    EXPECT_TRUE(RootsNamed("EnergyBall").empty());
    Frames(FramesFor(0.1f));
    std::vector<GameObject*> balls = RootsNamed("EnergyBall");
    ASSERT_EQ(balls.size(), 1u);
    // Makes sure the new ball has had a frame of its own, in which it picks its target.
    Frames(1);
    GameObject* target = balls[0]->GetComponent<EnergyBall>()->Target();
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->name, std::string(SideName(c.seeks)) + "Unit");
    EXPECT_NEAR(target->transform().Position().z, 10.0f, 1e-4f);

    // The first ball has arrived (10 units in about a second); the next comes 2 s after it.
    Frames(FramesFor(1.75f));
    EXPECT_TRUE(RootsNamed("EnergyBall").empty());
    // Passes the 4 s mark: the frames so far add up to about 3.8 s, and these bring the total to
    // about 4.1 s, when the second ball is in flight.
    Frames(FramesFor(0.25f));
    EXPECT_EQ(RootsNamed("EnergyBall").size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Sides, ShootEnergyBallTest,
                         ::testing::Values(ShooterCase{Side::Player, Side::Enemy},
                                           ShooterCase{Side::Enemy, Side::Player},
                                           ShooterCase{Side::Army, Side::Enemy}),
                         [](const auto& info) { return std::string(SideName(info.param.side)); });
