/*
 * Builds canvases and widgets in the World, feeds mouse and touch states into Input, runs frames
 * with World::Step and checks the rectangles, clicks, callbacks and texts that result. Screen
 * positions are window pixels counted from the lower-left corner. Most tests share one fixture,
 * which fixes the window at 800 by 600 and puts the static state back afterwards. Named bindings
 * end in a Receiver component, while callbacks added in code count clicks or collect values. The
 * text layout tests call the layout functions directly, and the drawing test renders into a hidden
 * window and reads its pixels.
 */
#include "platform/ui/UI.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/Window.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/data/Resources.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/Render.h"
#include "platform/ui/UITextLayout.h"
#include "platform/ui/UITextRaster.h"
#include "support/AssetsFixture.h"

using namespace platform;

namespace {

// What buttons and value widgets call by name in these tests.
class Receiver : public Component {
public:
    int hits = 0;
    // Filled by Take, which also serves toggles and dropdowns: a toggle arrives as 0 or 1, a
    // dropdown as the index of the chosen option.
    std::vector<float> values;
    std::vector<std::string> said;
    void Hit() { ++hits; }
    void Take(float v) { values.push_back(v); }
    // The view is copied into a string because the text is kept after the call has returned.
    void Down(std::string_view text) { said.push_back("down " + std::string(text)); }
    void Up(std::string_view text) { said.push_back("up " + std::string(text)); }
    // Lets a test check that an exception in a handler is logged and does not stop the callbacks
    // after it.
    void Fail() { throw std::runtime_error("broken handler"); }
};

// Reads the pointer-over test from Update, as cameras and deploy taps do.
class OverProbe : public Component {
public:
    // One entry per frame, so a test can tell which frame saw what.
    std::vector<bool> seen;
    void Update() override { seen.push_back(EventSystem::IsPointerOverGameObject()); }
};

// Ties the names used in bindings and scene data to C++ members. It has to run before a template
// that mentions UITestReceiver is instantiated, hence its place in SetUp.
void RegisterReceiver() {
    TypeRegistry::Register<Receiver>("UITestReceiver")
        .Method("Hit", &Receiver::Hit)
        .Method("Take", &Receiver::Take)
        .Method("Down", &Receiver::Down)
        .Method("Up", &Receiver::Up)
        .Method("Fail", &Receiver::Fail);
}

constexpr float kStep = Time::kFixedDelta;

class UITest : public AssetsFixture {
protected:
    // The window size is saved before it is changed. Expected positions below are worked out for
    // 800 by 600 unless a test sets another size.
    void SetUp() override {
        AssetsFixture::SetUp();
        RegisterReceiver();
        Input::Reset();
        EventSystem::Reset();
        _savedWidth = Screen::Width();
        _savedHeight = Screen::Height();
        Screen::SetSize(800, 600);
    }
    // Time scale, input, event system and screen size are static, so a change left behind would
    // reach the next test. The time scale is reset here rather than in the test that stops it, so
    // that a failed test cannot leave the clock standing.
    void TearDown() override {
        uitext::Shutdown();
        Time::SetTimeScale(1);
        Input::Reset();
        EventSystem::Reset();
        Screen::SetSize(_savedWidth, _savedHeight);
        AssetsFixture::TearDown();
    }

    // With scaling left off, one canvas unit is one window pixel, so sizes passed to the helpers
    // can be compared with screen rectangles directly.
    static GameObject* MakeCanvas(const std::string& name = "Canvas") {
        GameObject* o = World::CreateObject(name);
        o->AddComponent<Canvas>();
        return o;
    }

    // A child whose rectangle is `size` at `position` from its parent's lower-left corner.
    static GameObject* Box(GameObject* parent, const std::string& name, Vec2 position,
                           Vec2 size) {
        GameObject* o = World::CreateObject(name);
        o->SetParent(parent, false);
        auto* r = o->AddComponent<UIRect>();
        // Both anchors sit on the same point, so nothing stretches with the parent and sizeDelta
        // is the whole size.
        r->anchorMin = r->anchorMax = r->pivot = {0, 0};
        r->anchoredPosition = position;
        r->sizeDelta = size;
        return o;
    }

    // An image with a button that counts its clicks in `_clicks[name]`.
    Button* MakeButton(GameObject* parent, const std::string& name, Vec2 position, Vec2 size) {
        GameObject* o = Box(parent, name, position, size);
        // The image is what catches the pointer; the button only reacts to the click.
        o->AddComponent<Image>();
        auto* b = o->AddComponent<Button>();
        // The name is captured by value because the callback outlives this call. The map creates a
        // missing counter at zero, so the first click gives 1.
        b->clicked.Add([this, name] { ++_clicks[name]; });
        return b;
    }

    Receiver* MakeReceiver(const std::string& name = "Receiver") {
        return World::CreateObject(name)->AddComponent<Receiver>();
    }

    // A missing rectangle is recorded as a failure with the object's name, but the test goes on
    // with a default Rect.
    static Rect ScreenRect(const GameObject& o) {
        Rect r;
        EXPECT_TRUE(ScreenRectOf(o, r)) << o.name;
        return r;
    }

    // Sets the input first and then runs one frame, since widgets learn of the press only during
    // World::Step.
    static void Press(Vec2 at) {
        Input::SetMousePosition(at);
        Input::SetMouseButton(0, true);
        World::Step(kStep);
    }
    // Leaves the button state alone: after Press this is a drag, otherwise a hover.
    static void MoveTo(Vec2 at) {
        Input::SetMousePosition(at);
        World::Step(kStep);
    }
    static void Release(Vec2 at) {
        Input::SetMousePosition(at);
        Input::SetMouseButton(0, false);
        World::Step(kStep);
    }
    // Takes exactly two frames, one for the press and one for the release. The test with OverProbe
    // relies on that count.
    static void Tap(Vec2 at) {
        Press(at);
        Release(at);
    }

