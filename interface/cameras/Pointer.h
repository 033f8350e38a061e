#pragma once
// The pointer as the drag camera and its click hand-over read it: the first touch while there
// is one (on any machine: touch screens often come with a mouse), otherwise the mouse. The window hands touches over as touches only,
// never as mouse events, so the game derives the primary button from the touch itself.
#include "platform/core/Math.h"

struct Pointer {
    platform::Vec2 position;  // pixels, origin bottom-left
    bool down = false;        // the primary button went down this frame
    bool held = false;        // the primary button is held
    bool up = false;          // the primary button was released this frame

    static Pointer Read();
};
