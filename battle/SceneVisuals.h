#pragma once
// Marks the battle scene's visual set-up; registers itself when it starts.
#include "platform/core/Component.h"
#include "platform/core/Object.h"

class SceneVisuals : public platform::Component {
public:
    static void Register();

    // A handle: once the scene is gone it reads as none.
    static inline platform::Ref<SceneVisuals> Instance;

    void Start() override;
};
