// The unit's fighting: the choice of attack, the damage per frame, the attack cycle, death
// with its bookkeeping, blood and body, and the wizard's summoning.
#include "battle/Character.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "UnitFixture.h"
#include "battle/BloodyMesh.h"
#include "battle/DestroyAfterTime.h"
#include "battle/RagdollController.h"
#include "platform/animation/Particles.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/data/Resources.h"
#include "platform/physics/Physics.h"

using namespace platform;

namespace {

// Stands for a cosmetic look component of the interface layer (random mesh or material).
class LookStub : public Component {};

// Adds body and blood templates and look hooks to the unit fixture. Tests here mostly drive a unit
// by calling its Start methods or Death directly and step the world by hand, so that a check can
// be tied to a given frame.
class CharacterCombatTest : public UnitFixture {
protected:
    void SetUp() override {
        UnitFixture::SetUp();
        // Registered before the body template that names it is written, so the type is known by
        // the time the template is loaded.
        TypeRegistry::Register<LookStub>("LookStub");
        BattleServices::setUnitColors = nullptr;
        BattleServices::lookIndex = nullptr;
        BattleServices::setLookIndex = nullptr;
        // Gravity is off so that the body's velocity after a physics step comes from the push
        // alone; a body without a push is expected to be exactly at rest.
        Template("Units/Ragdoll", R"({ "components": {
            "Rigidbody": { "mass": 80, "useGravity": false },
            "SphereCollider": { "radius": 0.5 },
            "RagdollController": { "_forceAddPoint": "." },
            "LookStub": {} } })");
        // Named differently from the default blood, so a test can tell by name which template was
        // used.
        Template("Fx/Blood", R"({ "name": "TemplateBlood" })");
    }
    void TearDown() override {
        // Tests install lambdas that capture their locals by reference. Those locals are gone by
        // now, so the hooks are emptied before the base teardown takes the world down.
        BattleServices::setUnitColors = nullptr;
        BattleServices::lookIndex = nullptr;
        BattleServices::setLookIndex = nullptr;
        UnitFixture::TearDown();
    }

    static TemplateRef TemplateAt(const std::string& path) {
        return TemplateRef{path, Resources::Load(path)};
    }

    static int CountNamed(const std::string& name) {
        int n = 0;
        for (GameObject* root : World::Roots()) {
            if (root->name == name && !root->IsDestroyPending()) ++n;
        }
        return n;
    }

    // Compares object addresses. An entry whose object is gone gives null and so does not match a
    // living unit.
    static bool IsIn(const UnitList& list, const GameObject* unit) {
        for (const auto& entry : list) {
            if (entry.Get() == unit) return true;
        }
        return false;
    }

    // A started unit next to a started target, with the target chosen.
    struct Duel {
        Character* attacker;
        Character* target;
    };
    // Steps once before placing the target, so both units have started and the distance is
    // measured from where the attacker then stands. The target is assigned last, so the duel does
    // not depend on the unit's own search, and its 1000 lives outlast the frames tested.
    Duel Facing(Options attacker, float distance, Side targetSide = Side::Enemy) {
        Character* a = Unit("Attacker", {0, 0, 10}, attacker);
        Character* t = Dummy("Target", {}, targetSide, 1000);
        World::Step(kStep);
        PlaceFrom(t, a, {distance, 0, 0});
        a->currentTarget = t->gameObject();
        return {a, t};
    }
};

}  // namespace

// ---- Damage -----------------------------------------------------------------------------

// 0.02 s frames, damage 10, a factor of 3 against the target's kind: the small-army factor k
// (0.5 for enemy attackers, 2.5 for the others) applies once per threshold the player's army
// is below.
TEST_F(CharacterCombatTest, DamagePerFrameFollowsTheKindAndThePlayersArmySize) {
    struct Case {
        Side attacker;
        int troops, small, tiny;
        bool kindInMap;
        float lost;
    };
    // First row: 10 damage * 0.02 s * factor 3 = 0.6, halved for an enemy because 3 troops are
    // below 4 but not below 2, so 0.3. A player with 0 troops is below both thresholds: 0.2 * 2.5
    // * 2.5 = 1.25. Equality does not count as below, so 4 troops at a threshold of 4 keep the
    // plain 0.6.
    const Case cases[] = {
        {Side::Enemy, 3, 4, 2, true, 0.3f},   {Side::Player, 3, 4, 2, true, 1.5f},
        {Side::Army, 3, 4, 2, true, 1.5f},    {Side::Player, 4, 4, 2, true, 0.6f},
        {Side::Enemy, 5, 4, 2, true, 0.6f},   {Side::Player, 1, 1, 2, false, 0.5f},
        {Side::Enemy, 1, 1, 2, false, 0.1f},  {Side::Player, 0, 1, 2, false, 1.25f},
        {Side::Enemy, 0, 1, 2, false, 0.05f}, {Side::Player, 3, 4, 2, false, 0.5f},
        {Side::Player, 2, 4, 2, true, 1.5f},  // at the tiny threshold: once
    };
    for (const Case& c : cases) {
        const Duel d = Facing({.side = c.attacker, .registered = false, .damage = 10}, 1,
                              c.attacker == Side::Enemy ? Side::Player : Side::Enemy);
        // The Giant has no entry in the map below and so takes a factor of 1. The Spider entry
        // belongs to neither target; its 7 would show up in the loss if the wrong key were read.
        d.target->UnitType = c.kindInMap ? UnitType::Zombie0 : UnitType::Giant;
        Field<UnitDamageFactorDictionary>(*d.attacker, "_unitDamageFactors") = {
            {UnitType::Zombie0, 3.0f}, {UnitType::Spider, 7.0f}};
        // Refilled by hand once the duel exists, so the army's size is exactly the case's number.
        GameModel::PlayerTroops.clear();
        for (int i = 0; i < c.troops; ++i) GameModel::PlayerTroops.push_back(World::CreateObject());
        GameModel::SmallArmyThreshold = c.small;
        GameModel::TinyArmyThreshold = c.tiny;

        d.attacker->StartAttack();
        // Read after StartAttack, so the difference covers the one frame stepped next and nothing
        // else.
        const float before = d.target->lives;
        World::Step(0.02f);
        EXPECT_NEAR(before - d.target->lives, c.lost, 1e-4f)
            << SideName(c.attacker) << " with " << c.troops << " player units, thresholds "
            << c.small << "/" << c.tiny << (c.kindInMap ? ", factor 3" : ", kind not in the map");
        // The cases share one world; units left standing would become targets or list entries in
        // the next case.
        ClearField();
    }
}

