// The SDL2 window and its OpenGL context, the event pump that feeds Input, screenshots and
// the windowed frame loop.
#include "platform/Window.h"

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <map>
#include <set>
#include <string_view>

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/data/PngFile.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/Render.h"
#include "platform/ui/InputField.h"
#include "platform/ui/UI.h"


namespace platform {
namespace {

// Everything the event handlers and Window's functions share about the one window. A null `window`
// means closed, and the functions below test that before they touch SDL or GL. Drawable sizes are
// in pixels and window sizes in SDL's window units; the two can differ on high-density displays.
struct WindowState {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    // The setting last asked for, which the driver may have refused; see SetVSync.
    bool vsync = true;
    bool quit = false;
    int drawableWidth = 0, drawableHeight = 0;
    int windowWidth = 0, windowHeight = 0;
    std::map<SDL_FingerID, int> fingers;  // SDL's finger ids to small touch ids
    // Keys reported down to Input and not yet released, so that a loss of focus can release them.
    // The transparent comparator lets OnKey look up a string_view without building a string.
    std::set<std::string, std::less<>> keysHeld;
    std::array<bool, 3> buttonsHeld{};
};

// Built on first use and kept for the whole run, so a window can be closed and another opened on
// the same state.
WindowState& State() {
    static WindowState state;
    return state;
}

// ---- Keys -----------------------------------------------------------------------------------

// Names of a run of keys: `first` + 0, 1, ...
template <std::size_t N>
std::array<std::string, N> Names(char first, const char* prefix = "") {
    std::array<std::string, N> names;
    for (std::size_t i = 0; i < N; ++i) {
        // With a prefix the numbering starts at 1: prefix "f" gives "f1" for i = 0 and "f12" for i
        // = 11, and `first` is ignored. Without one, 'a' + 2 gives "c".
        names[i] = *prefix ? prefix + std::to_string(i + 1) : std::string(1, char(first + i));
    }
    return names;
}

// Turns an SDL key into the name Input knows it by, or an empty view for keys the game does not
// track. The views stay valid after the return because they point into static arrays or literals.
// The range tests rely on SDL's codes being consecutive within each run: SDLK_F3 is 2 past
// SDLK_F1, so it picks functions[2], "f3".
std::string_view KeyName(SDL_Keycode key) {
    static const auto letters = Names<26>('a');
    static const auto digits = Names<10>('0');
    static const auto functions = Names<12>(0, "f");
    auto index = [](SDL_Keycode k, SDL_Keycode first) {
        return static_cast<std::size_t>(k - first);
    };
    if (key >= SDLK_a && key <= SDLK_z) return letters[index(key, SDLK_a)];
    if (key >= SDLK_0 && key <= SDLK_9) return digits[index(key, SDLK_0)];
    if (key >= SDLK_F1 && key <= SDLK_F12) return functions[index(key, SDLK_F1)];
    switch (key) {
        case SDLK_SPACE: return "space";
        case SDLK_ESCAPE: return "escape";
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return "return";
        case SDLK_TAB: return "tab";
        case SDLK_LSHIFT: return "left shift";
        case SDLK_RSHIFT: return "right shift";
        case SDLK_LCTRL: return "left ctrl";
        case SDLK_UP: return "up";
        case SDLK_DOWN: return "down";
        case SDLK_LEFT: return "left";
        case SDLK_RIGHT: return "right";
        default: return {};
    }
}

// SDL numbers the middle button before the right one; here right is 1 and middle is 2. Other
// buttons give -1, which callers must check before indexing buttonsHeld.
int ButtonIndex(Uint8 button) {
    switch (button) {
        case SDL_BUTTON_LEFT: return 0;
        case SDL_BUTTON_RIGHT: return 1;
        case SDL_BUTTON_MIDDLE: return 2;
        default: return -1;
    }
}

// ---- Coordinates ------------------------------------------------------------------------------

void UpdateSizes() {
    // The coordinate conversions below read these stored sizes, so this has to run after each
    // change of size and once before the first event is handled.
    auto& s = State();
    SDL_GetWindowSize(s.window, &s.windowWidth, &s.windowHeight);
    SDL_GL_GetDrawableSize(s.window, &s.drawableWidth, &s.drawableHeight);
    Screen::SetSize(s.drawableWidth, s.drawableHeight);
}

// Window coordinates (top-left origin, in window units) to screen pixels, origin bottom-left.
Vec2 ToScreen(int x, int y) {
    const auto& s = State();
    // Pixels per window unit. In a 640 x 360 window drawn at 1280 x 720 both scales are 2, so the
    // point (10, 20) becomes (20, 719 - 40) = (20, 679). A size of zero falls back to a scale of 1
    // instead of dividing by it.
    float sx = s.windowWidth > 0 ? static_cast<float>(s.drawableWidth) / s.windowWidth : 1;
    float sy = s.windowHeight > 0 ? static_cast<float>(s.drawableHeight) / s.windowHeight : 1;
    return {static_cast<float>(x) * sx, static_cast<float>(s.drawableHeight - 1) - y * sy};
}

// Touches come normalised to 0..1 over the window, from the top-left.
Vec2 TouchToScreen(float x, float y) {
    const auto& s = State();
    return {x * static_cast<float>(s.drawableWidth),
            (1 - y) * static_cast<float>(s.drawableHeight)};
}

// Gives a finger its small id, the same one for as long as it stays down. A new finger takes the
// lowest id not in use: with 0 and 1 down, lifting 0 frees it, and the next finger becomes 0 while
// the other remains 1.
int FingerId(SDL_FingerID finger) {
    auto& fingers = State().fingers;
    if (auto it = fingers.find(finger); it != fingers.end()) return it->second;
    int id = 0;
    while (std::any_of(fingers.begin(), fingers.end(),
                       [id](const auto& entry) { return entry.second == id; })) {
        ++id;
    }
    fingers[finger] = id;
    return id;
}

// ---- Events -----------------------------------------------------------------------------------

// Keys and buttons held when the window loses the focus would never see their release.
void ReleaseHeld() {
    auto& s = State();
    // Input has to hear of the releases before the set is cleared, since the set is the only
    // record of which keys are down.
    for (const std::string& key : s.keysHeld) Input::SetKey(key, false);
    s.keysHeld.clear();
    for (int b = 0; b < 3; ++b) {
        if (s.buttonsHeld[static_cast<std::size_t>(b)]) Input::SetMouseButton(b, false);
    }
    s.buttonsHeld = {};
}

void OnWindowEvent(const SDL_WindowEvent& e) {
    switch (e.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED: UpdateSizes(); break;
        case SDL_WINDOWEVENT_FOCUS_LOST: ReleaseHeld(); break;
        case SDL_WINDOWEVENT_CLOSE: State().quit = true; break;
        default: break;
    }
}

// Backspace repeats while held, as in any text box; Enter ends the typing.
bool OnEditKey(const SDL_KeyboardEvent& e) {
    // Returns true when the field has used the key, and OnKey then stops. Releases are not taken
    // here, so they still go through to OnKey.
    if (e.type != SDL_KEYDOWN || !InputField::Focused()) return false;
    if (e.keysym.sym == SDLK_BACKSPACE) {
        InputField::PressKey(InputField::EditKey::Backspace);
        return true;
    }
    if (e.keysym.sym == SDLK_RETURN || e.keysym.sym == SDLK_KP_ENTER) {
        // Held Enter ends the typing once; its repeats are swallowed so they do not reach the game
        // either.
        if (!e.repeat) InputField::PressKey(InputField::EditKey::Enter);
        return true;
    }
    return false;
}

// Letters, digits and space typed into a field are text, not game keys (no camera moves).
bool TypedIntoField(std::string_view name) {
    return InputField::Focused() && (name.size() == 1 || name == "space");
}

void OnKey(const SDL_KeyboardEvent& e) {
    // Comes before the repeat test, because a held Backspace must keep deleting while game keys
    // ignore repeats.
    if (OnEditKey(e)) return;
    if (e.repeat) return;
    std::string_view name = KeyName(e.keysym.sym);
    if (name.empty()) return;
    bool down = e.type == SDL_KEYDOWN;
    // Only presses are held back. A key that was already down when the field took the focus still
    // gets its release, so it cannot stay stuck in Input.
    if (down && TypedIntoField(name)) return;
    auto& held = State().keysHeld;
    if (down) {
        held.emplace(name);
    } else if (auto it = held.find(name); it != held.end()) {
        held.erase(it);
    }
    Input::SetKey(name, down);
}

void OnButton(const SDL_MouseButtonEvent& e) {
    if (e.which == SDL_TOUCH_MOUSEID) return;  // touches arrive as touches
    int button = ButtonIndex(e.button);
    // The position goes first, so a press is seen where it happened and not at the last motion
    // event. Untracked buttons update it too.
    Input::SetMousePosition(ToScreen(e.x, e.y));
    if (button < 0) return;
    bool down = e.type == SDL_MOUSEBUTTONDOWN;
    State().buttonsHeld[static_cast<std::size_t>(button)] = down;
    Input::SetMouseButton(button, down);
}

void OnFinger(const SDL_TouchFingerEvent& e) {
    Vec2 at = TouchToScreen(e.x, e.y);
    if (e.type == SDL_FINGERDOWN) {
        Input::SetTouch(FingerId(e.fingerId), at, TouchPhase::Began);
    } else if (e.type == SDL_FINGERMOTION) {
        Input::SetTouch(FingerId(e.fingerId), at, TouchPhase::Moved);
    } else {
        // The id must be looked up before the erase; afterwards FingerId would treat the finger as
        // new and register it again.
        Input::SetTouch(FingerId(e.fingerId), at, TouchPhase::Ended);
        State().fingers.erase(e.fingerId);
    }
}

void OnEvent(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT: State().quit = true; break;
        case SDL_WINDOWEVENT: OnWindowEvent(e.window); break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: OnKey(e.key); break;
        case SDL_TEXTINPUT: InputField::TypeText(e.text.text); break;
        case SDL_MOUSEMOTION:
            // SDL can also report touches as mouse events. Those are dropped here, in OnButton and
            // for the wheel, so one touch is not counted twice.
            if (e.motion.which != SDL_TOUCH_MOUSEID) {
                Input::SetMousePosition(ToScreen(e.motion.x, e.motion.y));
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: OnButton(e.button); break;
        case SDL_MOUSEWHEEL:
            if (e.wheel.which != SDL_TOUCH_MOUSEID) {
                float steps = e.wheel.preciseY;
                // With "natural" scrolling SDL reports the wheel reversed; negating it gives the
                // same sign for the same turn on every desktop.
                if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) steps = -steps;
                Input::AddScroll(steps);
            }
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: OnFinger(e.tfinger); break;
        default: break;
    }
}

}  // namespace

