#pragma once
// The game's window: SDL2 with an OpenGL 3.3 core context. It feeds platform::Input from the
// window's events (pointer in pixels with the origin bottom-left, touches converted to
// pixels), keeps Screen's size through resizes, and runs the frame loop of the windowed game.
// Headless runs never open it.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace platform {

class WindowError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct WindowSettings {
    std::string title = "Stick Siege";
    // Window units; 0 for either fits the window to the display (its usable area, maximised).
    int width = 0;
    int height = 0;
    bool vsync = true;
    bool resizable = true;
    bool hidden = false;  // tests and benchmarks draw without showing it
};

// The pixels of a frame, top row first (as image files keep them), opaque RGBA.
struct FrameImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
    // The pixel `x` from the left and `y` from the bottom (screen points), clamped to the edge.
    const std::uint8_t* At(int x, int y) const;
};

struct WindowSize {
    int width = 0;
    int height = 0;
    bool fitsDisplay = false;  // chosen from the display, not asked for
};

class Window {
public:
    // The size the window opens at on a display whose usable area is `displayWidth` x
    // `displayHeight`: the asked size, kept within that area, or the whole area when none was
    // asked. Without a known display (0) the asked size stands, or the interface's reference
    // size 1280 x 720.
    static WindowSize ChooseSize(const WindowSettings& settings, int displayWidth,
                                 int displayHeight);

    // Opens the window, makes its GL context current, sets Screen's size and starts the
    // renderer. Throws WindowError with the reason when there is no display or no GL 3.3.
    static void Open(const WindowSettings& settings = {});
    // Stops the renderer and closes the window; nothing when it is not open.
    static void Close();
    static bool IsOpen();

    static void SetVSync(bool on);
    static bool VSync();

    // Feeds the events since the last call to Input; a close of the window asks to quit.
    static void PumpEvents();
    static bool QuitRequested();
    static void RequestQuit();
    static void SwapBuffers();

    // The pointer's picture: a PNG under assets/textures (with or without ".png") whose
    // `hotSpot` pixel (from the top left) is the pointing spot; an empty name gives the
    // desktop's own arrow. A picture that cannot be read is reported and the arrow stays.
    static void SetPointerPicture(const std::string& picture, Vec2 hotSpot);
    // The picture the pointer shows now (empty for the desktop's arrow).
    static const std::string& PointerPicture();

    // The frame drawn so far, before the swap.
    static FrameImage ReadFrame();
    // Writes that frame as a PNG file. Returns false, with the reason in `error`, when it
    // cannot.
    static bool SaveScreenshot(const std::string& path, std::string* error = nullptr);
};

struct WindowLoopOptions {
    int maxFrames = 0;           // ends after this many frames; 0 runs until the window closes
    std::string screenshotPath;  // when set, the frame is written once and the loop ends
    float screenshotAfter = 0;   // seconds of frame time given to the game before that
};

struct WindowLoopResult {
    int frames = 0;
    bool screenshotWritten = false;
    std::string error;
};

// The windowed frame loop on the open window: each frame pumps the events into Input, steps
// the world by the real frame time (clamped by Time::ClampFrameDelta), renders and swaps.
WindowLoopResult RunWindowLoop(const WindowLoopOptions& options = {});

}  // namespace platform
