/*
 * Drives the archer component through fixed time steps in a real game world and checks what it
 * leaves behind: projectiles, grenades, sounds, flashes, ammunition, the current state and the
 * pending launch. A shared fixture builds one unit, activates it and runs its first frame; derived
 * fixtures add an animator or templates with rigid bodies. Tests either set the unit's attack flag
 * and let frames run, or call the archer's methods directly and then step time past a deadline. A
 * shot takes two stages, creation at the muzzle and a launch at the end of the frame, so many
 * checks depend on whether a frame has run in between.
 */
#include "battle/archer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "RegisteredField.h"
#include "battle/Arrow.h"
#include "battle/BattleServices.h"
#include "battle/BattleTypes.h"
#include "battle/Character.h"
#include "battle/GameModel.h"
#include "battle/Grenade.h"
#include "platform/animation/Animation.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/data/Resources.h"
#include "platform/physics/Physics.h"
#include "support/AssetsFixture.h"
#include "support/UnitTemplateTypes.h"

using namespace platform;

namespace {

constexpr float kStep = Time::kFixedDelta;

// Rounds up, so the frames cover at least the given time: a span of 2.1 steps gives 3 frames. Two
// calls round separately and may together run longer than one call with the sum, so checks stay
// clear of the exact deadline.
int FramesFor(float seconds) { return static_cast<int>(std::ceil(seconds / kStep)); }

// Looks at root objects only, so a component on a child, such as an arrow that has been attached
// to the enemy it hit, is not counted.
template <class T>
std::vector<T*> RootsWith() {
    std::vector<T*> found;
    for (GameObject* root : World::Roots()) {
        // A destroyed object can still be listed among the roots while its removal is pending;
        // counting it would make a spent projectile look alive.
        if (root->IsDestroyPending()) continue;
        if (T* t = root->GetComponent<T>()) found.push_back(t);
    }
    return found;
}

// Compares each axis on its own, so a failure shows which component is off. The checks are
// non-fatal and the calling test goes on.
void ExpectNear(Vec3 actual, Vec3 expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

}  // namespace

// A ranged unit at the origin facing +z: a Character (switched off, so only the archer decides
// anything), the archer with a muzzle and a hand, and a projectile template with an Arrow.
// The first frame has run, so the archer has started.
class ArcherTest : public AssetsFixture {
protected:
    // The order matters: templates are registered before Resources::Load asks for one, fields are
    // filled before the unit is activated, and the closing frame lets the archer start before the
    // test body runs.
    void SetUp() override {
        AssetsFixture::SetUp();
        RegisterUnitTemplateTypes();
        // The target lists are static and outlive a test, so they are emptied both here and in
        // TearDown.
        ClearSides();
        Random::EndScript();
        Template("Game/TestArrow", R"({ "components": { "Arrow": {} } })");
        Template("Game/GrenadeExplosive", R"({ "components": { "Grenade": {} } })");
        Template("Game/Explosion3", R"({ "name": "Explosion3" })");
        // Counts shots through the sound hook. The lambda holds this fixture's address, so
        // TearDown has to clear the hook before the fixture goes away.
        BattleServices::playAttackSound = [this](int, float) { ++attackSounds; };

        // Built first and brought into play at once, the way the template loader does it, so
        // every component awakes with its fields filled.
        unit = World::BuildObject("Rifleman");
        character = unit->AddComponent<Character>();
        character->SetEnabled(false);
        character->AmmoCurrent = 10;
        shooter = unit->AddComponent<archer>();
        Field<Ref<Character>>("_character") = character;
        muzzle = Child("Muzzle", {0.2f, 1.5f, 0.8f});
        hand = Child("Hand", {-0.3f, 1.6f, 0.1f});
        shooter->arrowSpawner = muzzle;
        Field<Ref<GameObject>>("_grenadePos") = hand;
        shooter->arrow = TemplateRef{"Game/TestArrow", Resources::Load("Game/TestArrow")};
        // Has to come before activation: a component added by a derived fixture is then present
        // when the archer looks for it at its start.
        BeforeStart();
        World::Activate(unit);
        inPlay = true;
        Frames(1);
    }

    void TearDown() override {
        BattleServices::playAttackSound = nullptr;
        Random::EndScript();
        ClearSides();
        AssetsFixture::TearDown();
    }

    // Runs before the archer starts (the animator is looked up at start).
    virtual void BeforeStart() {}

    static void ClearSides() {
        GameModel::PlayerTargets.clear();
        GameModel::EnemyTargets.clear();
        GameModel::ArmyTargets.clear();
    }

    // Gives a reference to the shooter's own field, found by its registered name, so assigning to
    // the result changes the archer. M has to match the registered type, for example
    // Ref<GameObject> and not GameObject*.
    template <class M>
    M& Field(const char* name) {
        return RegisteredField<M>(*shooter, name);
    }

    // Before the unit is in play the child is only built and comes alive along with the unit;
    // later it has to be activated here, since nothing else would do it. The position is local to
    // the unit and turns with it.
    GameObject* Child(const char* name, Vec3 localPosition) {
        GameObject* child = World::BuildObject(name);
        child->SetParent(unit, false);
        child->transform().SetLocalPosition(localPosition);
        if (inPlay) World::Activate(child);
        return child;
    }

