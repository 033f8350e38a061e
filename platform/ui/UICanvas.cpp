/*
 * Keeps the list of enabled canvases and converts points between canvas units and screen pixels.
 * Awake numbers a canvas, OnEnable files it by that number and OnDisable takes it out;
 * RootCanvases filters this shared list afresh on each call. The Canvas conversion methods pick
 * the main camera for world space and hand over to the uilayout functions, which work with
 * whichever camera the caller passes.
 */
#include <algorithm>
#include <cmath>

#include "platform/render/Camera.h"
#include "platform/ui/UI.h"
#include "platform/ui/UILayout.h"

namespace platform {

namespace {

// Enabled canvases in creation order. Canvases join when enabled and leave when disabled
// (World::Clear disables everything it destroys), so the pointers never dangle.
struct CanvasList {
    std::vector<Canvas*> enabled;
    std::vector<Canvas*> roots;  // scratch for RootCanvases, reused every frame
    std::uint64_t nextOrder = 1;
};

CanvasList& Canvases() {
    static CanvasList list;
    return list;
}

bool HasCanvasAbove(const Canvas& canvas) {
    for (const GameObject* o = canvas.gameObject()->Parent(); o; o = o->Parent()) {
        if (uilayout::Live<Canvas>(*o)) return true;
    }
    return false;
}

}  // namespace

float Canvas::ScaleFactor() const {
    if (IsWorldSpace() || !scaleWithScreenSize) return 1;
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1;
    const float w = static_cast<float>(std::max(1, Screen::Width()));
    const float h = static_cast<float>(std::max(1, Screen::Height()));
    const float logWidth = std::log2(w / referenceResolution.x);
    const float logHeight = std::log2(h / referenceResolution.y);
    // Blending logarithms lets opposite stretches cancel: at 1600x300 against 800x600 the logs are
    // 1 and -1, so a match of 0.5 gives 2^0 = 1, where averaging the ratios 2 and 0.5 would give
    // 1.25.
    return std::exp2(Mathf::Lerp(logWidth, logHeight, matchWidthOrHeight));
}

Rect Canvas::RootRect() const {
    if (!IsWorldSpace()) {
        const float s = ScaleFactor();
        return {0, 0, static_cast<float>(Screen::Width()) / s,
                static_cast<float>(Screen::Height()) / s};
    }
    const UIRect* own = gameObject()->GetComponent<UIRect>();
    const Vec2 size = own ? own->sizeDelta : Vec2{100, 100};
    const Vec2 pivot = own ? own->pivot : Vec2{0.5f, 0.5f};
    // Puts the pivot at the local origin: size 200x100 with pivot (0.5, 0) spans x from -100 to
    // 100 and y from 0 to 100.
    return {-size.x * pivot.x, -size.y * pivot.y, size.x, size.y};
}

bool Canvas::CanvasToScreen(Vec2 point, Vec3& screen) const {
    return uilayout::CanvasToScreen(*this, IsWorldSpace() ? Camera::Main() : nullptr, point,
                                    screen);
}

bool Canvas::ScreenToCanvas(Vec2 screen, Vec2& point) const {
    return uilayout::ScreenToCanvas(*this, IsWorldSpace() ? Camera::Main() : nullptr, screen,
                                    point);
}

namespace uilayout {

bool CanvasToScreen(const Canvas& canvas, const Camera* camera, Vec2 point, Vec3& screen) {
    if (!canvas.IsWorldSpace()) {
        const float s = canvas.ScaleFactor();
        screen = {point.x * s, point.y * s, 1};
        return true;
    }
    if (!camera) return false;
    const Vec3 world = canvas.transform().TransformPoint({point.x, point.y, 0});
    screen = camera->WorldToScreenPoint(world);
    return true;
}

bool ScreenToCanvas(const Canvas& canvas, const Camera* camera, Vec2 screen, Vec2& point) {
    if (!canvas.IsWorldSpace()) {
        const float s = canvas.ScaleFactor();
        point = {screen.x / s, screen.y / s};
        return true;
    }
    if (!camera) return false;
    const Transform& t = canvas.transform();
    const Ray ray = camera->ScreenPointToRay(screen);
    const Vec3 normal = t.Forward();
    const float facing = Vec3::Dot(ray.direction, normal);
    // Near-parallel rays are turned away before the division by facing. Its sign is not tested, so
    // a canvas can be hit from either side.
    if (std::fabs(facing) < 1e-6f) return false;
    const float distance = Vec3::Dot(t.Position() - ray.origin, normal) / facing;
    if (distance < 0) return false;
    const Vec3 local = t.InverseTransformPoint(ray.origin + ray.direction * distance);
    point = {local.x, local.y};
    return true;
}

}  // namespace uilayout

const std::vector<Canvas*>& Canvas::RootCanvases() {
    CanvasList& list = Canvases();
    list.roots.clear();
    // World-space canvases are gathered first so that overlays end up last. The caller gets the
    // shared scratch list itself, which the next call refills.
    for (bool world : {true, false}) {
        for (Canvas* c : list.enabled) {
            if (c->IsWorldSpace() == world && !HasCanvasAbove(*c)) list.roots.push_back(c);
        }
    }
    return list.roots;
}

void Canvas::Awake() {
    if (_order == 0) _order = Canvases().nextOrder++;
}

void Canvas::OnEnable() {
    auto& enabled = Canvases().enabled;
    if (std::find(enabled.begin(), enabled.end(), this) != enabled.end()) return;
    // A canvas enabled again returns to its creation place: number 2 goes between 1 and 3. Awake
    // must have run by then, since an unset 0 sorts ahead of the numbered ones.
    auto at = std::upper_bound(enabled.begin(), enabled.end(), this, [](Canvas* a, Canvas* b) {
        return a->_order < b->_order;
    });
    enabled.insert(at, this);
}

void Canvas::OnDisable() { std::erase(Canvases().enabled, this); }

}  // namespace platform
