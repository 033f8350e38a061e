/*
 * Runs a build cycle on a countdown: ChooseNextUnit picks a kind and sets the timer, Update counts
 * it down, SpawnUnit pays for and creates the unit, and the next choice begins the cycle again.
 * Start must make the first choice, because SpawnUnit throws while no row is chosen. Gold is
 * static, so Start sets it anew for each builder. Attack orders are considered only when a build
 * falls due, and that goes on after the gold has run out.
 */
#include "battle/EnemySpawner.h"

#include <optional>
#include <stdexcept>
#include <string>

#include "battle/Character.h"
#include "battle/GameModel.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/World.h"
#include "platform/data/Resources.h"

using namespace platform;

namespace {

constexpr float kStartingGold = 100;
constexpr float kDefaultAdditionalGoldMinerChance = 0.8f;
// The level whose builder makes alien gold miners.
constexpr int kAlienMinerLevel = 2;
// The tutorial battle builds at half speed.
constexpr float kTutorialBuildFactor = 2;
constexpr float kBuiltUnitScale = 2;

bool IsTutorialBattle() { return GameModel::LocationIndex == 0 && GameModel::GetLevel() == 0; }

}  // namespace

void EnemySpawner::Register() {
    TypeRegistry::Register<EnemySpawner>("EnemySpawner")
        .Field("_unitTypes", &EnemySpawner::_unitTypes)
        .Field("_timerBuildAddMin", &EnemySpawner::_timerBuildAddMin)
        .Field("_timerBuildAddMax", &EnemySpawner::_timerBuildAddMax)
        .Field("_minGoldMiners", &EnemySpawner::_minGoldMiners)
        .Field("_additionalGoldMinerChance", &EnemySpawner::_additionalGoldMinerChance)
        .Field("_attackInterval", &EnemySpawner::_attackInterval)
        .Field("_minUnitsToAttack", &EnemySpawner::_minUnitsToAttack)
        .Field("_spawnPos", &EnemySpawner::_spawnPos)
        .Method("SpawnUnit", &EnemySpawner::SpawnUnit)
        .Method("ChooseNextUnit", &EnemySpawner::ChooseNextUnit);
}

void EnemySpawner::Awake() {
    _enemiesParent = World::CreateObject("Enemies");
    // A position set in the scene wins over the tag lookup; if neither gives an object, SpawnUnit
    // throws.
    if (!_spawnPos) _spawnPos = World::FindWithTag("Enemy spawn position");
}

void EnemySpawner::Start() {
    Gold = kStartingGold;
    // Emptied before the first choice, which counts this list: with no miners and a minimum above
    // 0, the first build is a gold miner.
    GameModel::EnemyGoldMiners = UnitList{};
    ChooseNextUnit();
    Instance = this;
    GameModel::SetEnemyDefend();
    if (_additionalGoldMinerChance == 0) {
        _additionalGoldMinerChance = kDefaultAdditionalGoldMinerChance;
    }
}

void EnemySpawner::Update() {
    _buildTimer -= Time::DeltaTime();
    if (_buildTimer >= 0) return;
    // The balance need only be positive, not cover the price: with 10 gold a unit costing 50 is
    // still built and leaves -40, and later turns skip the build.
    if (Gold > 0) {
        // A failed build is paid for and lost; the builder goes on with its next choice
        // instead of retrying, and paying again, in every frame.
        try {
            SpawnUnit();
        } catch (const std::exception& e) {
            Log::Error("EnemySpawner on '" + gameObject()->name + "': build failed: " + e.what());
        }
    }
    ChooseNextUnit();
    OrderAttackWhenDue();
}

void EnemySpawner::OrderAttackWhenDue() {
    const float now = Time::TimeSinceLevelLoad();
    // With the defaults an order needs at least 4 listed targets and more than 25 s since the last
    // one. _lastAttackTime starts at 0, so the first order also waits out the interval from level
    // load.
    if (GameModel::PlayerTargets.size() <= static_cast<std::size_t>(_minUnitsToAttack)) return;
    if (now <= _lastAttackTime + static_cast<float>(_attackInterval)) return;
    Log::Info("A.I. Attack~!!");
    GameModel::SetEnemyAttack();
    _lastAttackTime = now;
}

// Empty when the next build must come from _unitTypes and there are none.
std::optional<UnitType> EnemySpawner::NextKind() const {
    bool goldMiner = true;
    // Below the minimum the gold miner is certain. From there on a draw decides, and a higher
    // _additionalGoldMinerChance means fewer miners: at 0.8 about one draw in five passes.
    if (GameModel::EnemyGoldMiners.size() >= static_cast<std::size_t>(_minGoldMiners)) {
        goldMiner = Random::Value() > _additionalGoldMinerChance;
    }
    if (goldMiner) {
        return GameModel::GetLevel() == kAlienMinerLevel ? ::UnitType::GoldMinerAlien
                                                         : ::UnitType::GoldMiner;
    }
    // The upper bound is exclusive, so three kinds give an index from 0 to 2.
    const int index = Random::Range(0, static_cast<int>(_unitTypes.size()));
    if (_unitTypes.empty()) return std::nullopt;
    return _unitTypes[static_cast<std::size_t>(index)];
}

void EnemySpawner::ChooseNextUnit() {
    const std::optional<UnitType> kind = NextKind();
    if (!kind) {
        // Scene data without kinds for a builder that wants more than gold miners: it stops
        // for good rather than fail again in every frame.
        Log::Error("EnemySpawner on '" + gameObject()->name +
                   "': _unitTypes is empty but a build other than a gold miner was chosen; "
                   "the builder stops");
        SetEnabled(false);
        return;
    }
    _currentUnitInfo = UnitsRegistry::Info(*kind);
    // With the default 7 to 14 and a BuildTime of 5 the delay is 12 to 19 s, or 24 to 38 s in the
    // tutorial battle.
    _buildTimer = Random::Range(_timerBuildAddMin, _timerBuildAddMax) +
                  static_cast<float>(_currentUnitInfo->BuildTime);
    if (IsTutorialBattle()) _buildTimer *= kTutorialBuildFactor;
}

void EnemySpawner::SpawnUnit() {
    if (!_currentUnitInfo) throw std::logic_error("no unit chosen to build yet");
    Gold -= static_cast<float>(_currentUnitInfo->Price);
    GameObject* at = _spawnPos.Get();
    if (!at) {
        throw std::runtime_error("no spawn position: _spawnPos is not set and no object is "
                                 "tagged 'Enemy spawn position'");
    }
    const std::string& path = _currentUnitInfo->PrefabPath;
    const TemplatePtr prefab = Resources::Load(path);
    if (!prefab) throw MissingTemplateError("no unit template at '" + path + "'");
    GameObject* unit = Instantiate(prefab, at->transform().Position(), at->transform().Rotation());
    if (Character* character = unit->GetComponent<Character>()) {
        character->SetIsEnemy();
    } else {
        // Such a unit is still scaled, parented and registered, only not marked as an enemy.
        Log::Error("EnemySpawner: unit template '" + path + "' has no Character");
    }
    unit->transform().SetLocalScale(unit->transform().LocalScale() * kBuiltUnitScale);
    unit->SetParent(_enemiesParent.Get());
    GameModel::RegisterEnemyUnit(unit);
}
