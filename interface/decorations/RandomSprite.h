#pragma once
// A picture picked at random when the object starts, from a list whose every entry has a
// bloody twin: a melee unit's weapon shows the clean one and, once it has struck a few times,
// the bloody one of the same pick.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace platform {
class SpriteVisual;
}

class RandomSprite : public platform::Component {
public:
    static void Register();

    void Start() override;

    // The renderer shows the bloody version of the picture picked at start.
    void SetBloody();

    int SpriteIndex() const { return _spriteIndex; }

private:
    platform::Ref<platform::SpriteVisual> _spriteRenderer;
    std::vector<std::string> _sprites;        // textures under assets/textures/
    std::vector<std::string> _spritesBloody;  // element i: the bloody version of picture i
    int _spriteIndex = 0;
};