TEST_F(CharacterCombatTest, AnAttackFromCoverIgnoresTheArmySize) {
    for (Side side : {Side::Enemy, Side::Player, Side::Army}) {
        const Duel d = Facing({.side = side, .registered = false, .damage = 10}, 1,
                              side == Side::Enemy ? Side::Player : Side::Enemy);
        d.target->UnitType = UnitType::Zombie0;
        Field<UnitDamageFactorDictionary>(*d.attacker, "_unitDamageFactors") = {
            {UnitType::Zombie0, 3.0f}};
        for (int i = 0; i < 3; ++i) GameModel::PlayerTroops.push_back(World::CreateObject());
        d.attacker->StartCampingAttack();
        const float before = d.target->lives;
        World::Step(0.02f);
        // 10 * 0.02 * 3 = 0.6 for all three sides: neither the enemy's 0.5 nor the others' 2.5
        // enters, though the same three troops are on the field.
        EXPECT_NEAR(before - d.target->lives, 0.6f, 1e-4f) << SideName(side);
        EXPECT_EQ(d.attacker->CurrentAction(), &Character::ActionCampingAttacking);
        ClearField();
    }
}

TEST_F(CharacterCombatTest, ATargetWithoutACharacterTakesNoDamageAndTheAttackGoesOn) {
    Character* a = Unit("Attacker", {0, 0, 10});
    GameObject* post = World::CreateObject("Post");
    World::Step(kStep);
    // Placed one unit away, so the attack cannot end for lack of range and the missing Character
    // is what is tested.
    post->transform().SetPosition(PositionOf(a) + Vec3{1, 0, 0});
    a->currentTarget = post;
    a->StartAttack();
    World::Run(0.2f, kStep);
    EXPECT_EQ(a->CurrentAction(), &Character::ActionAttacking);
    EXPECT_TRUE(a->IsAttacking);
}

TEST_F(CharacterCombatTest, AnAttackEndsWhenTheTargetIsGoneOrOutOfRange) {
    const Duel d = Facing({.range = 3}, 1);
    d.attacker->StartAttack();
    World::Step(kStep);
    EXPECT_EQ(d.attacker->CurrentAnimationAction(), &Character::AttackAnimationAction)
        << "the first clip lasts one frame";
    // Moves the target from 1 to 3.5, beyond the range of 3, while a clip is running. The attack
    // must carry on until that clip ends.
    PlaceFrom(d.target, d.attacker, {3.5f, 0, 0});
    // Tested only between clips, every 0.444 s.
    int frames = 0;
    // The cap of 200 frames turns an attack that does not end into a failed check instead of an
    // endless loop.
    while (d.attacker->CurrentAction() == &Character::ActionAttacking && frames < 200) {
        World::Step(kStep);
        ++frames;
    }
    EXPECT_EQ(d.attacker->CurrentAction(), &Character::ActionRunningToOpponent);
    EXPECT_GE(frames * kStep, 0.444f);
    EXPECT_LE(frames * kStep, 0.5f + 2 * kStep) << "at the end of the clip";
}

// ---- Choosing the attack ----------------------------------------------------------------

