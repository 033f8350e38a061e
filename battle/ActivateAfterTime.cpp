/*
 * Switches a target object off and books its return through a delayed call that finds the method
 * by name, so the string given to Invoke must match the one registered here.
 */
#include "battle/ActivateAfterTime.h"

#include "platform/core/TypeRegistry.h"

using namespace platform;

void ActivateAfterTime::Register() {
    TypeRegistry::Register<ActivateAfterTime>("ActivateAfterTime")
        .Field("_time", &ActivateAfterTime::_time)
        .Field("_objectToActivate", &ActivateAfterTime::_objectToActivate)
        .Method("Activate", &ActivateAfterTime::Activate);
}

void ActivateAfterTime::Start() {
    if (GameObject* target = _objectToActivate.Get()) target->SetActive(false);
    Invoke("Activate", _time);
}

void ActivateAfterTime::Activate() {
    if (GameObject* target = _objectToActivate.Get()) target->SetActive(true);
}
