#pragma once
// The free camera: pans, turns and zooms the camera it sits on. With a keyboard and mouse the
// keys a, d, w, s pan, the middle button turns and the wheel zooms; when the scene holds touch
// controls (an object named "Mobile" or "Mobile multiplayer") one finger turns and two fingers
// pinch-zoom instead, while panning comes from the touch controls' buttons. The four speeds are
// shared by every camera and loaded by the settings menu; until then they are 0 and the camera
// cannot move (and its pitch clamps to 0 on the first turn).
#include <functional>

#include "platform/core/Component.h"

class CamController : public platform::Component {
public:
    static void Register();

    static inline float movespeed = 0;         // pan, units per second
    static inline float zoomSpeed = 0;         // wheel and pinch
    static inline float mouseSensitivity = 0;  // turn, degrees per second per unit of input
    static inline float clampAngle = 0;        // pitch limit, -clampAngle..clampAngle degrees

    // The versus touch controls' camera switch. The versus layer fills it; unset, it reads as
    // on, as those controls start.
    static inline std::function<bool()> versusTouchCameraEnabled;

    // The camera of a versus player object.
    bool multiplayer = false;

    void Start() override;
    void Update() override;

    float Yaw() const { return _yaw; }
    float Pitch() const { return _pitch; }

private:
    void DesktopStep();
    void TouchStep();
    void Rotate(float dx, float dy);
    void Move(float x, float y, float z);

    float _yaw = 0;
    float _pitch = 0;
};