    std::map<std::string, int> _clicks;

private:
    int _savedWidth = 0, _savedHeight = 0;
};

// Compares with a small tolerance, because anchors and canvas scales are worked out in floating
// point.
void ExpectRect(const Rect& actual, const Rect& expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
    EXPECT_NEAR(actual.width, expected.width, 1e-3f) << what;
    EXPECT_NEAR(actual.height, expected.height, 1e-3f) << what;
}

// ---- Layout -----------------------------------------------------------------------------

TEST_F(UITest, AnchorsFollowTheWindowSize) {
    GameObject* canvas = MakeCanvas();
    // Unlike Box it sets anchors and pivot freely, which is what makes a rectangle follow the size
    // of its parent.
    auto place = [&](GameObject* parent, const std::string& name, Vec2 aMin, Vec2 aMax,
                     Vec2 pivot, Vec2 position, Vec2 size) {
        GameObject* o = World::CreateObject(name);
        o->SetParent(parent, false);
        auto* r = o->AddComponent<UIRect>();
        r->anchorMin = aMin;
        r->anchorMax = aMax;
        r->pivot = pivot;
        r->anchoredPosition = position;
        r->sizeDelta = size;
        return o;
    };
    // The upper right corner is pinned 10 inside the window's: at 800 by 600 it lies at 790, 590,
    // so the rectangle starts at 690, 540.
    place(canvas, "Corner", {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {100, 50});
    // With anchors in opposite corners, sizeDelta is added to the parent's size: 800 - 20 = 780
    // wide and 600 - 20 = 580 high, centred with a border of 10.
    GameObject* panel = place(canvas, "Panel", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20});
    // Measured from the panel's centre at 400, 300: raised by 20, then half of 200 by 100 taken
    // off gives 300, 270.
    place(panel, "Centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 20}, {200, 100});
    place(canvas, "Bottom bar", {0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 40});
    GameObject* byWidth = MakeCanvas("By width");
    byWidth->GetComponent<Canvas>()->scaleWithScreenSize = true;
    place(byWidth, "Wide button", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50});
    GameObject* byHeight = MakeCanvas("By height");
    byHeight->GetComponent<Canvas>()->scaleWithScreenSize = true;
    // 1 scales by height, 0 by width. At 1600 by 900 the height gives 900 / 600 = 1.5, so the
    // button is 150 by 75 and starts at (1600 - 150) / 2 = 725.
    byHeight->GetComponent<Canvas>()->matchWidthOrHeight = 1;
    place(byHeight, "Tall button", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50});

    struct Case {
        int width, height;
        const char* path;
        Rect expected;
    };
    const Case cases[] = {
        {800, 600, "Canvas/Corner", {690, 540, 100, 50}},
        {800, 600, "Canvas/Panel", {10, 10, 780, 580}},
        {800, 600, "Canvas/Panel/Centre", {300, 270, 200, 100}},
        {800, 600, "Canvas/Bottom bar", {0, 0, 800, 40}},
        {800, 600, "By width/Wide button", {350, 275, 100, 50}},
        {800, 600, "By height/Tall button", {350, 275, 100, 50}},
        {1600, 900, "Canvas/Corner", {1490, 840, 100, 50}},
        {1600, 900, "Canvas/Panel", {10, 10, 1580, 880}},
        {1600, 900, "Canvas/Panel/Centre", {700, 420, 200, 100}},
        {1600, 900, "Canvas/Bottom bar", {0, 0, 1600, 40}},
        // Twice the reference width: everything twice as large.
        {1600, 900, "By width/Wide button", {700, 400, 200, 100}},
        // One and a half times the reference height.
        {1600, 900, "By height/Tall button", {725, 412.5f, 150, 75}},
    };
    for (const Case& c : cases) {
        // The objects are built once and only the window changes, so a rectangle kept from the
        // earlier size would fail the later cases.
        Screen::SetSize(c.width, c.height);
        const std::string path = c.path;
        // The part before the first slash names the canvas in the World; the rest is a path below
        // it and may hold more slashes.
        GameObject* root = World::Find(path.substr(0, path.find('/')));
        GameObject* o = root->FindChild(path.substr(path.find('/') + 1));
        ASSERT_TRUE(o) << c.path;
        ExpectRect(ScreenRect(*o), c.expected,
                   std::string(c.path) + " at " + std::to_string(c.width));
    }
}

TEST_F(UITest, ObjectsOutsideACanvasHaveNoRectangle) {
    // There is a UIRect but no canvas above it, so it has no place on the screen. The click is
    // refused for the same reason.
    GameObject* loose = World::CreateObject("Loose");
    loose->AddComponent<UIRect>();
    Rect r;
    EXPECT_FALSE(ScreenRectOf(*loose, r));
    EXPECT_FALSE(UI::Click(*loose));
    // A disabled canvas lays nothing out either.
    GameObject* canvas = MakeCanvas();
    GameObject* child = Box(canvas, "Child", {0, 0}, {10, 10});
    canvas->GetComponent<Canvas>()->SetEnabled(false);
    EXPECT_FALSE(ScreenRectOf(*child, r));
}

// ---- Clicks -----------------------------------------------------------------------------

