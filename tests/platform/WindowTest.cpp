#include "platform/Window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Log.h"

using namespace platform;

namespace {

// The window opens at a size that fits the display it opens on: the whole usable area unless a
// size was asked for (the command line's --size), and never larger than that area.
TEST(WindowTest, ChoosesASizeThatFitsTheDisplay) {
    struct Case {
        const char* what;
        int askedWidth, askedHeight;
        int displayWidth, displayHeight;
        WindowSize expected;
    };
    const Case cases[] = {
        {"nothing asked, full HD", 0, 0, 1920, 1080, {1920, 1080, true}},
        {"nothing asked, a desktop panel", 0, 0, 1920, 1040, {1920, 1040, true}},
        {"nothing asked, small screen", 0, 0, 1280, 720, {1280, 720, true}},
        {"asked, fits", 1280, 720, 1920, 1080, {1280, 720, false}},
        {"asked, too large", 2560, 1440, 1920, 1080, {1920, 1080, false}},
        {"half asked counts as nothing asked", 1280, 0, 1920, 1080, {1920, 1080, true}},
        {"no display known", 0, 0, 0, 0, {1280, 720, false}},
        {"asked, no display known", 800, 600, 0, 0, {800, 600, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WindowSettings settings;
        settings.width = c.askedWidth;
        settings.height = c.askedHeight;
        const WindowSize size = Window::ChooseSize(settings, c.displayWidth, c.displayHeight);
        EXPECT_EQ(size.width, c.expected.width);
        EXPECT_EQ(size.height, c.expected.height);
        EXPECT_EQ(size.fitsDisplay, c.expected.fitsDisplay);
    }
}

// Without a window the pointer keeps the picture asked for, so the battle's choice is known
// before and after a window shows it; a picture that cannot be found leaves the last one.
TEST(WindowTest, PointerPictureIsKeptOnlyWhenItCanBeRead) {
    std::vector<std::string> errors;
    const int sink = Log::AddSink([&](LogLevel level, std::string_view line) {
        if (level == LogLevel::Error) errors.emplace_back(line);
    });
    Window::SetPointerPicture("UI/Cursors/Select", {0, 0});
    EXPECT_EQ(Window::PointerPicture(), "UI/Cursors/Select");
    Window::SetPointerPicture("UI/Cursors/NoSuchPicture", {0, 0});
    EXPECT_EQ(Window::PointerPicture(), "UI/Cursors/Select");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("UI/Cursors/NoSuchPicture"), std::string::npos) << errors[0];
    Window::SetPointerPicture("", {0, 0});
    EXPECT_EQ(Window::PointerPicture(), "");
    Log::RemoveSink(sink);
}

}  // namespace