TEST_F(CharacterCombatTest, ARangedUnitChoosesItsAttackByItsDrawsAndTheDistance) {
    using Anim = Character::Action;
    // The draws are the exact random numbers StartAttack should use, in order. One too few or too
    // many is as much an error as a wrong attack, because it would shift the draws that follow.
    struct Case {
        const char* what;
        bool canCrouchAttack, canThrowGrenade, crouching, stopsWhenShoots;
        float distance;
        std::vector<double> draws;
        Anim animation;  // the animation action afterwards (still running: none started)
        Anim state;
        bool crouched, stopped;
    };
    // StartRunToOpponent below leaves the run animation action in place, so finding it afterwards
    // means that no attack animation was started.
    const Anim none = &Character::RunAnimationAction;
    const Anim first = &Character::FirstAttackAnimationAction;
    const Anim crouch = &Character::CrouchAttackAnimationAction;
    const Anim throwing = &Character::ThrowGrenadeAnimationAction;
    const Anim attacking = &Character::ActionAttacking;
    const Anim grenade = &Character::ActionThrowGrenade;
    // A roll has to be above 0.5 to succeed. In the second row 0.5 fails the crouch roll, the unit
    // stands up, and the next draw, 0.7, makes it shoot. With grenades, 0.5 throws at distance 15
    // and 0.51 shoots; at 15.5 even 0.1 shoots, though the number is still drawn.
    const Case cases[] = {
        {"crouch roll above 0.5", true, false, false, false, 10, {0.6}, crouch, attacking,
         true, true},
        {"crouch roll of 0.5 stands up and shoots", true, false, true, false, 10, {0.5, 0.7},
         first, attacking, false, false},
        {"still crouched from camping", false, true, true, false, 10, {}, none, attacking, true,
         true},
        {"grenade at exactly 15", false, true, false, false, 15, {0.5}, throwing, grenade, false,
         true},
        {"beyond 15 always shoots", false, true, false, false, 15.5f, {0.1}, first, attacking,
         false, false},
        {"shot roll above 0.5", false, true, false, false, 5, {0.51}, first, attacking, false,
         false},
        {"near without grenades", false, false, false, false, 10, {0.3}, none, attacking, false,
         false},
        {"stops when it shoots", false, false, false, true, 10, {0.9}, first, attacking, false,
         true},
    };
    for (const Case& c : cases) {
        const Duel d = Facing({.ranged = true, .range = 30}, c.distance);
        Character* unit = d.attacker;
        Field<bool>(*unit, "_canCrouchAttack") = c.canCrouchAttack;
        Field<bool>(*unit, "_canThrowGrenade") = c.canThrowGrenade;
        Field<bool>(*unit, "_isCrouching") = c.crouching;
        Field<bool>(*unit, "_stopsWhenShoots") = c.stopsWhenShoots;
        unit->StartRunToOpponent();
        // Scripted right before the attack, so that draws made while the units start up cannot use
        // up the numbers.
        Random::Script(c.draws);
        unit->StartAttack();
        // Checked before EndScript, while the script is still in force and its remainder means
        // something.
        EXPECT_EQ(Random::ScriptRemaining(), 0u) << c.what;
        Random::EndScript();

        EXPECT_EQ(unit->CurrentAnimationAction(), c.animation) << c.what;
        EXPECT_EQ(unit->CurrentAction(), c.state) << c.what;
        EXPECT_EQ(unit->Crouching(), c.crouched) << c.what;
        EXPECT_EQ(AgentOf(unit)->IsStopped(), c.stopped) << c.what;
        EXPECT_EQ(unit->AmmoCurrent, 0) << c.what;
        ClearField();
    }
}

TEST_F(CharacterCombatTest, AMeleeUnitSpendsAmmunitionItNeverReads) {
    const Duel d = Facing({}, 1);
    d.attacker->StartAttack();
    d.attacker->StartAttack();
    // Two starts leave -1, where the ranged unit above ends at 0 after one: a start takes one
    // round and the count has no floor. Melee attacks go on regardless.
    EXPECT_EQ(d.attacker->AmmoCurrent, -1);
    EXPECT_EQ(d.attacker->CurrentAction(), &Character::ActionAttacking);
}

// ---- The attack cycle -------------------------------------------------------------------

TEST_F(CharacterCombatTest, MeleeWeaponsTurnBloodyAtTheEndOfTheSecondClip) {
    Character* unit = Unit("Knight", {0, 0, 10});
    GameObject* weapon = World::CreateObject("Sword");
    weapon->SetParent(unit->gameObject());
    GameObject* clean = World::CreateObject("Clean");
    GameObject* bloody = World::CreateObject("Bloody");
    clean->SetParent(weapon);
    bloody->SetParent(weapon);
    BloodyMesh* mesh = weapon->AddComponent<BloodyMesh>();
    Field<Ref<GameObject>>(*mesh, "_mesh") = clean;
    Field<Ref<GameObject>>(*mesh, "_meshBloody") = bloody;
    // The same mesh is reached in two ways: this list lets the unit turn it bloody directly, while
    // the weapon reference below is what the setBloody hook receives. The hook here only counts,
    // so the mesh's own change must come through the list.
    Field<std::vector<Ref<BloodyMesh>>>(*unit, "_bloodyMeleeMeshes") = {mesh};
    Field<Ref<Component>>(*unit, "_randomMeleeWeapon") = mesh;
    Field<std::vector<std::string>>(*unit, "_attackingAnimNames") = {"Swing", "Stab"};
    int bloodied = 0, sounds = 0;
    // A call for another component adds 100, so a wrong target cannot pass for the single call
    // expected.
    BattleServices::setBloody = [&](Component& c) { bloodied += &c == mesh ? 1 : 100; };
    BattleServices::playAttackSound = [&](int, float) { ++sounds; };
    Character* enemy = Dummy("Enemy", {}, Side::Enemy, 1e6f);
    World::Step(kStep);
    EXPECT_TRUE(clean->ActiveSelf());
    EXPECT_FALSE(bloody->ActiveSelf());
    PlaceFrom(enemy, unit, {1, 0, 0});
    unit->currentTarget = enemy->gameObject();

    unit->StartAttack();
    // Steps until the unit has finished the given number of cycles and returns the time since this
    // call, not since the attack began. That is why both calls below expect about 0.5 s. The frame
    // cap keeps a stalled attack from hanging the test.
    auto cycleEnds = [&](int cycles) {
        int frames = 0;
        while (Field<int>(*unit, "_attackCycles") < cycles && frames < 200) {
            World::Step(kStep);
            ++frames;
        }
        return frames * kStep;
    };
    EXPECT_NEAR(cycleEnds(1), 0.5f, 3 * kStep);
    // The sound comes with the end of a cycle, so the counter follows the cycles: 1 here and 2
    // after the second.
    EXPECT_EQ(sounds, 1);
    EXPECT_EQ(bloodied, 0);
    EXPECT_FALSE(mesh->IsBloody()) << "clean after the first clip";
    // The name is drawn at random from the two, so either is accepted; what matters is that the
    // clip playing is the one recorded.
    EXPECT_TRUE(unit->ATTACKING == "Swing" || unit->ATTACKING == "Stab") << unit->ATTACKING;
    EXPECT_TRUE(ClipsOf(unit)->IsPlaying(unit->ATTACKING)) << "the clip just drawn";

    EXPECT_NEAR(cycleEnds(2), 0.5f, 3 * kStep);
    EXPECT_EQ(sounds, 2);
    EXPECT_EQ(bloodied, 1);
    EXPECT_TRUE(mesh->IsBloody());
    EXPECT_TRUE(bloody->ActiveSelf());
    EXPECT_FALSE(clean->ActiveSelf());
}

