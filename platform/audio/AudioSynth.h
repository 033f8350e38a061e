#pragma once
// Private to the audio: renders a checked recipe to 16-bit mono samples at 44100 Hz. Only the
// recipe decides the result (the noise has its own seeded generator, not the game's shared
// random numbers), so the same recipe always gives the same samples.
#include <cstdint>
#include <vector>

#include "platform/audio/AudioRecipe.h"

namespace platform::audio {

constexpr int kRenderRate = 44100;

std::vector<std::int16_t> Render(const Recipe& recipe);

}  // namespace platform::audio
