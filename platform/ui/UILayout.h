#pragma once
// Private to the interface code (UI*.cpp): the walk over a canvas's objects in draw order that
// layout, hit testing and drawing share.
#include "platform/ui/UI.h"

namespace platform {
class Camera;
}

namespace platform::uilayout {

// What an object of a canvas inherits from the branch above it.
struct Node {
    GameObject* object = nullptr;
    Rect rect;                  // canvas units
    float alpha = 1;            // product of the CanvasGroup alphas on the way down
    bool interactable = true;   // every CanvasGroup on the way allows interaction
    bool blocksRaycasts = true;  // every CanvasGroup on the way lets the pointer hit
};

// The node of `object` given its parent's node: its rectangle and its own CanvasGroup.
Node Descend(const Node& parent, GameObject& object);

// The root node of a canvas.
Node RootNode(const Canvas& canvas);

// Visits the active objects of `canvas` depth first in hierarchy order (parents before their
// children, earlier siblings first): the order of drawing, bottom to top. `visit(node)` returns
// false to skip the node's children.
template <class Visit>
void WalkFrom(const Node& node, Visit& visit) {
    if (!visit(node)) return;
    for (const auto& childRef : node.object->Children()) {
        GameObject* child = childRef.Get();
        if (!child || !child->ActiveSelf() || child->IsDestroyPending()) continue;
        WalkFrom(Descend(node, *child), visit);
    }
}

template <class Visit>
void Walk(const Canvas& canvas, Visit visit) {
    WalkFrom(RootNode(canvas), visit);
}

// Canvas units to the screen and back, with the camera of world-space canvases given (passes
// over many canvases look the main camera up once). Overlays ignore the camera.
bool CanvasToScreen(const Canvas& canvas, const Camera* camera, Vec2 point, Vec3& screen);
bool ScreenToCanvas(const Canvas& canvas, const Camera* camera, Vec2 screen, Vec2& point);

// The open dropdown, if any: its list draws over everything and takes the next press.
Dropdown* OpenDropdown();
void SetOpenDropdown(Dropdown* dropdown);

// A component that counts for drawing and hits: enabled and not being destroyed.
template <class T>
T* Live(const GameObject& object) {
    T* c = object.GetComponent<T>();
    return c && c->Enabled() ? c : nullptr;
}

}  // namespace platform::uilayout