TEST_F(UITest, ClicksReachTheTopMostWidgetUnderThePointer) {
    GameObject* canvas = MakeCanvas();
    // Back covers 100 to 300 and Front 150 to 350 on both axes. They overlap at 200, 200, while
    // 120, 280 is on Back alone.
    Button* back = MakeButton(canvas, "Back", {100, 100}, {200, 200});
    MakeButton(canvas, "Front", {150, 150}, {200, 200});  // a later sibling lies on top
    GameObject* label = Box(back->gameObject(), "Label", {0, 0}, {40, 40});
    // The label catches the pointer but has no button of its own, so the click has to be passed up
    // to its parent. That is why topObject and clicked differ in that case.
    label->AddComponent<Text>()->text = "Back";
    MakeButton(canvas, "Under", {500, 100}, {100, 100});
    Box(canvas, "Cover", {500, 100}, {100, 100})->AddComponent<Image>();
    MakeButton(canvas, "Seen", {650, 100}, {100, 100});
    Box(canvas, "Glass", {650, 100}, {100, 100})->AddComponent<Image>()->raycastTarget = false;

    struct Case {
        Vec2 at;
        const char* clicked;  // nullptr: no button
        const char* topObject;
    };
    const Case cases[] = {
        {{200, 200}, "Front", "Front"},  // where the two overlap
        {{120, 280}, "Back", "Back"},
        {{110, 110}, "Back", "Label"},   // a text on a button clicks the button
        {{550, 150}, nullptr, "Cover"},  // a plain image over a button blocks it
        {{700, 150}, "Seen", "Seen"},    // an image that does not catch the pointer does not
        {{50, 500}, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        // The canvas is shared by the cases, so the counters must start empty for each tap.
        _clicks.clear();
        GameObject* top = EventSystem::RaycastTop(c.at);
        EXPECT_EQ(top ? top->name : "none", c.topObject ? c.topObject : "none");
        Tap(c.at);
        // The sum over the counters also catches a stray click on a button that the case does not
        // name.
        int total = 0;
        for (const auto& [name, count] : _clicks) total += count;
        EXPECT_EQ(total, c.clicked ? 1 : 0) << c.at.x << ", " << c.at.y;
        if (c.clicked) {
            EXPECT_EQ(_clicks[c.clicked], 1) << c.clicked;
        }
    }
}

// A spans x 0 to 100 and B 200 to 300, so 250, 50 leaves A and lands on B.
TEST_F(UITest, AClickNeedsPressAndReleaseOnTheSameWidget) {
    GameObject* canvas = MakeCanvas();
    MakeButton(canvas, "A", {0, 0}, {100, 100});
    MakeButton(canvas, "B", {200, 0}, {100, 100});

    Press({50, 50});
    EXPECT_EQ(_clicks["A"], 0) << "a press alone is no click";
    // The press belongs to A and the release falls on B, so neither may count it.
    Release({250, 50});
    EXPECT_EQ(_clicks["A"] + _clicks["B"], 0);

    Press({50, 50});
    // Leaving the button does not cancel the press; what matters is where the pointer is when it
    // is let go.
    MoveTo({250, 50});
    MoveTo({60, 40});  // back on A before letting go
    Release({60, 40});
    EXPECT_EQ(_clicks["A"], 1);

    // Pressed and released within one frame, as a fast tap arrives.
    Input::SetMousePosition({250, 50});
    // Both changes come before a single Step. Input has to remember that the button went down,
    // since its final state is the same as before.
    Input::SetMouseButton(0, true);
    Input::SetMouseButton(0, false);
    World::Step(kStep);
    EXPECT_EQ(_clicks["B"], 1);
}

TEST_F(UITest, CanvasGroupsLockOrLetThePointerThrough) {
    // front and back are the clicks expected on each button. Back lies under the entire group, so
    // a click that passes through Front is counted there.
    struct Case {
        bool interactable, blocksRaycasts;
        int front, back;
    };
    const Case cases[] = {
        {true, true, 1, 0},
        {false, true, 0, 0},  // locked, but still in the way
        {true, false, 0, 1},  // the branch is not there for the pointer
        {false, false, 0, 1},
    };
    for (const Case& c : cases) {
        // Removes the canvas of the case before, which would otherwise still lie under the
        // pointer.
        World::Clear();
        _clicks.clear();
        GameObject* canvas = MakeCanvas();
        MakeButton(canvas, "Back", {0, 0}, {400, 400});
        GameObject* group = Box(canvas, "Group", {0, 0}, {400, 400});
        auto* g = group->AddComponent<CanvasGroup>();
        g->interactable = c.interactable;
        g->blocksRaycasts = c.blocksRaycasts;
        Button* front = MakeButton(group, "Front", {100, 100}, {200, 200});
        const std::string label = std::string("interactable ") + (c.interactable ? "on" : "off") +
                                  ", blocksRaycasts " + (c.blocksRaycasts ? "on" : "off");

        // The button's own interactable flag is never touched here, so the answer must come from
        // the group above it.
        EXPECT_EQ(front->IsInteractable(), c.interactable) << label;
        // Taps the place on the screen where Front lies rather than calling its callbacks, so
        // whatever else lies there can take the click.
        UI::Click(*front->gameObject());
        EXPECT_EQ(_clicks["Front"], c.front) << label;
        EXPECT_EQ(_clicks["Back"], c.back) << label;
        // Holds even when the group lets the pointer through, because Back below still catches it.
        EXPECT_TRUE(EventSystem::IsPointerOverGameObject()) << label;
    }
}

TEST_F(UITest, InactiveAndDisabledWidgetsIgnoreClicks) {
    struct Case {
        const char* what;
        // A plain function pointer is enough, as the lambdas below capture nothing.
        void (*change)(Button& front);
        int back;  // clicks that reach the button underneath
    };
    const Case cases[] = {
        {"object switched off", [](Button& b) { b.gameObject()->SetActive(false); }, 1},
        {"parent switched off", [](Button& b) { b.gameObject()->Parent()->SetActive(false); }, 1},
        // Its image still catches the pointer, so the click goes nowhere.
        {"button disabled", [](Button& b) { b.SetEnabled(false); }, 0},
        {"not interactable", [](Button& b) { b.interactable = false; }, 0},
        {"image and button disabled",
         [](Button& b) {
             // Both have to go: the image would still stop the pointer without its button, as the
             // case "button disabled" shows.
             b.SetEnabled(false);
             b.gameObject()->GetComponent<Image>()->SetEnabled(false);
         },
         1},
    };
    for (const Case& c : cases) {
        World::Clear();
        _clicks.clear();
        GameObject* canvas = MakeCanvas();
        MakeButton(canvas, "Back", {0, 0}, {400, 400});
        // The panel has no image, so it never catches the pointer itself and serves only as the
        // parent to switch off.
        GameObject* panel = Box(canvas, "Panel", {0, 0}, {400, 400});
        Button* front = MakeButton(panel, "Front", {100, 100}, {200, 200});
        c.change(*front);
        // Front keeps its place on the screen even when it is switched off, so the tap still goes
        // there and Back receives it.
        UI::Click(*front->gameObject());
        EXPECT_EQ(_clicks["Front"], 0) << c.what;
        EXPECT_EQ(_clicks["Back"], c.back) << c.what;
    }
}

TEST_F(UITest, ClicksWorkWhileGameTimeIsStopped) {
    GameObject* canvas = MakeCanvas();
    Button* button = MakeButton(canvas, "Resume", {0, 0}, {100, 100});
    // Second callback on the button, after the counter from MakeButton. A menu that resumes a
    // paused game depends on both running while the scale is 0.
    button->clicked.Add([] { Time::SetTimeScale(1); });
    Time::SetTimeScale(0);
    EXPECT_TRUE(UI::Click(*button->gameObject()));
    EXPECT_EQ(_clicks["Resume"], 1);
    EXPECT_FLOAT_EQ(Time::TimeScale(), 1);
}

// A touch screen often comes with a mouse: both click, each as its own pointer, also in the
// same frame on different widgets.
TEST_F(UITest, TouchesAndTheMouseBothTapWidgetsWhenTheScreenHasTouch) {
    // From here on fingers and mouse are separate pointers. The Play counter adds up over the
    // whole test: 1 from UI::Click, 2 after the mouse, 3 after the quick touch, 4 after the finger
    // and mouse together.
    Input::SetTouchSupported(true);
    GameObject* canvas = MakeCanvas();
    Button* button = MakeButton(canvas, "Play", {0, 0}, {100, 100});
    MakeButton(canvas, "Quit", {300, 0}, {100, 100});
    EXPECT_TRUE(UI::Click(*button->gameObject()));
    EXPECT_EQ(_clicks["Play"], 1);
    Tap({50, 50});
    EXPECT_EQ(_clicks["Play"], 2) << "the mouse counts beside the touches";
    // A touch that begins and ends between two frames is still a tap.
    Input::SetTouch(3, {50, 50}, TouchPhase::Began);
    // Set before a frame has run, so the beginning must not be overwritten by the end.
    Input::SetTouch(3, {50, 50}, TouchPhase::Ended);
    World::Step(kStep);
    EXPECT_EQ(_clicks["Play"], 3);
    // A finger on one button and the mouse on the other: each clicks its own.
    Input::SetTouch(0, {50, 50}, TouchPhase::Began);
    // The Step inside Press sees the finger and the mouse go down together, and the one inside
    // Release sees both go up. One shared pressed widget would lose one of the two clicks.
    Press({350, 50});
    Input::SetTouch(0, {50, 50}, TouchPhase::Ended);
    Release({350, 50});
    EXPECT_EQ(_clicks["Play"], 4);
    EXPECT_EQ(_clicks["Quit"], 1);
}

// ---- Bindings ---------------------------------------------------------------------------

TEST_F(UITest, ButtonBindingsCallMethodsByName) {
    GameObject* canvas = MakeCanvas();
    Button* button = MakeButton(canvas, "Play", {0, 0}, {100, 100});
    Receiver* receiver = MakeReceiver();
    GameObject* empty = World::CreateObject("Empty");
    // Destroying takes a frame to complete. After the Step this reference points at an object that
    // no longer exists, which is the fourth case.
    const Ref<GameObject> gone = World::CreateObject("Gone");
    World::Destroy(gone.Get());
    World::Step(kStep);

    struct Case {
        // The cases fail at different stages: no such method, no such type, no such component on
        // the object, no object, and a method that throws.
        MethodBinding bad;
        const char* logged;
    };
    const Case cases[] = {
        {{receiver->gameObject(), "UITestReceiver", "Nope"},
         "Button 'Play': cannot call 'Nope': UITestReceiver on 'Receiver' has no method 'Nope'"},
        {{receiver->gameObject(), "NoSuchType", "Hit"},
         "Button 'Play': cannot call 'Hit': no component type 'NoSuchType'"},
        {{empty, "UITestReceiver", "Hit"},
         "Button 'Play': cannot call 'Hit': 'Empty' has no UITestReceiver component"},
        {{gone, "UITestReceiver", "Hit"}, "Button 'Play': cannot call 'Hit': its target object"},
        {{receiver->gameObject(), "UITestReceiver", "Fail"},
         "Exception in Receiver/UITestReceiver.Fail: broken handler"},
    };
    const MethodBinding good{receiver->gameObject(), "UITestReceiver", "Hit"};
    for (const Case& c : cases) {
        receiver->hits = 0;
        _clicks.clear();
        // The bad binding stands between two good ones, so 2 hits prove that the one after it was
        // still called.
        button->onClick = {good, c.bad, good};
        // A new capture for each case, so a message from an earlier one cannot satisfy the check.
        LogCapture log;
        UI::Click(*button->gameObject());
        // A bad binding is logged and skipped; the others and the code callbacks still run.
        EXPECT_EQ(receiver->hits, 2) << c.logged;
        EXPECT_EQ(_clicks["Play"], 1) << c.logged;
        EXPECT_TRUE(log.Contains(c.logged)) << c.logged;
    }
}

TEST_F(UITest, CodeCallbacksCanBeRemoved) {
    GameObject* canvas = MakeCanvas();
    Button* button = MakeButton(canvas, "Play", {0, 0}, {100, 100});
    int extra = 0;
    // Add returns the id that Remove needs. Only this callback goes: extra stays at 1 while the
    // fixture's own counter reaches 2.
    const int id = button->clicked.Add([&] { ++extra; });
    UI::Click(*button->gameObject());
    button->clicked.Remove(id);
    UI::Click(*button->gameObject());
    EXPECT_EQ(extra, 1);
    EXPECT_EQ(_clicks["Play"], 2);
}

// ---- Value widgets ----------------------------------------------------------------------

TEST_F(UITest, SliderFollowsTheDragWithinItsRange) {
    struct Case {
        bool wholeNumbers;
        // The slider spans x 100 to 300 for values 0 to 10, so 150 gives (150 - 100) / 200 * 10 =
        // 2.5. Positions past an end, such as 400 or 0, give the end value.
        std::vector<float> pointerX;  // press at the first, drag through the rest
        std::vector<float> values;    // reported, in order
    };
    const Case cases[] = {
        {false, {150, 250, 400, 0}, {2.5f, 7.5f, 10, 0}},
        {true, {157, 162, 189, 500}, {3, 4, 10}},  // 2.85 -> 3, 3.1 -> 3 (no change), 4.45 -> 4
    };
    for (const Case& c : cases) {
        World::Clear();
        GameObject* canvas = MakeCanvas();
        GameObject* o = Box(canvas, "Volume", {100, 100}, {200, 20});
        GameObject* fill = Box(o, "Fill", {0, 0}, {0, 0});
        auto* slider = o->AddComponent<Slider>();
        slider->maxValue = 10;
        slider->wholeNumbers = c.wholeNumbers;
        slider->fillRect = fill->GetComponent<UIRect>();
        Receiver* receiver = MakeReceiver();
        slider->onValueChanged = {{receiver->gameObject(), "UITestReceiver", "Take"}};
        std::vector<float> heard;
        slider->valueChanged.Add([&](float v) { heard.push_back(v); });

        // The press alone already sets the first value, with no drag needed.
        Press({c.pointerX[0], 110});
        // The drag leaves the box in both cases, so the slider must keep the pointer it was
        // pressed with until release.
        for (std::size_t i = 1; i < c.pointerX.size(); ++i) MoveTo({c.pointerX[i], 110});
        // Lets go at the last position, where the value is already set, so the release must not
        // add another report.
        Release({c.pointerX.back(), 110});
        EXPECT_EQ(heard, c.values);
        EXPECT_EQ(receiver->values, c.values);
        // The fill grows through its right anchor, which holds the value as a share of the range
        // from 0 to 1.
        EXPECT_FLOAT_EQ(fill->GetComponent<UIRect>()->anchorMax.x, slider->NormalizedValue());
    }
}

TEST_F(UITest, SliderValuesSetByCodeAreClampedAndToldOnlyWhenTheyChange) {
    GameObject* canvas = MakeCanvas();
    auto* slider = Box(canvas, "Speed", {0, 0}, {100, 10})->AddComponent<Slider>();
    slider->minValue = 1;
    slider->maxValue = 3;
    slider->wholeNumbers = true;
    std::vector<float> heard;
    slider->valueChanged.Add([&](float v) { heard.push_back(v); });
    // 2.4 is rounded to 2, 15 is cut to 3, 3 changes nothing and -4 is raised to 1, so four calls
    // give three reports.
    for (float v : {2.4f, 15.0f, 3.0f, -4.0f}) slider->SetValue(v);
    EXPECT_EQ(heard, (std::vector<float>{2, 3, 1}));
    slider->SetValueWithoutNotify(2);
    EXPECT_FLOAT_EQ(slider->value, 2);
    // (2 - 1) / (3 - 1) = 0.5: the share counts from minValue, not from zero.
    EXPECT_FLOAT_EQ(slider->NormalizedValue(), 0.5f);
    EXPECT_EQ(heard.size(), 3u);
}

TEST_F(UITest, ToggleFlipsOnClickAndShowsItsMark) {
    GameObject* canvas = MakeCanvas();
    GameObject* o = Box(canvas, "Sound", {0, 0}, {40, 40});
    o->AddComponent<Image>();
    auto* mark = Box(o, "Check", {5, 5}, {30, 30})->AddComponent<Image>();
    auto* toggle = o->AddComponent<Toggle>();
    // The toggle shows its state by enabling and disabling this image, not by switching the object
    // off.
    toggle->graphic = mark;
    Receiver* receiver = MakeReceiver();
    toggle->onValueChanged = {{receiver->gameObject(), "UITestReceiver", "Take"}};
    std::vector<bool> heard;
    toggle->valueChanged.Add([&](bool on) { heard.push_back(on); });

    // A new toggle is on, so the first click turns it off and the reports begin with false.
    UI::Click(*o);
    EXPECT_FALSE(toggle->isOn);
    EXPECT_FALSE(mark->Enabled());
    UI::Click(*o);
    EXPECT_TRUE(toggle->isOn);
    EXPECT_TRUE(mark->Enabled());
    toggle->SetIsOn(true);  // no change, no news
    EXPECT_EQ(heard, (std::vector<bool>{false, true}));
    // The binding passes the state to a method that takes a float, so off and on arrive as 0 and
    // 1.
    EXPECT_EQ(receiver->values, (std::vector<float>{0, 1}));
}

// How bright a colour looks, as the list's colours are judged.
float Brightness(const Color& c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; }

// The open list draws its rows in the box's own colour and its labels so that they stand out
// from every row: a white caption on a dark box used to come out white on white rows.
TEST_F(UITest, OpenDropdownListIsReadableOnAnyBox) {
    struct Case {
        const char* what;
        bool boxImage;
        Color box, caption;
        // True when the caption already stands out from the rows. White on the dark box differs in
        // brightness by about 0.8 and may stay; white on white differs by 0, so another colour
        // must be picked.
        bool keepsCaptionColour;
    };
    const Case cases[] = {
        {"white caption, dark box", true, {0.18f, 0.2f, 0.24f, 1}, {1, 1, 1, 1}, true},
        {"dark caption, light box", true, {0.9f, 0.9f, 0.9f, 1}, {0.1f, 0.1f, 0.2f, 1}, true},
        {"white caption, white box", true, {1, 1, 1, 1}, {1, 1, 1, 1}, false},
        {"white caption, no box picture", false, {}, {1, 1, 1, 1}, false},
        {"half-clear dark box", true, {0.1f, 0.1f, 0.1f, 0.3f}, {1, 1, 1, 1}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        World::Clear();
        GameObject* canvas = MakeCanvas();
        GameObject* o = Box(canvas, "Choice", {100, 400}, {200, 40});
        if (c.boxImage) o->AddComponent<Image>()->color = c.box;
        auto* caption = Box(o, "Label", {0, 0}, {200, 40})->AddComponent<Text>();
        caption->color = c.caption;
        auto* dropdown = o->AddComponent<Dropdown>();
        dropdown->options = {"Off", "Two", "Four"};
        dropdown->captionText = caption;
        // The middle row is the chosen one, which leaves rows 0 and 2 as ordinary rows that must
        // match each other.
        dropdown->value = 1;
        World::Step(kStep);

        const Color text = dropdown->OptionTextColor();
        EXPECT_EQ(text == c.caption, c.keepsCaptionColour);
        for (int i = 0; i < 3; ++i) {
            const Color row = dropdown->OptionColor(i);
            // Rows are opaque even where the box is not: the last case has a box with alpha 0.3,
            // and the widgets below the list would show through.
            EXPECT_EQ(row.a, 1.0f) << "row " << i << " hides what is under the list";
            // 0.45 is the least difference in brightness, on a scale from 0 to 1, between the
            // labels and a row, the chosen row included.
            EXPECT_GE(std::fabs(Brightness(text) - Brightness(row)), 0.45f) << "row " << i;
        }
        EXPECT_FALSE(dropdown->OptionColor(1) == dropdown->OptionColor(0))
            << "the chosen row is marked";
        EXPECT_EQ(dropdown->OptionColor(0), dropdown->OptionColor(2));
    }
}

TEST_F(UITest, DropdownOpensChoosesAndClosesOnAClickElsewhere) {
    GameObject* canvas = MakeCanvas();
    // Lies below the dropdown, across the lower 200 pixels, to show whether a click that closes
    // the list goes on to a widget under it.
    MakeButton(canvas, "Behind", {0, 0}, {800, 200});
    GameObject* o = Box(canvas, "Difficulty", {100, 400}, {200, 40});
    o->AddComponent<Image>();
    auto* caption = Box(o, "Label", {0, 0}, {200, 40})->AddComponent<Text>();
    auto* dropdown = o->AddComponent<Dropdown>();
    dropdown->options = {"Easy", "Normal", "Hard"};
    dropdown->captionText = caption;
    Receiver* receiver = MakeReceiver();
    dropdown->onValueChanged = {{receiver->gameObject(), "UITestReceiver", "Take"}};
    std::vector<int> heard;
    dropdown->valueChanged.Add([&](int v) { heard.push_back(v); });
    // The caption is empty until a frame has run and the dropdown has written the chosen option
    // into it.
    World::Step(kStep);
    EXPECT_EQ(caption->text, "Easy");

    UI::Click(*o);
    ASSERT_TRUE(dropdown->IsExpanded());
    // Rows are as high as the box and hang from its lower edge at 400: the first starts at 360,
    // the second at 320, the third at 280.
    ExpectRect(dropdown->OptionRect(2), {100, 280, 200, 40}, "third option, below the box");
    Tap(dropdown->OptionRect(2).Center());
    EXPECT_FALSE(dropdown->IsExpanded());
    EXPECT_EQ(dropdown->value, 2);
    EXPECT_EQ(caption->text, "Hard");
    EXPECT_EQ(heard, std::vector<int>{2});
    EXPECT_EQ(receiver->values, std::vector<float>{2});

    // Open, then a click off the list closes it and reaches nothing under it.
    UI::Click(*o);
    ASSERT_TRUE(dropdown->IsExpanded());
    EXPECT_TRUE(EventSystem::IsPointerOverGameObject());
    // This point is on Behind but off the list and the box. The tap is used up by closing, so
    // Behind counts nothing and the value stays.
    Tap({700, 100});
    EXPECT_FALSE(dropdown->IsExpanded());
    EXPECT_EQ(_clicks["Behind"], 0);
    EXPECT_EQ(dropdown->value, 2);

    // The last index is 2, which is already the value, so the list of reports does not grow.
    dropdown->SetValue(9);  // clamped to the last option: no change
    EXPECT_EQ(dropdown->value, 2);
    EXPECT_EQ(heard.size(), 1u);
}

// ---- Pointer over the interface ---------------------------------------------------------

TEST_F(UITest, PointerOverInterfaceFollowsWhatCatchesThePointer) {
    GameObject* canvas = MakeCanvas();
    MakeButton(canvas, "Button", {0, 0}, {100, 100});
    // Glass and Ghost let the pointer through in different ways: one by a flag on its image, the
    // other by a group on the same object.
    Box(canvas, "Glass", {200, 0}, {100, 100})->AddComponent<Image>()->raycastTarget = false;
    GameObject* ghost = Box(canvas, "Ghost", {400, 0}, {100, 100});
    ghost->AddComponent<Image>();
    ghost->AddComponent<CanvasGroup>()->blocksRaycasts = false;

    struct Case {
        Vec2 at;
        bool over;
    };
    const Case cases[] = {{{50, 50}, true}, {{250, 50}, false}, {{450, 50}, false},
                          {{600, 400}, false}};
    for (const Case& c : cases) {
        MoveTo(c.at);
        EXPECT_EQ(EventSystem::IsPointerOverGameObject(), c.over) << c.at.x;
        // Without a touch, asking for the mouse by its id must agree with asking for no pointer in
        // particular.
        EXPECT_EQ(EventSystem::IsPointerOverGameObject(EventSystem::kMousePointer), c.over);
    }
}

TEST_F(UITest, PointerOverInterfaceIsAskedPerTouch) {
    Input::SetTouchSupported(true);
    GameObject* canvas = MakeCanvas();
    MakeButton(canvas, "Button", {0, 0}, {100, 100});
    // Finger 1 is on the button and finger 2 on empty screen, so an answer that ignored the id
    // would be wrong for one of them.
    Input::SetTouch(1, {50, 50}, TouchPhase::Began);
    Input::SetTouch(2, {500, 500}, TouchPhase::Began);
    World::Step(kStep);
    EXPECT_TRUE(EventSystem::IsPointerOverGameObject(1));
    EXPECT_FALSE(EventSystem::IsPointerOverGameObject(2));
    EXPECT_FALSE(EventSystem::IsPointerOverGameObject(7)) << "no such finger";
    // Without an id, one finger on the interface is enough.
    EXPECT_TRUE(EventSystem::IsPointerOverGameObject());
    // While fingers are down they are the pointer: a mouse resting over the button does not
    // make a finger on the field count as on the interface.
    Input::SetMousePosition({50, 50});
    Input::SetTouch(1, {50, 50}, TouchPhase::Ended);
    // Two frames: the first handles the end of the touch, the second runs with that finger gone
    // and only finger 2 left.
    World::Step(kStep);
    World::Step(kStep);
    EXPECT_FALSE(EventSystem::IsPointerOverGameObject(2));
    EXPECT_FALSE(EventSystem::IsPointerOverGameObject());
    // With no finger left the mouse is the pointer.
    Input::SetTouch(2, {500, 500}, TouchPhase::Ended);
    World::Step(kStep);
    World::Step(kStep);
    // The mouse has rested on the button since before the fingers left, so it counts again without
    // having moved.
    EXPECT_TRUE(EventSystem::IsPointerOverGameObject());
    Input::SetMousePosition({500, 500});
    World::Step(kStep);
    EXPECT_FALSE(EventSystem::IsPointerOverGameObject());
}

// A button that closes its own panel: the frame's Update still sees the tap as being on the
// interface, so the tap does not also reach the battlefield behind the panel.
TEST_F(UITest, ATapThatClosesAPanelStillCountsAsOnTheInterface) {
    GameObject* canvas = MakeCanvas();
    GameObject* panel = Box(canvas, "Panel", {0, 0}, {200, 200});
    Button* close = MakeButton(panel, "Close", {0, 0}, {100, 100});
    // The handler runs inside World::Step and hides the panel before that step is over, which is
    // what makes the answer in Update delicate.
    close->clicked.Add([panel] { panel->SetActive(false); });
    auto* probe = World::CreateObject("Camera control")->AddComponent<OverProbe>();
    Input::SetMousePosition({50, 50});
    World::Step(kStep);
    // Drops the entry of the first frame, so that seen holds only the two frames of the tap.
    probe->seen.clear();
    Tap({50, 50});
    // One entry for the press and one for the release. The second is the important one: the panel
    // is already closed in that frame.
    EXPECT_EQ(probe->seen, (std::vector<bool>{true, true}));
    EXPECT_FALSE(panel->ActiveSelf());
    World::Step(kStep);
    // A frame later the pointer has not moved, but nothing is left under it.
    EXPECT_FALSE(probe->seen.back());
}

// ---- World space ------------------------------------------------------------------------

TEST_F(UITest, WorldSpaceCanvasesAreHitThroughTheMainCamera) {
    GameObject* eye = World::CreateObject("Main Camera");
    // The main camera is found by this tag. From z = -10 it looks at the sign at the origin, which
    // therefore appears in the middle of the window.
    eye->tag = "MainCamera";
    eye->transform().SetPosition({0, 0, -10});
    eye->AddComponent<Camera>();
    GameObject* sign = MakeCanvas("Sign");
    sign->GetComponent<Canvas>()->renderMode = CanvasRenderMode::WorldSpace;
    sign->AddComponent<UIRect>()->sizeDelta = {4, 2};  // world units around the object
    // Fills the sign completely, so its centre is the sign's own and is expected at 400, 300, half
    // of 800 by 600.
    Button* button = MakeButton(sign, "Open", {0, 0}, {4, 2});

    const Rect r = ScreenRect(*button->gameObject());
    EXPECT_NEAR(r.Center().x, 400, 0.5f);
    EXPECT_NEAR(r.Center().y, 300, 0.5f);
    EXPECT_TRUE(UI::Click(*button->gameObject()));
    EXPECT_EQ(_clicks["Open"], 1);
    MoveTo({5, 5});
    EXPECT_FALSE(EventSystem::IsPointerOverGameObject());

    // Overlays lie over the 3D world, and so over world-space canvases.
    GameObject* hud = MakeCanvas("Hud");
    // Covers x 300 to 500 and y 200 to 400, and so the place where the sign's button appears. The
    // same click as before now ends here and Open stays at 1.
    MakeButton(hud, "Cover", {300, 200}, {200, 200});
    UI::Click(*button->gameObject());
    EXPECT_EQ(_clicks["Open"], 1);
    EXPECT_EQ(_clicks["Cover"], 1);

    // The rectangle of a world-space widget comes from projecting it, so without a camera there is
    // none to return. The Step completes the removal.
    World::Destroy(eye);
    World::Step(kStep);
    Rect none;
    EXPECT_FALSE(ScreenRectOf(*button->gameObject(), none)) << "no camera, no projection";
}

// ---- Scene data -------------------------------------------------------------------------

TEST_F(UITest, WidgetsFromSceneDataLayOutAndCallTheirBindings) {
    Template("UI/Menu", R"({
        "components": { "Canvas": { "scaleWithScreenSize": true,
                                    "referenceResolution": [400, 300] } },
        "children": [
          { "name": "Controller", "components": { "UITestReceiver": {} } },
          { "name": "Play", "components": {
              "UIRect": { "anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "pivot": [0.5, 0],
                          "anchoredPosition": [0, 10], "sizeDelta": [100, 30] },
              "Image": { "color": [0.2, 0.6, 0.2] },
              "Button": { "onClick": [ { "target": "Controller", "component": "UITestReceiver",
                                         "method": "Hit" } ] } } },
          { "name": "Volume", "components": {
              "UIRect": { "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
                          "sizeDelta": [-40, 20] },
              "Slider": { "maxValue": 4, "wholeNumbers": true, "onValueChanged": [
                  { "target": "Controller", "component": "UITestReceiver",
                    "method": "Take" } ] } } },
          { "name": "Title", "components": {
              "Text": { "text": "<b>Level</b> 3", "fontSize": 20, "alignment": "UpperCenter",
                        "color": [1, 1, 0], "raycastTarget": false } } }
        ]
    })");
    // The bindings in the data name their target as text, so the instance has to link "Controller"
    // to its own child before a click can reach the receiver.
    GameObject* menu = Instantiate(Resources::Load("UI/Menu"));
    auto* receiver = menu->FindChild("Controller")->GetComponent<Receiver>();
    GameObject* play = menu->FindChild("Play");
    // The reference 400 x 300 on an 800 x 600 window: twice as large.
    ExpectRect(ScreenRect(*play), {300, 20, 200, 60}, "Play");
    EXPECT_TRUE(UI::Click(*play));
    EXPECT_EQ(receiver->hits, 1);

    const Rect volume = ScreenRect(*menu->FindChild("Volume"));
    // The bar is 40 narrower than the canvas: 400 - 40 = 360 wide and 20 high at 20, 280, then
    // doubled.
    ExpectRect(volume, {40, 560, 720, 40}, "Volume");
    // 0.76 of the range 0 to 4 is 3.04, rounded to 3. Press and release fall on the same spot, so
    // there is one report.
    Tap({volume.x + volume.width * 0.76f, volume.Center().y});
    EXPECT_EQ(receiver->values, std::vector<float>{3});

    const Text* title = menu->FindChild("Title")->GetComponent<Text>();
    EXPECT_EQ(title->DisplayText(), "Level 3");
    EXPECT_EQ(title->color, Color(1, 1, 0));
    EXPECT_EQ(title->alignment, TextAnchor::UpperCenter);
    EXPECT_FALSE(title->raycastTarget);
}

// Hold-to-move buttons: one method serves several buttons through the binding's text, and a
// press ends wherever and however it ends, so a held direction never sticks.
class HoldTest : public UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        // The trigger passes its "argument" text to the bound method, so Receiver can record which
        // button was meant as well as what happened.
        Template("UI/Pad", R"({
            "components": { "Canvas": {} },
            "children": [
              { "name": "Controller", "components": { "UITestReceiver": {} } },
              { "name": "Left", "components": {
                  "UIRect": { "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
                              "sizeDelta": [100, 100] },
                  "Image": {},
                  "EventTrigger": {
                    "pointerDown": [ { "target": "Controller", "component": "UITestReceiver",
                                       "method": "Down", "argument": "left" } ],
                    "pointerUp": [ { "target": "Controller", "component": "UITestReceiver",
                                     "method": "Up", "argument": "left" } ] } } }
            ]
        })");
        pad = Instantiate(Resources::Load("UI/Pad"));
        // Both pointers belong to the instance and stay usable for the length of one test.
        receiver = pad->FindChild("Controller")->GetComponent<Receiver>();
        left = pad->FindChild("Left");
    }
    using Said = std::vector<std::string>;
    GameObject* pad = nullptr;
    GameObject* left = nullptr;
    Receiver* receiver = nullptr;
};