// ---- FrameImage -----------------------------------------------------------------------------

const std::uint8_t* FrameImage::At(int x, int y) const {
    // An image without pixels has no edge to clamp to, so the result is null and callers must
    // check for it. Otherwise the pointer leads into `rgba` and holds only while that vector is
    // unchanged.
    if (width <= 0 || height <= 0) return nullptr;
    x = std::clamp(x, 0, width - 1);
    // Rows are stored from the top while `y` counts from the bottom: at height 720, y = 0 reads
    // row 719 and y = 800 is clamped to row 0.
    int row = std::clamp(height - 1 - y, 0, height - 1);
    return &rgba[(static_cast<std::size_t>(row) * static_cast<std::size_t>(width) +
                  static_cast<std::size_t>(x)) * 4];
}

// ---- Window ---------------------------------------------------------------------------------

WindowSize Window::ChooseSize(const WindowSettings& settings, int displayWidth,
                              int displayHeight) {
    constexpr int kReferenceWidth = 1280, kReferenceHeight = 720;
    WindowSize size;
    // Both sides must be given to count as a request; 800 x 0 is treated as no request at all.
    const bool asked = settings.width > 0 && settings.height > 0;
    const bool known = displayWidth > 0 && displayHeight > 0;
    if (!asked && known) return {displayWidth, displayHeight, true};
    size.width = asked ? settings.width : kReferenceWidth;
    size.height = asked ? settings.height : kReferenceHeight;
    // Each side is cut by itself, so the proportions can change: 1000 x 900 asked on a 1366 x 768
    // area opens at 1000 x 768. The result still counts as asked for, so Open does not maximise
    // it.
    if (known) {
        size.width = std::min(size.width, displayWidth);
        size.height = std::min(size.height, displayHeight);
    }
    return size;
}

