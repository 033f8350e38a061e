#pragma once
// Private to the interface code and its tests: text drawn to pixels with SDL2_ttf and the
// game's font, which has Latin and CJK glyphs. Needs no window and no GPU.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform::uitext {

// Pixels of one line of text: white, with the glyph coverage in alpha; rows top first.
struct Bitmap {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;

    std::uint8_t AlphaAt(int x, int y) const {
        return rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                     static_cast<std::size_t>(x)) * 4 + 3];
    }
};

// /usr/share/fonts/truetype/wqy/wqy-microhei.ttc (Debian's fonts-wqy-microhei).
const std::string& FontPath();
// The font opens. Without it texts are laid out but not drawn (logged once).
bool FontAvailable();
// Every character of the UTF-8 text has a glyph of its own in the font (no empty boxes).
bool HasGlyphs(std::string_view utf8);

// One line of UTF-8 text at a pixel size; empty when the text is empty or there is no font.
Bitmap Render(std::string_view utf8, int pixelSize, bool bold);
// The size that Render would give, without drawing.
int Width(std::string_view utf8, int pixelSize, bool bold);
int Height(int pixelSize);      // height of a rendered line
int Ascent(int pixelSize);      // from the top of a rendered line to its baseline
int LineSkip(int pixelSize);    // from one line's top to the next one's

// Closes the fonts.
void Shutdown();

}  // namespace platform::uitext