TEST_F(CharacterCombatTest, AttackParticlesComeOnAfterTheirDelay) {
    Character* unit = Unit("Flamer", {0, 0, 10});
    GameObject* fx = World::CreateObject("Flames");
    fx->SetParent(unit->gameObject());
    ParticleSystem* flames = fx->AddComponent<ParticleSystem>();
    Field<std::vector<Ref<ParticleSystem>>>(*unit, "_particles") = {flames};
    Field<float>(*unit, "_particlesDelay") = 0.25f;
    Character* enemy = Dummy("Enemy", {}, Side::Enemy, 1e6f);
    World::Step(kStep);
    EXPECT_FALSE(flames->IsEmitting()) << "off from the start";
    PlaceFrom(enemy, unit, {1, 0, 0});
    unit->currentTarget = enemy->gameObject();
    unit->StartAttack();
    // 0.2 s lies short of the 0.25 s delay and the further 0.1 s passes it, so the two checks
    // enclose the moment the flames come on.
    World::Run(0.2f, kStep);
    EXPECT_FALSE(flames->IsEmitting());
    World::Run(0.1f, kStep);
    EXPECT_TRUE(flames->IsEmitting());
    unit->StartRunToOpponent();
    // No step comes between, so starting to run has to switch the flames off within the call
    // itself.
    EXPECT_FALSE(flames->IsEmitting());
}

// ---- Death ------------------------------------------------------------------------------

TEST_F(CharacterCombatTest, DeathTakesTheUnitOutOfItsSidesListsOnce) {
    struct Case {
        Side side;
        int kills;
    };
    // Only an enemy's death counts as a kill; the player's and the third side's leave the counter
    // alone.
    const Case cases[] = {{Side::Player, 0}, {Side::Enemy, 1}, {Side::Army, 0}};
    for (const Case& c : cases) {
        std::vector<GameObject*> others;
        for (Side s : {Side::Player, Side::Enemy, Side::Army}) {
            others.push_back(Dummy(std::string("Other ") + SideName(s), {30, 0, 30}, s)
                                 ->gameObject());
        }
        Character* unit = Unit("Dying", {0, 0, 10}, {.side = c.side});
        int splats = 0;
        BattleServices::playSplatSounds = [&](Vec3) { ++splats; };
        World::Step(kStep);
        GameObject* self = unit->gameObject();
        // The counter is static and runs on through the cases, so it is compared with its value
        // before this death.
        const int killed = Manager::enemiesKilled;

        // Off the mesh with its lives gone: told to die twice in one frame.
        unit->lives = 0;
        unit->Death();
        unit->Death();
        EXPECT_TRUE(unit->IsDead());
        // The lists are checked right after Death, before another step, so the unit must leave
        // them within the call and not when its object is destroyed.
        for (UnitList* list : {&GameModel::PlayerTroops, &GameModel::PlayerHumanTroops,
                               &GameModel::PlayerTargets, &GameModel::EnemyTargets,
                               &GameModel::ArmyTargets}) {
            EXPECT_FALSE(IsIn(*list, self)) << SideName(c.side);
        }
        EXPECT_EQ(Manager::enemiesKilled, killed + c.kills) << SideName(c.side);
        // One bystander stands for each side, and a target list holds two of those three. A count
        // of 2 shows that the dying unit went and took nobody else with it.
        EXPECT_EQ(GameModel::PlayerTargets.size(), 2u) << "the others stay";
        EXPECT_EQ(GameModel::EnemyTargets.size(), 2u);
        EXPECT_EQ(GameModel::ArmyTargets.size(), 2u);
        World::Step(kStep);  // its own update would call Death a third time
        EXPECT_EQ(Manager::enemiesKilled, killed + c.kills) << SideName(c.side);
        // Three calls to Death, two by hand and perhaps one from the update, may leave a single
        // pool of blood and a single splat.
        EXPECT_EQ(CountNamed("DefaultBlood"), 1) << SideName(c.side);
        EXPECT_EQ(splats, 1) << SideName(c.side);
        EXPECT_EQ(World::Find("Dying"), nullptr) << "without a death clip it goes at once";
        ClearField();
    }
}

TEST_F(CharacterCombatTest, LivesBelowOneEndTheUnitAtTheEndOfItsUpdate) {
    Character* unit = Unit("Unit", {0, 0, 10}, {.lives = 1});
    World::Step(kStep);
    EXPECT_NE(World::Find("Unit"), nullptr) << "1 is not below 1";
    // The limit is 1 and not 0: a unit with 0.99 lives left is already dead.
    unit->lives = 0.99f;
    World::Step(kStep);
    EXPECT_EQ(World::Find("Unit"), nullptr);
    EXPECT_TRUE(GameModel::EnemyTargets.empty());
}

