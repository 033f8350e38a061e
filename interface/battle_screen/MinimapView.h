#pragma once
// What the minimap panel shows: the battlefield seen from above, the two castles and every
// unit of each side as a dot in its side's colour (the third side in its own). The panel's own
// picture is the frame; the field, the castles and the dots are small pictures it keeps under
// it and places again every frame, reusing them, so the panel makes no objects while units
// come and go (only when more are on the field than ever before).
//
// World x runs left to right on the panel (the player's castle on the left), world z bottom to
// top, between `_worldMin` and `_worldMax` (x, z); whatever lies outside is kept at the edge.
#include <cstddef>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

class MinimapView : public platform::Component {
public:
    static void Register();

    void Start() override;
    void LateUpdate() override;

    // Where a world point falls on the panel, as fractions of its width and height (0..1).
    platform::Vec2 PanelPoint(platform::Vec3 world) const;
    // The dots now shown for one tag ("Knight", "Enemy", "Army", "Player Castle", ...).
    int ShownCount(const char* tag) const;

private:
    struct Mark {
        platform::Ref<platform::GameObject> object;
        const char* tag = nullptr;
    };

    void PlaceAll(const char* tag, platform::Color color, float size);
    void Place(platform::Vec3 world, const char* tag, platform::Color color, float size);
    platform::GameObject* MakePicture(const char* name);

    platform::Vec2 _worldMin{-100, -60};
    platform::Vec2 _worldMax{100, 60};
    platform::Color _fieldColor{0.36f, 0.5f, 0.26f, 1};
    platform::Color _playerColor{0.2f, 0.55f, 1, 1};
    platform::Color _enemyColor{1, 0.25f, 0.2f, 1};
    platform::Color _thirdSideColor{1, 0.85f, 0.2f, 1};
    // The player's army colour per colour index, as the colour choice shows it: the player's
    // dots wear the colour the player chose, not a fixed one that may be the enemy's. An index
    // the list does not hold keeps `_playerColor`.
    std::vector<platform::Color> _playerColors;
    float _unitSize = 5;    // canvas units
    float _castleSize = 9;  // canvas units

    platform::Ref<platform::GameObject> _field;
    std::vector<Mark> _marks;
    std::size_t _used = 0;  // marks placed this frame
};
