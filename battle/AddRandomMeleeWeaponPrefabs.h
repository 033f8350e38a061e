#pragma once
// Gives a melee unit one weapon picked at random from a list, held in the hand this object
// stands for.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

class AddRandomMeleeWeaponPrefabs : public platform::Component {
public:
    static void Register();

    void Start() override;

private:
    float _scaleMultiplier = 1.0f;
    std::vector<platform::TemplateRef> _prefabs;
};
