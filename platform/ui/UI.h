#pragma once
// Interface widgets as scene objects: layout rectangles, canvases, texts, images, buttons,
// sliders, toggles, dropdowns, canvas groups and outlines; the event system that turns pointer
// presses into clicks and drags; and the 2D drawing pass. Everything but the drawing works
// headless, so tests read texts, colours and active panels and click through Input.
//
// Scene data (component and field names as registered by RegisterUITypes):
//   "Canvas":      { "renderMode": "ScreenSpaceOverlay" | "WorldSpace", "scaleWithScreenSize",
//                    "referenceResolution": [w, h], "matchWidthOrHeight" }
//   "UIRect":      { "anchorMin": [x, y], "anchorMax", "pivot", "anchoredPosition", "sizeDelta" }
//   "Button":      { "interactable", "onClick": [ { "target": "Canvas/Menu",
//                    "component": "MenuController", "method": "OnPlay" } ] }
//   "Slider":      { "minValue", "maxValue", "value", "wholeNumbers", "onValueChanged",
//                    "fillRect", "handleRect" }   (bindings receive the value)
//   "Toggle":      { "isOn", "onValueChanged", "graphic" }   (bindings receive the state)
//   "Dropdown":    { "options": ["a", "b"], "value", "onValueChanged", "captionText" }
//   "Text", "Image", "CanvasGroup", "Outline": their public fields below.
//
// Coordinates: screen points are pixels with the origin bottom-left (as Input gives them).
// A canvas has its own units: for an overlay canvas one unit is ScaleFactor() pixels; for a
// world-space canvas one unit is one unit of the canvas object's local plane (x right, y up).
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/TypeRegistry.h"

namespace platform {

class Canvas;
class UIRect;

enum class CanvasRenderMode { ScreenSpaceOverlay, WorldSpace };

enum class TextAnchor {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight
};

template <>
struct EnumNames<CanvasRenderMode> {
    static const std::vector<std::string>& Get();
};
template <>
struct EnumNames<TextAnchor> {
    static const std::vector<std::string>& Get();
};

// An axis-aligned rectangle; (x, y) is its lower-left corner.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;

    Vec2 Min() const { return {x, y}; }
    Vec2 Max() const { return {x + width, y + height}; }
    Vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    bool Contains(Vec2 p) const {
        return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
    }
    bool operator==(const Rect&) const = default;
};

// C++ callbacks of a widget, for game code (scene data uses method bindings instead).
template <class... Args>
class Listeners {
public:
    // Returns an id for Remove.
    int Add(std::function<void(Args...)> listener) {
        _entries.emplace_back(_nextId, std::move(listener));
        return _nextId++;
    }
    void Remove(int id) {
        std::erase_if(_entries, [id](const auto& e) { return e.first == id; });
    }
    void Clear() { _entries.clear(); }
    std::size_t Count() const { return _entries.size(); }
    // Calls the listeners added before the call; changes made meanwhile count from the next.
    void Invoke(Args... args) const {
        if (_entries.empty()) return;
        auto snapshot = _entries;
        for (const auto& e : snapshot) e.second(args...);
    }

private:
    std::vector<std::pair<int, std::function<void(Args...)>>> _entries;
    int _nextId = 1;
};

// Calls each binding's method by name: with `value` when the method takes a number (a
// registered void(float), void(int) or void(bool)), else its no-argument method. Unknown
// targets, components and methods are logged with `sender` and skipped; a method that throws
// is logged and the others still run.
void CallBindings(const std::vector<MethodBinding>& bindings, const Component& sender);
void CallBindings(const std::vector<MethodBinding>& bindings, const Component& sender,
                  float value);

// ---- Layout -----------------------------------------------------------------------------

// Where an object sits inside its parent's rectangle. An interface object without a UIRect
// fills its parent's rectangle.
class UIRect : public Component {
public:
    Vec2 anchorMin{0.5f, 0.5f};  // corners of the anchor box, as fractions of the parent
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};      // the point of this rectangle that anchoredPosition places
    Vec2 anchoredPosition;       // pivot's offset from its place in the anchor box
    Vec2 sizeDelta{100, 100};    // size beyond the anchor box (the size, when anchors meet)

    // This rectangle inside `parent` (both in canvas units).
    Rect Place(const Rect& parent) const;
};

// The rectangle of `object` in the units of its canvas, and that canvas (the outermost enabled
// Canvas above or on it). False when the object is under no canvas.
bool CanvasRectOf(const GameObject& object, Rect& rect, const Canvas** canvas = nullptr);
// The bounding rectangle on screen (pixels, origin bottom-left) of `object`; for a world-space
// canvas, of its projection by the main camera. False when it is under no canvas or cannot be
// seen (world space without a main camera, or behind it).
bool ScreenRectOf(const GameObject& object, Rect& rect);

