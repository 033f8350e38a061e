#include "battle/BattleTypes.h"

#include "battle/ActivateAfterTime.h"
#include "battle/Arrow.h"
#include "battle/BloodyMesh.h"
#include "battle/Character.h"
#include "battle/CrouchCover.h"
#include "battle/DeactivateAfterTime.h"
#include "battle/DeleteParticles.h"
#include "battle/DestroyAfterTime.h"
#include "battle/DestroyRandom.h"
#include "battle/DontDestroyOnLoad.h"
#include "battle/EnergyBall.h"
#include "battle/Grenade.h"
#include "battle/InvokePause.h"
#include "battle/OverlapDestroyers.h"
#include "battle/RagdollController.h"
#include "battle/ShootEnergyBall.h"
#include "battle/archer.h"

void RegisterBattleTypes() {
    ActivateAfterTime::Register();
    Arrow::Register();
    BloodyMesh::Register();
    Character::Register();
    CrouchCover::Register();
    DeactivateAfterTime::Register();
    DeleteParticles::Register();
    DestroyAfterTime::Register();
    DestroyOnCollision::Register();
    DestroyOverlapping::Register();
    DestroyOverlappingFence::Register();
    DestroyOverlappingForward::Register();
    DestroyOverlappingForwardWExclusion::Register();
    DestroyRandom::Register();
    DontDestroyOnLoad::Register();
    EnergyBall::Register();
    Grenade::Register();
    InvokePause::Register();
    RagdollController::Register();
    ShootEnergyBall::Register();
    archer::Register();
}
