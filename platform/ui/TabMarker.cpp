/*
 * Recolours tab graphics from the state of the pages paired with them by index. Start rejects
 * lists of unequal length and colours once; LateUpdate repeats the same pass, so no page has to
 * announce a change.
 */
#include "platform/ui/TabMarker.h"

#include <stdexcept>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/TypeRegistry.h"

namespace platform {

void TabMarker::Register() {
    TypeRegistry::Register<TabMarker>("TabMarker")
        .Field("tabs", &TabMarker::tabs)
        .Field("pages", &TabMarker::pages)
        .Field("activeColor", &TabMarker::activeColor)
        .Field("idleColor", &TabMarker::idleColor);
}

// A tab without its page (or the other way round) would mark the wrong tab for good.
void TabMarker::Start() {
    if (tabs.size() != pages.size()) {
        throw std::invalid_argument("TabMarker on '" + name() + "': " +
                                    std::to_string(tabs.size()) + " tabs for " +
                                    std::to_string(pages.size()) + " pages");
    }
    Refresh();
}

void TabMarker::LateUpdate() { Refresh(); }

void TabMarker::Refresh() {
    // Both bounds are tested because the lists are public and Start compares their sizes just
    // once.
    for (std::size_t i = 0; i < tabs.size() && i < pages.size(); ++i) {
        Graphic* tab = tabs[i].Get();
        if (!tab) continue;
        const GameObject* page = pages[i].Get();
        // A null page counts as hidden, so its tab goes idle.
        tab->color = page && page->ActiveSelf() ? activeColor : idleColor;
    }
}

}  // namespace platform
