/*
 * Polls Input once per call; a touch returns before the mouse is read, so the two sources never
 * mix in one result.
 */
#include "interface/cameras/Pointer.h"

#include "platform/input/Input.h"

using namespace platform;

Pointer Pointer::Read() {
    Pointer pointer;
    if (Input::TouchCount() > 0) {
        const Touch touch = Input::GetTouch(0);
        // A cancelled touch counts as a release, so a drag cut short still reports up.
        const bool ended = touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled;
        pointer.position = touch.position;
        pointer.down = touch.phase == TouchPhase::Began;
        pointer.held = !ended;
        pointer.up = ended;
        return pointer;
    }
    pointer.position = Input::MousePosition();
    pointer.down = Input::GetMouseButtonDown(0);
    pointer.held = Input::GetMouseButton(0);
    pointer.up = Input::GetMouseButtonUp(0);
    return pointer;
}
