/*
 * Works out where interface objects lie, from the rectangle of the canvas above them down to the
 * object itself. CanvasRectOf climbs to the outermost enabled canvas and resolves one object's
 * chain of parents, while RootNode and Descend build the same rectangles step by step for a walk
 * from the top. Both routes rely on UIRect::Place, so a change there moves single lookups and
 * whole walks alike.
 */
#include <algorithm>

#include "platform/ui/UI.h"
#include "platform/ui/UILayout.h"

namespace platform {

using uilayout::Live;

// Anchors are fractions of the parent, and sizeDelta is added to the box they span. With a parent
// at x 0 and 800 wide, both x anchors at 0.5, sizeDelta.x 200, pivot.x 0.5 and no offset, the box
// is 0 wide at 400, the size is 200 and the left edge lands at 300.
Rect UIRect::Place(const Rect& parent) const {
    const Vec2 boxMin{parent.x + parent.width * anchorMin.x,
                      parent.y + parent.height * anchorMin.y};
    const Vec2 boxMax{parent.x + parent.width * anchorMax.x,
                      parent.y + parent.height * anchorMax.y};
    const Vec2 box = boxMax - boxMin;
    const Vec2 size = box + sizeDelta;
    const Vec2 pivotAt = boxMin + Vec2{box.x * pivot.x, box.y * pivot.y} + anchoredPosition;
    return {pivotAt.x - size.x * pivot.x, pivotAt.y - size.y * pivot.y, size.x, size.y};
}

namespace {

// The outermost enabled canvas on the way up from `object`, and the object that carries it.
const Canvas* RootCanvasOf(const GameObject& object, const GameObject** holder) {
    const Canvas* root = nullptr;
    for (const GameObject* o = &object; o; o = o->Parent()) {
        if (const Canvas* c = Live<Canvas>(*o)) {
            root = c;
            *holder = o;
        }
    }
    return root;
}

// Recurses up to the canvas holder, then places each rectangle on the way back. The holder must be
// the object or one of its ancestors, or the parent dereference would run off the top.
Rect RectDown(const GameObject& object, const GameObject& rootHolder, const Canvas& root) {
    if (&object == &rootHolder) return root.RootRect();
    const Rect parent = RectDown(*object.Parent(), rootHolder, root);
    const UIRect* own = object.GetComponent<UIRect>();
    // An object without a UIRect passes its parent's rectangle on unchanged.
    return own ? own->Place(parent) : parent;
}

}  // namespace

bool CanvasRectOf(const GameObject& object, Rect& rect, const Canvas** canvas) {
    const GameObject* holder = nullptr;
    const Canvas* root = RootCanvasOf(object, &holder);
    if (!root) return false;
    rect = RectDown(object, *holder, *root);
    if (canvas) *canvas = root;
    return true;
}

// Takes the bounds of all four projected corners, because a canvas seen at an angle does not stay
// an upright rectangle. One corner that fails to project or has no positive depth fails the whole
// call and leaves `rect` untouched.
bool ScreenRectOf(const GameObject& object, Rect& rect) {
    const Canvas* canvas = nullptr;
    Rect local;
    if (!CanvasRectOf(object, local, &canvas)) return false;
    const Vec2 corners[4] = {local.Min(), {local.x + local.width, local.y}, local.Max(),
                             {local.x, local.y + local.height}};
    Vec2 lo{0, 0}, hi{0, 0};
    for (int i = 0; i < 4; ++i) {
        Vec3 s;
        if (!canvas->CanvasToScreen(corners[i], s) || s.z <= 0) return false;
        // The first corner seeds both bounds; starting from 0,0 would pull the screen's origin
        // into the result.
        lo = i == 0 ? Vec2{s.x, s.y} : Vec2{std::min(lo.x, s.x), std::min(lo.y, s.y)};
        hi = i == 0 ? Vec2{s.x, s.y} : Vec2{std::max(hi.x, s.x), std::max(hi.y, s.y)};
    }
    rect = {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
    return true;
}

namespace uilayout {

namespace {
void ApplyGroup(Node& node, const GameObject& object) {
    if (const CanvasGroup* group = Live<CanvasGroup>(object)) {
        node.alpha *= group->alpha;
        // Once a group above has switched a flag off, no group below can switch it back on. Alphas
        // multiply, so 0.5 inside 0.5 gives 0.25.
        node.interactable = node.interactable && group->interactable;
        node.blocksRaycasts = node.blocksRaycasts && group->blocksRaycasts;
    }
}
}  // namespace

Node Descend(const Node& parent, GameObject& object) {
    Node node = parent;
    node.object = &object;
    if (const UIRect* own = object.GetComponent<UIRect>()) node.rect = own->Place(parent.rect);
    ApplyGroup(node, object);
    return node;
}

Node RootNode(const Canvas& canvas) {
    Node node;
    node.object = canvas.gameObject();
    node.rect = canvas.RootRect();
    ApplyGroup(node, *node.object);
    return node;
}

}  // namespace uilayout

}  // namespace platform
