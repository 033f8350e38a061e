/*
 * Opens the interface font, measures text with it and renders it into RGBA bitmaps through
 * SDL_ttf. Fonts are opened on first use and kept per pixel size and weight in one shared state,
 * which Shutdown empties. If the library or the font cannot be opened, the error is logged once
 * and the functions carry on with fallbacks: empty bitmaps, zero widths, and the pixel size in
 * place of the font's vertical measures.
 */
#include "platform/ui/UITextRaster.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstring>
#include <map>

#include "platform/core/Log.h"

namespace platform::uitext {

namespace {

constexpr int kMinPixelSize = 1;
constexpr int kMaxPixelSize = 256;

// Owns the open fonts. Bold has its own entry because the style is set on the font object itself
// and would otherwise leak into regular text.
struct Fonts {
    bool initialised = false;
    bool failed = false;  // no font: logged once, then quiet
    std::map<std::pair<int, bool>, TTF_Font*> open;
};

Fonts& TheFonts() {
    static Fonts fonts;
    return fonts;
}

// The font at a pixel size (the font's point size at 72 dpi is its pixel size).
TTF_Font* FontFor(int pixelSize, bool bold) {
    Fonts& f = TheFonts();
    if (f.failed) return nullptr;
    // Clamped before the key is made, so all sizes above 256 share one entry.
    pixelSize = std::clamp(pixelSize, kMinPixelSize, kMaxPixelSize);
    auto key = std::make_pair(pixelSize, bold);
    if (auto it = f.open.find(key); it != f.open.end()) return it->second;
    if (!f.initialised) {
        if (TTF_Init() != 0) {
            Log::Error(std::string("UI text: SDL_ttf does not start: ") + TTF_GetError());
            f.failed = true;
            return nullptr;
        }
        f.initialised = true;
    }
    TTF_Font* font = TTF_OpenFontIndex(FontPath().c_str(), pixelSize, 0);
    if (!font) {
        Log::Error("UI text: cannot open the font " + FontPath() + ": " + TTF_GetError() +
                   "; texts are not drawn");
        // One failure stops attempts for every size, not just this one, until Shutdown resets the
        // state.
        f.failed = true;
        return nullptr;
    }
    if (bold) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
    f.open.emplace(key, font);
    return font;
}

// Bytes that follow a UTF-8 lead byte; -1 for a byte that cannot start a character.
int FollowingBytes(unsigned char lead) {
    if (lead < 0x80) return 0;
    if ((lead >> 5) == 0x6) return 1;
    if ((lead >> 4) == 0xE) return 2;
    if ((lead >> 3) == 0x1E) return 3;
    // Covers the continuation bytes 0x80 to 0xBF as well as lead bytes from 0xF8 up.
    return -1;
}

// Code points of UTF-8 text; a broken sequence reads as U+FFFD.
std::vector<std::uint32_t> CodePoints(std::string_view s) {
    std::vector<std::uint32_t> out;
    std::size_t i = 0;
    while (i < s.size()) {
        const auto lead = static_cast<unsigned char>(s[i]);
        const int more = FollowingBytes(lead);
        // Also catches a sequence cut off by the end of the string. Only one byte is skipped, so
        // reading resumes at the next one.
        if (more < 0 || i + static_cast<std::size_t>(more) >= s.size()) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // The mask keeps the lead byte's payload bits: 5, 4 or 3 of them for 1, 2 or 3 following
        // bytes. E4 BD A0 gives 4, then 0x13D, then 0x4F60.
        std::uint32_t cp = more == 0 ? lead : (lead & (0x3Fu >> more));
        for (int k = 1; k <= more; ++k) {
            const auto next = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
            cp = (cp << 6) | (next & 0x3Fu);
        }
        out.push_back(cp);
        i += static_cast<std::size_t>(more) + 1;
    }
    return out;
}

}  // namespace

const std::string& FontPath() {
    static const std::string path = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
    return path;
}

bool FontAvailable() { return FontFor(16, false) != nullptr; }

// False without a font or on broken text, true for an empty string if the font opens.
bool HasGlyphs(std::string_view utf8) {
    TTF_Font* font = FontFor(16, false);
    if (!font) return false;
    for (std::uint32_t cp : CodePoints(utf8)) {
        if (cp == 0xFFFD || !TTF_GlyphIsProvided32(font, cp)) return false;
    }
    return true;
}

// Returns an empty bitmap on any failure. The text is drawn in white, so the bitmap carries the
// shape in its alpha and no run colour.
Bitmap Render(std::string_view utf8, int pixelSize, bool bold) {
    Bitmap bitmap;
    TTF_Font* font = FontFor(pixelSize, bold);
    if (!font || utf8.empty()) return bitmap;
    // SDL_ttf expects a terminated string, which a string_view does not promise.
    const std::string text(utf8);
    SDL_Surface* drawn = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
    if (!drawn) return bitmap;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(drawn, SDL_PIXELFORMAT_RGBA32, 0);
    // Freed before the result is checked, so the failed conversion leaks nothing.
    SDL_FreeSurface(drawn);
    if (!rgba) return bitmap;
    bitmap.width = rgba->w;
    bitmap.height = rgba->h;
    const std::size_t row = static_cast<std::size_t>(rgba->w) * 4;
    bitmap.rgba.resize(row * static_cast<std::size_t>(rgba->h));
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y) {
        // Copied row by row because a surface's pitch may be larger than its visible row; the
        // bitmap has no padding.
        std::memcpy(bitmap.rgba.data() + row * static_cast<std::size_t>(y),
                    static_cast<const std::uint8_t*>(rgba->pixels) +
                        static_cast<std::size_t>(rgba->pitch) * static_cast<std::size_t>(y),
                    row);
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return bitmap;
}

int Width(std::string_view utf8, int pixelSize, bool bold) {
    TTF_Font* font = FontFor(pixelSize, bold);
    if (!font || utf8.empty()) return 0;
    int w = 0, h = 0;
    const std::string text(utf8);
    return TTF_SizeUTF8(font, text.c_str(), &w, &h) == 0 ? w : 0;
}

// Uses the regular font for bold text too, so both weights of a size share the same vertical
// measures.
int Height(int pixelSize) {
    TTF_Font* font = FontFor(pixelSize, false);
    return font ? TTF_FontHeight(font) : pixelSize;
}

int Ascent(int pixelSize) {
    TTF_Font* font = FontFor(pixelSize, false);
    return font ? TTF_FontAscent(font) : pixelSize;
}

int LineSkip(int pixelSize) {
    TTF_Font* font = FontFor(pixelSize, false);
    return font ? TTF_FontLineSkip(font) : pixelSize;
}

// Fonts must be closed before TTF_Quit. Resetting the state also clears the failure flag, so a
// later call starts the library again.
void Shutdown() {
    Fonts& f = TheFonts();
    for (auto& [key, font] : f.open) TTF_CloseFont(font);
    f.open.clear();
    if (f.initialised) TTF_Quit();
    f = Fonts{};
}

}  // namespace platform::uitext
