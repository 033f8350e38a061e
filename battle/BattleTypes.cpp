#include "battle/BattleTypes.h"

#include "battle/ActivateAfterTime.h"
#include "battle/DeactivateAfterTime.h"
#include "battle/DeleteParticles.h"
#include "battle/DestroyAfterTime.h"
#include "battle/DestroyRandom.h"
#include "battle/DontDestroyOnLoad.h"
#include "battle/InvokePause.h"
#include "battle/OverlapDestroyers.h"

void RegisterBattleTypes() {
    ActivateAfterTime::Register();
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
    InvokePause::Register();
}
