/*
 * Makes the interface's component types known to the type registry by name and ties the interface
 * into the frame. RegisterUITypes is the way in: it runs three file-local helpers, for layout,
 * graphics and widgets, each of which pairs field names with member pointers. It then adds one
 * fixed-step hook for input and one overlay pass for drawing. Two name tables, built on first use,
 * give the enum values of the canvas and text types their text form.
 */
#include "platform/core/World.h"
#include "platform/render/Render.h"
#include "platform/ui/FigureImage.h"
#include "platform/ui/InputField.h"
#include "platform/ui/TabMarker.h"
#include "platform/ui/UI.h"

namespace platform {

// The vector is a function-local static, so it is built on the first call and the returned
// reference stays valid for later callers.
const std::vector<std::string>& EnumNames<CanvasRenderMode>::Get() {
    static const std::vector<std::string> names = {"ScreenSpaceOverlay", "WorldSpace"};
    return names;
}

// The names run row by row, left to right within a row, so a name's index is row * 3 + column:
// "MiddleRight" is row 1, column 2, index 5. Inserting or reordering a name shifts the index of
// those after it.
const std::vector<std::string>& EnumNames<TextAnchor>::Get() {
    static const std::vector<std::string> names = {
        "UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter",
        "MiddleRight", "LowerLeft", "LowerCenter", "LowerRight"};
    return names;
}

namespace {

// The string is the registered name and the member pointer is where the value lives. Renaming a
// C++ member leaves the registered name as it was unless the string is changed too.
void RegisterLayout() {
    TypeRegistry::Register<UIRect>("UIRect")
        .Field("anchorMin", &UIRect::anchorMin)
        .Field("anchorMax", &UIRect::anchorMax)
        .Field("pivot", &UIRect::pivot)
        .Field("anchoredPosition", &UIRect::anchoredPosition)
        .Field("sizeDelta", &UIRect::sizeDelta);
    TypeRegistry::Register<Canvas>("Canvas")
        .Field("renderMode", &Canvas::renderMode)
        .Field("scaleWithScreenSize", &Canvas::scaleWithScreenSize)
        .Field("referenceResolution", &Canvas::referenceResolution)
        .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight);
    TypeRegistry::Register<CanvasGroup>("CanvasGroup")
        .Field("alpha", &CanvasGroup::alpha)
        .Field("interactable", &CanvasGroup::interactable)
        .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
}

void RegisterGraphics() {
    TypeRegistry::Register<Text>("Text")
        .Field("text", &Text::text)
        .Field("fontSize", &Text::fontSize)
        .Field("color", &Text::color)
        .Field("alignment", &Text::alignment)
        .Field("richText", &Text::richText)
        .Field("raycastTarget", &Text::raycastTarget);
    TypeRegistry::Register<Image>("Image")
        .Field("sprite", &Image::sprite)
        .Field("color", &Image::color)
        .Field("fillAmount", &Image::fillAmount)
        .Field("preserveAspect", &Image::preserveAspect)
        .Field("raycastTarget", &Image::raycastTarget);
    TypeRegistry::Register<FigureImage>("FigureImage")
        .Field("look", &FigureImage::look)
        .Field("yaw", &FigureImage::yaw)
        .Field("sprite", &FigureImage::sprite)
        .Field("color", &FigureImage::color)
        .Field("raycastTarget", &FigureImage::raycastTarget);
    TypeRegistry::Register<Outline>("Outline")
        .Field("effectColor", &Outline::effectColor)
        .Field("effectDistance", &Outline::effectDistance);
}

// Callbacks such as onClick and onValueChanged are registered as fields in the same way as plain
// values.
void RegisterWidgets() {
    TypeRegistry::Register<Button>("Button")
        .Field("interactable", &Button::interactable)
        .Field("onClick", &Button::onClick);
    TypeRegistry::Register<EventTrigger>("EventTrigger")
        .Field("interactable", &EventTrigger::interactable)
        .Field("pointerDown", &EventTrigger::pointerDown)
        .Field("pointerUp", &EventTrigger::pointerUp);
    TypeRegistry::Register<Slider>("Slider")
        .Field("interactable", &Slider::interactable)
        .Field("minValue", &Slider::minValue)
        .Field("maxValue", &Slider::maxValue)
        .Field("value", &Slider::value)
        .Field("wholeNumbers", &Slider::wholeNumbers)
        .Field("onValueChanged", &Slider::onValueChanged)
        .Field("fillRect", &Slider::fillRect)
        .Field("handleRect", &Slider::handleRect);
    TypeRegistry::Register<Toggle>("Toggle")
        .Field("interactable", &Toggle::interactable)
        .Field("isOn", &Toggle::isOn)
        .Field("onValueChanged", &Toggle::onValueChanged)
        .Field("graphic", &Toggle::graphic);
    TypeRegistry::Register<Dropdown>("Dropdown")
        .Field("interactable", &Dropdown::interactable)
        .Field("options", &Dropdown::options)
        .Field("value", &Dropdown::value)
        .Field("onValueChanged", &Dropdown::onValueChanged)
        .Field("captionText", &Dropdown::captionText);
    // These two types register themselves through their own static functions, so their field lists
    // are not kept here.
    TabMarker::Register();
    InputField::Register();
}

}  // namespace

// A repeated call runs the three helpers again, but the hook and the pass are added just once,
// because static locals are initialised only the first time control reaches them.
void RegisterUITypes() {
    RegisterLayout();
    RegisterGraphics();
    RegisterWidgets();
    // Before Update, so the game's Update sees this frame's clicks and IsPointerOverGameObject.
    static const int hook = World::AddFixedStepHook([](float) { EventSystem::Process(); });
    // Drawn over the 3D view whenever a window renders; headless runs never call it.
    static const int pass = Renderer::AddOverlayPass([] { UI::Draw(); });
    (void)hook;
    (void)pass;
}

}  // namespace platform
