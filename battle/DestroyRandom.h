#pragma once
// Variety in scenery: when it starts, removes its object, together with the objects that
// belong with it, in about half of the runs.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

class DestroyRandom : public platform::Component {
public:
    static void Register();

    void Start() override;

private:
    std::vector<platform::Ref<platform::GameObject>> _additional;
};