TEST_F(HoldTest, APressStartsAndItsReleaseAnywhereEndsIt) {
    Press({50, 50});
    EXPECT_EQ(receiver->said, Said{"down left"});
    MoveTo({400, 300});
    // The release is 300 pixels away from the button. The widget that took the press must still be
    // told, or a held direction would go on for ever.
    Release({400, 300});
    EXPECT_EQ(receiver->said, (Said{"down left", "up left"}));
    Tap({600, 500});
    EXPECT_EQ(receiver->said, (Said{"down left", "up left"})) << "a press beside it is not its own";
}

TEST_F(HoldTest, SwitchingTheButtonOffEndsThePressOnce) {
    Press({50, 50});
    left->SetActive(false);
    // No frame has run since the switch, so the end of the press has to be sent from within
    // SetActive.
    EXPECT_EQ(receiver->said, (Said{"down left", "up left"}));
    Release({50, 50});
    // The later release finds no press to end and must not send a second "up".
    EXPECT_EQ(receiver->said, (Said{"down left", "up left"}));
}

TEST_F(HoldTest, ACancelledTouchEndsThePress) {
    Input::SetTouchSupported(true);
    Input::SetTouch(1, {50, 50}, TouchPhase::Began);
    World::Step(kStep);
    // The system can take a touch away without an ordinary end; for the held button this has to
    // count like letting go.
    Input::SetTouch(1, {50, 50}, TouchPhase::Canceled);
    World::Step(kStep);
    EXPECT_EQ(receiver->said, (Said{"down left", "up left"}));
}

