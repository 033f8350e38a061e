#include "battle/DestroyAfterTime.h"

#include "platform/core/Time.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/World.h"

using namespace platform;

void DestroyAfterTime::Register() {
    TypeRegistry::Register<DestroyAfterTime>("DestroyAfterTime")
        .Field("TimerMax", &DestroyAfterTime::TimerMax);
}

// Counts frame time, so it stands still while the game is paused.
void DestroyAfterTime::Update() {
    _timer += Time::DeltaTime();
    if (_timer > TimerMax) World::Destroy(gameObject());
}
