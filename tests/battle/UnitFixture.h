#pragma once
// A small battlefield for unit tests: flat walkable ground, a private assets folder with the
// units' clips, the blood and ragdoll templates, and a builder for units of each side that
// have what the unit templates give them (model with its clip player, health bar, marker,
// navigation agent, optionally an archer).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RegisteredField.h"
#include "battle/BattleServices.h"
#include "battle/BattleTypes.h"
#include "battle/Character.h"
#include "battle/GameModel.h"
#include "battle/Manager.h"
#include "battle/archer.h"
#include "platform/animation/Animation.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/navigation/Navigation.h"
#include "platform/physics/Physics.h"
#include "platform/ui/UI.h"
#include "support/AssetsFixture.h"
#include "support/UnitTemplateTypes.h"

enum class Side { Player, Enemy, Army };

inline const char* SideName(Side side) {
    switch (side) {
    case Side::Player: return "player";
    case Side::Enemy: return "enemy";
    case Side::Army: return "army";
    }
    return "?";
}

// How a test unit is made.
struct UnitOptions {
    Side side = Side::Player;
    bool ranged = false;
    bool withAgent = true;
    bool registered = true;  // put into the side lists, as its creator would
    float lives = 100;
    float damage = 10;
    float range = 3;  // minAttackDistance
    std::string animator;  // an animator state machine on the unit, by controller name
};

class UnitFixture : public AssetsFixture {
protected:
    // A step that floats add up exactly, so timer bounds can be hit on the dot.
    static constexpr float kStep = 1.0f / 64;