// ---- Text -------------------------------------------------------------------------------

TEST_F(UITest, RichTextTagsAreStrippedForLayout) {
    // A tag is removed only if its whole form is right. "#12345" has five digits where six or
    // eight are accepted, and "big" is no number, so both stay visible as text.
    struct Case {
        const char* written;
        const char* shown;
    };
    const Case cases[] = {
        {"<b>Gold</b>: 25", "Gold: 25"},
        {"<color=#ff0000>Red</color> wins", "Red wins"},
        {"<color=#00FF0080>half</color>", "half"},
        {"<size=30>big</size> small", "big small"},
        {"<b><size=12><color=#123456>deep</color></size></b>", "deep"},
        {"1 < 2 > 0", "1 < 2 > 0"},           // not tags
        {"<i>leaning</i>", "<i>leaning</i>"},  // tags it does not know are text
        {"<color=#12345>x", "<color=#12345>x"},
        {"<size=big>x", "<size=big>x"},
        {"open <b", "open <b"},
        {"关卡 <b>3</b>", "关卡 3"},
    };
    for (const Case& c : cases) EXPECT_EQ(Text::StripRichText(c.written), c.shown) << c.written;

    const Color base{0.1f, 0.1f, 0.1f, 1};
    // Colour and size tags nest: d keeps the green of the outer tag and takes size 30 from the
    // inner one. c is no longer bold because the bold tag closed before it.
    const std::vector<TextRun> runs =
        Text::ParseRichText("a<b>b</b><color=#00ff00>c<size=30>d</size></color>", base, 14);
    const std::vector<TextRun> expected = {
        {"a", base, 14, false},
        {"b", base, 14, true},
        {"c", Color{0, 1, 0, 1}, 14, false},
        {"d", Color{0, 1, 0, 1}, 30, false},
    };
    EXPECT_EQ(runs, expected);

    // Created without an object or canvas: DisplayText depends only on the text and the richText
    // flag, and follows the flag at once.
    Text plain;
    plain.text = "<b>as written</b>";
    plain.richText = false;
    EXPECT_EQ(plain.DisplayText(), "<b>as written</b>");
    plain.richText = true;
    EXPECT_EQ(plain.DisplayText(), "as written");
}

