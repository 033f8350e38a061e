#pragma once
// One segment of a long enemy's tail. It leaves the body at start and follows the node ahead
// of it (the head or the segment before) in jumps; it goes when that node is gone.
#include "platform/core/Component.h"
#include "platform/core/Object.h"

class EnemyTailMain;

class EnemyTail : public platform::Component {
public:
    static void Register();

    // At most one segment of a tail jumps within this many seconds.
    static constexpr float kJumpInterval = 0.13f;

    void Start() override;
    void Update() override;

private:
    platform::Ref<platform::GameObject> _head;
    platform::Ref<EnemyTailMain> _tailMain;
    float _jumpDistance = 4.3f;
};
