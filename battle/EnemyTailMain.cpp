/*
 * Adds up frame time in a counter that grows until a jumping EnemyTail sets it to zero.
 */
#include "battle/EnemyTailMain.h"

#include "platform/core/Time.h"
#include "platform/core/TypeRegistry.h"

void EnemyTailMain::Register() {
    platform::TypeRegistry::Register<EnemyTailMain>("EnemyTailMain")
        .Field("LastTailTime", &EnemyTailMain::LastTailTime);
}

void EnemyTailMain::Update() { LastTailTime += platform::Time::DeltaTime(); }