// The game's labels include Chinese ("关卡" is "Level"): the font must have those glyphs.
TEST_F(UITest, ChineseTextRendersWithTheGameFont) {
    // Fonts are installed with the system and not by the test, so a machine without this one skips
    // instead of failing.
    if (!std::filesystem::exists(uitext::FontPath())) {
        GTEST_SKIP() << "font missing: " << uitext::FontPath();
    }
    EXPECT_TRUE(uitext::HasGlyphs("关卡"));
    // Counts pixels that are more than half opaque, so that faint smoothed edges are not taken for
    // ink.
    auto inked = [](const uitext::Bitmap& b) {
        int count = 0;
        for (int y = 0; y < b.height; ++y) {
            for (int x = 0; x < b.width; ++x) count += b.AlphaAt(x, y) > 128;
        }
        return count;
    };
    const uitext::Bitmap both = uitext::Render("关卡", 32, false);
    ASSERT_GT(both.width, 40);
    ASSERT_GT(both.height, 20);
    EXPECT_GT(inked(both), 100);
    // Two different glyphs, not two copies of a missing-glyph box.
    const uitext::Bitmap first = uitext::Render("关", 32, false);
    const uitext::Bitmap second = uitext::Render("卡", 32, false);
    // Equal widths make the comparison mean something: buffers of different sizes would differ
    // without saying anything about the glyphs.
    ASSERT_EQ(first.width, second.width);
    EXPECT_NE(first.rgba, second.rgba);
}

