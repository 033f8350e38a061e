/*
 * Start stores the unit's position and sets up the repeating call to Orient, which turns the model
 * and then stores the position for the next look.
 */
#include "battle/OrientOnDirection.h"

#include "platform/core/GameObject.h"
#include "platform/core/TypeRegistry.h"

using namespace platform;

namespace {
// Closer than this the direction means nothing: a unit that stands keeps its facing.
constexpr float kMinStep = 1e-4f;
}  // namespace

void OrientOnDirection::Register() {
    TypeRegistry::Register<OrientOnDirection>("OrientOnDirection")
        .Field("_gameObjectToOrient", &OrientOnDirection::_gameObjectToOrient)
        .Field("_previousPosition", &OrientOnDirection::_previousPosition)
        .Method("Orient", &OrientOnDirection::Orient);
}

void OrientOnDirection::Start() {
    _previousPosition = transform().Position();
    Orient();
    InvokeRepeating("Orient", kInterval, kInterval);
}

void OrientOnDirection::Orient() {
    GameObject* model = _gameObjectToOrient.Get();
    if (model && Vec3::Distance(model->transform().Position(), _previousPosition) > kMinStep) {
        model->transform().LookAt(_previousPosition);
    }
    // Must come after the turn: stored earlier, it would replace the point to look back at with
    // the unit's current place.
    _previousPosition = transform().Position();
}
