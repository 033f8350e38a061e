/*
 * Holds the behaviour of the interactive controls and the calls they make when used. Pointer
 * handlers change a control's state through its setter, which updates the visuals first and then
 * tells the listeners: the bindings stored as data, followed by the code event. The WithoutNotify
 * setters skip that last step. Bindings are resolved by component and method name at each call,
 * and a binding that cannot be resolved is logged and dropped. Dropdowns also share one slot that
 * names the open list.
 */
#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/ui/UI.h"
#include "platform/ui/UILayout.h"

namespace platform {

namespace {

std::string SenderName(const Component& sender) {
    return sender.TypeName() + " '" + (sender.gameObject() ? sender.name() : std::string("?")) +
           "'";
}

// Compares registry entries by address, so a component matches on its exact registered type and
// not through a base type. The first match in component order wins, and components waiting for
// destruction are passed over.
Component* FindComponentOfType(const GameObject& target, const TypeInfo& type) {
    for (const auto& c : target.Components()) {
        if (!c->IsDestroyPending() && TypeRegistry::Of(*c) == &type) return c.get();
    }
    return nullptr;
}

// Resolves target, component type, component and method in that order, and logs the first step
// that fails. A stored text argument takes precedence over the value of the event.
void Call(const MethodBinding& binding, const Component& sender, std::optional<float> value) {
    const auto fail = [&](const std::string& why) {
        Log::Error(SenderName(sender) + ": cannot call '" + binding.method + "': " + why);
    };
    GameObject* target = binding.target.Get();
    if (!target) return fail("its target object is gone");
    const TypeInfo* type = TypeRegistry::Find(binding.component);
    if (!type) return fail("no component type '" + binding.component + "'");
    Component* component = FindComponentOfType(*target, *type);
    if (!component) return fail("'" + target->name + "' has no " + type->name + " component");
    const char* name = binding.method.c_str();
    if (binding.argument) {
        if (const auto* method = type->FindTextMethod(binding.method)) {
            World::Dispatch(*component, name, [&] { (*method)(*component, *binding.argument); });
            return;
        }
        // A binding with a text never falls back to a method without one, even if the names agree.
        return fail(type->name + " has no method '" + binding.method + "' that takes a text");
    }
    // A method that takes the value is preferred, but a missing one is no error: the lookup goes
    // on to a method of that name without parameters, so a slider can call a plain method too.
    if (value) {
        if (const auto* method = type->FindValueMethod(binding.method)) {
            World::Dispatch(*component, name, [&] { (*method)(*component, *value); });
            return;
        }
    }
    if (const auto* method = type->FindMethod(binding.method)) {
        World::Dispatch(*component, name, [&] { (*method)(*component); });
        return;
    }
    fail(type->name + " on '" + target->name + "' has no method '" + binding.method + "'");
}

// A callback may change the list it was called from; the click goes on with the list it had.
void CallAll(const std::vector<MethodBinding>& bindings, const Component& sender,
             std::optional<float> value) {
    if (bindings.empty()) return;
    // The copy also keeps the method name and argument alive while Call uses them by pointer and
    // reference.
    const std::vector<MethodBinding> snapshot = bindings;
    for (const MethodBinding& b : snapshot) Call(b, sender, value);
}

}  // namespace

void CallBindings(const std::vector<MethodBinding>& bindings, const Component& sender) {
    CallAll(bindings, sender, std::nullopt);
}

void CallBindings(const std::vector<MethodBinding>& bindings, const Component& sender,
                  float value) {
    CallAll(bindings, sender, value);
}

// Needs the control's own flag, an active and enabled component, and no enabled CanvasGroup that
// forbids interaction on this object or any ancestor. The walk goes up to the top of the hierarchy
// and does not stop at a canvas.
bool Selectable::IsInteractable() const {
    if (!interactable || !IsActiveAndEnabled()) return false;
    for (const GameObject* o = gameObject(); o; o = o->Parent()) {
        const CanvasGroup* group = uilayout::Live<CanvasGroup>(*o);
        if (group && !group->interactable) return false;
    }
    return true;
}

// ---- Button -----------------------------------------------------------------------------

void Button::Press() {
    CallBindings(onClick, *this);
    clicked.Invoke();
}

void Button::OnPointerClick() { Press(); }

// ---- EventTrigger -----------------------------------------------------------------------

void EventTrigger::OnPointerDown(Vec2 /*canvasPoint*/) {
    // Set before the bindings run, so a release that arrives during them still counts as the end
    // of this press.
    _held = true;
    CallBindings(pointerDown, *this);
}

void EventTrigger::OnPointerUp() {
    // A release without a press before it is ignored, and a second release does not call the
    // bindings again.
    if (!_held) return;
    _held = false;
    CallBindings(pointerUp, *this);
}

// ---- Slider -----------------------------------------------------------------------------

float Slider::Constrain(float v) const {
    // The limits may be given in either order; std::clamp requires the lower one first.
    const float lo = std::min(minValue, maxValue);
    const float hi = std::max(minValue, maxValue);
    v = std::clamp(v, lo, hi);
    return wholeNumbers ? std::round(v) : v;
}

void Slider::SetValueWithoutNotify(float newValue) {
    value = Constrain(newValue);
    UpdateVisuals();
}

void Slider::SetValue(float newValue) {
    // Compares after constraining, so dragging beyond an end that is already reached notifies
    // nobody. With limits 0 and 10 and the value at 10, a request for 12 becomes 10 and returns
    // here.
    const float constrained = Constrain(newValue);
    if (constrained == value) return;
    SetValueWithoutNotify(constrained);
    CallBindings(onValueChanged, *this, value);
    valueChanged.Invoke(value);
}

float Slider::NormalizedValue() const {
    // Equal limits would divide by zero below. Reversed limits work, since both differences change
    // sign: from 10 to 0, a value of 2 gives -8 / -10 = 0.8.
    if (maxValue == minValue) return 0;
    return Mathf::Clamp01((value - minValue) / (maxValue - minValue));
}

void Slider::SetNormalizedValue(float normalized) {
    SetValue(minValue + (maxValue - minValue) * Mathf::Clamp01(normalized));
}

// Brings a stored value into range at the start without telling the listeners.
void Slider::Awake() { SetValueWithoutNotify(value); }

// Game code sets value and maxValue directly too; the fill and handle catch up once a frame.
void Slider::LateUpdate() { UpdateVisuals(); }

void Slider::OnPointerDown(Vec2 canvasPoint) { SetFromPointer(canvasPoint); }

void Slider::OnDrag(Vec2 canvasPoint) { SetFromPointer(canvasPoint); }

void Slider::SetFromPointer(Vec2 canvasPoint) {
    Rect rect;
    if (!CanvasRectOf(*gameObject(), rect) || rect.width <= 0) return;
    // Only x matters. For a rectangle at x 100 and 200 wide, a pointer at 150 gives 0.25; with
    // limits 0 and 10 that is 2.5, which wholeNumbers rounds to 3.
    SetNormalizedValue((canvasPoint.x - rect.x) / rect.width);
}

// Moves only the x anchors, as fractions of the parent rectangle: the fill spans 0 to n and the
// handle's anchors meet at n. Offsets and sizes set on those rectangles stay as they are.
void Slider::UpdateVisuals() {
    const float n = NormalizedValue();
    if (UIRect* fill = fillRect.Get()) {
        fill->anchorMin.x = 0;
        fill->anchorMax.x = n;
    }
    if (UIRect* handle = handleRect.Get()) {
        handle->anchorMin.x = n;
        handle->anchorMax.x = n;
    }
}

// ---- Toggle -----------------------------------------------------------------------------

void Toggle::SetIsOnWithoutNotify(bool on) {
    isOn = on;
    UpdateVisuals();
}

void Toggle::SetIsOn(bool on) {
    if (on == isOn) return;
    SetIsOnWithoutNotify(on);
    // Bindings carry floats, so the state travels as 1 or 0, while the code event below gets the
    // bool.
    CallBindings(onValueChanged, *this, on ? 1.0f : 0.0f);
    valueChanged.Invoke(on);
}

void Toggle::Awake() { UpdateVisuals(); }

void Toggle::LateUpdate() { UpdateVisuals(); }

void Toggle::OnPointerClick() { SetIsOn(!isOn); }

void Toggle::UpdateVisuals() {
    // Enables or disables only the graphic component, so the object that carries it stays active.
    if (Graphic* mark = graphic.Get()) mark->SetEnabled(isOn);
}

// ---- Dropdown ---------------------------------------------------------------------------

namespace uilayout {
namespace {
Ref<Dropdown>& OpenOne() {
    static Ref<Dropdown> open;
    return open;
}
}  // namespace

Dropdown* OpenDropdown() { return OpenOne().Get(); }
void SetOpenDropdown(Dropdown* dropdown) { OpenOne() = dropdown; }
}  // namespace uilayout

void Dropdown::SetValueWithoutNotify(int index) {
    // With no options `last` is 0, which keeps the clamp range valid and the value at 0; the
    // caption is then empty.
    const int last = std::max(0, static_cast<int>(options.size()) - 1);
    value = std::clamp(index, 0, last);
    UpdateCaption();
}

void Dropdown::SetValue(int index) {
    const int before = value;
    SetValueWithoutNotify(index);
    // The comparison comes after clamping, so an index past the end notifies only if it really
    // moves the choice.
    if (value == before) return;
    CallBindings(onValueChanged, *this, static_cast<float>(value));
    valueChanged.Invoke(value);
}

void Dropdown::Show() {
    Dropdown* open = uilayout::OpenDropdown();
    // Closes the other list before this one takes the slot, so the other's _expanded flag does not
    // stay set.
    if (open && open != this) open->Hide();
    _expanded = true;
    uilayout::SetOpenDropdown(this);
}

void Dropdown::Hide() {
    _expanded = false;
    // Clears the slot only if it is this dropdown's own; OnDisable calls Hide on closed dropdowns
    // too, and they must not close another's list.
    if (uilayout::OpenDropdown() == this) uilayout::SetOpenDropdown(nullptr);
}

Rect Dropdown::OptionRect(int index) const {
    Rect box;
    if (!CanvasRectOf(*gameObject(), box)) return {};
    // Rows hang below the box, with y growing upwards. For a box at y 100 and 30 high, row 0
    // starts at y 70 and row 1 at 40.
    return {box.x, box.y - static_cast<float>(index + 1) * box.height, box.width, box.height};
}

namespace {

// How bright a colour looks (0 black .. 1 white).
float Luminance(const Color& c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; }

constexpr float kReadableContrast = 0.45f;  // luminance apart that a label needs
constexpr float kChosenRowShift = 0.2f;     // how far the chosen row moves towards contrast

}  // namespace

// Rows take the colour of the box's Image, or white without one. The chosen row is shifted by a
// fifth towards the far end: white becomes 0.8 grey and black becomes 0.2 grey.
Color Dropdown::OptionColor(int index) const {
    const Image* box = gameObject()->GetComponent<Image>();
    Color row = box ? box->color : Color{1, 1, 1, 1};
    row.a = 1;  // the list hides what lies under it
    if (index != value) return row;
    // Lighter on a dark list, darker on a light one.
    const float target = Luminance(row) < 0.5f ? 1.0f : 0.0f;
    row.r = Mathf::Lerp(row.r, target, kChosenRowShift);
    row.g = Mathf::Lerp(row.g, target, kChosenRowShift);
    row.b = Mathf::Lerp(row.b, target, kChosenRowShift);
    return row;
}

// One text colour serves all rows, so it must stand out from both the lightest and the darkest. On
// white rows with a 0.8 chosen row, a caption of luminance 0.2 is 0.6 away at the nearest and is
// kept; one of 0.5 is only 0.3 away and gives way to dark grey.
Color Dropdown::OptionTextColor() const {
    const Text* caption = captionText.Get();
    float lightest = 0, darkest = 1;
    // Runs at least once, so an empty list still measures a real row colour instead of keeping the
    // starting bounds.
    for (int i = 0; i < std::max(1, static_cast<int>(options.size())); ++i) {
        const float l = Luminance(OptionColor(i));
        lightest = std::max(lightest, l);
        darkest = std::min(darkest, l);
    }
    if (caption) {
        const float l = Luminance(caption->color);
        if (std::min(std::fabs(l - lightest), std::fabs(l - darkest)) >= kReadableContrast) {
            return caption->color;
        }
    }
    return (lightest + darkest) * 0.5f < 0.5f ? Color{1, 1, 1, 1} : Color{0.1f, 0.1f, 0.1f, 1};
}

void Dropdown::Awake() { SetValueWithoutNotify(value); }

void Dropdown::LateUpdate() { UpdateCaption(); }

// A disabled dropdown must give up the shared slot, or its list would still count as the open one.
void Dropdown::OnDisable() { Hide(); }

void Dropdown::OnPointerClick() {
    if (_expanded) {
        Hide();
    } else {
        Show();
    }
}

void Dropdown::UpdateCaption() {
    Text* caption = captionText.Get();
    if (!caption) return;
    // Checked here as well because options can shrink after the value was set, and LateUpdate
    // comes through here without clamping.
    const bool valid = value >= 0 && value < static_cast<int>(options.size());
    caption->text = valid ? options[static_cast<std::size_t>(value)] : std::string();
}

}  // namespace platform
