#include "interface/cameras/Inertia.h"

#include <limits>
#include <string>

#include "interface/cameras/CameraMath.h"
#include "interface/cameras/Pointer.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/TypeRegistry.h"
#include "platform/render/Camera.h"

using namespace platform;

namespace {

// How fast the averaged speed follows the drag in the mouse variant, per second.
constexpr float kMouseAveraging = 5.0f;
// The touch variant moves the rig by this part of the finger's pixels each frame.
constexpr float kTouchStep = 0.1f;
// Near a bound the touch drag's averaged speed restarts from zero, so a release there coasts
// only a little.
constexpr float kTouchCoastMargin = 100.0f;
// Margins of the castle tests: the player's castle is wider on screen than the enemy's.
constexpr float kPlayerCastleMargin = 10.0f;
constexpr float kEnemyCastleMargin = 7.0f;

}  // namespace

void Inertia::Register() {
    TypeRegistry::Register<Inertia>("Inertia")
        .Field("speed", &Inertia::speed)
        .Field("avgSpeed", &Inertia::avgSpeed)
        .Field("rotationSpeed", &Inertia::rotationSpeed)
        .Field("lerpSpeed", &Inertia::lerpSpeed)
        .Field("refObject", &Inertia::refObject)
        .Field("_minXPos", &Inertia::_minXPos)
        .Field("_maxXPos", &Inertia::_maxXPos);
}

void Inertia::Start() {
    _dragging = false;
    _touchDriven = Input::TouchSupported();
    Instance = this;
    const std::string where = "Inertia on '" + name() + "': ";
    if (!refObject) Log::Error(where + "refObject is not set; the drag moves nothing");
    if (!_minXPos) Log::Error(where + "_minXPos is not set; the drag has no left bound");
    if (!_maxXPos) Log::Error(where + "_maxXPos is not set; the drag has no right bound");
}

// Fingers switch to the touch variant and a mouse press to the mouse one; between them the
// variant stays, so a released finger still ends its drag and coasts the touch way.
void Inertia::Update() {
    if (Input::TouchCount() > 0) {
        _touchDriven = true;
    } else if (Input::GetMouseButtonDown(0)) {
        _touchDriven = false;
    }
    if (_touchDriven) {
        TouchStep();
    } else {
        MouseStep();
    }
}

bool Inertia::InActiveArea(Vec2 pointer) {
    const float width = static_cast<float>(Screen::Width());
    const float height = static_cast<float>(Screen::Height());
    return pointer.x / width > 0.1f && pointer.y / height < 0.85f;
}

void Inertia::MouseStep() {
    const Pointer pointer = Pointer::Read();
    const bool inArea = InActiveArea(pointer.position);
    const float dt = Time::DeltaTime();
    if (_dragging && (pointer.up || !inArea)) {
        _dragging = false;
        speed = avgSpeed;
    }
    if (inArea && pointer.down) _dragging = true;
    // The drag follows the pointer from its press on: a pointer that jumped to the press point
    // in the frame of the press (a click after a quick move, a tap) drags nothing yet.
    if (pointer.held && _dragging && !pointer.down) {
        speed = {Input::GetAxis("Mouse X"), Input::GetAxis("Mouse Y"), 0};
        avgSpeed = Vec3::Lerp(avgSpeed, speed, kMouseAveraging * dt);
    } else {
        speed = Vec3::Lerp(speed, Vec3::Zero(), lerpSpeed * dt);
    }
    // Only the outward speed stops at a bound: a single large step may still cross it.
    const float x = X();
    if (x < MinX() && speed.x > 0) speed.x = 0;
    if (x > MaxX() && speed.x < 0) speed.x = 0;
    MoveRig(-speed.x);
}

void Inertia::TouchStep() {
    const Pointer pointer = Pointer::Read();
    const bool inArea = InActiveArea(pointer.position);
    const float dt = Time::DeltaTime();
    const int touches = Input::TouchCount();
    if (inArea && pointer.down) _dragging = true;
    if (touches == 1 && _dragging && inArea) {
        _lastTouch = Input::GetTouch(0);
        speed = {_lastTouch.deltaPosition.x, _lastTouch.deltaPosition.y, 0};
        const float x = X();
        if (x < MinX() + kTouchCoastMargin) avgSpeed = Vec3::Zero();
        if (x > MaxX() - kTouchCoastMargin) avgSpeed = Vec3::Zero();
        avgSpeed = Vec3::Lerp(avgSpeed, speed, dt);
    } else {
        // Two or more fingers neither sample nor end the drag; the speed only dies away.
        if ((touches == 0 || !inArea) && _dragging) {
            _dragging = false;
            speed = avgSpeed;
        }
        speed = Vec3::Lerp(speed, Vec3::Zero(), dt);
    }
    if (X() < MinX() && speed.x > 0) {
        speed.x = 0;
        avgSpeed = Vec3::Zero();
        PlaceAtX(MinX());
    }
    if (X() > MaxX() && speed.x < 0) {
        speed.x = 0;
        avgSpeed = Vec3::Zero();
        PlaceAtX(MaxX());
    }
    // A step that would reach a bound is skipped whole: the rig stops short of it.
    const float next = X() - kTouchStep * speed.x;
    if (MinX() < next && next < MaxX()) MoveRig(-kTouchStep * speed.x);
}

bool Inertia::CameraNearPlayerCastle() const {
    return _minXPos && X() < MinX() + kPlayerCastleMargin;
}

bool Inertia::CameraNearEnemyCastle() const {
    return _maxXPos && X() > MaxX() - kEnemyCastleMargin;
}

float Inertia::X() const { return transform().Position().x; }

float Inertia::MinX() const {
    const GameObject* marker = _minXPos.Get();
    return marker ? marker->transform().Position().x : -std::numeric_limits<float>::infinity();
}

float Inertia::MaxX() const {
    const GameObject* marker = _maxXPos.Get();
    return marker ? marker->transform().Position().x : std::numeric_limits<float>::infinity();
}

void Inertia::MoveRig(float dx) {
    if (GameObject* rig = refObject.Get()) {
        camera_math::MoveAlongOwnAxes(rig->transform(), {dx, 0, 0});
    }
}

void Inertia::PlaceAtX(float x) {
    Vec3 position = transform().Position();
    position.x = x;
    transform().SetPosition(position);
}
