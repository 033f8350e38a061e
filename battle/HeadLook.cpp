/*
 * Compares the agent's destination with the object's own x each frame and stores the facing in the
 * sign of the sprite's width. Both classes share this Update; the derived one replaces only the
 * comparison, through the virtual MirrorFor.
 */
#include "battle/HeadLook.h"

#include <cmath>

#include "battle/GameController.h"
#include "platform/core/TypeRegistry.h"
#include "platform/navigation/Navigation.h"
#include "platform/render/Render.h"

using namespace platform;

void HeadLook::Register() {
    TypeRegistry::Register<HeadLook>("HeadLook")
        .Field("_agent", &HeadLook::_agent)
        .Field("_spriteRenderer", &HeadLook::_spriteRenderer);
}

void HeadLookA::Register() {
    TypeRegistry::Register<HeadLookA>("HeadLookA")
        .Field("_agent", &HeadLookA::_agent)
        .Field("_spriteRenderer", &HeadLookA::_spriteRenderer);
}

void HeadLook::Update() {
    GameController* flow = GameController::Instance.Get();
    if (!flow || !flow->Game1SecPassed()) return;
    NavMeshAgent* agent = _agent.Get();
    SpriteVisual* sprite = _spriteRenderer.Get();
    if (!agent || !sprite) return;
    SetMirrored(*sprite, MirrorFor(agent->Destination().x, transform().Position().x));
}

bool HeadLook::IsMirrored(const SpriteVisual& sprite) { return sprite.width < 0; }

// Starting from the absolute width makes repeated calls harmless: 2 becomes -2, stays -2 when
// mirrored again, and returns to 2.
void HeadLook::SetMirrored(SpriteVisual& sprite, bool mirrored) {
    const float w = std::fabs(sprite.width);
    sprite.width = mirrored ? -w : w;
}
