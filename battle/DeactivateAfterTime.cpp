#include "battle/DeactivateAfterTime.h"

#include "platform/core/Time.h"
#include "platform/core/TypeRegistry.h"

using namespace platform;

void DeactivateAfterTime::Register() {
    TypeRegistry::Register<DeactivateAfterTime>("DeactivateAfterTime")
        .Field("_deactivateTime", &DeactivateAfterTime::_deactivateTime);
}

// Whoever switched the object off before the time was up, the next showing is a full one.
void DeactivateAfterTime::OnEnable() { _timer = 0.0f; }

void DeactivateAfterTime::Update() {
    _timer += Time::DeltaTime();
    if (_timer > _deactivateTime) {
        _timer = 0.0f;
        gameObject()->SetActive(false);
    }
}
