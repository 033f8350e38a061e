/*
 * Turns the on-off switches of the window and the renderer into counts, and remembers the chosen
 * cascade count while shadows are off.
 */
#include "interface/settings/GraphicsQuality.h"

#include "platform/Window.h"
#include "platform/render/Render.h"

using namespace platform;

int GraphicsQuality::VSyncCount() { return Window::VSync() ? 1 : 0; }

int GraphicsQuality::ShadowCascades() { return RenderSettings::shadows ? _shadowCascades : 0; }

// Zero or less leaves the remembered count alone: after 4 and then 0, ShadowCascades returns 0,
// and 4 again if shadows are switched back on in the render settings.
void GraphicsQuality::SetShadowCascades(int count) {
    RenderSettings::shadows = count > 0;
    if (count > 0) _shadowCascades = count;
}

void GraphicsQuality::Reset() {
    qualityLevel = 0;
    antiAliasing = 0;
    masterTextureLimit = 0;
    blendWeights = 1;
    anisotropicFiltering = AnisotropicFiltering::Disable;
    shadowProjection = ShadowProjection::StableFit;
    _shadowCascades = kDefaultCascades;
}
