#pragma once
// Input as the game reads it during a frame: the pointer (mouse), its buttons and axes, keys by
// name, and touches. The window backend feeds events between frames; tests feed the same calls.
// "Down" and "Up" hold for the frame after the press or release; deltas are per frame.
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"

namespace platform {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vec2 position;       // pixels, origin bottom-left
    Vec2 deltaPosition;  // movement since the last frame
    TouchPhase phase = TouchPhase::Began;
};

class Input {
public:
    // Pointer position in pixels, origin bottom-left (the same as screen points).
    static Vec2 MousePosition();
    // Buttons: 0 left, 1 right, 2 middle.
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    // "Mouse X", "Mouse Y" (pointer movement this frame, scaled like a mouse axis),
    // "Mouse ScrollWheel" (wheel steps this frame), "Horizontal", "Vertical" (arrow keys and
    // WASD, -1..1). Unknown names read 0.
    static float GetAxis(std::string_view name);
    // Keys by lower-case name: "a".."z", "0".."9", "space", "escape", "return", "tab",
    // "left shift", "right shift", "left ctrl", "up", "down", "left", "right", "f1".. "f12".
    static bool GetKey(std::string_view name);
    static bool GetKeyDown(std::string_view name);
    static bool GetKeyUp(std::string_view name);

    static int TouchCount();
    static Touch GetTouch(int index);
    // A touch screen is present (the game then adds its on-screen touch controls). Touches and
    // the mouse are both fed and both count wherever they are present.
    static bool TouchSupported();
    static bool MousePresent();

    // ---- Feeding: the window backend and tests ----
    static void SetMousePosition(Vec2 position);
    static void SetMouseButton(int button, bool down);
    static void AddScroll(float steps);
    static void SetKey(std::string_view name, bool down);
    // Starts, moves or ends a touch; position in pixels, origin bottom-left.
    static void SetTouch(int fingerId, Vec2 position, TouchPhase phase);
    static void SetTouchSupported(bool supported);
    static void SetMousePresent(bool present);
    // Ends the frame: clears the per-frame flags and deltas, drops ended touches. The world
    // calls it at the end of every frame.
    static void EndFrame();
    // Forgets everything (tests).
    static void Reset();

    // How far one pixel of pointer movement moves the "Mouse X"/"Mouse Y" axes.
    static constexpr float kMouseAxisPerPixel = 0.1f;
};

}  // namespace platform
