#pragma once
// One deployable unit kind of a versus player: its template, its price and its button picture.
// A plain record that the player template keeps on a child object, one per kind; the army
// manager lists them in button order, and an entry's index is what a deploy asks for.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"
#include "platform/ui/UI.h"

class troop : public platform::Component {
public:
    static void Register();

    platform::TemplateRef deployableTroops;
    int troopCosts = 0;
    std::string buttonImage;  // sprite of its unit button (resource path)
    platform::Ref<platform::Button> button;  // made at the army manager's start
};
