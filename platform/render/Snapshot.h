#pragma once
// Still pictures the game writes itself, without a window or GPU: a small RGBA picture to
// draw flat shapes into (the headless battle runner's top-down plots) and a PNG writer for it.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace platform {

// Opaque or translucent RGBA pixels, 8 bits each, top row first (as image files keep them).
class Picture {
public:
    Picture(int width, int height, Color background = Color{0, 0, 0, 1});

    int Width() const { return _width; }
    int Height() const { return _height; }
    const std::vector<std::uint8_t>& Pixels() const { return _rgba; }
    // The colour of one pixel, x from the left and y from the top.
    Color At(int x, int y) const;

    // Shapes are clipped to the picture; colours are written, not blended.
    void FillRect(int x, int y, int width, int height, Color color);
    void FillCircle(float centerX, float centerY, float radius, Color color);

    // Writes the picture as a PNG file. Returns false, with the file and reason in `error`,
    // when it cannot be written.
    bool SavePng(const std::string& path, std::string* error = nullptr) const;

private:
    void Set(int x, int y, std::uint32_t rgba);

    int _width;
    int _height;
    std::vector<std::uint8_t> _rgba;
};

}  // namespace platform
