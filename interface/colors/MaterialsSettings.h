#pragma once
// The scene-wide colour table: per colour index the tint of a unit's figures and the picture of
// its light sabers, and the material enemies wear. Every scene that shows units carries one,
// started before the units colour themselves.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

class MaterialsSettings : public platform::Component {
public:
    static void Register();

    // The scene's table, set when the component starts.
    static inline platform::Ref<MaterialsSettings> Instance;

    std::vector<platform::Color> Materials;
    std::vector<std::string> LightSaberSprites;
    // The material every enemy's body is made of (its alpha: how much of the look's own colour
    // it covers), so that an enemy reads as one on every ground, whatever colour the player
    // chose. A cover of 0 leaves enemies in their looks' own colours.
    platform::Color EnemyMaterial{1, 1, 1, 0};
    // Colours of the troop buttons' figures; nothing reads them.
    std::vector<platform::Color> ButtonCharacterMainColors;
    std::vector<platform::Color> ButtonCharacterSwordColors;

    void Start() override;

    // Entry `index` of the table; an index the table does not hold reads entry 0 (logged), an
    // empty table reads nothing.
    const platform::Color* MaterialAt(int index) const;
    const std::string* LightSaberSpriteAt(int index) const;
};
