/*
 * Keeps a yaw, a pitch and a wanted distance as goals and moves the camera a fraction of the way
 * towards them each LateUpdate. A frame either zooms by drag, turns by drag or idles; the wheel
 * zoom and the placing of the camera then follow in every case. The position is worked out from
 * the blended rotation and distance, so the turn has to come first. Init sets all the goals from
 * the current pose.
 */
#include "interface/cameras/SmoothCameraOrbit.h"

#include <algorithm>
#include <cmath>

#include "interface/cameras/CameraMath.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"

using namespace platform;

namespace {

// The orbit's own time step per frame.
constexpr float kStep = 0.02f;
// How much of the auto-turn ramp is added per frame, and how fast the full ramp turns.
constexpr float kRampGrowth = 0.005f;
// At full ramp and an xSpeed of 200 the yaw grows by 1 * 200 * 0.001 = 0.2 degrees a frame.
constexpr float kAutoTurnRate = 0.001f;
// The Alt + Ctrl + middle-button zoom is an eighth as quick as its rate says.
constexpr float kDragZoomScale = 0.125f;

// The upper bound is applied last, so it wins if min is above max.
float Bounded(float value, float min, float max) { return std::min(std::max(value, min), max); }

}  // namespace

void SmoothCameraOrbit::Register() {
    using S = SmoothCameraOrbit;
    TypeRegistry::Register<SmoothCameraOrbit>("SmoothCameraOrbit")
        .Field("target", &S::target)
        .Field("targetOffset", &S::targetOffset)
        .Field("distance", &S::distance)
        .Field("maxDistance", &S::maxDistance)
        .Field("minDistance", &S::minDistance)
        .Field("xSpeed", &S::xSpeed)
        .Field("ySpeed", &S::ySpeed)
        .Field("yMinLimit", &S::yMinLimit)
        .Field("yMaxLimit", &S::yMaxLimit)
        .Field("zoomRate", &S::zoomRate)
        .Field("panSpeed", &S::panSpeed)
        .Field("zoomDampening", &S::zoomDampening)
        .Field("autoRotate", &S::autoRotate)
        .Method("Init", &S::Init);
}

void SmoothCameraOrbit::OnEnable() { Init(); }

void SmoothCameraOrbit::Start() { Init(); }

void SmoothCameraOrbit::Init() {
    Transform& own = transform();
    // The made target lies straight ahead at the orbit distance, so with no offset the camera
    // keeps its place. A later Init reuses it.
    if (!target) {
        GameObject* made = World::CreateObject("Cam Target");
        made->transform().SetPosition(own.Position() + own.Forward() * distance);
        target = made;
    }
    // Enabling the component again drops any zoom reached before and returns to the set distance.
    _currentDistance = distance;
    _desiredDistance = distance;
    _position = own.Position();
    _rotation = own.Rotation();
    _currentRotation = _rotation;
    _desiredRotation = _rotation;
    _yawDeg = camera_math::UnsignedAngle(Vec3::Right(), own.Right());
    _pitchDeg = camera_math::UnsignedAngle(Vec3::Up(), own.Up());
    // Where the orbit would put the camera; it moves there on the first step.
    _position = target->transform().Position() -
                (_rotation * Vec3::Forward() * _currentDistance + targetOffset);
}

void SmoothCameraOrbit::LateUpdate() {
    GameObject* centre = target.Get();
    if (!centre) return;
    const bool dragZoom =
        Input::GetMouseButton(2) && Input::GetKey("left alt") && Input::GetKey("left ctrl");
    if (dragZoom) {
        // At distance 5, zoomRate 40 and a mouse movement of 1 this adds 5 * (-0.02 * 40 * 0.125)
        // = -0.5. The branch skips Turn, so the rotation holds.
        _desiredDistance += std::fabs(_desiredDistance) *
                            (Input::GetAxis("Mouse Y") * -kStep * zoomRate * kDragZoomScale);
    } else if (Input::GetMouseButton(0)) {
        _yawDeg += Input::GetAxis("Mouse X") * xSpeed * kStep;
        _pitchDeg -= Input::GetAxis("Mouse Y") * ySpeed * kStep;
        // Clamped before Turn, so the blend never aims at a pitch beyond the limits.
        _pitchDeg = ClampAngle(_pitchDeg, static_cast<float>(yMinLimit),
                               static_cast<float>(yMaxLimit));
        Turn(zoomDampening * kStep);
        _idleTime = 0;
        _autoRotateRamp = 0;
    } else {
        _idleTime += kStep;
        // Idle time counts frames, not seconds: an autoRotate of 1 is passed after about 50 frames
        // of 0.02.
        if (_idleTime > autoRotate && autoRotate > 0) {
            // The kStep term gets the ramp off zero: the first step adds 0.02 * 0.005 = 0.0001.
            // Growth then compounds, and the ramp reaches 1 after some 790 frames.
            _autoRotateRamp =
                Bounded(_autoRotateRamp + (_autoRotateRamp + kStep) * kRampGrowth, 0, 1);
            _yawDeg += _autoRotateRamp * xSpeed * kAutoTurnRate;
        }
        _pitchDeg = ClampAngle(_pitchDeg, static_cast<float>(yMinLimit),
                               static_cast<float>(yMaxLimit));
        // Left alone, the view settles twice as fast as it follows a drag.
        Turn(zoomDampening * kStep * 2);
    }

    // The zoom is proportional to the distance, so it feels the same near and far.
    _desiredDistance -= Input::GetAxis("Mouse ScrollWheel") * kStep * static_cast<float>(zoomRate) *
                        std::fabs(_desiredDistance);
    // Both zooms multiply by this distance, so at 0 neither could change it again; minDistance has
    // to stay above 0.
    _desiredDistance = Bounded(_desiredDistance, minDistance, maxDistance);
    _currentDistance = Mathf::Lerp(_currentDistance, _desiredDistance, zoomDampening * kStep);

    // The offset is subtracted along world axes, unturned by the orbit: a targetOffset of (0, 1,
    // 0) puts the camera 1 lower.
    _position = centre->transform().Position() -
                (_rotation * Vec3::Forward() * _currentDistance + targetOffset);
    transform().SetPosition(_position);
}

void SmoothCameraOrbit::Turn(float blend) {
    _desiredRotation = Quat::Euler(_pitchDeg, _yawDeg, 0);
    // Blends from the transform's actual rotation, so a turn made elsewhere is eased out rather
    // than overwritten at once.
    _currentRotation = transform().Rotation();
    _rotation = camera_math::NLerp(_currentRotation, _desiredRotation, blend);
    transform().SetRotation(_rotation);
}

float SmoothCameraOrbit::ClampAngle(float angle, float min, float max) {
    // One wrap only: 370 becomes 10, while 800 becomes 440 and then ends at max.
    if (angle < -360) angle += 360;
    if (angle > 360) angle -= 360;
    return Bounded(angle, min, max);
}