namespace {

// The usable area of the first display (the whole display where no desktop panels take a
// part of it), or 0 x 0 when SDL cannot tell.
void DisplayArea(int& width, int& height) {
    SDL_Rect area{};
    // SDL returns 0 for success, so the full bounds are tried only when the usable ones fail, and
    // the area is zeroed only when both do. ChooseSize reads 0 x 0 as an unknown display.
    if (SDL_GetDisplayUsableBounds(0, &area) != 0 &&
        SDL_GetDisplayBounds(0, &area) != 0) {
        area = SDL_Rect{};
    }
    width = area.w;
    height = area.h;
}

}  // namespace

void Window::Open(const WindowSettings& settings) {
    auto& s = State();
    // A second call while a window is open does nothing; its settings are ignored.
    if (s.window) return;
    // Lets the click that brings the window to the front also reach the game as a click.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        throw WindowError(std::string("cannot start the video system: ") + SDL_GetError());
    }
    // SDL reads these attributes when it creates the window and the context, so they have to be
    // set before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= settings.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    if (settings.resizable) flags |= SDL_WINDOW_RESIZABLE;
    int displayWidth = 0, displayHeight = 0;
    DisplayArea(displayWidth, displayHeight);
    const WindowSize size = ChooseSize(settings, displayWidth, displayHeight);
    // Maximised, the desktop fits the window and its frame into the area itself.
    if (size.fitsDisplay && settings.resizable) flags |= SDL_WINDOW_MAXIMIZED;
    s.window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                SDL_WINDOWPOS_CENTERED, size.width, size.height, flags);
    if (!s.window) {
        // Copied before the clean-up, whose own SDL calls could replace the message. The context
        // failure below does the same.
        std::string why = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw WindowError("cannot open the window: " + why);
    }
    s.context = SDL_GL_CreateContext(s.window);
    if (!s.context) {
        std::string why = SDL_GetError();
        // From here on a window exists, so failures go through Close, which copes with a context
        // that was never made.
        Close();
        throw WindowError("cannot make an OpenGL 3.3 core context: " + why);
    }
    SDL_GL_MakeCurrent(s.window, s.context);
    SetVSync(settings.vsync);
    UpdateSizes();
    std::string error;
    if (!Renderer::Start(&error)) {
        Close();
        throw WindowError("cannot start the renderer: " + error);
    }
    // A quit request left from an earlier window would otherwise end the new frame loop before its
    // first frame.
    s.quit = false;
    Input::SetMousePresent(true);
    Input::SetTouchSupported(SDL_GetNumTouchDevices() > 0);
    // Typed characters come as text events, laid out by the player's keyboard.
    SDL_StartTextInput();
    Log::Info("Window " + std::to_string(s.drawableWidth) + "x" +
              std::to_string(s.drawableHeight) + " on " +
              reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
}