TEST_F(CharacterCombatTest, AUnitWithADeathClipStaysForFiveSecondsWithoutItsCharacter) {
    Character* unit = Running("Giant", {0, 0, 10});
    // A death clip's name is what makes the object stay behind to play it; without one the unit
    // disappears at once.
    unit->DEATH = "Dying";
    GameObject* self = unit->gameObject();
    unit->Death();
    World::Step(kStep);
    // The Character is destroyed while its object stays, so the unit pointer must not be used
    // after this step. The test goes on through the object.
    EXPECT_EQ(self->GetComponent<Character>(), nullptr);
    EXPECT_NE(self->GetComponent<DestroyAfterTime>(), nullptr);
    EXPECT_TRUE(self->GetComponent<NavMeshAgent>()->IsStopped());
    EXPECT_TRUE(self->FindChild("Model")->GetComponent<Animation>()->IsPlaying("Dying"));
    EXPECT_TRUE(GameModel::EnemyTargets.empty());
    // The step above plus 4.9 s stays just short of the five seconds that DestroyAfterTime has as
    // its default, and the next 0.2 s goes past them.
    World::Run(4.9f, kStep);
    EXPECT_NE(World::Find("Giant"), nullptr);
    World::Run(0.2f, kStep);
    EXPECT_EQ(World::Find("Giant"), nullptr);
}

TEST_F(CharacterCombatTest, BloodGoesToARandomBloodPointOrTwoAboveTheUnit) {
    struct Case {
        const char* what;
        int points;
        std::vector<double> draws;
        bool useBlood, ownBlood;
        const char* blood;  // name of the blood object made, "" for none
        int pointUsed;      // -1: two above the unit
    };
    // The scripted draw is the index of the blood point: 1 of two picks the second. With blood
    // turned off the point is still drawn, so the random sequence does not depend on that setting.
    const Case cases[] = {
        {"no blood points", 0, {}, true, false, "DefaultBlood", -1},
        {"second of two points", 2, {1}, true, false, "DefaultBlood", 1},
        {"first of three points", 3, {0}, true, false, "DefaultBlood", 0},
        {"no blood, the point is drawn anyway", 2, {1}, false, false, "", -1},
        {"the unit's own blood", 0, {}, true, true, "TemplateBlood", -1},
    };
    for (const Case& c : cases) {
        // Without an agent the unit stays exactly where it was put, which the exact comparison of
        // positions below relies on.
        Character* unit = Unit("Unit", {0, 0, 10}, {.withAgent = false});
        // Turned so that the two kinds of blood differ: the unit's own blood takes the unit's
        // rotation, while the default blood lies unrotated.
        unit->transform().SetRotation(Quat::Euler(0, 90, 0));
        std::vector<Ref<GameObject>> points;
        for (int i = 0; i < c.points; ++i) {
            GameObject* p = World::CreateObject("BloodPoint");
            // The x coordinate equals the point's index, so the position of the blood tells which
            // point was drawn.
            p->transform().SetPosition({static_cast<float>(i), 1, 10});
            points.push_back(p);
        }
        Field<std::vector<Ref<GameObject>>>(*unit, "_bloodPoints") = points;
        Field<bool>(*unit, "_useBlood") = c.useBlood;
        if (c.ownBlood) Field<TemplateRef>(*unit, "_bloodPrefab") = TemplateAt("Fx/Blood");
        int splats = 0;
        BattleServices::playSplatSounds = [&](Vec3) { ++splats; };
        World::Step(kStep);

        Random::Script(c.draws);
        unit->Death();
        EXPECT_EQ(Random::ScriptRemaining(), 0u) << c.what;
        Random::EndScript();
        // The sound does not depend on the blood: it plays once even in the case that makes none.
        EXPECT_EQ(splats, 1) << c.what;
        if (*c.blood == '\0') {
            EXPECT_EQ(CountNamed("DefaultBlood") + CountNamed("TemplateBlood"), 0) << c.what;
        } else {
            GameObject* blood = World::Find(c.blood);
            ASSERT_NE(blood, nullptr) << c.what;
            const Vec3 expected = c.pointUsed < 0 ? Vec3{0, 2, 10}
                                                  : Vec3{static_cast<float>(c.pointUsed), 1, 10};
            EXPECT_EQ(blood->transform().Position(), expected) << c.what;
            const Quat rotation = c.ownBlood ? Quat::Euler(0, 90, 0) : Quat::Identity();
            EXPECT_LT(Quat::Angle(blood->transform().Rotation(), rotation), 0.1f) << c.what;
        }
        ClearField();
    }
}