    // The unit's legacy clips, on a model child as in the unit templates.
    Animation* Clips(const std::string& clipsJson) {
        Write("animations/RiflemanClips.json", clipsJson);
        GameObject* model = World::BuildObject("Model");
        model->SetParent(unit, false);
        Animation* clips = model->AddComponent<Animation>();
        clips->clipSet = "RiflemanClips";
        // With automatic play off, no clip runs until a test calls Play, so a test that plays none
        // sees the archer's behaviour for a stopped clip.
        clips->playAutomatically = false;
        World::Activate(model);
        Field<Ref<Animation>>("_animation") = clips;
        return clips;
    }

    // Makes the new object the unit's current target. An earlier target stays in the world but is
    // no longer aimed at.
    GameObject* Target(Vec3 position) {
        GameObject* target = World::CreateObject("Target");
        target->transform().SetPosition(position);
        character->currentTarget = target;
        return target;
    }

    // Lets the muzzle-flash interval of the start run out, so the next change is accepted.
    static void PastFlashInterval() { Frames(FramesFor(0.3f)); }

    static std::size_t Projectiles() { return RootsWith<Arrow>().size(); }

    GameObject* unit = nullptr;
    Character* character = nullptr;
    archer* shooter = nullptr;
    GameObject* muzzle = nullptr;
    GameObject* hand = nullptr;
    int attackSounds = 0;
    bool inPlay = false;  // the unit has been brought into the world
};

// ---- Registration -------------------------------------------------------------------------

// The unit templates set these by name; a renamed field or a wrong start value would silently
// change every ranged unit.
TEST_F(ArcherTest, TuningFieldsAreRegisteredWithTheirStartValues) {
    // A component straight from the registry, attached to no object, shows the start values before
    // any template or fixture has changed them.
    std::unique_ptr<Component> fresh = TypeRegistry::Find("archer")->create();
    EXPECT_FLOAT_EQ(RegisteredField<float>(*fresh, "_minMuzzleInterval"), 0.25f);
    EXPECT_TRUE(RegisteredField<bool>(*fresh, "_activateShootOverride"));
    EXPECT_FALSE(RegisteredField<bool>(*fresh, "ArcherCanShoot"));
    EXPECT_FALSE(RegisteredField<bool>(*fresh, "shooting"));
    EXPECT_EQ(RegisteredField<int>(*fresh, "_shootAngle"), 45);
    EXPECT_EQ(RegisteredField<int>(*fresh, "_shootForceMultiplier"), 55);
    EXPECT_EQ(RegisteredField<int>(*fresh, "_defaultShootForce"), 50);
    EXPECT_TRUE(RegisteredField<bool>(*fresh, "_projectileVariableSpeed"));
    EXPECT_TRUE(RegisteredField<bool>(*fresh, "_projectileVariableAngle"));
    for (const char* ref : {"arrowSpawner", "animationArrow", "_muzzleFlash", "_muzzleFlashB",
                            "_grenadePos"}) {
        // Only the name and the type are tested here; the reference itself is not read.
        EXPECT_NO_THROW(RegisteredField<Ref<GameObject>>(*fresh, ref)) << ref;
    }
    EXPECT_NO_THROW(RegisteredField<TemplateRef>(*fresh, "arrow"));
    EXPECT_NO_THROW(RegisteredField<Ref<Character>>(*fresh, "_character"));
    EXPECT_NO_THROW(RegisteredField<Ref<Animation>>(*fresh, "_animation"));
    for (const char* method : {"ShootVisualArrow", "StartActionThrowGrenade",
                               "ForceShootParticles", "ForceStopShooting"}) {
        EXPECT_NE(TypeRegistry::Find("archer")->FindMethod(method), nullptr) << method;
    }
}

// ---- Legacy path ----------------------------------------------------------------------------

TEST_F(ArcherTest, LegacyUnitStartsIdleAndShootsOnceItsUnitAttacks) {
    EXPECT_EQ(shooter->UpdateHandler(), &archer::TickStateAction);
    EXPECT_EQ(shooter->StateAction(), &archer::IdleStateTick);
    Frames(3);
    EXPECT_EQ(Projectiles(), 0u);

    character->IsAttacking = true;
    // One frame covers the whole chain: the idle tick notices the attack, the state changes, the
    // routine creates the projectile and the launch follows.
    Frames(1);
    EXPECT_EQ(shooter->StateAction(), &archer::ShootingStateTick);
    EXPECT_TRUE(shooter->shooting);
    ASSERT_EQ(Projectiles(), 1u);
    EXPECT_EQ(attackSounds, 1);
    // Created by this frame's routine, launched at the end of the same frame.
    EXPECT_FALSE(shooter->LaunchPending());
}

TEST_F(ArcherTest, ShootRoutineHoldsShootingForHalfASecondAndLeavesAmmunitionAlone) {
    shooter->ShootArrow();
    EXPECT_TRUE(shooter->shooting);
    // The two waits bracket the half second: still shooting after about 0.45 s, finished after
    // about 0.55 s.
    Frames(FramesFor(0.45f));
    EXPECT_TRUE(shooter->shooting);
    Frames(FramesFor(0.1f));
    EXPECT_FALSE(shooter->shooting);
    // The routine spends no ammunition, unlike the animation event, which takes one round for each
    // shot.
    EXPECT_EQ(character->AmmoCurrent, 10);
}

// Without a projectile template the unit still flashes and sounds.
TEST_F(ArcherTest, ShotWithoutTemplateOnlySounds) {
    shooter->arrow = TemplateRef{};
    shooter->ShootArrow();
    EXPECT_EQ(Projectiles(), 0u);
    EXPECT_EQ(attackSounds, 1);
    EXPECT_FALSE(shooter->LaunchPending());
}

// The legacy shooting state fires again when the clip has stopped, or at once when the unit
// raised ArcherCanShoot with a template set; otherwise it waits.
struct ShootingTickCase {
    const char* label;
    bool clipPlaying;
    bool canShoot;
    bool withTemplate;
    bool fires;
};

class ArcherShootingTickTest : public ArcherTest,
                               public ::testing::WithParamInterface<ShootingTickCase> {};

// Each case calls the shooting tick once and by hand while the state is still idle. The tick
// enters the shooting state itself when it fires, so a state that stays idle proves that it
// waited.
TEST_P(ArcherShootingTickTest, FiresByClipAndFlag) {
    const ShootingTickCase& c = GetParam();
    // The clip lasts 10 s, so it cannot end during the test and be taken for a stopped one.
    Animation* clips = Clips(R"({ "clips": { "Attack": { "length": 10, "loop": false } } })");
    if (!c.withTemplate) shooter->arrow = TemplateRef{};
    Frames(1);
    if (c.clipPlaying) {
        ASSERT_TRUE(clips->Play("Attack"));
    }

    shooter->ArcherCanShoot = c.canShoot;
    shooter->ShootingStateTick();
    EXPECT_EQ(shooter->shooting, c.fires);
    // Firing uses up the flag; a tick that waits leaves it raised. With the clip playing and no
    // template, a raised flag stays true for a later tick.
    EXPECT_EQ(shooter->ArcherCanShoot, c.canShoot && !c.fires);
    EXPECT_EQ(shooter->StateAction(), c.fires ? &archer::ShootingStateTick
                                              : &archer::IdleStateTick);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ArcherShootingTickTest,
    ::testing::Values(ShootingTickCase{"clip stopped", false, false, true, true},
                      ShootingTickCase{"clip stopped, no template", false, false, false, true},
                      ShootingTickCase{"clip playing", true, false, true, false},
                      ShootingTickCase{"clip playing, flag", true, true, true, true},
                      ShootingTickCase{"clip playing, flag, no template", true, true, false,
                                       false}),
    [](const auto& info) {
        // Test names may hold only letters, digits and underscores, so "clip playing, flag"
        // becomes "clip_playing__flag".
        std::string name = info.param.label;
        for (char& ch : name) {
            // The cast is needed because std::isalnum is undefined for negative values, which a
            // plain char can have.
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        }
        return name;
    });

TEST_F(ArcherTest, ThrowStateReturnsToShootingWhenTheThrowClipEnds) {
    Animation* clips = Clips(R"({ "clips": { "Throw": { "length": 0.5, "loop": false } } })");
    Frames(1);
    ASSERT_TRUE(clips->Play("Throw"));
    shooter->StartActionThrowGrenade();
    EXPECT_EQ(shooter->StateAction(), &archer::ThrowGrenadeStateTick);
    // The clip is 0.5 s long: after 0.3 s it still plays and the state holds, after about 0.6 s it
    // has ended and the state moves on.
    Frames(FramesFor(0.3f));
    EXPECT_EQ(shooter->StateAction(), &archer::ThrowGrenadeStateTick);
    Frames(FramesFor(0.3f));
    EXPECT_EQ(shooter->StateAction(), &archer::ShootingStateTick);
}

// Some legacy units shoot only through animation events: the state machine and the flash go
// on, but neither routine runs.
TEST_F(ArcherTest, LegacyUnitWithoutShootOverrideRunsNoRoutine) {
    GameObject* flash = Child("Flash", {});
    flash->SetActive(false);
    Field<Ref<GameObject>>("_muzzleFlash") = flash;
    Field<bool>("_activateShootOverride") = false;
    PastFlashInterval();

    character->IsAttacking = true;
    Frames(1);
    EXPECT_EQ(shooter->StateAction(), &archer::ShootingStateTick);
    EXPECT_TRUE(flash->ActiveSelf());
    EXPECT_FALSE(shooter->shooting);
    EXPECT_EQ(Projectiles(), 0u);

    shooter->StartActionThrowGrenade();
    EXPECT_EQ(shooter->StateAction(), &archer::ThrowGrenadeStateTick);
    shooter->ThrowGrenadeStateTick();  // no clip: the throw counts as ended at once
    // Longer than the roughly 0.6 s between the start of a throw and the release, so a running
    // throw routine would have produced its grenade by now.
    Frames(FramesFor(1.0f));
    EXPECT_TRUE(RootsWith<Grenade>().empty());
    EXPECT_FALSE(shooter->shooting);

    // The switch holds back the routines only; the method called by the animation event still
    // creates a projectile.
    shooter->ShootVisualArrow();
    EXPECT_EQ(Projectiles(), 1u);
}

TEST_F(ArcherTest, ForceStopShootingReturnsLegacyUnitToIdle) {
    GameObject* flash = Child("Flash", {});
    Field<Ref<GameObject>>("_muzzleFlash") = flash;
    character->IsAttacking = true;
    Frames(1);
    ASSERT_EQ(shooter->StateAction(), &archer::ShootingStateTick);
    character->IsAttacking = false;
    Frames(3);
    // Without a clip the shooting state flashes every few frames; clear the interval so the
    // change below is the one under test.
    Field<float>("_nextMuzzleTime") = 0.0f;

    shooter->ForceStopShooting();
    EXPECT_EQ(shooter->StateAction(), &archer::IdleStateTick);
    EXPECT_EQ(character->CurrentAnimationAction(), &Character::IdleAnimationAction);
    EXPECT_FALSE(flash->ActiveSelf());
}

// ---- Projectiles and their interval ----------------------------------------------------------

enum class Side { Player, Enemy, Army };

// Indexes the names by the enum's value, so the array has to keep the order of Side and grow with
// it.
const char* SideName(Side side) {
    static const char* const names[] = {"Player", "Enemy", "Army"};
    return names[static_cast<int>(side)];
}

class ArcherSideTest : public ArcherTest, public ::testing::WithParamInterface<Side> {};

TEST_P(ArcherSideTest, ProjectileLeavesTheMuzzleWithItsShootersSide) {
    // Player needs no call: a unit marked as neither enemy nor army gives a projectile with both
    // flags false.
    if (GetParam() == Side::Enemy) character->SetIsEnemy();
    if (GetParam() == Side::Army) character->SetIsArmy();
    shooter->ShootArrow();
    GameObject* shot = shooter->LastProjectile();
    ASSERT_NE(shot, nullptr);
    // No frame has run since the shot, so the projectile has not been launched and still sits
    // exactly at the muzzle.
    ExpectNear(shot->transform().Position(), muzzle->transform().Position());
    Arrow* arrow = shot->GetComponent<Arrow>();
    EXPECT_EQ(arrow->arrowOwner.Get(), unit);
    EXPECT_EQ(arrow->IsZombie, GetParam() == Side::Enemy);
    EXPECT_EQ(arrow->IsArmy, GetParam() == Side::Army);
}

TEST_P(ArcherSideTest, GrenadeCarriesItsThrowersSide) {
    if (GetParam() == Side::Enemy) character->SetIsEnemy();
    if (GetParam() == Side::Army) character->SetIsArmy();
    shooter->StartActionThrowGrenade();
    // Just past the release, which comes about 0.6 s after the throw begins.
    Frames(FramesFor(0.65f));
    std::vector<Grenade*> grenades = RootsWith<Grenade>();
    ASSERT_EQ(grenades.size(), 1u);
    EXPECT_EQ(grenades[0]->IsZombie, GetParam() == Side::Enemy);
    EXPECT_EQ(grenades[0]->IsArmy, GetParam() == Side::Army);
}

INSTANTIATE_TEST_SUITE_P(Sides, ArcherSideTest,
                         ::testing::Values(Side::Player, Side::Enemy, Side::Army),
                         [](const auto& info) { return std::string(SideName(info.param)); });

// Within 0.45 s of any projectile the routine creates none; the animation event ignores the
// deadline but sets it.
struct IntervalCase {
    const char* label;
    bool firstIsEvent;
    float gap;
    bool secondIsEvent;
    std::size_t projectiles;
};

class ArcherIntervalTest : public ArcherTest,
                           public ::testing::WithParamInterface<IntervalCase> {};

// Fires twice with a gap and counts the projectiles. Routine shots 0.4 s apart give one, 0.5 s
// apart give two; an event shot 0.2 s after a routine shot still gives two, while the reverse
// order gives one, because the event has set the deadline that the routine obeys.
TEST_P(ArcherIntervalTest, CountsProjectiles) {
    const IntervalCase& c = GetParam();
    auto shoot = [this](bool event) {
        if (event) {
            shooter->ShootVisualArrow();
        } else {
            shooter->ShootArrow();
        }
    };
    shoot(c.firstIsEvent);
    Frames(FramesFor(c.gap));
    shoot(c.secondIsEvent);
    EXPECT_EQ(Projectiles(), c.projectiles);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ArcherIntervalTest,
    ::testing::Values(IntervalCase{"EventThenRoutineSoon", true, 0.2f, false, 1},
                      IntervalCase{"RoutineThenEventSoon", false, 0.2f, true, 2},
                      IntervalCase{"EventThenEventSoon", true, 0.1f, true, 2},
                      IntervalCase{"RoutineThenRoutineSoon", false, 0.4f, false, 1},
                      IntervalCase{"EventThenRoutineLater", true, 0.5f, false, 2},
                      IntervalCase{"RoutineThenRoutineLater", false, 0.5f, false, 2}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(ArcherTest, AnimationEventShotSpendsAmmunitionAndFacesTheTarget) {
    Target({10, 3, 10});
    shooter->ShootVisualArrow();
    EXPECT_EQ(character->AmmoCurrent, 9);
    EXPECT_EQ(attackSounds, 1);
    EXPECT_EQ(Projectiles(), 1u);
    // Turned about the vertical axis only, even though the target stands higher.
    ExpectNear(unit->transform().Forward(), Vec3{1, 0, 1}.Normalized());
}

TEST_F(ArcherTest, AnimationEventShotWithEmptyMagazineReloadsInsteadOfShooting) {
    GameObject* flash = Child("Flash", {});
    flash->SetActive(false);
    Field<Ref<GameObject>>("_muzzleFlash") = flash;
    PastFlashInterval();
    // The shot takes the count from 0 to -1, and the negative count is what starts the reload.
    // Sound and flash happen all the same; only the projectile is left out.
    character->AmmoCurrent = 0;
    character->AmmoMaxCount = 30;

    shooter->ShootVisualArrow();
    EXPECT_EQ(attackSounds, 1);
    EXPECT_TRUE(flash->ActiveSelf());
    // The count went to -1, which asked the unit to reload; reloading refills the magazine.
    EXPECT_EQ(character->CurrentAction(), &Character::ActionReloading);
    EXPECT_EQ(character->AmmoCurrent, 30);
    EXPECT_EQ(Projectiles(), 0u);
}

// ---- Launch -----------------------------------------------------------------------------

TEST(ArcherLaunchForceTest, ForceGrowsWithDistanceAndHeight) {
    struct Case {
        float distance;
        float heightGain;
        Vec3 force;
    };
    // The expected values fit y = 12 * distance + 45 * height and z = 55 * distance. For 20 away
    // and 2 lower that is 240 - 90 = 150 up and 1100 forward. Zero distance at equal height gives
    // no force at all.
    for (Case c : {Case{10, 0, {0, 120, 550}}, Case{10, 5, {0, 345, 550}},
                   Case{20, -2, {0, 150, 1100}}, Case{0, 0, {0, 0, 0}}}) {
        SCOPED_TRACE(c.distance);
        ExpectNear(archer::LocalLaunchForce(c.distance, c.heightGain), c.force);
    }
}

TEST_F(ArcherTest, LaunchAimsAtTheLiveTargetInTheSameFrame) {
    Target({0, 0, 12});
    shooter->ShootArrow();
    EXPECT_TRUE(shooter->LaunchPending());
    Frames(1);
    EXPECT_FALSE(shooter->LaunchPending());
    // Measured from the unit's origin, not from the muzzle, which stands 0.8 further forward.
    EXPECT_FLOAT_EQ(shooter->TargetDistance(), 12.0f);
}

// The target dies after the shot left the muzzle but before the launch at the end of the frame.
TEST_F(ArcherTest, TargetGoneBeforeTheLaunchTurnsItTowardsTheCastle) {
    GameObject* target = Target({0, 0, 12});
    character->castleAttackPosition = {0, 0, 30};
    shooter->ShootArrow();
    // The launch reads the target at the end of the frame and not when the shot is fired, so a
    // target destroyed here is already lost to it and the castle, 30 away, takes its place.
    World::Destroy(target);
    Frames(1);
    EXPECT_FALSE(shooter->LaunchPending());
    EXPECT_FLOAT_EQ(shooter->TargetDistance(), 30.0f);
}

// The pending flag is cleared by a launch that really happens. With its projectile destroyed the
// launch is not carried out, and the distance keeps its start value of 0 because the aim was not
// worked out either.
TEST_F(ArcherTest, ProjectileGoneBeforeTheLaunchKeepsTheLaunchPending) {
    Target({0, 0, 12});
    shooter->ShootArrow();
    World::Destroy(shooter->LastProjectile());
    Frames(2);
    EXPECT_TRUE(shooter->LaunchPending());
    EXPECT_FLOAT_EQ(shooter->TargetDistance(), 0.0f);
}

TEST_F(ArcherTest, NoLaunchWithoutMuzzle) {
    Target({0, 0, 12});
    shooter->ShootArrow();
    // Cleared only after the shot, so the projectile exists and the missing muzzle affects nothing
    // but the launch.
    shooter->arrowSpawner = nullptr;
    Frames(1);
    EXPECT_TRUE(shooter->LaunchPending());
}

// ---- Grenades -----------------------------------------------------------------------------

TEST_F(ArcherTest, GrenadeLeavesTheHandAfterTheAim) {
    // A long throw clip keeps the legacy state from starting a shot, whose own routine would
    // clear `shooting` after half a second.
    Animation* clips = Clips(R"({ "clips": { "Throw": { "length": 5, "loop": false } } })");
    Frames(1);
    ASSERT_TRUE(clips->Play("Throw"));
    Target({0, 0, 15});
    // Fixes the value that the throw will draw; the recording then shows that exactly one draw was
    // made and with which range.
    Random::Script({750});
    Random::SetRecording(true);
    Random::ClearDraws();
    shooter->StartActionThrowGrenade();
    EXPECT_EQ(shooter->StateAction(), &archer::ThrowGrenadeStateTick);
    EXPECT_TRUE(shooter->shooting);
    ExpectNear(shooter->LastTargetPosition(), {0, 0, 15});

    // Brackets the release: no grenade after about 0.55 s, one after about 0.65 s.
    Frames(FramesFor(0.55f));
    EXPECT_TRUE(RootsWith<Grenade>().empty());
    Vec3 handAtRelease = hand->transform().Position();
    Frames(FramesFor(0.1f));
    std::vector<Grenade*> grenades = RootsWith<Grenade>();
    ASSERT_EQ(grenades.size(), 1u);
    Random::SetRecording(false);
    ASSERT_EQ(Random::Draws().size(), 1u);
    EXPECT_EQ(Random::Draws()[0].kind, Random::DrawKind::IntRange);
    EXPECT_EQ(Random::Draws()[0].min, 700);
    EXPECT_EQ(Random::Draws()[0].max, 900);
    // This template has no Rigidbody, so the launch force cannot move the grenade and it stays
    // where it left the hand.
    ExpectNear(grenades[0]->transform().Position(), handAtRelease);

    // Shooting outlasts the release by about a second: it is still set roughly 1.55 s after the
    // throw began and cleared by 1.7 s.
    Frames(FramesFor(0.9f));
    EXPECT_TRUE(shooter->shooting);
    Frames(FramesFor(0.15f));
    EXPECT_FALSE(shooter->shooting);
}

TEST_F(ArcherTest, ThrowWithoutTargetKeepsThePreviouslyRememberedPosition) {
    EXPECT_EQ(shooter->LastTargetPosition(), Vec3::Zero());
    GameObject* target = Target({4, 0, 9});
    shooter->StartActionThrowGrenade();
    World::Destroy(target);
    // Lets the first throw run to its end, so the second is a throw of its own and starts with no
    // target.
    Frames(FramesFor(2.0f));
    shooter->StartActionThrowGrenade();
    // A throw that begins without a target leaves the remembered position alone instead of
    // resetting it to zero.
    ExpectNear(shooter->LastTargetPosition(), {4, 0, 9});
}

// ---- Muzzle flash -----------------------------------------------------------------------------

TEST_F(ArcherTest, FlashChangesCloserThanTheIntervalAreDropped) {
    GameObject* flash = Child("Flash", {});
    flash->SetActive(false);
    Field<Ref<GameObject>>("_muzzleFlash") = flash;
    PastFlashInterval();

    shooter->SetMuzzleFlash(true);
    EXPECT_TRUE(flash->ActiveSelf());
    Frames(FramesFor(0.2f));
    // About 0.2 s after the last accepted change, so this call is dropped. It is not kept for
    // later either: the flash goes off only when the request is repeated.
    shooter->SetMuzzleFlash(false);
    EXPECT_TRUE(flash->ActiveSelf());
    Frames(FramesFor(0.1f));
    // Only about 0.1 s after the dropped call but 0.3 s after the accepted one. It works because a
    // dropped change does not restart the interval.
    shooter->SetMuzzleFlash(false);
    EXPECT_FALSE(flash->ActiveSelf());
}

// The turn passes on with each accepted change, whether it switches on or off. The calls here
// reach A, B and then A again, so the final switch-off darkens the first flash and leaves the
// second lit.
TEST_F(ArcherTest, TwoFlashesTakeTurns) {
    GameObject* first = Child("FlashA", {});
    GameObject* second = Child("FlashB", {});
    first->SetActive(false);
    second->SetActive(false);
    Field<Ref<GameObject>>("_muzzleFlash") = first;
    Field<Ref<GameObject>>("_muzzleFlashB") = second;
    PastFlashInterval();

    shooter->ForceShootParticles();
    EXPECT_TRUE(first->ActiveSelf());
    EXPECT_FALSE(second->ActiveSelf());
    PastFlashInterval();
    shooter->ForceShootParticles();
    EXPECT_TRUE(second->ActiveSelf());
    PastFlashInterval();
    shooter->SetMuzzleFlash(false);
    EXPECT_FALSE(first->ActiveSelf());
    EXPECT_TRUE(second->ActiveSelf());
}

// ---- Animator path ----------------------------------------------------------------------------

// An animator-driven rifleman whose attack loop lasts one second.
class ArcherAnimatorTest : public ArcherTest {
protected:
    void BeforeStart() override {
        // The controller has one looping state that is also the default, so the loop runs from the
        // start even while Attacking is false. With a length of 1 s, the fraction of the
        // normalized time equals the seconds into the current loop.
        Write("animators/RiflemanController.json", R"({
            "parameters": { "Attacking": false },
            "defaultState": "Attack",
            "states": { "Attack": { "length": 1, "loop": true } },
            "transitions": []
        })");
        animator = unit->AddComponent<Animator>();
        animator->controller = "RiflemanController";
        held = Child("HeldArrow", {});
        shooter->animationArrow = held;
    }

    // Runs frames until the attack loop's fraction reaches `fraction`.
    void RunTo(float fraction) {
        for (int i = 0; i < 200; ++i) {
            float n = animator->NormalizedTime();
            if (n - std::floor(n) >= fraction) return;
            Frames(1);
        }
        FAIL() << "the loop never reached " << fraction;
    }

    Animator* animator = nullptr;
    GameObject* held = nullptr;
};

TEST_F(ArcherAnimatorTest, ShootsNearTheEndOfEachAttackLoop) {
    EXPECT_EQ(shooter->UpdateHandler(), &archer::UpdateAnimator);
    animator->SetBool("Attacking", true);
    Field<bool>("_activateShootOverride") = false;  // not consulted on this path
    RunTo(0.9f);
    EXPECT_FALSE(shooter->shooting);
    EXPECT_EQ(attackSounds, 0);
    RunTo(0.95f);
    // The loop has reached the firing point, but the archer still needs an update of its own to
    // notice it.
    Frames(1);
    EXPECT_TRUE(shooter->shooting);
    EXPECT_EQ(attackSounds, 1);
    // One more second is one more loop and brings exactly one more shot, so the archer does not
    // fire again on the remaining frames of a loop.
    Frames(FramesFor(1.0f));
    EXPECT_EQ(attackSounds, 2);
}

TEST_F(ArcherAnimatorTest, DoesNotShootWhileNotAttacking) {
    // Two full loops pass the firing point twice, so it is the false Attacking parameter that
    // holds the shots back.
    Frames(FramesFor(2.0f));
    EXPECT_EQ(attackSounds, 0);
    EXPECT_EQ(Projectiles(), 0u);
}

TEST_F(ArcherAnimatorTest, HeldArrowShowsFromAQuarterToTheShotEvenWhenIdle) {
    struct Case {
        float fraction;
        bool shown;
    };
    // The fractions rise, so all four cases can fall within one loop. The extra frame after each
    // lets the archer update the held arrow before it is checked.
    for (Case c : {Case{0.2f, false}, Case{0.3f, true}, Case{0.9f, true}, Case{0.96f, false}}) {
        SCOPED_TRACE(c.fraction);
        RunTo(c.fraction);
        Frames(1);
        EXPECT_EQ(held->ActiveSelf(), c.shown);
    }
}

// An animator unit keeps its state: the stop only concerns the legacy state machine.
TEST_F(ArcherAnimatorTest, ForceStopShootingLeavesTheStateAlone) {
    shooter->StartActionThrowGrenade();
    shooter->ForceStopShooting();
    EXPECT_EQ(shooter->StateAction(), &archer::ThrowGrenadeStateTick);
}

// ---- With the physics -------------------------------------------------------------------------

// Projectiles of mass 1 without gravity: one physics step after the launch their speed is the
// force times the step, and it stays so, since the force is added once.
class ArcherPhysicsTest : public ArcherTest {
protected:
    void SetUp() override {
        ArcherTest::SetUp();
        Template("Game/FlyingArrow", R"({ "components": {
            "Arrow": {},
            "Rigidbody": { "mass": 1, "useGravity": false },
            "SphereCollider": { "isTrigger": true, "radius": 0.1 } } })");
        // Registered again under the path used by the base fixture, now with a body, so that
        // thrown grenades really move.
        Template("Game/GrenadeExplosive", R"({ "components": {
            "Grenade": {},
            "Rigidbody": { "mass": 1, "useGravity": false },
            "SphereCollider": { "radius": 0.2 } } })");
        shooter->arrow = TemplateRef{"Game/FlyingArrow", Resources::Load("Game/FlyingArrow")};
    }

    static Vec3 VelocityOf(GameObject* object) {
        Rigidbody* body = object ? object->GetComponent<Rigidbody>() : nullptr;
        // An impossible velocity stands for a missing object or body, so the comparison fails with
        // a clear value instead of reading through a null pointer.
        return body ? body->Velocity() : Vec3{-999, -999, -999};
    }

    static constexpr float kPhysicsStep = Physics::kFixedStep;
};

