#pragma once
// Gives a figure one look of a list: a random one when it starts, or the one it is told. A
// unit's body is told its unit's look, so the corpse looks like the unit that died.
//
// A unit whose look is fixed by its kind turns the random pick off; its Index is then the
// place of the look it wears in the list, so a body with the same list can wear it too.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace platform {
class StickFigure;
}

class SetRandomSkinnedMesh : public platform::Component {
public:
    static void Register();

    // The look in use; the unit's death copies it to its body.
    int Index = 0;

    void Start() override;

    void SetSkinnedMesh(int index);

private:
    void ApplyMesh();

    platform::Ref<platform::StickFigure> _meshFilter;  // may be missing
    std::vector<std::string> _meshes;                  // looks, assets/looks/<name>.json
    bool _setRandomOnStart = true;
};
