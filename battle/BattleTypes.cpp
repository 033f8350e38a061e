/*
 * Makes the battle's component types known to the type registry, one static Register call per
 * type, in a single function without branches. A call such as Arrow's stores the type's name with
 * its fields, and Character's adds methods, so that data can refer to them by string. A new
 * component needs its header above and its call below; without the call the class still compiles,
 * but this function does not make its name known.
 */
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
#include "battle/AddRandomMeleeWeaponPrefabs.h"
#include "battle/AttackSoundAnimationEvent.h"
#include "battle/EnemyTail.h"
#include "battle/EnemyTailMain.h"
#include "battle/ExplodeNearEnemy.h"
#include "battle/GoldField.h"
#include "battle/GoldMinerAttackAnimationEvent.h"
#include "battle/GoldResource.h"
#include "battle/HeadLook.h"
#include "battle/LateRotate.h"
#include "battle/ObjectLookLR.h"
#include "battle/ObstacleGeneratorRoot.h"
#include "battle/ObstaclesGenerator.h"
#include "battle/OrientOnDirection.h"
#include "battle/PlayLazerRifleSound.h"
#include "battle/PlayPlayAttackSoundGroup.h"
#include "battle/PlayRifleSound.h"
#include "battle/RemoveCloseGold.h"
#include "battle/ResourceBucketVisuals.h"
#include "battle/SceneVisuals.h"
#include "battle/SetAgentRadiusOnAttack.h"
#include "battle/SetAnimatorAnimationSpeed.h"
#include "battle/ShootArrowAnimationEvent.h"
#include "battle/SpikesRotateOnAttack.h"
#include "battle/TerrainVisuals.h"
#include "battle/archer.h"

void RegisterBattleTypes() {
    // The Register bodies of Arrow, Castle and Character pass on only name strings and member
    // pointers. They create no component, so they need no scene to be up.
    ActivateAfterTime::Register();
    ArmySpawnPoint::Register();
    // Register is a static member of the class, which is what lets it take pointers to private
    // fields such as _hitFx.
    Arrow::Register();
    BloodyMesh::Register();
    Castle::Register();
    CastleVisuals::Register();
    Character::Register();
    // No header above bears this name: the class comes in through one of the others, so dropping a
    // header that looks unneeded can break this line.
    CharacterBuildSliderProgress::Register();
    CharacterManager::Register();
    CrouchCover::Register();
    DeactivateAfterTime::Register();
    ExplosionSound::Register();
    DeleteParticles::Register();
    DestroyAfterTime::Register();
    // This type and the four DestroyOverlapping types below have no header of their own name
    // either.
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
    AddRandomMeleeWeaponPrefabs::Register();
    AttackSoundAnimationEvent::Register();
    EnemyTail::Register();
    EnemyTailMain::Register();
    ExplodeNearEnemy::Register();
    GoldField::Register();
    GoldMinerAttackAnimationEvent::Register();
    GoldResource::Register();
    HeadLook::Register();
    // Registered apart from HeadLook: each name that data may use needs its own call.
    HeadLookA::Register();
    LateRotate::Register();
    ObjectLookLR::Register();
    ObstacleGeneratorRoot::Register();
    ObstaclesGenerator::Register();
    OrientOnDirection::Register();
    PlayLazerRifleSound::Register();
    PlayPlayAttackSoundGroup::Register();
    PlayRifleSound::Register();
    RemoveCloseGold::Register();
    ResourceBucketVisuals::Register();
    SceneVisuals::Register();
    SetAgentRadiusOnAttack::Register();
    SetAnimatorAnimationSpeed::Register();
    ShootArrowAnimationEvent::Register();
    SpikesRotateOnAttack::Register();
    TerrainVisuals::Register();
    // The class name really is lower case. Character counts a unit as ranged when its _archer
    // reference is set.
    archer::Register();
}
