#pragma once
// Writes RGBA pixels (rows top to bottom) as a PNG file (private to the engine).
#include <cstdint>
#include <string>

namespace platform {

bool WritePngFile(const std::string& path, int width, int height, const std::uint8_t* rgba);

}  // namespace platform
