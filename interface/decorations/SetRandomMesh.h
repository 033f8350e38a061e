#pragma once
// Gives a figure of the scenery one look of a list, at random, when it starts.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace platform {
class StickFigure;
}

class SetRandomMesh : public platform::Component {
public:
    static void Register();
    void Start() override;

private:
    platform::Ref<platform::StickFigure> _meshFilter;
    std::vector<std::string> _meshes;  // looks, assets/looks/<name>.json
};
