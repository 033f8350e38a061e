#pragma once
// Turns a model to face the way its unit moves: every 0.13 s it looks back at where the unit
// stood at the previous look, the way a walker's body follows its steps.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

class OrientOnDirection : public platform::Component {
public:
    static void Register();

    static constexpr float kInterval = 0.13f;

    void Start() override;
    void Orient();

private:
    platform::Ref<platform::GameObject> _gameObjectToOrient;
    platform::Vec3 _previousPosition;
};
