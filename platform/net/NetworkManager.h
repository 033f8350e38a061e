#pragma once
// The versus scene's network manager object: which template every connection's player
// object is made from and where the two player objects stand. Hosting and joining go through
// NetManager; this component only hands it the scene's settings when it wakes.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/TypeRegistry.h"

namespace platform {

class NetworkManager : public Component {
public:
    static void Register();

    TemplateRef playerTemplate;
    Vec3 hostPlayerPosition;
    Vec3 joinPlayerPosition;

    void Awake() override;
};

}  // namespace platform
