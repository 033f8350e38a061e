/*
 * Drives a point light's intensity from gradient noise. Start finds the light and draws a random x
 * coordinate; Update then walks along y with the game clock at that fixed x. Noise blends the
 * gradients of the four lattice corners around the point, so the brightness changes without jumps.
 */
#include "interface/decorations/FireLightControl.h"

#include <cmath>
#include <cstdint>

#include "platform/core/Math.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/TypeRegistry.h"
#include "platform/render/Render.h"

using namespace platform;

namespace {

// A fixed gradient for each lattice corner, from a hash of its coordinates.
float Gradient(std::int32_t ix, std::int32_t iy, float dx, float dy) {
    // Unsigned arithmetic wraps on overflow, so negative and large coordinates hash predictably.
    std::uint32_t h = static_cast<std::uint32_t>(ix) * 0x8da6b343u ^
                      static_cast<std::uint32_t>(iy) * 0xd8163841u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    switch (h & 7u) {
        case 0: return dx + dy;
        case 1: return dx - dy;
        case 2: return -dx + dy;
        case 3: return -dx - dy;
        case 4: return dx;
        case 5: return -dx;
        case 6: return dy;
        default: return -dy;
    }
}

// Eases 0..1 with zero slope at both ends, which hides the seams between cells; 0.5 gives 0.125 *
// 4 = 0.5.
float Fade(float t) { return t * t * t * (t * (t * 6 - 15) + 10); }

}  // namespace

float FireLightControl::Noise(float x, float y) {
    // Floor, not a cast, keeps dx and dy in 0..1 below zero too: -0.25 falls in cell -1 with dx
    // 0.75.
    const float fx = std::floor(x), fy = std::floor(y);
    const auto ix = static_cast<std::int32_t>(fx), iy = static_cast<std::int32_t>(fy);
    const float dx = x - fx, dy = y - fy;
    const float u = Fade(dx), v = Fade(dy);
    const float bottom = Mathf::Lerp(Gradient(ix, iy, dx, dy), Gradient(ix + 1, iy, dx - 1, dy), u);
    const float top =
        Mathf::Lerp(Gradient(ix, iy + 1, dx, dy - 1), Gradient(ix + 1, iy + 1, dx - 1, dy - 1), u);
    // Gradient noise lies within about -1..1 and is 0 on the lattice: centre it on one half.
    return 0.5f + 0.5f * Mathf::Lerp(bottom, top, v);
}

void FireLightControl::Register() {
    TypeRegistry::Register<FireLightControl>("FireLightControl")
        .Field("minIntensity", &FireLightControl::minIntensity)
        .Field("maxIntensity", &FireLightControl::maxIntensity);
}

void FireLightControl::Start() {
    _light = gameObject()->GetComponent<PointLight>();
    _noiseSeed = Random::Range(0.0f, 65000.0f);
}

void FireLightControl::Update() {
    PointLight* light = _light.Get();
    if (!light) return;
    // Clamped so that the intensity cannot leave the range between the two limits.
    const float n = Mathf::Clamp01(Noise(_noiseSeed, Time::GameTime()));
    light->intensity = Mathf::Lerp(minIntensity, maxIntensity, n);
}
