#pragma once
// A flat battlefield for whole-battle tests and benchmarks: walkable ground with its collider,
// a built navigation mesh, and units created from their real templates and registered in the
// side lists the way the spawners and the deploy do it.
#include <string>

#include "battle/Character.h"
#include "battle/GameModel.h"
#include "battle/ResourceSpawner.h"
#include "battle/UnitsRegistry.h"
#include "platform/core/World.h"
#include "platform/navigation/Navigation.h"
#include "platform/physics/Physics.h"

namespace testing_support {

inline platform::GameObject* MakeField(float width = 200, float depth = 120) {
    using namespace platform;
    GameObject* ground = World::CreateObject("Battle ground");
    ground->tag = "Battle ground";
    ground->transform().SetPosition({0, -0.5f, 0});
    auto* surface = ground->AddComponent<NavMeshSurface>();
    surface->size = {width, 1, depth};
    ground->AddComponent<BoxCollider>()->size = {width, 1, depth};
    NavMesh::BuildFromScene();
    return ground;
}

enum class Side { Player, Enemy, Army };

inline Character* SpawnUnit(UnitType kind, Side side, platform::Vec3 position) {
    platform::GameObject* unit =
        ResourceSpawner::Spawn(UnitsRegistry::Info(kind)->PrefabPath, position);
    auto* character = unit->GetComponent<Character>();
    switch (side) {
        case Side::Player:
            unit->tag = "Knight";
            GameModel::RegisterPlayerUnit(unit, UnitsRegistry::IsStrong(kind),
                                          UnitsRegistry::IsHuman(kind));
            break;
        case Side::Enemy:
            unit->tag = "Enemy";
            character->SetIsEnemy();
            GameModel::RegisterEnemyUnit(unit);
            break;
        case Side::Army:
            unit->tag = "Army";
            character->SetIsArmy();
            GameModel::RegisterArmyUnit(unit);
            break;
    }
    return character;
}

inline int LiveCount(const UnitList& list) {
    int n = 0;
    for (const auto& unit : list) n += unit ? 1 : 0;
    return n;
}

}  // namespace testing_support