void Window::Close() {
    auto& s = State();
    if (!s.window) return;
    if (s.context) {
        // Everything made in this context goes with it; a later window starts afresh.
        UI::ReleaseGraphics();
        // Graphics objects can only be freed while their context still exists, so the UI and the
        // renderer let go before it is deleted.
        Renderer::Stop();
        SDL_GL_DeleteContext(s.context);
    }
    SetPointerPicture("", {});  // its cursor goes with the video system
    SDL_DestroyWindow(s.window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    s.window = nullptr;
    s.context = nullptr;
    s.fingers.clear();
    s.keysHeld.clear();
    s.buttonsHeld = {};
}

bool Window::IsOpen() { return State().window != nullptr; }

void Window::SetVSync(bool on) {
    auto& s = State();
    // Remembered even without a context, so VSync() reports the wish and not what the driver
    // granted. A refusal is logged only when turning it on.
    s.vsync = on;
    if (s.context && SDL_GL_SetSwapInterval(on ? 1 : 0) != 0 && on) {
        Log::Info(std::string("Window: no vsync here: ") + SDL_GetError());
    }
}

bool Window::VSync() { return State().vsync; }

void Window::PumpEvents() {
    if (!State().window) return;
    // Asked again on each pump, since a touch device may be connected while the game runs.
    Input::SetTouchSupported(SDL_GetNumTouchDevices() > 0);
    SDL_Event event;
    while (SDL_PollEvent(&event)) OnEvent(event);
}

bool Window::QuitRequested() { return State().quit; }
void Window::RequestQuit() { State().quit = true; }

void Window::SwapBuffers() {
    if (State().window) SDL_GL_SwapWindow(State().window);
}

FrameImage Window::ReadFrame() {
    FrameImage image;
    const auto& s = State();
    if (!s.window) return image;
    image.width = s.drawableWidth;
    image.height = s.drawableHeight;
    const std::size_t rowBytes = static_cast<std::size_t>(image.width) * 4;
    std::vector<std::uint8_t> bottomUp(rowBytes * static_cast<std::size_t>(image.height));
    // Rows are packed without padding, which the rowBytes arithmetic below depends on.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // Reads the back buffer, so this must run after drawing and before SwapBuffers; after a swap
    // its contents are undefined.
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, image.width, image.height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    // GL rows start at the bottom; files and people start at the top.
    image.rgba.resize(bottomUp.size());
    const auto rows = static_cast<std::size_t>(image.height);
    for (std::size_t row = 0; row < rows; ++row) {
        // Reverses the row order: of 720 rows, output row 0 is copied from row 719 and row 719
        // from row 0.
        const std::uint8_t* from = bottomUp.data() + rowBytes * (rows - 1 - row);
        std::copy_n(from, rowBytes, image.rgba.data() + rowBytes * row);
    }
    // Alpha left over from blending would make parts of the saved picture see-through, so every
    // pixel is set opaque.
    for (std::size_t i = 3; i < image.rgba.size(); i += 4) image.rgba[i] = 255;
    return image;
}

bool Window::SaveScreenshot(const std::string& path, std::string* error) {
    // Sends each failure both to the caller, when `error` is given, and to the log. On success
    // `error` is left untouched.
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        Log::Error("Screenshot: " + why);
        return false;
    };
    if (!IsOpen()) return fail("no window is open");
    FrameImage image = ReadFrame();
    if (image.width <= 0 || image.height <= 0) return fail("the window has no pixels");
    if (!WritePngFile(path, image.width, image.height, image.rgba.data())) {
        return fail("cannot write '" + path + "'");
    }
    Log::Info("Screenshot written to " + path);
    return true;
}

