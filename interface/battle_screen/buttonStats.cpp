/*
 * Looks up the child named "Stats" when the component starts, keeps a reference to it and hides
 * it; if there is no such child, it logs an error and changes nothing.
 */
#include "interface/battle_screen/buttonStats.h"

#include "platform/core/Log.h"
#include "platform/core/TypeRegistry.h"
#include "platform/ui/UI.h"

using namespace platform;

void buttonStats::Register() {
    TypeRegistry::Register<buttonStats>("buttonStats")
        .Field("BuildQueueVisuals", &buttonStats::BuildQueueVisuals)
        .Field("BuildQueueText", &buttonStats::BuildQueueText);
}

void buttonStats::Start() {
    _stats = gameObject()->FindChild("Stats");
    if (GameObject* stats = _stats.Get()) {
        stats->SetActive(false);
    } else {
        Log::Error("buttonStats on '" + name() + "': no child named 'Stats'");
    }
}
