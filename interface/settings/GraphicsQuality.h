#pragma once
// The quality values the settings menu records on the first run and applies from the store.
// The renderer draws at most one shadow map and offers no quality levels, anti-aliasing,
// texture limit, skin weights, texture filtering or shadow fitting to choose from, so those
// are kept here, for the whole process, at the values it effectively uses; vertical sync is the
// window's and shadows on or off are the render settings'.
enum class ShadowProjection { CloseFit, StableFit };
enum class AnisotropicFiltering { Disable, Enable, ForceEnable };

class GraphicsQuality {
public:
    static inline int qualityLevel = 0;
    static inline int antiAliasing = 0;        // samples per pixel; 0 is off
    static inline int masterTextureLimit = 0;  // 0 draws textures at full size
    static inline int blendWeights = 1;        // bones per vertex: figures are rigid sticks
    static inline AnisotropicFiltering anisotropicFiltering = AnisotropicFiltering::Disable;
    static inline ShadowProjection shadowProjection = ShadowProjection::StableFit;

    // 1 while the window waits for vertical sync, else 0.
    static int VSyncCount();
    // 0 while shadows are off. Any other count switches the one shadow map on.
    static int ShadowCascades();
    static void SetShadowCascades(int count);

    // Back to the start values (tests).
    static void Reset();

private:
    // What a switched-on shadow map counts as until a count is chosen.
    static constexpr int kDefaultCascades = 2;
    static inline int _shadowCascades = kDefaultCascades;
};