// The distance is the straight line to the target: sqrt(75) aside and 5 up gives 10, hence 550
// forward and 120 + 225 = 345 up. Since the shot first turns the unit towards the target, the
// forward part points along +x in the second case.
TEST_F(ArcherPhysicsTest, LaunchPushesOnceWithTheForceTurnedByTheUnit) {
    struct Case {
        const char* label;
        Vec3 target;
        Vec3 worldForce;
    };
    // 10 away on the unit's height; 10 away and 5 higher, off to the unit's right (+x).
    for (Case c : {Case{"level", {0, 0, 10}, {0, 120, 550}},
                   Case{"higher, to the right", {std::sqrt(75.0f), 5, 0}, {550, 345, 0}}}) {
        SCOPED_TRACE(c.label);
        Target(c.target);
        // Outlasts the 0.45 s between routine shots; otherwise the second case would create no
        // projectile.
        Frames(FramesFor(0.5f));
        shooter->ShootArrow();
        GameObject* shot = shooter->LastProjectile();
        Frames(2);
        ExpectNear(VelocityOf(shot), c.worldForce * kPhysicsStep, 1e-2f);
        // Further frames at an unchanged speed show that the force is not added again.
        Frames(5);
        ExpectNear(VelocityOf(shot), c.worldForce * kPhysicsStep, 1e-2f);
    }
}

