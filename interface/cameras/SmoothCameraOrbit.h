#pragma once
// An orbit camera: circles a target point at a distance, turns while the left mouse button is
// held, zooms with the wheel (or Alt + Ctrl + middle-button drag), smooths every motion and,
// left alone for a moment, slowly turns by itself. Its rates advance by a fixed amount per
// frame, whatever the frame rate or time scale.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

class SmoothCameraOrbit : public platform::Component {
public:
    static void Register();

    platform::Ref<platform::GameObject> target;  // made ("Cam Target") when none is set
    platform::Vec3 targetOffset;
    float distance = 5;
    float maxDistance = 20;
    float minDistance = 0.6f;
    float xSpeed = 200;
    float ySpeed = 200;
    int yMinLimit = -80;
    int yMaxLimit = 80;
    int zoomRate = 40;
    float panSpeed = 0.3f;  // scene data; the orbit does not pan
    float zoomDampening = 5;
    float autoRotate = 1;  // idle seconds before the turn by itself; 0 or less: never

    // Takes the distances and angles from the current pose; runs at start and on every enable.
    void Init();

    void OnEnable() override;
    void Start() override;
    void LateUpdate() override;

    float YawDegrees() const { return _yawDeg; }
    float PitchDegrees() const { return _pitchDeg; }
    float CurrentDistance() const { return _currentDistance; }
    float DesiredDistance() const { return _desiredDistance; }
    float IdleTime() const { return _idleTime; }

    // Wraps once by 360 and clamps to min..max.
    static float ClampAngle(float angle, float min, float max);

private:
    void Turn(float blend);

    float _yawDeg = 0;
    float _pitchDeg = 0;
    float _currentDistance = 0;
    float _desiredDistance = 0;
    platform::Quat _currentRotation;
    platform::Quat _desiredRotation;
    platform::Quat _rotation;
    platform::Vec3 _position;
    float _idleTime = 0;
    float _autoRotateRamp = 0;
};
