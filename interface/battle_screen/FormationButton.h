#pragma once
// One deploy slot of the formation grid. A tap on the slot's collider (a ray from the main
// camera through the pointer) asks the grid to deploy the selected unit kind here, unless a
// screen or the interface is in the way.
#include <functional>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

class FormationButton : public platform::Component {
public:
    static void Register();

    // The privacy screen and the start policy (a later part of the interface) fill these in;
    // until then neither shows.
    static inline std::function<bool()> privacyUIActive;
    static inline std::function<bool()> privacyPolicyActive;

    void Init(int x, int z);
    int GridX() const { return _gridX; }
    int GridZ() const { return _gridZ; }

    // Watches for a pointer pressed on this slot's collider.
    void Update() override;
    // A pointer was pressed on the slot: the tap rule.
    void OnPointerDown();

    // Whether a pointer pressed this frame hits this slot's collider. The rays are cast once a
    // frame for all slots, before the updates: mouse button 0 without a touch screen, each new
    // touch with one.
    bool PressedThisFrame() const;

private:
    int _gridX = 0;
    int _gridZ = 0;
};