    void SetUp() override {
        AssetsFixture::SetUp();
        RegisterUnitTemplateTypes();
        platform::NavMesh::Clear();
        platform::Physics::Reset();
        ResetModel();
        BattleServices::measuredFrameRate = nullptr;
        BattleServices::playSplatSounds = nullptr;
        BattleServices::playAttackSound = nullptr;
        BattleServices::setBloody = nullptr;
        platform::Random::Seed(20240611);
        Write("animations/Unit.json", R"({ "clips": {
            "Idle": { "length": 1, "loop": true },
            "Running": { "length": 1, "loop": true },
            "Attacking": { "length": 0.5 },
            "Swing": { "length": 0.5 },
            "Stab": { "length": 0.5 },
            "ThrowGrenade": { "length": 0.75 },
            "Reload": { "length": 1 },
            "CrouchReload": { "length": 1.5 },
            "CrouchIdle": { "length": 1, "loop": true },
            "CrouchShoot": { "length": 0.5 },
            "Dying": { "length": 1 } } })");
        Template("Game/BloodRedDarker", R"({ "name": "DefaultBlood" })");

        GameObject* ground = platform::World::CreateObject("Ground");
        ground->transform().SetPosition({0, -0.5f, 50});
        ground->AddComponent<platform::NavMeshSurface>()->size = {400, 1, 200};
        // Coarse cells: the ground is flat and open, and the build is quicker.
        platform::NavMeshSettings settings;
        settings.cellSize = 1.0f;
        ASSERT_TRUE(platform::NavMesh::BuildFromScene(settings));
    }

    void TearDown() override {
        platform::Random::EndScript();
        ResetModel();
        BattleServices::measuredFrameRate = nullptr;
        BattleServices::playSplatSounds = nullptr;
        BattleServices::playAttackSound = nullptr;
        BattleServices::setBloody = nullptr;
        AssetsFixture::TearDown();
        platform::NavMesh::Clear();
        platform::Physics::Reset();
    }

    static void ResetModel() {
        for (UnitList* list : {&GameModel::PlayerTroops, &GameModel::PlayerStrongTroops,
                               &GameModel::PlayerHumanTroops, &GameModel::PlayerOtherTroops,
                               &GameModel::PlayerTargets, &GameModel::EnemyTargets,
                               &GameModel::ArmyTargets, &GameModel::Covers}) {
            list->clear();
        }
        for (platform::Event<>* e : {&GameModel::OnPlayerAttack, &GameModel::OnPlayerWon,
                                     &GameModel::OnVictory, &GameModel::OnEnemyAttack,
                                     &GameModel::OnEnemyWon}) {
            e->Clear();
        }
        GameModel::ReinforcementsArrived = false;
        GameModel::SmallArmyThreshold = 4;
        GameModel::TinyArmyThreshold = 2;
    }

    using GameObject = platform::GameObject;
    using Vec3 = platform::Vec3;

    using Options = UnitOptions;

    // A unit as its template and creator would leave it, not started yet (it starts on the
    // next frame).
    Character* Unit(const std::string& name, Vec3 at, Options o = {}) {
        GameObject* u = platform::World::BuildObject(name);
        u->transform().SetPosition(at);
        GameObject* health = Child(*u, "Health");
        Child(*health, "Healthbar")->AddComponent<platform::Slider>();
        Child(*u, "selected object");
        GameObject* model = Child(*u, "Model");
        model->transform().SetLocalPosition({0, 0.5f, 0});
        auto* clips = model->AddComponent<platform::Animation>();
        clips->clipSet = "Unit";
        clips->playAutomatically = false;
        if (o.withAgent) u->AddComponent<platform::NavMeshAgent>()->speed = 0;
        if (!o.animator.empty()) u->AddComponent<platform::Animator>()->controller = o.animator;

        Character* c = u->AddComponent<Character>();
        c->lives = o.lives;
        c->damage = o.damage;
        c->minAttackDistance = o.range;
        Field<platform::Ref<platform::Animation>>(*c, "_animation") = clips;
        if (o.ranged) {
            archer* a = u->AddComponent<archer>();
            Field<bool>(*a, "_activateShootOverride") = false;  // shows shots, creates none
            Field<platform::Ref<archer>>(*c, "_archer") = a;
        }
        platform::World::Activate(u);
        if (o.side == Side::Enemy) c->SetIsEnemy();
        if (o.side == Side::Army) c->SetIsArmy();
        if (o.registered) Register(*u, o.side);
        return c;
    }

    // A started unit that has been told to attack (running, its agent free to move).
    Character* Running(const std::string& name, Vec3 at, Options o = {}) {
        Character* c = Unit(name, at, o);
        platform::World::Step(kStep);
        c->StartRunToOpponent();
        return c;
    }

    static void Register(GameObject& unit, Side side) {
        switch (side) {
        case Side::Player: GameModel::RegisterPlayerUnit(&unit, false, true); break;
        case Side::Enemy: GameModel::RegisterEnemyUnit(&unit); break;
        case Side::Army: GameModel::RegisterArmyUnit(&unit); break;
        }
    }

    // A unit to be aimed at that stands still: no agent, so no crowd nudges it (tests of exact
    // distances need that). It must not get an order: off the mesh, it would die.
    Character* Dummy(const std::string& name, Vec3 at, Side side, float lives = 100) {
        Options o;
        o.side = side;
        o.withAgent = false;
        o.lives = lives;
        return Unit(name, at, o);
    }

    // Puts `c` exactly `offset` away from `from` (whose agent may have set it down slightly
    // off the height it was created at).
    static void PlaceFrom(Character* c, const Character* from, Vec3 offset) {
        c->transform().SetPosition(PositionOf(from) + offset);
    }

    // Removes everything but the ground, for the next case of a table.
    void ClearField() {
        for (GameObject* root : platform::World::Roots()) {
            if (root->name != "Ground") platform::World::Destroy(root);
        }
        platform::World::Step(kStep);
        ResetModel();
    }

    static GameObject* Child(GameObject& parent, const std::string& name) {
        GameObject* c = platform::World::BuildObject(name);
        c->SetParent(&parent, false);
        return c;
    }

    template <class M>
    static M& Field(platform::Component& c, std::string_view name) {
        return RegisteredField<M>(c, name);
    }

    static Vec3 PositionOf(const Character* c) { return c->transform().Position(); }
    static platform::NavMeshAgent* AgentOf(const Character* c) { return c->agent.Get(); }
    static platform::Animation* ClipsOf(Character* c) {
        return Field<platform::Ref<platform::Animation>>(*c, "_animation").Get();
    }

    // Makes the next update of `c` decide (its think timer is just past the interval).
    static void DueToDecide(Character* c) { Field<float>(*c, "_thinkTimer") = 0.45f; }
};