// ---- The frame loop ---------------------------------------------------------------------------

WindowLoopResult RunWindowLoop(const WindowLoopOptions& options) {
    using Clock = std::chrono::steady_clock;
    WindowLoopResult result;
    if (!Window::IsOpen()) {
        result.error = "the window is not open";
        return result;
    }
    auto last = Clock::now();
    double fed = 0;  // frame time given to the game since the loop began
    bool first = true;
    for (;;) {
        Window::PumpEvents();
        // Checked right after the events, so a closed window ends the loop without another step or
        // drawing; that pass is not counted in `frames`.
        if (Window::QuitRequested()) break;
        auto now = Clock::now();
        // The first frame has no earlier one to measure from, so it gets the fixed step.
        float real = first ? Time::kFixedDelta : std::chrono::duration<float>(now - last).count();
        first = false;
        last = now;
        float step = Time::ClampFrameDelta(real);
        // The game gets the clamped step; the frame-rate meter still sees the slow frame.
        Time::NoteMeasuredFrame(real);
        World::Step(step);
        // Sums the clamped steps, so a long stall brings the screenshot closer only by what the
        // game was given.
        fed += step;
        Renderer::RenderWorld();
        ++result.frames;
        // The small margin absorbs float rounding. Fifty steps of 0.02f add up to just under 1,
        // and without it a screenshot due after 1 second would slip to frame 51.
        if (!options.screenshotPath.empty() && fed + 1e-6 >= options.screenshotAfter) {
            // Taken between drawing and the swap, as ReadFrame requires. The loop ends here even
            // if writing fails; the result then has screenshotWritten false and the reason in
            // `error`.
            result.screenshotWritten =
                Window::SaveScreenshot(options.screenshotPath, &result.error);
            Window::SwapBuffers();
            break;
        }
        Window::SwapBuffers();
        // Tested after the swap, so the last counted frame is also shown. If this limit comes
        // before the screenshot is due, none is written.
        if (options.maxFrames > 0 && result.frames >= options.maxFrames) break;
    }
    return result;
}

}  // namespace platform
