#include <algorithm>

#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/ui/InputField.h"
#include "platform/ui/UI.h"
#include "platform/ui/UILayout.h"

namespace platform {

namespace {

using uilayout::Live;
using uilayout::Node;

constexpr int kBlocker = -1;  // a press on an open dropdown's list, off its options

struct Hit {
    GameObject* object = nullptr;
    Vec2 point;  // canvas units of the canvas that was hit
};

// What one pointer pressed and has not released yet.
struct Pointer {
    int id = 0;
    bool down = false;
    Ref<Selectable> pressed;
    Ref<Dropdown> dropdown;  // pressed while this dropdown's list was open
    int option = kBlocker;
};

struct EventState {
    std::vector<Pointer> pointers;
    // Whether each pointer was over the interface when this frame's events started.
    std::vector<std::pair<int, bool>> over;
    std::int64_t overFrame = -1;
};

EventState& State() {
    static EventState state;
    return state;
}

bool CatchesPointer(const GameObject& object) {
    const Graphic* graphic = Live<Graphic>(object);
    return (graphic && graphic->raycastTarget) || Live<Selectable>(object);
}

Hit Raycast(Vec2 screen) {
    Hit top;
    const Camera* camera = nullptr;
    bool cameraFound = false;
    for (const Canvas* canvas : Canvas::RootCanvases()) {
        if (canvas->IsWorldSpace() && !cameraFound) {
            camera = Camera::Main();
            cameraFound = true;
        }
        Vec2 point;
        if (!uilayout::ScreenToCanvas(*canvas, camera, screen, point)) continue;
        uilayout::Walk(*canvas, [&](const Node& node) {
            if (!node.blocksRaycasts) return false;
            // Later in the walk is drawn later, so on top.
            if (node.rect.Contains(point) && CatchesPointer(*node.object)) {
                top = {node.object, point};
            }
            return true;
        });
    }
    return top;
}

// The widget that takes a press on `object`: on it or on the nearest object above it.
Selectable* HandlerOf(GameObject& object) {
    for (GameObject* o = &object; o; o = o->Parent()) {
        if (Selectable* s = Live<Selectable>(*o)) return s;
    }
    return nullptr;
}

bool PointInCanvasOf(const GameObject& object, Vec2 screen, Vec2& point) {
    Rect ignored;
    const Canvas* canvas = nullptr;
    return CanvasRectOf(object, ignored, &canvas) && canvas->ScreenToCanvas(screen, point);
}

int OptionAt(const Dropdown& dropdown, Vec2 screen) {
    Vec2 point;
    if (!PointInCanvasOf(*dropdown.gameObject(), screen, point)) return kBlocker;
    for (int i = 0; i < static_cast<int>(dropdown.options.size()); ++i) {
        if (dropdown.OptionRect(i).Contains(point)) return i;
    }
    return kBlocker;
}

bool OverInterface(Vec2 screen) {
    return uilayout::OpenDropdown() != nullptr || Raycast(screen).object != nullptr;
}

Pointer& PointerFor(int id) {
    auto& pointers = State().pointers;
    for (Pointer& p : pointers) {
        if (p.id == id) return p;
    }
    pointers.push_back(Pointer{id});
    return pointers.back();
}

void EndHold(const Pointer& p) {
    if (Selectable* pressed = p.pressed.Get()) pressed->OnPointerUp();
}

void Press(int id, Vec2 screen) {
    Pointer& p = PointerFor(id);
    EndHold(p);
    p = Pointer{id, true};
    // An open list takes the press wherever it lands: an option, or a click off it that closes it.
    if (Dropdown* open = uilayout::OpenDropdown()) {
        p.dropdown = open;
        p.option = OptionAt(*open, screen);
        return;
    }
    const Hit hit = Raycast(screen);
    Selectable* handler = hit.object ? HandlerOf(*hit.object) : nullptr;
    // A press anywhere but on the field that has the keyboard ends the typing there.
    if (InputField* typing = InputField::Focused(); typing && typing != handler) typing->Blur();
    if (!hit.object) return;
    // A widget that does not respond still swallows the press: nothing under it gets it.
    if (!handler || !handler->IsInteractable()) return;
    p.pressed = handler;
    handler->OnPointerDown(hit.point);
}

void Drag(int id, Vec2 screen) {
    Pointer& p = PointerFor(id);
    Selectable* pressed = p.pressed.Get();
    if (!p.down || !pressed || !pressed->IsInteractable()) return;
    Vec2 point;
    if (PointInCanvasOf(*pressed->gameObject(), screen, point)) pressed->OnDrag(point);
}

void Release(int id, Vec2 screen) {
    Pointer& p = PointerFor(id);
    const Pointer was = p;
    p = Pointer{id};
    if (!was.down) return;
    if (Dropdown* dropdown = was.dropdown.Get()) {
        const int option = OptionAt(*dropdown, screen);
        if (option != kBlocker && option == was.option) dropdown->SetValue(option);
        dropdown->Hide();
        return;
    }
    EndHold(was);
    Selectable* pressed = was.pressed.Get();
    if (!pressed || !pressed->IsInteractable()) return;
    const Hit hit = Raycast(screen);
    if (hit.object && HandlerOf(*hit.object) == pressed) pressed->OnPointerClick();
}

void Cancel(int id) {
    Pointer& p = PointerFor(id);
    const Pointer was = p;
    p = Pointer{id};
    EndHold(was);
}

void RecordOver(int id, Vec2 screen) { State().over.emplace_back(id, OverInterface(screen)); }

void ProcessTouches() {
    for (int i = 0; i < Input::TouchCount(); ++i) {
        const Touch t = Input::GetTouch(i);
        RecordOver(t.fingerId, t.position);
    }
    for (int i = 0; i < Input::TouchCount(); ++i) {
        const Touch t = Input::GetTouch(i);
        switch (t.phase) {
        case TouchPhase::Began: Press(t.fingerId, t.position); break;
        case TouchPhase::Moved:
        case TouchPhase::Stationary: Drag(t.fingerId, t.position); break;
        case TouchPhase::Ended:
            // A touch that began and ended between two frames is a tap.
            if (!PointerFor(t.fingerId).down) Press(t.fingerId, t.position);
            Release(t.fingerId, t.position);
            break;
        case TouchPhase::Canceled: Cancel(t.fingerId); break;
        }
    }
}

void ProcessMouse() {
    const Vec2 at = Input::MousePosition();
    RecordOver(EventSystem::kMousePointer, at);
    const int id = EventSystem::kMousePointer;
    if (Input::GetMouseButtonDown(0)) Press(id, at);
    if (Input::GetMouseButton(0)) Drag(id, at);
    if (Input::GetMouseButtonUp(0)) Release(id, at);
}

}  // namespace

void EventSystem::Process() {
    EventState& s = State();
    s.over.clear();
    s.overFrame = Time::FrameCount();
    // A machine may have a touch screen and a mouse at once: each works its own pointer.
    ProcessTouches();
    ProcessMouse();
}

// While fingers are down they are the pointer; otherwise the mouse is (a mouse resting over a
// button must not block a finger on the battlefield).
bool EventSystem::IsPointerOverGameObject() {
    if (Input::TouchCount() == 0) return IsPointerOverGameObject(kMousePointer);
    for (int i = 0; i < Input::TouchCount(); ++i) {
        if (IsPointerOverGameObject(Input::GetTouch(i).fingerId)) return true;
    }
    return false;
}

bool EventSystem::IsPointerOverGameObject(int pointerId) {
    const EventState& s = State();
    if (s.overFrame == Time::FrameCount()) {
        for (const auto& [id, over] : s.over) {
            if (id == pointerId) return over;
        }
    }
    // Not seen this frame yet (asked before the first frame, or a touch that came later).
    if (pointerId == kMousePointer) return OverInterface(Input::MousePosition());
    for (int i = 0; i < Input::TouchCount(); ++i) {
        const Touch t = Input::GetTouch(i);
        if (t.fingerId == pointerId) return OverInterface(t.position);
    }
    return false;
}

GameObject* EventSystem::RaycastTop(Vec2 screenPoint) { return Raycast(screenPoint).object; }

void EventSystem::Reset() {
    State() = EventState{};
    if (InputField* typing = InputField::Focused()) typing->Blur();
    if (Dropdown* open = uilayout::OpenDropdown()) open->Hide();
}

// ---- Test helper ------------------------------------------------------------------------

bool UI::Click(GameObject& widget) {
    Rect rect;
    if (!ScreenRectOf(widget, rect)) return false;
    const Vec2 at = rect.Center();
    if (Input::TouchSupported()) {
        Input::SetTouch(0, at, TouchPhase::Began);
        World::Step(Time::kFixedDelta);
        Input::SetTouch(0, at, TouchPhase::Ended);
        World::Step(Time::kFixedDelta);
    } else {
        Input::SetMousePosition(at);
        Input::SetMouseButton(0, true);
        World::Step(Time::kFixedDelta);
        Input::SetMouseButton(0, false);
        World::Step(Time::kFixedDelta);
    }
    return true;
}

}  // namespace platform
