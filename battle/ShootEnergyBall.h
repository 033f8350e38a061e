#pragma once
// Makes a unit send an energy ball every 2 seconds, from the moment it is in the scene.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

class Character;

class ShootEnergyBall : public platform::Component {
public:
    static void Register();

    static constexpr float kInterval = 2.0f;

    void Update() override;

private:
    void Shoot();

    float _timer = 0.0f;
    platform::Ref<Character> _character;
    std::string _name = "EnergyBall";  // template under "Game/"
};
