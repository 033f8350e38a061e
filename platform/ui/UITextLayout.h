#pragma once
// Private to the interface code: where the runs of a text go in its rectangle, in pixels.
#include <string>
#include <vector>

#include "platform/ui/UI.h"

namespace platform::uitext {

// A piece of one line in one style, placed from the rectangle's lower-left corner.
struct PlacedRun {
    std::string text;
    int pixelSize = 14;
    bool bold = false;
    Color color;
    float x = 0, y = 0;  // lower-left of the rendered line piece
    float width = 0, height = 0;
};

// Lays `runs` out in a box of width x height pixels: lines break at '\n' and wrap at spaces
// (and between CJK characters) to keep inside the width, and the block is aligned as asked.
// Sizes of runs are canvas units; `pixelsPerUnit` turns them into pixel sizes. `baseSize` is
// the height of empty lines.
std::vector<PlacedRun> Layout(const std::vector<TextRun>& runs, int baseSize,
                              float pixelsPerUnit, float width, float height,
                              TextAnchor alignment);

}  // namespace platform::uitext
