#pragma once

#include <string_view>

namespace platform {
class Transform;
}

// The four held camera buttons of the touch controls, and the pan they ask for: shared by the
// battle's and the versus match's touch controls.
class CameraPad {
public:
    // "right", "left", "up" or "down", exactly; any other text is ignored.
    void Hold(std::string_view direction, bool held);
    // Opposite buttons cancel; two perpendicular ones move diagonally.
    void Pan(platform::Transform& view, float step) const;

    bool right = false;
    bool left = false;
    bool up = false;
    bool down = false;
};