// A broken look must not leave a dead unit in the side lists, fighting on as a ghost.
TEST_F(CharacterCombatTest, ABrokenLookIsLoggedAndTheDeathCompletes) {
    struct Case {
        const char* what;
        // Run after the unit has started, so the failure strikes during its death and not during
        // its start-up.
        std::function<void()> breakIt;
        const char* logged;
    };
    const Case cases[] = {
        {"no default blood",
         [this] {
             std::filesystem::remove(FileOf("Game/BloodRedDarker"));
             // The cache has to go along with the file, or the template might still be served from
             // memory.
             Resources::ClearCache();
         },
         "Character on 'Unit': death blood: "},
        {"sound board fails",
         [] {
             BattleServices::playSplatSounds = [](Vec3) { throw std::runtime_error("no board"); };
         },
         "Character on 'Unit': death sound: no board"},
        {"body colours fail",
         [] {
             BattleServices::setUnitColors = [](GameObject&, bool) {
                 throw std::runtime_error("no colours");
             };
         },
         "Character on 'Unit': death ragdoll: no colours"},
    };
    for (const Case& c : cases) {
        // Written anew for each case, because the first one deletes it; clearing the cache makes
        // sure the new file is what gets loaded.
        Template("Game/BloodRedDarker", R"({ "name": "DefaultBlood" })");
        Resources::ClearCache();
        Character* unit = Unit("Unit", {0, 0, 10}, {.side = Side::Enemy});
        Field<TemplateRef>(*unit, "_ragdollPrefab") = TemplateAt("Units/Ragdoll");
        World::Step(kStep);
        c.breakIt();
        const int killed = Manager::enemiesKilled;
        LogCapture log;
        unit->Death();
        EXPECT_TRUE(log.Contains(c.logged)) << c.what << ": "
                                            << (log.Lines().empty() ? "" : log.Lines().back());
        // The lists and the kill count are the part of a death that others depend on, so they must
        // be right even though a cosmetic step has thrown.
        EXPECT_TRUE(GameModel::PlayerTargets.empty()) << c.what;
        EXPECT_EQ(Manager::enemiesKilled, killed + 1) << c.what;
        World::Step(kStep);
        EXPECT_EQ(World::Find("Unit"), nullptr) << c.what;
        // The throwing hooks are removed here, or they would also fail in the next case and blur
        // which failure was logged.
        BattleServices::playSplatSounds = nullptr;
        BattleServices::setUnitColors = nullptr;
        ClearField();
    }
}

// Runs the same death twice, by grenade and by plain loss of lives. Both leave a body with the
// unit's look; the push belongs to the grenade alone.
TEST_F(CharacterCombatTest, AGrenadeDeathLeavesAPushedBodyThatKeepsTheUnitsLook) {
    for (bool grenade : {true, false}) {
        Character* unit = Unit("Unit", {0, 0, 10}, {.side = Side::Enemy, .lives = 5});
        Field<TemplateRef>(*unit, "_ragdollPrefab") = TemplateAt("Units/Ragdoll");
        LookStub* look = unit->gameObject()->AddComponent<LookStub>();
        Field<Ref<Component>>(*unit, "_setRandomSkinnedMesh") = look;
        Component* copiedTo = nullptr;
        int copiedIndex = -1;
        bool colouredAsEnemy = false;
        // Index 3 is given out for the unit's own look component alone, so a copied 3 proves that
        // the index was read from the right source.
        BattleServices::lookIndex = [&](Component& c) { return &c == look ? 3 : -1; };
        BattleServices::setLookIndex = [&](Component& c, int index) {
            copiedTo = &c;
            copiedIndex = index;
        };
        BattleServices::setUnitColors = [&](GameObject&, bool isEnemy) {
            colouredAsEnemy = isEnemy;
        };
        World::Step(kStep);
        // Both positions are read while the unit still exists. The body is expected at the unit's
        // x and z but at the height of its model.
        const Vec3 at = PositionOf(unit);
        const Vec3 model = ClipsOf(unit)->transform().Position();

        if (grenade) {
            // Takes 5 lives down to 0.9, below the limit of 1, by the same amount as the plain
            // branch. The two rounds therefore differ only in how the unit was hurt.
            unit->GrenadeDamage(4.1f);
        } else {
            unit->lives -= 4.1f;
        }
        World::Step(kStep);  // dies at the end of its update
        GameObject* body = World::Find("Ragdoll");
        ASSERT_NE(body, nullptr);
        EXPECT_EQ(body->transform().Position(), (Vec3{at.x, model.y, at.z}));
        // The push turns into velocity when physics next runs, so the body has to be stepped once
        // before it is measured.
        World::Step(kStep);  // one physics step
        const Vec3 v = body->GetComponent<Rigidbody>()->Velocity();
        if (grenade) {
            EXPECT_GT(v.x, 0);
            // The push is equal along the three axes. Its strength is left open, so tuning it does
            // not break the test.
            EXPECT_FLOAT_EQ(v.x, v.y);
            EXPECT_FLOAT_EQ(v.x, v.z);
        } else {
            EXPECT_EQ(v, Vec3::Zero());
        }
        // The index must land on the body's own look component, not on the one of the unit that is
        // gone.
        EXPECT_EQ(copiedTo, body->GetComponent<LookStub>());
        EXPECT_EQ(copiedIndex, 3);
        EXPECT_TRUE(colouredAsEnemy);
        ClearField();
    }
}

// The body wears what its unit wore: the third side's units wear the enemy's colour (their
// spawn point marks them so), and only an enemy that wore the enemy material hands it on.
TEST_F(CharacterCombatTest, ABodyWearsItsUnitsSideColourAndEnemyMaterial) {
    struct Case {
        Side side;
        bool useEnemyMaterials;
        bool colouredAsEnemy;
        int enemyMaterials;  // calls for the unit at its start and for its body
    };
    // Two calls mean one when the unit starts and one for its body. The third side shares the
    // enemy's colour but not the material, so its count stays 0 even with the setting on.
    const Case cases[] = {{Side::Player, true, false, 0},
                          {Side::Enemy, true, true, 2},
                          {Side::Enemy, false, true, 0},
                          {Side::Army, true, true, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(SideName(c.side)) + (c.useEnemyMaterials ? "" : ", own look"));
        Character* unit = Unit("Unit", {0, 0, 10}, {.side = c.side});
        Field<TemplateRef>(*unit, "_ragdollPrefab") = TemplateAt("Units/Ragdoll");
        Field<bool>(*unit, "_useEnemyMaterials") = c.useEnemyMaterials;
        // Starts as the opposite of the expected value, so the check also fails if the colour hook
        // is not called at all.
        bool colouredAsEnemy = !c.colouredAsEnemy;
        std::vector<std::string> wearers;
        BattleServices::setUnitColors = [&](GameObject&, bool isEnemy) {
            colouredAsEnemy = isEnemy;
        };
        BattleServices::useEnemyMaterial = [&](GameObject& o) { wearers.push_back(o.name); };
        World::Step(kStep);
        unit->Death();
        // Checked with no step after Death, so the body has to be made and coloured within that
        // call.
        EXPECT_EQ(colouredAsEnemy, c.colouredAsEnemy);
        EXPECT_EQ(static_cast<int>(wearers.size()), c.enemyMaterials);
        if (c.enemyMaterials == 2) {
            EXPECT_EQ(wearers[1], "Ragdoll") << "the body wears it too";
        }
        BattleServices::useEnemyMaterial = nullptr;
        ClearField();
    }
}

