#pragma once
// Plays a box's texture as a film: the next of `frames` every 1 / fps seconds of game time,
// round and round, from the first at the start.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace platform {
class BoxVisual;
}

class AnimatedTexture : public platform::Component {
public:
    static void Register();

    float fps = 30;
    std::vector<std::string> frames;  // textures under assets/textures/

    void Start() override;
    void NextFrame();

private:
    int _frameIndex = 0;
    platform::Ref<platform::BoxVisual> _renderer;
};
