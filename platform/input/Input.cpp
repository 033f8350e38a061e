/*
 * Keeps one process-wide record of pointer, keys and touches, written by the feeding calls and
 * read by the queries. Buttons and keys are stored both as held state, which lasts until a
 * release, and as press and release edges, which are raised only when the held state changes.
 * Edges, scroll and movement build up until EndFrame clears them, so it has to run after the
 * frame's readers. The record has no lock, so feeding and reading need to share a thread.
 */
#include "platform/input/Input.h"

#include <algorithm>
#include <array>
#include <set>

namespace platform {
namespace {

struct InputState {
    Vec2 mouse;
    Vec2 mouseAtFrameStart;
    bool mouseMoved = false;
    std::array<bool, 3> buttons{};
    // A click that goes down and up within one frame leaves `buttons` false but both `pressed` and
    // `released` true, so it is still seen.
    std::array<bool, 3> pressed{};
    std::array<bool, 3> released{};
    float scroll = 0;
    std::set<std::string, std::less<>> keys;
    std::set<std::string, std::less<>> keysDown;
    std::set<std::string, std::less<>> keysUp;
    std::vector<Touch> touches;
    bool touchSupported = false;
    bool mousePresent = true;
};

InputState& State() {
    static InputState state;
    return state;
}

bool ValidButton(int b) { return b >= 0 && b < 3; }

// Opposite directions cancel: "left" and "d" together give -1 + 1 = 0, while "left" and "a"
// together still give -1.
float KeyAxis(std::string_view negative, std::string_view negativeAlt, std::string_view positive,
              std::string_view positiveAlt) {
    float v = 0;
    if (Input::GetKey(negative) || Input::GetKey(negativeAlt)) v -= 1;
    if (Input::GetKey(positive) || Input::GetKey(positiveAlt)) v += 1;
    return v;
}

}  // namespace

Vec2 Input::MousePosition() { return State().mouse; }

bool Input::GetMouseButton(int b) { return ValidButton(b) && State().buttons[b]; }
bool Input::GetMouseButtonDown(int b) { return ValidButton(b) && State().pressed[b]; }
bool Input::GetMouseButtonUp(int b) { return ValidButton(b) && State().released[b]; }

float Input::GetAxis(std::string_view name) {
    auto& s = State();
    // Moves from x = 10 to 14 to 20 in one frame read as 10 pixels, an axis value of 1.0.
    Vec2 delta = s.mouseMoved ? s.mouse - s.mouseAtFrameStart : Vec2{};
    if (name == "Mouse X") return delta.x * kMouseAxisPerPixel;
    if (name == "Mouse Y") return delta.y * kMouseAxisPerPixel;
    if (name == "Mouse ScrollWheel") return s.scroll;
    if (name == "Horizontal") return KeyAxis("left", "a", "right", "d");
    if (name == "Vertical") return KeyAxis("down", "s", "up", "w");
    return 0;
}

bool Input::GetKey(std::string_view name) { return State().keys.count(name) != 0; }
bool Input::GetKeyDown(std::string_view name) { return State().keysDown.count(name) != 0; }
bool Input::GetKeyUp(std::string_view name) { return State().keysUp.count(name) != 0; }

int Input::TouchCount() { return static_cast<int>(State().touches.size()); }

Touch Input::GetTouch(int index) {
    const auto& touches = State().touches;
    // The empty result has finger 0 and phase Began, like a real touch, so callers need to stay
    // below TouchCount.
    if (index < 0 || index >= static_cast<int>(touches.size())) return {};
    return touches[static_cast<std::size_t>(index)];
}

bool Input::TouchSupported() { return State().touchSupported; }
bool Input::MousePresent() { return State().mousePresent; }

void Input::SetMousePosition(Vec2 position) {
    auto& s = State();
    if (!s.mouseMoved) {
        s.mouseAtFrameStart = s.mouse;
        s.mouseMoved = true;
    }
    s.mouse = position;
}

void Input::SetMouseButton(int b, bool down) {
    if (!ValidButton(b)) return;
    auto& s = State();
    // Edges come from comparing with the old state, so `buttons` is overwritten last.
    if (down && !s.buttons[b]) s.pressed[b] = true;
    if (!down && s.buttons[b]) s.released[b] = true;
    s.buttons[b] = down;
}

void Input::AddScroll(float steps) { State().scroll += steps; }

void Input::SetKey(std::string_view name, bool down) {
    auto& s = State();
    std::string key(name);
    bool held = s.keys.count(key) != 0;
    if (down && !held) {
        s.keys.insert(key);
        s.keysDown.insert(key);
    } else if (!down && held) {
        s.keys.erase(key);
        s.keysUp.insert(key);
    }
}

void Input::SetTouch(int fingerId, Vec2 position, TouchPhase phase) {
    auto& touches = State().touches;
    auto it = std::find_if(touches.begin(), touches.end(),
                           [fingerId](const Touch& t) { return t.fingerId == fingerId; });
    // An unknown finger is added whatever its phase; one first reported as Ended lasts until
    // EndFrame.
    if (it == touches.end()) {
        touches.push_back({fingerId, position, {}, TouchPhase::Began});
        if (phase != TouchPhase::Began) touches.back().phase = phase;
        return;
    }
    // Needs the old position, so it comes before the overwrite. Moves of 3 and 2 pixels in one
    // frame add up to 5.
    it->deltaPosition = it->deltaPosition + (position - it->position);
    it->position = position;
    // A touch that began this frame stays "began" for this frame even if it also moved.
    if (it->phase != TouchPhase::Began || phase == TouchPhase::Ended ||
        phase == TouchPhase::Canceled) {
        it->phase = phase;
    }
}

void Input::SetTouchSupported(bool supported) { State().touchSupported = supported; }
void Input::SetMousePresent(bool present) { State().mousePresent = present; }

void Input::EndFrame() {
    auto& s = State();
    s.pressed = {};
    s.released = {};
    s.scroll = 0;
    s.mouseMoved = false;
    s.mouseAtFrameStart = s.mouse;
    s.keysDown.clear();
    s.keysUp.clear();
    // Ended touches go before the loop below, which would otherwise turn them Stationary and keep
    // them.
    std::erase_if(s.touches, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    for (auto& t : s.touches) {
        t.deltaPosition = {};
        t.phase = TouchPhase::Stationary;
    }
}

void Input::Reset() { State() = InputState{}; }

}  // namespace platform
