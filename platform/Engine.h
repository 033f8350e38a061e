#pragma once
// Start-up of the engine's own services: registers the engine's component types (colliders,
// agents, animation, particles, cameras, ...) so scene data can name them, and hooks the
// physics, the navigation crowd, scene loads and the end of each frame's input into the
// world's frame. Safe to call more than once.
namespace platform {

void StartEngine();

}  // namespace platform
