#pragma once
// Marks the tab whose page is showing: each tab's graphic takes activeColor while its page is
// active, idleColor otherwise. It follows the pages rather than the clicks, so whatever shows
// a page (a tab's press, a menu opening on its first page, a scene binding) marks its tab.
// Checked every frame after the game's updates, so it works while the game is paused.
//
// Scene data: "TabMarker": { "tabs": ["Window/General tab", ...],
//                            "pages": ["Window/General panel", ...],
//                            "activeColor": [r, g, b, a], "idleColor": [r, g, b, a] }
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/ui/UI.h"

namespace platform {

class TabMarker : public Component {
public:
    static void Register();

    std::vector<Ref<Graphic>> tabs;    // tab i shows page i
    std::vector<Ref<GameObject>> pages;
    Color activeColor{0.16f, 0.45f, 0.78f, 1};
    Color idleColor{0.3f, 0.34f, 0.42f, 1};

    void Start() override;
    void LateUpdate() override;

    // Colours every tab after its page now.
    void Refresh();
};

}  // namespace platform
