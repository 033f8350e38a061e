/*
 * Start shows the first frame and sets a repeating call that walks through the rest in a loop.
 */
#include "interface/decorations/AnimatedTexture.h"

#include "platform/core/Log.h"
#include "platform/core/TypeRegistry.h"
#include "platform/render/Render.h"

using namespace platform;

void AnimatedTexture::Register() {
    TypeRegistry::Register<AnimatedTexture>("AnimatedTexture")
        .Field("fps", &AnimatedTexture::fps)
        .Field("frames", &AnimatedTexture::frames)
        .Method("NextFrame", &AnimatedTexture::NextFrame);
}

// Without frames, or at no frames per second, the box keeps its texture.
void AnimatedTexture::Start() {
    _renderer = gameObject()->GetComponent<BoxVisual>();
    if (frames.empty() || fps <= 0) {
        Log::Error("AnimatedTexture on '" + name() + "': needs frames and an fps above 0");
        return;
    }
    // The first repeat comes only after a full interval, 0.1 seconds at 10 fps, so the opening
    // frame is shown directly.
    NextFrame();
    InvokeRepeating("NextFrame", 1.0f / fps, 1.0f / fps);
}

void AnimatedTexture::NextFrame() {
    // Callable by name without Start's check; an empty list would make the remainder below divide
    // by zero.
    if (frames.empty()) return;
    if (BoxVisual* box = _renderer.Get()) box->texture = frames[_frameIndex];
    _frameIndex = (_frameIndex + 1) % static_cast<int>(frames.size());
}