TEST_F(ArcherPhysicsTest, LaunchWithoutTargetFliesTowardsTheCastle) {
    character->castleAttackPosition = {0, 0, -20};
    shooter->ShootArrow();  // no target to face: the unit still looks along +z
    GameObject* shot = shooter->LastProjectile();
    Frames(2);
    // The castle supplies the distance of 20, giving 12 * 20 = 240 up and 55 * 20 = 1100 forward;
    // the direction comes from the way the unit faces.
    ExpectNear(VelocityOf(shot), Vec3{0, 240, 1100} * kPhysicsStep, 1e-2f);
}

TEST_F(ArcherPhysicsTest, ArrowStopsInTheEnemyItFliesInto) {
    GameObject* enemy = World::BuildObject("Enemy");
    enemy->tag = "Enemy";
    enemy->transform().SetPosition({0, 1, 10});
    // The box is 8 high, so it spans y from -3 to 5 and the arrow's height hardly matters. It is 1
    // deep around z = 10, which puts the near face at the 9.5 expected below.
    enemy->AddComponent<BoxCollider>()->size = {1, 8, 1};
    World::Activate(enemy);
    GameModel::RegisterEnemyUnit(enemy);
    character->currentTarget = enemy;
    shooter->ShootArrow();
    GameObject* shot = shooter->LastProjectile();
    Frames(FramesFor(1.2f));
    ASSERT_NE(shot, nullptr) << "the arrow is gone before it hit";
    EXPECT_EQ(shot->Parent(), enemy);
    // A kinematic body no longer responds to forces, so the arrow stays in place relative to the
    // enemy that is now its parent.
    EXPECT_TRUE(shot->GetComponent<Rigidbody>()->IsKinematic());
    EXPECT_NEAR(shot->transform().Position().z, 9.5f, 0.3f);
}