TEST_F(UITest, LongTextsWrapAtSpacesAndKeepTheirAlignment) {
    if (!std::filesystem::exists(uitext::FontPath())) {
        GTEST_SKIP() << "font missing: " << uitext::FontPath();
    }
    const std::vector<TextRun> runs = {{"one two three four", Color{}, 20, false}};
    // Measured with the font itself, with 2 pixels to spare, so the break falls in the same place
    // whatever the exact glyph widths are.
    const float width = static_cast<float>(uitext::Width("three four", 20, false)) + 2;
    const auto placed = uitext::Layout(runs, 20, 1, width, 200, TextAnchor::UpperRight);
    ASSERT_EQ(placed.size(), 2u);
    EXPECT_EQ(placed[0].text, "one two");
    EXPECT_EQ(placed[1].text, "three four");
    // y grows upwards in the layout too, so a lower line has the smaller y.
    EXPECT_LT(placed[1].y, placed[0].y) << "the second line is below the first";
    EXPECT_NEAR(placed[0].x + placed[0].width, width, 0.01f) << "right-aligned";
    EXPECT_NEAR(placed[0].y + placed[0].height, 200, 0.01f) << "at the top";
    // CJK text has no spaces: it breaks between characters.
    const std::vector<TextRun> cjk = {{"关卡关卡关卡", Color{}, 20, false}};
    // Wide enough for two characters but not three, so six characters fill three lines.
    const float two = static_cast<float>(uitext::Width("关卡", 20, false)) + 1;
    EXPECT_EQ(uitext::Layout(cjk, 20, 1, two, 200, TextAnchor::UpperLeft).size(), 3u);
}

