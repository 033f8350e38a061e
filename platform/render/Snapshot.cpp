/*
 * Draws flat shapes into a block of bytes in memory and hands that block to the PNG writer. Pixels
 * lie row by row from the top, four bytes each. The fill methods clip to the picture before they
 * call Set, because neither Set nor At checks its coordinates.
 */
#include "platform/render/Snapshot.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <stdexcept>

#include "platform/data/PngFile.h"
#include "platform/render/Render.h"


namespace platform {

Picture::Picture(int width, int height, Color background) : _width(width), _height(height) {
    if (width <= 0 || height <= 0) {
        // Checked before the resize, where a negative size would turn into a huge one.
        throw std::invalid_argument("Picture: size " + std::to_string(width) + " x " +
                                    std::to_string(height) + " is not positive");
    }
    _rgba.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    FillRect(0, 0, width, height, background);
}

Color Picture::At(int x, int y) const {
    // In a picture 10 wide, pixel (3, 2) starts at byte (2 * 10 + 3) * 4 = 92.
    const std::size_t i = (static_cast<std::size_t>(y) * _width + x) * 4;
    return Color{_rgba[i] / 255.0f, _rgba[i + 1] / 255.0f, _rgba[i + 2] / 255.0f,
                 _rgba[i + 3] / 255.0f};
}

void Picture::Set(int x, int y, std::uint32_t rgba) {
    const std::size_t i = (static_cast<std::size_t>(y) * _width + x) * 4;
    std::memcpy(&_rgba[i], &rgba, 4);
}

void Picture::FillRect(int x, int y, int width, int height, Color color) {
    const std::uint32_t rgba = PackColor(color);
    // x = -3 with width 10 fills columns 0 to 6; a rectangle wholly outside leaves the loops
    // empty.
    const int x0 = std::max(0, x), x1 = std::min(_width, x + width);
    const int y0 = std::max(0, y), y1 = std::min(_height, y + height);
    for (int row = y0; row < y1; ++row) {
        for (int col = x0; col < x1; ++col) Set(col, row, rgba);
    }
}

void Picture::FillCircle(float centerX, float centerY, float radius, Color color) {
    const std::uint32_t rgba = PackColor(color);
    const int x0 = std::max(0, static_cast<int>(std::floor(centerX - radius)));
    const int x1 = std::min(_width - 1, static_cast<int>(std::ceil(centerX + radius)));
    const int y0 = std::max(0, static_cast<int>(std::floor(centerY - radius)));
    const int y1 = std::min(_height - 1, static_cast<int>(std::ceil(centerY + radius)));
    for (int row = y0; row <= y1; ++row) {
        for (int col = x0; col <= x1; ++col) {
            // Measured from the middle of the pixel, hence the half.
            const float dx = col + 0.5f - centerX, dy = row + 0.5f - centerY;
            if (dx * dx + dy * dy <= radius * radius) Set(col, row, rgba);
        }
    }
}

bool Picture::SavePng(const std::string& path, std::string* error) const {
    // Cleared so that an older failure is not reported as the reason.
    errno = 0;
    if (WritePngFile(path, _width, _height, _rgba.data())) return true;
    if (error) {
        *error = path + ": cannot write the PNG file" +
                 (errno ? std::string(" (") + std::strerror(errno) + ")" : std::string());
    }
    return false;
}

}  // namespace platform
