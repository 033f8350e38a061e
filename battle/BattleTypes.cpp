#include "battle/BattleTypes.h"

#include "battle/ActivateAfterTime.h"
#include "battle/ArmySpawnPoint.h"
#include "battle/Arrow.h"
#include "battle/BloodyMesh.h"
#include "battle/Castle.h"
#include "battle/CastleVisuals.h"
#include "battle/Character.h"
#include "battle/CharacterManager.h"
#include "battle/CrouchCover.h"
#include "battle/DeactivateAfterTime.h"
#include "battle/DeleteParticles.h"
#include "battle/DestroyAfterTime.h"
#include "battle/DestroyRandom.h"
#include "battle/DontDestroyOnLoad.h"
#include "battle/EnemyCastleVisuals.h"
#include "battle/EnemySpawnPoint.h"
#include "battle/EnemySpawner.h"
#include "battle/EnergyBall.h"
#include "battle/ExplosionSound.h"
#include "battle/GameController.h"
#include "battle/Grenade.h"
#include "battle/InvokePause.h"
#include "battle/Manager.h"
#include "battle/OverlapDestroyers.h"
#include "battle/PlayerCastleVisuals.h"
#include "battle/RagdollController.h"
#include "battle/ShootEnergyBall.h"
#include "battle/Troop.h"
#include "battle/archer.h"

void RegisterBattleTypes() {
    ActivateAfterTime::Register();
    ArmySpawnPoint::Register();
    Arrow::Register();
    BloodyMesh::Register();
    Castle::Register();
    CastleVisuals::Register();
    Character::Register();
    CharacterBuildSliderProgress::Register();
    CharacterManager::Register();
    CrouchCover::Register();
    DeactivateAfterTime::Register();
    ExplosionSound::Register();
    DeleteParticles::Register();
    DestroyAfterTime::Register();
    DestroyOnCollision::Register();
    DestroyOverlapping::Register();
    DestroyOverlappingFence::Register();
    DestroyOverlappingForward::Register();
    DestroyOverlappingForwardWExclusion::Register();
    DestroyRandom::Register();
    DontDestroyOnLoad::Register();
    EnemyCastleVisuals::Register();
    EnemySpawnPoint::Register();
    EnemySpawner::Register();
    EnergyBall::Register();
    GameController::Register();
    Grenade::Register();
    InvokePause::Register();
    Manager::Register();
    PlayerCastleVisuals::Register();
    RagdollController::Register();
    ShootEnergyBall::Register();
    Troop::Register();
    archer::Register();
}
