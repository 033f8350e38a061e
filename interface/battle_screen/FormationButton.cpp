/*
 * Turns pointer presses into deploy requests for the slots of the formation grid. A world hook,
 * added once, casts a ray for each new press and stores the slots it hits in a list that all slots
 * share. Each slot's Update looks itself up there and runs OnPointerDown, which passes the tap to
 * FormationButtonsVisuals unless something on the screen blocks it.
 */
#include "interface/battle_screen/FormationButton.h"

#include <algorithm>
#include <vector>

#include "interface/battle_screen/FormationButtonsVisuals.h"
#include "interface/battle_screen/NotificationUI.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/ui/UI.h"

using namespace platform;

namespace {

constexpr float kTapRayLength = 2000.0f;

// Calling an empty std::function throws, so an unfilled hook is tested first and counts as "not
// showing".
bool Holds(const std::function<bool()>& test) { return test && test(); }

// Touches and the mouse both deploy: a touch screen often comes with a mouse.
std::vector<Vec2> PressedPointers() {
    std::vector<Vec2> points;
    if (Input::GetMouseButtonDown(0)) points.push_back(Input::MousePosition());
    for (int i = 0; i < Input::TouchCount(); ++i) {
        const Touch touch = Input::GetTouch(i);
        if (touch.phase == TouchPhase::Began) points.push_back(touch.position);
    }
    return points;
}

FormationButton* SlotUnder(const Camera& camera, Vec2 screenPoint) {
    RaycastHit hit;
    if (!Physics::Raycast(camera.ScreenPointToRay(screenPoint), kTapRayLength, &hit)) {
        return nullptr;
    }
    GameObject* object = hit.object.Get();
    // The collider may sit on a child of the slot. A hit on something that belongs to no slot
    // gives null, so the press is dropped.
    return object ? object->GetComponentInParent<FormationButton>() : nullptr;
}

// The slots hit by this frame's presses.
std::vector<Ref<FormationButton>>& PressedSlots() {
    static std::vector<Ref<FormationButton>> slots;
    return slots;
}

void FindPressedSlots(float /*gameSeconds*/) {
    // Cleared before the camera check, so that old presses do not stay in the list when there is
    // no main camera.
    PressedSlots().clear();
    const Camera* camera = Camera::Main();
    if (!camera) return;
    // Two pointers on one slot add it twice, but PressedThisFrame asks only whether it is present,
    // so the slot still deploys once.
    for (Vec2 point : PressedPointers()) {
        if (FormationButton* slot = SlotUnder(*camera, point)) PressedSlots().push_back(slot);
    }
}

}  // namespace

void FormationButton::Register() {
    // The static local makes repeated calls of Register add the hook just once; the comma
    // expression only supplies a value to store.
    static const bool hooked = (World::AddFixedStepHook(&FindPressedSlots), true);
    (void)hooked;
    TypeRegistry::Register<FormationButton>("FormationButton")
        .Field("_gridX", &FormationButton::_gridX)
        .Field("_gridZ", &FormationButton::_gridZ)
        .Method("OnPointerDown", &FormationButton::OnPointerDown);
}

void FormationButton::Init(int x, int z) {
    _gridX = x;
    _gridZ = z;
}

bool FormationButton::PressedThisFrame() const {
    return std::find(PressedSlots().begin(), PressedSlots().end(), Ref<FormationButton>(this)) !=
           PressedSlots().end();
}

void FormationButton::Update() {
    if (PressedThisFrame()) OnPointerDown();
}

// The first test that holds ends the tap: an open screen or window, or the pointer on the
// interface, keeps the slot from deploying.
void FormationButton::OnPointerDown() {
    if (Holds(privacyUIActive)) return;
    if (EventSystem::IsPointerOverGameObject()) return;
    if (Holds(privacyPolicyActive)) return;
    if (NotificationUI* window = NotificationUI::Instance.Get(); window && window->IsUIActive()) {
        return;
    }
    // Instance is empty until the grid has created its slots; a tap without a grid does nothing.
    if (FormationButtonsVisuals* grid = FormationButtonsVisuals::Instance.Get()) {
        grid->OnPressButton(*gameObject());
    }
}
