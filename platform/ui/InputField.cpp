#include "platform/ui/InputField.h"

#include <utility>

#include "platform/core/TypeRegistry.h"

namespace platform {

namespace {

bool Printable(char c) { return c >= ' ' && c <= '~'; }

// Adds the printable characters of `typed` to `into` while it is shorter than `limit`. Bytes of
// other characters (UTF-8 above ASCII, control codes) are dropped one by one.
void Keep(std::string& into, std::string_view typed, std::size_t limit) {
    for (char c : typed) {
        if (into.size() >= limit) return;
        if (Printable(c)) into += c;
    }
}

}  // namespace

void InputField::Register() {
    TypeRegistry::Register<InputField>("InputField")
        .Field("interactable", &InputField::interactable)
        .Field("text", &InputField::text)
        .Field("characterLimit", &InputField::characterLimit)
        .Field("textComponent", &InputField::textComponent);
}

InputField* InputField::Focused() {
    InputField* field = _focused.Get();
    // A field switched off or locked since it took the keyboard no longer takes typing.
    return field && field->IsInteractable() ? field : nullptr;
}

void InputField::TypeText(std::string_view typed) {
    if (InputField* field = Focused()) field->Append(typed);
}

void InputField::PressKey(EditKey key) {
    InputField* field = Focused();
    if (!field) return;
    if (key == EditKey::Backspace) field->Backspace();
    if (key == EditKey::Enter) field->Blur();
}

void InputField::Focus() {
    if (InputField* other = _focused.Get(); other && other != this) other->Blur();
    _focused = this;
    ShowText();
}

void InputField::Blur() {
    if (_focused.Get() != this) return;
    _focused = nullptr;
    ShowText();
}

std::size_t InputField::Limit() const {
    return static_cast<std::size_t>(characterLimit > 0 ? characterLimit : kDefaultCharacterLimit);
}

void InputField::Append(std::string_view typed) {
    const std::size_t before = text.size();
    Keep(text, typed, Limit());
    if (text.size() == before) return;
    ShowText();
    valueChanged.Invoke(text);
}

void InputField::Backspace() {
    if (text.empty()) return;
    text.pop_back();
    ShowText();
    valueChanged.Invoke(text);
}

void InputField::SetText(std::string_view value) {
    std::string kept;
    Keep(kept, value, Limit());
    if (kept == text) return;
    text = std::move(kept);
    ShowText();
    valueChanged.Invoke(text);
}

std::string InputField::Shown() const { return IsFocused() ? text + "|" : text; }

// Scene data is held to the same rules as typing.
void InputField::Awake() {
    const std::string given = std::exchange(text, std::string());
    Keep(text, given, Limit());
    ShowText();
}

// Game code may set text directly; the shown text catches up once a frame.
void InputField::LateUpdate() { ShowText(); }

void InputField::OnDisable() { Blur(); }

void InputField::OnPointerClick() { Focus(); }

void InputField::ShowText() {
    Text* shown = textComponent.Get();
    if (!shown) return;
    // Typed text is shown as typed: a '<' must not start a style tag.
    shown->richText = false;
    shown->text = Shown();
}

}  // namespace platform
