#include "platform/ui/InputField.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "support/WorldFixture.h"

using namespace platform;

namespace {

class InputFieldTest : public WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        Input::Reset();
        EventSystem::Reset();
        _savedWidth = Screen::Width();
        _savedHeight = Screen::Height();
        Screen::SetSize(800, 600);
        canvas = World::CreateObject("Canvas");
        canvas->AddComponent<Canvas>();
    }
    void TearDown() override {
        Input::Reset();
        EventSystem::Reset();
        Screen::SetSize(_savedWidth, _savedHeight);
        WorldFixture::TearDown();
    }

    // A field with its text child, at `x` along the bottom of the screen.
    InputField* MakeField(const std::string& name, float x, int limit = 0) {
        GameObject* o = Box(canvas, name, {x, 0}, {200, 40});
        o->AddComponent<Image>();
        auto* field = o->AddComponent<InputField>();
        field->characterLimit = limit;
        GameObject* label = Box(o, "Text", {0, 0}, {200, 40});
        field->textComponent = label->AddComponent<Text>();
        label->GetComponent<Text>()->raycastTarget = false;
        return field;
    }

    static GameObject* Box(GameObject* parent, const std::string& name, Vec2 position,
                           Vec2 size) {
        GameObject* o = World::CreateObject(name);
        o->SetParent(parent, false);
        auto* r = o->AddComponent<UIRect>();
        r->anchorMin = r->anchorMax = r->pivot = {0, 0};
        r->anchoredPosition = position;
        r->sizeDelta = size;
        return o;
    }

    static void ClickAt(Vec2 at) {
        Input::SetMousePosition(at);
        Input::SetMouseButton(0, true);
        World::Step(Time::kFixedDelta);
        Input::SetMouseButton(0, false);
        World::Step(Time::kFixedDelta);
    }

    GameObject* canvas = nullptr;

private:
    int _savedWidth = 0, _savedHeight = 0;
};

// What typing does to the text. Each step is typed text, or "\b" for Backspace and "\n" for
// Enter, sent the way the window sends them.
TEST_F(InputFieldTest, EditingRules) {
    struct Case {
        const char* what;
        int limit;
        std::vector<std::string> steps;
        std::string text;
        bool focused;
    };
    const Case cases[] = {
        {"typed text adds up in order", 0, {"1", "27.0", ".0.1"}, "127.0.0.1", true},
        {"control codes and non-ASCII bytes are dropped", 0,
         {"a\tb", "\x7f", "\xc3\xa9", "\r", "c~ "}, "abc~ ", true},
        {"the limit cuts a long paste", 5, {"123456789"}, "12345", true},
        {"the limit holds once reached", 3, {"ab", "cd", "e"}, "abc", true},
        {"backspace takes the last character, and nothing from an empty text", 0,
         {"ab", "\b", "\b", "\b", "x"}, "x", true},
        {"erasing makes room under the limit again", 2, {"ab", "\b", "z"}, "az", true},
        {"no limit given is the default limit", 0, {std::string(100, 'x')},
         std::string(InputField::kDefaultCharacterLimit, 'x'), true},
        {"enter ends the typing: later keys do nothing", 0, {"ab", "\n", "c", "\b"}, "ab",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        InputField* field = MakeField("Field", 0, c.limit);
        field->Focus();
        for (const std::string& step : c.steps) {
            if (step == "\b") {
                InputField::PressKey(InputField::EditKey::Backspace);
            } else if (step == "\n") {
                InputField::PressKey(InputField::EditKey::Enter);
            } else {
                InputField::TypeText(step);
            }
        }
        EXPECT_EQ(field->text, c.text);
        EXPECT_EQ(field->IsFocused(), c.focused);
        World::Destroy(field->gameObject());
        World::Step(Time::kFixedDelta);
    }
}

// Scene data and code that set the text keep to the same rules as typing.
TEST_F(InputFieldTest, GivenTextKeepsTheRules) {
    GameObject* o = Box(canvas, "Field", {0, 0}, {200, 40});
    auto* field = o->AddComponent<InputField>();
    field->characterLimit = 4;
    field->SetText("a\nbcdef");
    EXPECT_EQ(field->text, "abcd");
    std::vector<std::string> told;
    field->valueChanged.Add([&](const std::string& text) { told.push_back(text); });
    field->SetText("abcd");  // no change: nobody is told
    field->Focus();
    InputField::TypeText("e");  // full: no change either
    InputField::PressKey(InputField::EditKey::Backspace);
    InputField::TypeText("\x01");
    EXPECT_EQ(told, (std::vector<std::string>{"abc"}));
}

// A click gives a field the keyboard, a click on another moves it there, and a click anywhere
// else (or the field going away) ends it; only the field with the keyboard takes typing.
TEST_F(InputFieldTest, TheClickedFieldTakesTheTyping) {
    InputField* address = MakeField("Address", 0);
    InputField* port = MakeField("Port", 300);
    Text* shown = address->textComponent.Get();

    InputField::TypeText("lost");  // nobody has the keyboard yet
    ClickAt({100, 20});
    ASSERT_TRUE(address->IsFocused());
    InputField::TypeText("<b>host");
    EXPECT_EQ(address->text, "<b>host");
    // Shown as typed, with a caret, and never read as a style tag.
    World::Step(Time::kFixedDelta);
    EXPECT_EQ(shown->text, "<b>host|");
    EXPECT_EQ(shown->DisplayText(), "<b>host|");

    ClickAt({400, 20});
    EXPECT_FALSE(address->IsFocused());
    EXPECT_TRUE(port->IsFocused());
    EXPECT_EQ(shown->text, "<b>host");
    InputField::TypeText("99");

    ClickAt({700, 500});  // empty screen
    EXPECT_EQ(InputField::Focused(), nullptr);
    InputField::TypeText("1");
    EXPECT_EQ(port->text, "99");

    ClickAt({400, 20});
    port->gameObject()->SetActive(false);
    EXPECT_EQ(InputField::Focused(), nullptr);
    port->gameObject()->SetActive(true);
    InputField::TypeText("1");
    EXPECT_EQ(port->text, "99");

    // A locked field takes no typing, and a click does not give it the keyboard.
    address->Focus();
    address->interactable = false;
    EXPECT_EQ(InputField::Focused(), nullptr);
    InputField::TypeText("x");
    EXPECT_EQ(address->text, "<b>host");
    ClickAt({100, 20});
    EXPECT_EQ(InputField::Focused(), nullptr);
}

}  // namespace
