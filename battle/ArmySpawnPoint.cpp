#include "battle/ArmySpawnPoint.h"

#include <string>

#include "battle/BattleServices.h"
#include "battle/Character.h"
#include "battle/GameModel.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/TypeRegistry.h"
#include "platform/data/Resources.h"

using namespace platform;

namespace {

// Above the first level a point may add a unit; above the second, two more chances.
constexpr int kExtraUnitAboveLevel = 40;
constexpr int kMoreExtraUnitsAboveLevel = 60;
// The chances of the extra units fall by these amounts per level.
constexpr float kExtraUnitChanceDrop = 0.003f;
constexpr float kMoreExtraUnitsChanceDrop = 0.001f;
constexpr float kMaxSpawnDelay = 0.1f;
constexpr float kUnitSpacing = 3;

}  // namespace

void ArmySpawnPoint::Register() {
    TypeRegistry::Register<ArmySpawnPoint>("ArmySpawnPoint")
        .Field("_unitType", &ArmySpawnPoint::_unitType)
        .Field("_spawnedCount", &ArmySpawnPoint::_spawnedCount)
        .Field("_minUnitsToAttack", &ArmySpawnPoint::_minUnitsToAttack)
        .Field("_lastAttackTime", &ArmySpawnPoint::_lastAttackTime)
        .Method("SpawnUnit", &ArmySpawnPoint::SpawnUnit);
}

void ArmySpawnPoint::Start() {
    Invoke("SpawnUnit", Random::Value() * kMaxSpawnDelay);
    const int level = GameModel::GetLevel();
    const auto l = static_cast<float>(level);
    if (level > kExtraUnitAboveLevel) ScheduleAdditionalUnit(l * kExtraUnitChanceDrop);
    if (level > kMoreExtraUnitsAboveLevel) {
        ScheduleAdditionalUnit(l * kMoreExtraUnitsChanceDrop);
        ScheduleAdditionalUnit(l * kMoreExtraUnitsChanceDrop);
    }
}

// The draw must beat the factor, so the chance of the extra unit is 1 - factor.
void ArmySpawnPoint::ScheduleAdditionalUnit(float chanceFactor) {
    if (Random::Value() <= chanceFactor) return;
    Invoke("SpawnUnit", Random::Value() * kMaxSpawnDelay);
    Log::Info("SpawnAdditionalUnit");
}

void ArmySpawnPoint::SpawnUnit() {
    if (!GameModel::ArmyEnabled) return;
    _unitType = UnitsRegistry::GetRandomArmy();
    _currentUnitInfo = UnitsRegistry::Info(_unitType);
    const std::string& path = _currentUnitInfo->PrefabPath;
    const TemplatePtr prefab = Resources::Load(path);
    if (!prefab) {
        throw MissingTemplateError("ArmySpawnPoint: no unit template at '" + path + "'");
    }

    const Vec3 p = transform().Position();
    const Vec3 at{p.x + kUnitSpacing * static_cast<float>(_spawnedCount), p.y, p.z};
    GameObject* unit = Instantiate(prefab, at, transform().Rotation());
    if (Character* character = unit->GetComponent<Character>()) {
        character->SetIsArmy();
    } else {
        Log::Error("ArmySpawnPoint: unit template '" + path + "' has no Character");
    }
    unit->name = "Army" + UnitTypeName(_unitType) + std::to_string(GameModel::ArmyTargets.size());
    unit->tag = "Army";
    GameModel::RegisterArmyUnit(unit);
    // The third side fights the player too: it wears the enemy's colour, never the player's.
    BattleServices::Call(BattleServices::setUnitColors, *unit, true);
    _spawnedCount += 1;
}
