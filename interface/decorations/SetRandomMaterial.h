#pragma once
// Gives a unit's (or a body's) figures one material of a list: a random one when it starts,
// or the one it is told. A unit's body is told its unit's, so the corpse wears what the unit
// wore.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace platform {
class StickFigure;
}

class SetRandomMaterial : public platform::Component {
public:
    static void Register();

    // The material in use; the unit's death copies it to its body.
    int Index = 0;

    void Start() override;

    void SetMaterial(int index);

private:
    void ApplyMaterial();

    std::vector<platform::Ref<platform::StickFigure>> _meshRenderers;
    // Paints of the body: rgb the colour, alpha how much of the look's own colour it covers.
    std::vector<platform::Color> _materialsToSet;
    bool _setRandomOnStart = true;
};
