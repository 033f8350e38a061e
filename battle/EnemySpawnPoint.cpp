#include "battle/EnemySpawnPoint.h"

#include <algorithm>
#include <string>

#include "battle/BattleServices.h"
#include "battle/Character.h"
#include "battle/GameModel.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/World.h"
#include "platform/data/Resources.h"

using namespace platform;

namespace {

// Above this level a point may add a unit, and above the second one it has a second chance.
constexpr int kExtraUnitAboveLevel = 52;
constexpr int kSecondExtraUnitAboveLevel = 100;
// The chance of an extra unit falls by this much per level.
constexpr float kExtraUnitChanceDrop = 0.003f;
constexpr float kMaxSpawnDelay = 0.1f;
// A Random point stays empty when its draw is above this.
constexpr float kRandomEmptyAbove = 0.7f;
// With more enemy and third-side units listed than this, points give up.
constexpr std::size_t kMaxPlayerTargets = 190;
// Minor zombies come only to the far west of the world (x at or below this).
constexpr float kMinorZombieMaxX = -500;
// Spacing along x between the units of one point.
constexpr float kUnitSpacing = 3;

bool IsMinorZombie(UnitType kind) {
    const auto pool = UnitsRegistry::MinorZombies();
    return std::find(pool->begin(), pool->end(), kind) != pool->end();
}

}  // namespace

void EnemySpawnPoint::Register() {
    TypeRegistry::Register<EnemySpawnPoint>("EnemySpawnPoint")
        .Field("_unitType", &EnemySpawnPoint::_unitType)
        .Field("_spawnedCount", &EnemySpawnPoint::_spawnedCount)
        .Field("_minUnitsToAttack", &EnemySpawnPoint::_minUnitsToAttack)
        .Field("_lastAttackTime", &EnemySpawnPoint::_lastAttackTime)
        .Method("SpawnUnit", &EnemySpawnPoint::SpawnUnit);
}

void EnemySpawnPoint::Start() {
    GameModel::EnemyGoldMiners = UnitList{};
    GameModel::SetEnemyDefend();
    Invoke("SpawnUnit", Random::Value() * kMaxSpawnDelay);
    const int level = GameModel::GetLevel();
    const float chanceFactor = static_cast<float>(level) * kExtraUnitChanceDrop;
    if (level > kExtraUnitAboveLevel) ScheduleAdditionalUnit(chanceFactor);
    if (level > kSecondExtraUnitAboveLevel) ScheduleAdditionalUnit(chanceFactor);
}

// The draw must beat the factor, so the chance of the extra unit is 1 - factor.
void EnemySpawnPoint::ScheduleAdditionalUnit(float chanceFactor) {
    if (Random::Value() <= chanceFactor) return;
    Invoke("SpawnUnit", Random::Value() * kMaxSpawnDelay);
    Log::Info("SpawnAdditionalUnit");
}

bool EnemySpawnPoint::ResolveKind() {
    switch (_unitType) {
    case ::UnitType::Random:
        if (Random::Value() > kRandomEmptyAbove) {
            World::Destroy(gameObject());
            return false;
        }
        _unitType = UnitsRegistry::GetRandomUnit();
        break;
    case ::UnitType::RandomMinorZombie: _unitType = UnitsRegistry::GetRandomMinorZombie(); break;
    case ::UnitType::RandomNormalZombie: _unitType = UnitsRegistry::GetRandomNormalZombie(); break;
    case ::UnitType::RandomMediumZombie: _unitType = UnitsRegistry::GetRandomMediumZombie(); break;
    case ::UnitType::RandomHardZombie: _unitType = UnitsRegistry::GetRandomHardZombie(); break;
    default: break;
    }
    return true;
}

void EnemySpawnPoint::SpawnUnit() {
    if (!ResolveKind()) return;
    if (GameModel::PlayerTargets.size() > kMaxPlayerTargets) {
        World::Destroy(gameObject());
        return;
    }
    const Vec3 p = transform().Position();
    if (p.x > kMinorZombieMaxX && IsMinorZombie(_unitType)) return;
    if (_unitType == ::UnitType::GoldMiner || _unitType == ::UnitType::GoldMinerAlien) {
        _unitType = ::UnitType::Goblin;
    }

    // A kind without a row throws here: that spawn is abandoned and the point stays.
    _currentUnitInfo = UnitsRegistry::Info(_unitType);
    const TemplatePtr prefab = Resources::Load(_currentUnitInfo->PrefabPath);
    Log::Info(" _currentUnitInfo.PrefabPath  = " + _currentUnitInfo->PrefabPath);
    if (!prefab) return;

    const Vec3 at{p.x + kUnitSpacing * static_cast<float>(_spawnedCount), p.y, p.z};
    GameObject* unit = Instantiate(prefab, at, transform().Rotation());
    if (Character* character = unit->GetComponent<Character>()) {
        character->SetIsEnemy();
    } else {
        Log::Error("EnemySpawnPoint: unit template '" + _currentUnitInfo->PrefabPath +
                   "' has no Character");
    }
    unit->name = "Enemy" + UnitTypeName(_unitType) +
                 std::to_string(GameModel::PlayerTargets.size());
    unit->tag = "Enemy";
    BattleServices::Call(BattleServices::setUnitColors, *unit, true);
    GameModel::RegisterEnemyUnit(unit);
    _spawnedCount += 1;
}
