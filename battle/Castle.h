#pragma once
// One part of a castle (a wall, a tower, the gate). Other code lowers its lives and sums them
// per side; the part itself only watches them: once they are used up it leaves its broken
// form and an explosion behind, may win the battle, and disappears.
#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

class Castle : public platform::Component {
public:
    static void Register();

    float lives = 0;
    // Added by versus units to their castle attack distance.
    float size = 0;
    // The broken form, left where the part stood; may be empty.
    platform::TemplateRef fracture;

    void Update() override;

private:
    // Breaking this part wins a single-player battle, if it is an enemy castle part.
    bool _victoryOnDestroy = false;

    void LeaveFracture();
    void SoundBlows();

    // Lives at the last frame, to hear the blows between two frames; below 0 before the first.
    float _livesBefore = -1;
};
