/*
 * Keeps one flag per direction and turns the flags into moves of the view.
 */
#include "interface/touch/CameraPad.h"

#include "interface/cameras/CameraMath.h"
#include "platform/core/GameObject.h"

void CameraPad::Hold(std::string_view direction, bool held) {
    if (direction == "right") right = held;
    if (direction == "left") left = held;
    if (direction == "up") up = held;
    if (direction == "down") down = held;
}

void CameraPad::Pan(platform::Transform& view, float step) const {
    if (left) camera_math::MoveAlongOwnAxes(view, {-step, 0, 0});
    if (right) camera_math::MoveAlongOwnAxes(view, {step, 0, 0});
    if (up) camera_math::MoveAlongOwnAxes(view, {0, step, 0});
    if (down) camera_math::MoveAlongOwnAxes(view, {0, -step, 0});
}
