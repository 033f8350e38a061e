#include "interface/cameras/CamController.h"

#include <algorithm>

#include "interface/cameras/CameraMath.h"
#include "interface/touch/Mobile.h"
#include "platform/core/Time.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"

using namespace platform;

namespace {

// A finger turns the camera at this part of the mouse's rate per pixel.
constexpr float kTouchTurnFactor = 0.2f;
// Zoom per pixel of pinch, times zoomSpeed.
constexpr float kPinchZoom = 0.005f;

bool SinglePlayerTouchControls() { return World::Find("Mobile") != nullptr; }
bool VersusTouchControls() { return World::Find("Mobile multiplayer") != nullptr; }

bool VersusTouchCameraEnabled() {
    return !CamController::versusTouchCameraEnabled || CamController::versusTouchCameraEnabled();
}

}  // namespace

void CamController::Register() {
    TypeRegistry::Register<CamController>("CamController")
        .Field("multiplayer", &CamController::multiplayer);
}

// The versus player object on the negative side is turned half round, and the camera with it;
// the offset lets the first turn continue from that view.
void CamController::Start() {
    const Vec3 angles = camera_math::EulerAngles(transform().LocalRotation());
    _yaw = angles.y;
    _pitch = angles.x;
    if (multiplayer && transform().Position().x < 0) _yaw += 180;
}

void CamController::Update() {
    const bool mobile = SinglePlayerTouchControls();
    const bool versus = VersusTouchControls();
    if (!mobile && !versus) {
        DesktopStep();
    } else if ((mobile && Mobile::camEnabled) || (versus && VersusTouchCameraEnabled())) {
        TouchStep();
    }
    // Otherwise the touch controls lock the camera (deploying, box-selecting).
}

void CamController::DesktopStep() {
    const float step = movespeed * Time::DeltaTime();
    if (Input::GetKey("a")) Move(-step, 0, 0);
    if (Input::GetKey("d")) Move(step, 0, 0);
    if (Input::GetKey("w")) Move(0, step, 0);
    if (Input::GetKey("s")) Move(0, -step, 0);
    if (Input::GetMouseButton(2)) Rotate(Input::GetAxis("Mouse X"), -Input::GetAxis("Mouse Y"));
    Move(0, 0, Input::GetAxis("Mouse ScrollWheel") * Time::DeltaTime() * zoomSpeed);
}

// The pinch does not scale with the frame time: it follows the fingers.
void CamController::TouchStep() {
    const int touches = Input::TouchCount();
    if (touches == 1) {
        const Vec2 delta = Input::GetTouch(0).deltaPosition;
        Rotate(delta.x, -delta.y);
    } else if (touches == 2) {
        const Touch a = Input::GetTouch(0);
        const Touch b = Input::GetTouch(1);
        const Vec2 apartBefore = (a.position - a.deltaPosition) - (b.position - b.deltaPosition);
        const float before = apartBefore.Length();
        const float now = (a.position - b.position).Length();
        Move(0, 0, -(before - now) * kPinchZoom * zoomSpeed);
    }
}

void CamController::Rotate(float dx, float dy) {
    const bool desktop = !SinglePlayerTouchControls() && !VersusTouchControls();
    const float factor = desktop ? 1.0f : kTouchTurnFactor;
    const float dt = Time::DeltaTime();
    _yaw += mouseSensitivity * dx * dt * factor;
    _pitch += mouseSensitivity * dy * dt * factor;
    // Written as max then min so that a negative limit from the store cannot invert the range.
    _pitch = std::min(std::max(_pitch, -clampAngle), clampAngle);
    transform().SetRotation(Quat::Euler(_pitch, _yaw, 0));
}

void CamController::Move(float x, float y, float z) {
    camera_math::MoveAlongOwnAxes(transform(), {x, y, z});
}