// The root of an interface: its children are laid out in its rectangle and drawn over the 3D
// view (overlay) or in the 3D world (world space).
class Canvas : public Component {
public:
    CanvasRenderMode renderMode = CanvasRenderMode::ScreenSpaceOverlay;
    // Overlay: keep the layout of `referenceResolution` on any window size. Off, one canvas
    // unit is one pixel.
    bool scaleWithScreenSize = false;
    Vec2 referenceResolution{800, 600};
    // 0 scales with the width, 1 with the height; between, a blend in log space.
    float matchWidthOrHeight = 0;

    bool IsWorldSpace() const { return renderMode == CanvasRenderMode::WorldSpace; }
    // Pixels per canvas unit of an overlay canvas (1 in world space).
    float ScaleFactor() const;
    // The canvas's own rectangle in its units: the whole screen for an overlay; for world
    // space the size of its UIRect around its pivot at the object's origin.
    Rect RootRect() const;
    // A canvas point in screen pixels, and its depth in front of the main camera (overlay:
    // depth 1). False when world space has no main camera.
    bool CanvasToScreen(Vec2 point, Vec3& screen) const;
    // A screen point in canvas units. False when it does not meet the canvas (world space:
    // no main camera, or the ray runs parallel to or away from its plane).
    bool ScreenToCanvas(Vec2 screen, Vec2& point) const;

    // Enabled canvases with no canvas above them, overlay canvases last; each group in the
    // order the canvases were created. Later ones draw over and catch the pointer before
    // earlier ones.
    static const std::vector<Canvas*>& RootCanvases();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    std::uint64_t _order = 0;
};

// Fades and locks a whole branch: its alpha multiplies the colours of every descendant; with
// interactable off no widget in it responds; with blocksRaycasts off the pointer passes
// through the branch as if it were not there.
class CanvasGroup : public Component {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
};

// ---- Graphics ---------------------------------------------------------------------------

// Something drawn in a rectangle; with raycastTarget it catches the pointer (and blocks what
// lies under it).
class Graphic : public Component {
public:
    Color color;
    bool raycastTarget = true;
};

// A flat colour, or a picture tinted by the colour.
class Image : public Graphic {
public:
    // Picture by resource path under assets/textures ("UI/Button" is UI/Button.png there), or
    // a file path; empty draws the flat colour.
    std::string sprite;
    float fillAmount = 1;  // part shown, from the left
    bool preserveAspect = false;
};

// One stretch of text in a single style.
struct TextRun {
    std::string text;
    Color color;
    int size = 14;
    bool bold = false;
    bool operator==(const TextRun&) const = default;
};

class Text : public Graphic {
public:
    Text() { color = Color{0.2f, 0.2f, 0.2f, 1}; }

    std::string text;
    int fontSize = 14;  // canvas units
    TextAnchor alignment = TextAnchor::UpperLeft;
    // Reads <color=#RRGGBB> or <color=#RRGGBBAA>, <b> and <size=N> tags (and their closing
    // tags) as styling; off, tags are shown as written.
    bool richText = true;

    // The text as shown: without its style tags when richText is on.
    std::string DisplayText() const;
    // The runs of one style, as drawn.
    std::vector<TextRun> Runs() const;

    // Splits rich text into runs; tags it does not know, and unclosed '<', stay as text.
    static std::vector<TextRun> ParseRichText(std::string_view text, Color color, int size);
    static std::string StripRichText(std::string_view text);
};

// Draws the Image or Text on the same object a second time, around it, in another colour.
class Outline : public Component {
public:
    Color effectColor{0, 0, 0, 0.5f};
    Vec2 effectDistance{1, -1};  // canvas units
};

// ---- Widgets ----------------------------------------------------------------------------

// What the pointer can press: a widget responds while it, its object and every CanvasGroup
// above it allow interaction.
class Selectable : public Component {
public:
    bool interactable = true;

    bool IsInteractable() const;

    // Called by the event system. The point is in canvas units of the widget's canvas.
    virtual void OnPointerDown(Vec2 /*canvasPoint*/) {}
    virtual void OnDrag(Vec2 /*canvasPoint*/) {}
    virtual void OnPointerClick() {}
    // The press that reached OnPointerDown has ended: released anywhere, or cancelled.
    virtual void OnPointerUp() {}
};

class Button : public Selectable {
public:
    std::vector<MethodBinding> onClick;  // scene bindings, called by method name
    Listeners<> clicked;                 // code callbacks

    // Runs the click: bindings, then callbacks.
    void Press();
    void OnPointerClick() override;
};

// Tells its bindings when a press on it starts and when that press ends, wherever the pointer
// is then: hold-to-act buttons. A press that was on it when it was switched off ends then.
class EventTrigger : public Selectable {
public:
    std::vector<MethodBinding> pointerDown;
    std::vector<MethodBinding> pointerUp;

