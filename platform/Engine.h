#pragma once
// Start-up of the engine's own services: registers the engine's component types (colliders,
// agents, animation, particles, cameras, ...) so scene data can name them, and hooks the
// physics and the navigation crowd into the world's frame. Safe to call more than once.
namespace platform {

void StartEngine();

// Each service registers its component types here; StartEngine calls them all.
void RegisterNavigationTypes();
void RegisterPhysicsTypes();
void RegisterAnimationTypes();
void RegisterAudioTypes();
void RegisterUITypes();  // also hooks the UI's event system and 2D pass into the frame
void RegisterRenderTypes();

}  // namespace platform
