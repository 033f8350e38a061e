// The pointer's picture: PNG files turned into SDL colour cursors.
#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>

#include "platform/Window.h"
#include "platform/core/Log.h"
#include "platform/data/Resources.h"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#endif
#include <stb/stb_image.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace platform {
namespace {

// The name last accepted by SetPointerPicture and the cursor owned here. A null cursor stands for
// SDL's default one.
struct PointerState {
    std::string picture;
    SDL_Cursor* cursor = nullptr;
};

PointerState& Pointer() {
    static PointerState state;
    return state;
}

// Tries the name as given, then with ".png" added, so "hand" and "hand.png" both find hand.png.
// With the error code overload a failed check does not throw but counts as no match.
std::string PictureFile(const std::string& picture) {
    const std::string root = Resources::AssetsRoot() + "/textures/";
    std::error_code ignored;
    for (const std::string& file : {root + picture, root + picture + ".png"}) {
        if (std::filesystem::is_regular_file(file, ignored)) return file;
    }
    return {};
}

using Surface = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

// The picture's pixels in a surface SDL can make a cursor of, or none with the reason logged.
Surface LoadPicture(const std::string& picture) {
    const std::string file = PictureFile(picture);
    if (file.empty()) {
        Log::Error("Pointer picture '" + picture + "' is not under " + Resources::AssetsRoot() +
                   "/textures; the desktop's arrow stays");
        return {nullptr, SDL_FreeSurface};
    }
    int width = 0, height = 0, channels = 0;
    // The final 4 makes stb deliver four bytes per pixel, whatever the file's own channel count
    // is.
    std::unique_ptr<stbi_uc, decltype(&stbi_image_free)> pixels(
        stbi_load(file.c_str(), &width, &height, &channels, 4), stbi_image_free);
    if (!pixels) {
        Log::Error("Pointer picture '" + file + "' cannot be read (" + stbi_failure_reason() +
                   "); the desktop's arrow stays");
        return {nullptr, SDL_FreeSurface};
    }
    // The surface gets pixel memory of its own, because stb's buffer is freed when this function
    // returns.
    Surface copy(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32),
                 SDL_FreeSurface);
    if (!copy) return copy;
    // Copied row by row, since the surface's pitch need not equal width * 4.
    for (int row = 0; row < height; ++row) {
        std::memcpy(static_cast<std::uint8_t*>(copy->pixels) + row * copy->pitch,
                    pixels.get() + static_cast<std::size_t>(row) * width * 4,
                    static_cast<std::size_t>(width) * 4);
    }
    return copy;
}

// Takes ownership of the cursor; null selects SDL's default. The new cursor is set before the old
// one is freed, so the one being freed is no longer in use.
void Show(SDL_Cursor* cursor) {
    PointerState& state = Pointer();
    SDL_SetCursor(cursor ? cursor : SDL_GetDefaultCursor());
    if (state.cursor) SDL_FreeCursor(state.cursor);
    state.cursor = cursor;
}

}  // namespace

void Window::SetPointerPicture(const std::string& picture, Vec2 hotSpot) {
    PointerState& state = Pointer();
    if (picture == state.picture) return;
    if (picture.empty()) {
        state.picture.clear();
        if (IsOpen()) Show(nullptr);
        return;
    }
    Surface pixels = LoadPicture(picture);
    // Leaving before the name is stored means that a later call with the same name tries the load
    // again.
    if (!pixels) return;
    state.picture = picture;
    if (!IsOpen()) return;  // headless: nothing to show the pointer on
    // The hot spot has to lie inside the picture: for a width of 32, an x of 40 becomes 31 and -3
    // becomes 0.
    const int x = std::clamp(static_cast<int>(hotSpot.x), 0, pixels->w - 1);
    const int y = std::clamp(static_cast<int>(hotSpot.y), 0, pixels->h - 1);
    Show(SDL_CreateColorCursor(pixels.get(), x, y));
}

const std::string& Window::PointerPicture() { return Pointer().picture; }

}  // namespace platform
