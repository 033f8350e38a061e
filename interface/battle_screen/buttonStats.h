#pragma once
// The queue badge holder of a unit button. The queued path of the army manager would show and
// fill the badge through its badge list; this game leaves that list empty, so the badge and
// the button's "Stats" child stay hidden.
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace platform {
class Text;
}

class buttonStats : public platform::Component {
public:
    static void Register();

    platform::Ref<platform::GameObject> BuildQueueVisuals;
    platform::Ref<platform::Text> BuildQueueText;

    void Start() override;

private:
    platform::Ref<platform::GameObject> _stats;
};
