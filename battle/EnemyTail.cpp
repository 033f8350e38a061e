/*
 * Detaches the segment from the body, then each frame moves it onto its head node once the timer
 * shared through EnemyTailMain and the distance both allow it.
 */
#include "battle/EnemyTail.h"

#include "battle/EnemyTailMain.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/World.h"

using namespace platform;

void EnemyTail::Register() {
    TypeRegistry::Register<EnemyTail>("EnemyTail")
        .Field("_head", &EnemyTail::_head)
        .Field("_tailMain", &EnemyTail::_tailMain)
        .Field("_jumpDistance", &EnemyTail::_jumpDistance);
}

// Off the body, so the segment stays where it is while the body walks on.
void EnemyTail::Start() { gameObject()->SetParent(nullptr, true); }

void EnemyTail::Update() {
    GameObject* head = _head.Get();
    if (!head) {
        World::Destroy(gameObject());
        return;
    }
    EnemyTailMain* tail = _tailMain.Get();
    if (!tail || tail->LastTailTime <= kJumpInterval) return;
    const Vec3 to = head->transform().Position();
    // A gap of exactly _jumpDistance still waits; returning here leaves the shared timer running,
    // so another segment may jump instead.
    if (Vec3::Distance(transform().Position(), to) <= _jumpDistance) return;
    transform().SetPosition(to);
    tail->LastTailTime = 0;
}