TEST_F(ArcherPhysicsTest, GrenadeFliesAtTheTargetWithTheDrawnStrength) {
    // Shots that the state machine starts around the throw then add no arrows to the world.
    shooter->arrow = TemplateRef{};
    // The target walks off during the aim; a live one is followed, a dead one is not.
    struct Case {
        const char* label;
        bool targetDiesDuringAim;
        Vec3 direction;
    };
    // Both directions are level and measured from the unit's origin. The live target has moved to
    // (-12, 0, 9), 15 away, which gives (-0.8, 0, 0.6); the dead one leaves the position
    // remembered at the start, (9, 0, 12), which gives (0.6, 0, 0.8).
    for (Case c : {Case{"live target", false, {-0.8f, 0, 0.6f}},
                   Case{"target died during the aim", true, {0.6f, 0, 0.8f}}}) {
        SCOPED_TRACE(c.label);
        GameObject* target = Target({9, 0, 12});
        Random::Script({800});
        shooter->StartActionThrowGrenade();
        Frames(FramesFor(0.3f));
        target->transform().SetPosition({-12, 0, 9});
        if (c.targetDiesDuringAim) World::Destroy(target);
        // The waits add up to just past the release, and the extra frame gives the physics a step
        // in which to turn the force into speed.
        Frames(FramesFor(0.35f) + 1);
        std::vector<Grenade*> grenades = RootsWith<Grenade>();
        ASSERT_EQ(grenades.size(), 1u);
        ExpectNear(VelocityOf(grenades[0]->gameObject()), c.direction * 800.0f * kPhysicsStep,
                   1e-2f);
        Frames(FramesFor(1.5f));  // exploded and gone
    }
}

// No target when the throw began and none ever before: the grenade goes towards the origin.
TEST_F(ArcherPhysicsTest, GrenadeWithoutAnyTargetFliesTowardsTheOrigin) {
    shooter->arrow = TemplateRef{};
    // Moves the unit off the origin so that there is a direction to the zero position remembered
    // by default: from (5, 0, 0) it is straight along -x, and the drawn 700 becomes (-700, 0, 0).
    unit->transform().SetPosition({5, 0, 0});
    Random::Script({700});
    shooter->StartActionThrowGrenade();
    Frames(FramesFor(0.65f) + 1);
    std::vector<Grenade*> grenades = RootsWith<Grenade>();
    ASSERT_EQ(grenades.size(), 1u);
    ExpectNear(VelocityOf(grenades[0]->gameObject()), Vec3{-700, 0, 0} * kPhysicsStep, 1e-2f);
}
