#pragma once
// A one-line box the player types into: a click gives it the keyboard, typed characters go to
// the end of its text, Backspace takes the last one off, and Enter (or a press anywhere else)
// ends the typing. Only printable ASCII is kept (the game's font draws nothing else) and the
// text never grows past characterLimit.
//
// Scene data: "InputField": { "text": "127.0.0.1", "characterLimit": 64,
//                             "textComponent": "Canvas/Panel/Field/Text", "interactable" }
// The window hands typed text and the editing keys to the field that has the keyboard (tests
// make the same calls).
#include <string>
#include <string_view>

#include "platform/core/Object.h"
#include "platform/ui/UI.h"

namespace platform {

class InputField : public Selectable {
public:
    static void Register();

    static constexpr int kDefaultCharacterLimit = 64;

    std::string text;
    int characterLimit = kDefaultCharacterLimit;  // 1 or more; 0 or less is taken as the default
    Ref<Text> textComponent;  // shows the text, with a caret while the field has the keyboard
    Listeners<const std::string&> valueChanged;  // each edit: typed, erased or set

    enum class EditKey { Backspace, Enter };

    // The field with the keyboard, or null.
    static InputField* Focused();
    // Typed text (UTF-8) for the focused field; nothing happens without one.
    static void TypeText(std::string_view typed);
    static void PressKey(EditKey key);

    bool IsFocused() const { return Focused() == this; }
    void Focus();
    void Blur();

    // Editing as typing does it: keeps printable ASCII up to the limit.
    void Append(std::string_view typed);
    void Backspace();
    // Replaces the text under the same rules (scene code filling in a value).
    void SetText(std::string_view value);

    // What the text component shows.
    std::string Shown() const;

    void Awake() override;
    void LateUpdate() override;
    void OnDisable() override;
    void OnPointerClick() override;

private:
    std::size_t Limit() const;
    void ShowText();

    static inline Ref<InputField> _focused;
};

}  // namespace platform
