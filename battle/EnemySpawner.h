#pragma once
// The computer's older army builder: with a gold budget of its own that is never refilled it
// builds enemy units one by one at a spawn position, gold miners first, and orders an attack
// now and then. It acts only in a scene that carries it; the campaign battles bring their
// enemies in army templates instead.
#include <optional>
#include <vector>

#include "battle/UnitType.h"
#include "battle/UnitsRegistry.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

class EnemySpawner : public platform::Component {
public:
    static void Register();

    // The builder's gold, set when a builder starts.
    static inline float Gold = 100;
    // The scene's builder, set when it starts; nothing reads it.
    static inline platform::Ref<EnemySpawner> Instance;

    void Awake() override;
    void Start() override;
    void Update() override;

    // Pays for and creates the chosen unit at the spawn position.
    void SpawnUnit();
    // Picks the next kind and sets the delay until it is built.
    void ChooseNextUnit();

private:
    std::vector<::UnitType> _unitTypes;
    float _timerBuildAddMin = 7;
    float _timerBuildAddMax = 14;
    int _minGoldMiners = 4;
    // A draw above it makes the next build a gold miner; 0 in the scene means 0.8.
    float _additionalGoldMinerChance = 0;
    int _attackInterval = 25;
    int _minUnitsToAttack = 3;
    platform::Ref<platform::GameObject> _spawnPos;
    platform::Ref<platform::GameObject> _enemiesParent;
    float _buildTimer = 0;
    UnitsRegistry::Row _currentUnitInfo;
    float _lastAttackTime = 0;

    std::optional<::UnitType> NextKind() const;
    void OrderAttackWhenDue();
};
