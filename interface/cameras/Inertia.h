#pragma once
// The battle's drag camera: a sideways drag scrolls the camera rig along its own x axis between
// a left bound near the player's castle and a right bound near the enemy castle, and after the
// release the rig coasts on with the averaged drag speed until it dies away. It follows one
// finger or the mouse's left button, whichever acted last (a touch screen often comes with a
// mouse); before either has acted, a touch screen means fingers.
//
// The bounds are tested on the x of the object that carries this component while the drag
// moves refObject, so this object must move with refObject (be it or sit under it).
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/input/Input.h"

class Inertia : public platform::Component {
public:
    static void Register();

    // The scene's drag camera, set when it starts.
    static inline platform::Ref<Inertia> Instance;

    // Only speed.x moves anything; avgSpeed is handed over to speed when a drag ends.
    platform::Vec3 speed;
    platform::Vec3 avgSpeed;
    float rotationSpeed = 0;  // scene data; the drag does not turn the camera
    float lerpSpeed = 0;      // decay of the coasting speed per second (mouse)
    // What the drag moves: the camera rig (MoveCamera may hand it over to another rig).
    platform::Ref<platform::GameObject> refObject;

    void Start() override;
    void Update() override;

    bool CameraNearPlayerCastle() const;
    bool CameraNearEnemyCastle() const;
    bool Dragging() const { return _dragging; }

    // Outside the left tenth of the screen and below its top 15 %, where the interface sits.
    static bool InActiveArea(platform::Vec2 pointer);

private:
    void MouseStep();
    void TouchStep();
    float X() const;
    float MinX() const;
    float MaxX() const;
    void MoveRig(float dx);
    void PlaceAtX(float x);

    bool _dragging = false;
    bool _touchDriven = false;  // the touch variant runs, not the mouse one
    platform::Touch _lastTouch;
    // Bound markers: only their world x counts.
    platform::Ref<platform::GameObject> _minXPos;
    platform::Ref<platform::GameObject> _maxXPos;
};
