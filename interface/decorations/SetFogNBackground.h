#pragma once
// Kept for the scenes and templates that name it; it does nothing.
#include "platform/core/Component.h"

class SetFogNBackground : public platform::Component {
public:
    static void Register();
};