// ---- Wizards ----------------------------------------------------------------------------

namespace {

class WizardTest : public CharacterCombatTest {
protected:
    void SetUp() override {
        CharacterCombatTest::SetUp();
        // Holds the two parameters that summoning works with: "Attacking", which holds a round
        // back, and "Spawning", which is on while a round runs.
        Write("animators/Wizard.json", R"({
            "parameters": { "Attacking": false, "Spawning": false },
            "defaultState": "Idle",
            "states": { "Idle": { "length": 1, "loop": true },
                        "Running": { "length": 1, "loop": true } } })");
        // The agent's speed is 0, so skeletons do not walk away under their own power and their
        // place can be compared with the spawn point.
        Template("Units/Skeleton", R"({ "name": "Skeleton",
            "components": {
                "NavMeshAgent": { "speed": 0 },
                "Character": { "lives": 40, "damage": 5, "minAttackDistance": 2,
                               "_animation": "Model" } },
            "children": [
                { "name": "Health", "children": [
                    { "name": "Healthbar", "components": { "Slider": {} } } ] },
                { "name": "selected object" },
                { "name": "Model", "position": [0, 0.5, 0],
                  "components": { "Animation": { "clipSet": "Unit",
                                                 "playAutomatically": false } } } ] })");
    }

    // A wizard that summons three skeletons every round, waiting 10 s between rounds.
    Character* Wizard(Side side, float frameRate) {
        // Captures the rate by value, because the hook is called long after this function has
        // returned.
        BattleServices::measuredFrameRate = [frameRate] { return frameRate; };
        Character* w = Unit("Wizard", {0, 0, 10}, {.side = side, .animator = "Wizard"});
        w->wizard = true;
        w->skeleton = TemplateAt("Units/Skeleton");
        w->skeletonAmount = 3;
        w->newSkeletonsWaitTime = 10;
        GameObject* spot = World::CreateObject("SpawnSpot");
        // Set apart from the wizard at (0, 0, 10), so a skeleton's place shows whether the spawn
        // point was used.
        spot->transform().SetPosition({3, 0, 12});
        Field<Ref<GameObject>>(*w, "_skeletonSpawnPos") = spot;
        GameObject* fx = World::CreateObject("SpawnFx");
        fx->SetParent(w->gameObject());
        w->spawnEffect = fx->AddComponent<ParticleSystem>();
        return w;
    }

    static int SkeletonCount() { return CountNamed("Skeleton"); }
};

}  // namespace

// The limit itself does not pass: 14 gives no skeletons and 14.5 gives the full three. Six seconds
// cover a complete round, which takes about five, yet end before the next test at ten.
TEST_F(WizardTest, SummonsOnlyAboveFourteenFramesPerSecond) {
    for (float fps : {0.0f, 14.0f, 14.5f}) {
        Wizard(Side::Player, fps);
        World::Run(6, kStep);
        EXPECT_EQ(SkeletonCount(), fps > 14 ? 3 : 0) << fps << " frames per second";
        ClearField();
    }
}

TEST_F(WizardTest, ARoundSpreadsItsSkeletonsOverFourSeconds) {
    Character* wizard = Wizard(Side::Player, 15);
    World::Step(kStep);  // starts: the first test passes at once
    const float start = Time::GameTime();
    Animator* animator = wizard->gameObject()->GetComponent<Animator>();
    ParticleSystem* fx = wizard->spawnEffect.Get();
    EXPECT_TRUE(wizard->IsSummoning());
    EXPECT_TRUE(animator->GetBool("Spawning"));
    EXPECT_TRUE(AgentOf(wizard)->IsStopped());
    EXPECT_FALSE(fx->IsPlaying());

    std::vector<float> summoned;
    // -1 means not seen yet, so the first moment is kept and later frames do not overwrite it.
    float effectStopped = -1, spawningCleared = -1;
    bool effectSeen = false;
    while (Time::GameTime() - start < 6) {
        World::Step(kStep);
        const float t = Time::GameTime() - start;
        while (static_cast<int>(summoned.size()) < SkeletonCount()) summoned.push_back(t);
        // The effect is not playing when the round begins, so its stop counts only after it has
        // been seen to play.
        if (fx->IsPlaying()) effectSeen = true;
        if (effectSeen && !fx->IsPlaying() && effectStopped < 0) effectStopped = t;
        if (!animator->GetBool("Spawning") && spawningCleared < 0) spawningCleared = t;
    }
    ASSERT_EQ(summoned.size(), 3u);
    // In numbers about 0.5, 1.83 and 3.17 s: three skeletons share four seconds, which leaves 4/3
    // s between them. The last wait ends at 4.5 s, when the effect stops, and "Spawning" is
    // cleared half a second later.
    const float expected[] = {0.5f, 0.5f + 4.0f / 3, 0.5f + 8.0f / 3};
    // Each wait ends on the first frame at or after its time, so the waits of 4/3 s each
    // run late by up to a frame each, and the lateness adds up.
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(summoned[i], expected[i], (i + 0.5f) * kStep) << i;
    EXPECT_NEAR(effectStopped, 4.5f, 3.5f * kStep);
    EXPECT_NEAR(spawningCleared, 5.0f, 3.5f * kStep);
    EXPECT_FALSE(wizard->IsSummoning());

    GameObject* skeleton = World::Find("Skeleton");
    // The template sets no scale, so 1.7 comes from the summoning.
    EXPECT_EQ(skeleton->transform().LocalScale(), (Vec3{1.7f, 1.7f, 1.7f}));
    // Made at the spawn point; the crowd has pushed the three apart a little since.
    EXPECT_LT(Vec3::Distance(skeleton->transform().Position(), {3, 0, 12}), 2);
}