// ---- Drawing ----------------------------------------------------------------------------

// The 2D pass on a real OpenGL context: a hidden window, skipped where no display can be had
// (run under `xvfb-run -a` to have one).
class UIDrawTest : public AssetsFixture {
protected:
    void SetUp() override {
        AssetsFixture::SetUp();
        WindowSettings settings;
        settings.width = 320;
        settings.height = 240;
        settings.hidden = true;
        settings.vsync = false;
        settings.resizable = false;
        try {
            // Skipping in SetUp leaves out the test body but TearDown still runs, so Window::Close
            // is also called when no window was opened.
            Window::Open(settings);
        } catch (const WindowError& e) {
            GTEST_SKIP() << "no window here: " << e.what();
        }
    }
    void TearDown() override {
        Window::Close();
        AssetsFixture::TearDown();
    }

    static bool Near(const std::uint8_t* px, int r, int g, int b) {
        // Drivers round and blend a little differently; 40 of 255 per channel still separates the
        // strong colours used here.
        const int tolerance = 40;
        return std::abs(px[0] - r) < tolerance && std::abs(px[1] - g) < tolerance &&
               std::abs(px[2] - b) < tolerance;
    }
};

TEST_F(UIDrawTest, ImagesOutlinesTextsAndFadesReachTheScreen) {
    Template("UI/Hud", R"({
        "components": { "Canvas": {} },
        "children": [
          { "name": "Red", "components": {
              "UIRect": { "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
                          "anchoredPosition": [20, 20], "sizeDelta": [100, 60] },
              "Image": { "color": [1, 0, 0] } } },
          { "name": "Framed", "components": {
              "UIRect": { "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
                          "anchoredPosition": [200, 20], "sizeDelta": [60, 60] },
              "Image": { "color": [0, 0, 1] },
              "Outline": { "effectColor": [0, 1, 0, 1], "effectDistance": [6, 6] } } },
          { "name": "Half", "components": {
              "UIRect": { "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
                          "anchoredPosition": [20, 100], "sizeDelta": [100, 20] },
              "Image": { "color": [1, 1, 1], "fillAmount": 0.5 } } },
          { "name": "Hidden", "components": {
              "CanvasGroup": { "alpha": 0 },
              "UIRect": { "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
                          "anchoredPosition": [200, 100], "sizeDelta": [60, 30] },
              "Image": { "color": [1, 1, 0] } } },
          { "name": "Label", "components": {
              "UIRect": { "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
                          "anchoredPosition": [20, 150], "sizeDelta": [200, 70] },
              "Text": { "text": "关卡", "fontSize": 48, "color": [1, 1, 1] } } }
        ]
    })");
    Instantiate(Resources::Load("UI/Hud"));
    Renderer::RenderWorld();
    // Read back while the window is still open, since the pixels come from its OpenGL context.
    const auto frame = Window::ReadFrame();
    // A point outside all the widgets. Comparing with it avoids a fixed value for the clear
    // colour.
    const std::uint8_t* background = frame.At(300, 230);

    EXPECT_TRUE(Near(frame.At(70, 50), 255, 0, 0)) << "flat red image";
    EXPECT_TRUE(Near(frame.At(230, 50), 0, 0, 255)) << "blue image";
    // The frame begins at x = 200 and the outline reaches 6 pixels further, to 194, so 197 is in
    // the middle of the green band.
    EXPECT_TRUE(Near(frame.At(197, 50), 0, 255, 0)) << "its outline, just outside it";
    // The bar runs from x 20 to 120 and is filled by half, up to 70: 40 must be white and 100 must
    // show the background.
    EXPECT_TRUE(Near(frame.At(40, 110), 255, 255, 255)) << "filled half";
    EXPECT_TRUE(Near(frame.At(100, 110), background[0], background[1], background[2]))
        << "the unfilled half";
    // The centre of the yellow image. Its own colour is opaque, so only the group's alpha of 0 can
    // hide it.
    EXPECT_TRUE(Near(frame.At(230, 115), background[0], background[1], background[2]))
        << "a branch faded out";

    // Ends the test early without this font; the shapes above need none and have been checked by
    // now.
    if (!std::filesystem::exists("/usr/share/fonts/truetype/wqy/wqy-microhei.ttc")) return;
    // Counts near-white pixels inside the label's rectangle. The exact glyph shapes are not
    // compared, only that a good amount of ink arrived.
    int bright = 0;
    for (int y = 150; y < 220; ++y) {
        for (int x = 20; x < 220; ++x) bright += Near(frame.At(x, y), 255, 255, 255);
    }
    EXPECT_GT(bright, 200) << "the label's glyphs";
}

}  // namespace