    void OnPointerDown(Vec2 canvasPoint) override;
    void OnPointerUp() override;
    void OnDisable() override { OnPointerUp(); }

private:
    bool _held = false;
};

class Slider : public Selectable {
public:
    float minValue = 0;
    float maxValue = 1;
    float value = 0;
    bool wholeNumbers = false;
    std::vector<MethodBinding> onValueChanged;
    Listeners<float> valueChanged;
    // Optional: the fill's right anchor and the handle's anchors follow the value.
    Ref<UIRect> fillRect;
    Ref<UIRect> handleRect;

    // Clamped to [minValue, maxValue] and rounded with wholeNumbers; tells the bindings and
    // callbacks when the value changes.
    void SetValue(float newValue);
    void SetValueWithoutNotify(float newValue);
    float NormalizedValue() const;
    void SetNormalizedValue(float normalized);

    void Awake() override;
    void LateUpdate() override;
    void OnPointerDown(Vec2 canvasPoint) override;
    void OnDrag(Vec2 canvasPoint) override;

private:
    float Constrain(float v) const;
    void SetFromPointer(Vec2 canvasPoint);
    void UpdateVisuals();
};

class Toggle : public Selectable {
public:
    bool isOn = true;
    std::vector<MethodBinding> onValueChanged;  // bindings receive 1 (on) or 0 (off)
    Listeners<bool> valueChanged;
    Ref<Graphic> graphic;  // optional check mark, enabled while on

    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);

    void Awake() override;
    void LateUpdate() override;
    void OnPointerClick() override;

private:
    void UpdateVisuals();
};

// A closed box that shows the chosen option; a click opens the list of options below it, a
// click on an option chooses it, and a click anywhere else closes the list.
class Dropdown : public Selectable {
public:
    std::vector<std::string> options;
    int value = 0;
    std::vector<MethodBinding> onValueChanged;  // bindings receive the option's index
    Listeners<int> valueChanged;
    Ref<Text> captionText;  // optional: shows the chosen option

    void SetValue(int index);
    void SetValueWithoutNotify(int index);
    bool IsExpanded() const { return _expanded; }
    void Show();
    void Hide();
    // The open list's rectangle of option `index`, in canvas units, below the box.
    Rect OptionRect(int index) const;
    // Colours of the open list: each row in the box's own colour (the background its caption
    // was chosen for), the chosen row set off from the others, and labels in the caption's
    // colour, unless that would not stand out from the rows (then black or white).
    Color OptionColor(int index) const;
    Color OptionTextColor() const;

    void Awake() override;
    void LateUpdate() override;
    void OnDisable() override;
    void OnPointerClick() override;

private:
    void UpdateCaption();
    bool _expanded = false;
};

// ---- Events -----------------------------------------------------------------------------

// Delivers the pointer to the widgets once a frame, before Update (a world fixed-step hook that
// RegisterUITypes installs). It reads every touch and the mouse (button 0), each as its own
// pointer, so a touch screen and a mouse work side by side. A press goes to the top-most raycast target under the pointer (later siblings
// are on top, later canvases over earlier ones, overlays over world space) and from there to
// the nearest widget on it or above it; releasing over the same widget clicks it; a pressed
// slider follows the pointer. Targets on inactive objects, disabled components or under a
// CanvasGroup with blocksRaycasts off are passed through. It uses no game time, so the
// interface works while the time scale is 0.
class EventSystem {
public:
    static constexpr int kMousePointer = -1;

    static void Process();
    // The pointer is over an interface element that catches it: the mouse, or with a touch
    // screen any current touch. As the event system saw it at the start of this frame (before
    // it delivered clicks), so a tap that closed a panel still counts as on the interface.
    static bool IsPointerOverGameObject();
    // The same for one touch by its finger id (kMousePointer: the mouse).
    static bool IsPointerOverGameObject(int pointerId);
    // The top-most object under a screen point that catches the pointer, or null.
    static GameObject* RaycastTop(Vec2 screenPoint);
    // Forgets presses, drags and open dropdowns (tests).
    static void Reset();
};

// ---- Drawing and test helpers -----------------------------------------------------------

class UI {
public:
    // The 2D pass: every canvas, world-space ones (through Camera::Main()) then overlays. The
    // renderer calls it after the 3D pass with a GL 3.3 core context current, the default
    // framebuffer bound and a viewport of Screen::Width() x Screen::Height().
    static void Draw();
    // Drops the textures, buffers and fonts of the 2D pass; the renderer calls it before its GL
    // context goes away. The next Draw makes them again.
    static void ReleaseGraphics();

    // Tests: presses and releases the pointer (the mouse, or touch finger 0 on a touch screen)
    // at the centre of the widget's screen rectangle, running one frame after each. False,
    // without a click, when the widget is not on screen.
    static bool Click(GameObject& widget);
};

// Registers the widgets, and hooks the UI's event system and 2D pass into the frame.
void RegisterUITypes();

}  // namespace platform