// A failed test waits newSkeletonsWaitTime (10 s) for the next one.
TEST_F(WizardTest, AnAttackingOrEngagedWizardWaitsForTheNextTest) {
    struct Case {
        const char* what;
        float targetDistance;  // 0: no target
        bool attacking;
        bool firstRound;
    };
    // The range is 5. A target at 4.9 holds the round back, while one at exactly 5 does not count
    // as within range.
    const Case cases[] = {
        {"attacking", 0, true, false},
        {"target within range", 4.9f, false, false},
        {"target exactly at range", 5, false, true},
        {"free", 0, false, true},
    };
    for (const Case& c : cases) {
        // 60 frames per second is well above the limit, so a refused round cannot be blamed on the
        // frame rate.
        Character* wizard = Wizard(Side::Player, 60);
        wizard->minAttackDistance = 5;
        if (c.targetDistance > 0) {
            Character* enemy = Dummy("Enemy", {}, Side::Enemy);
            PlaceFrom(enemy, wizard, {0, 0, c.targetDistance});
            wizard->currentTarget = enemy->gameObject();
        }
        // Set before the first step, so the wizard's first test still finds it.
        wizard->gameObject()->GetComponent<Animator>()->SetBool("Attacking", c.attacking);
        World::Run(1, kStep);
        EXPECT_EQ(SkeletonCount() > 0, c.firstRound) << c.what;
        if (!c.firstRound) {
            wizard->currentTarget = nullptr;  // the start-up cleared "Attacking" already
            // Ends at about 9.9 s, just before the second test. The 0.7 s that follow reach 10.6
            // s, which takes in the first skeleton at 10.5 s but not the second, due at about 11.8
            // s.
            World::Run(8.9f, kStep);
            EXPECT_EQ(SkeletonCount(), 0) << c.what;
            World::Run(0.7f, kStep);
            EXPECT_EQ(SkeletonCount(), 1) << c.what << ": at the next test, 10 s on";
        }
        ClearField();
    }
}

TEST_F(WizardTest, SkeletonsJoinTheWizardsSideAndFightByThemselves) {
    struct Case {
        Side side;
        UnitList* listedIn;
        UnitList* notIn;
    };
    // A player's skeleton goes among the other troops, not the strong or human ones. An enemy's
    // becomes a target for the player instead.
    const Case cases[] = {
        {Side::Player, &GameModel::PlayerOtherTroops, &GameModel::PlayerTargets},
        {Side::Enemy, &GameModel::PlayerTargets, &GameModel::PlayerTroops},
    };
    for (const Case& c : cases) {
        Wizard(c.side, 60);
        // One step to start the wizard and 0.5 s for the first wait. The following checks count
        // frames from this moment, so the run must not go on any longer.
        World::Run(0.5f + kStep, kStep);  // the first skeleton is made in this frame
        GameObject* skeletonObject = World::Find("Skeleton");
        ASSERT_NE(skeletonObject, nullptr) << SideName(c.side);
        Character* skeleton = skeletonObject->GetComponent<Character>();
        EXPECT_TRUE(IsIn(*c.listedIn, skeletonObject)) << SideName(c.side);
        EXPECT_FALSE(IsIn(*c.notIn, skeletonObject)) << SideName(c.side);
        EXPECT_FALSE(IsIn(GameModel::PlayerStrongTroops, skeletonObject));
        EXPECT_FALSE(IsIn(GameModel::PlayerHumanTroops, skeletonObject));
        EXPECT_EQ(skeleton->IsZombie(), c.side == Side::Enemy) << SideName(c.side);
        // Only an enemy skeleton is given a castle to attack; for the player's the tag stays
        // empty.
        EXPECT_EQ(skeleton->attackCastleTag, c.side == Side::Enemy ? "Player Castle" : "");

        // No order comes: it starts by itself a tenth of a second after it was made.
        Frames(6, kStep);  // 0.094 s later
        EXPECT_EQ(skeleton->CurrentAction(), &Character::ActionNone) << SideName(c.side);
        // The seventh frame brings the time to about 0.109 s, the first past the tenth of a
        // second.
        Frames(1, kStep);
        EXPECT_EQ(skeleton->CurrentAction(), &Character::ActionRunningToOpponent)
            << SideName(c.side);
        if (c.side == Side::Enemy) {
            EXPECT_GE(GameModel::OnEnemyAttack.Count(), 2u) << "it listens to the enemy's orders";
        }
        ClearField();
    }
}
