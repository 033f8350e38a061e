/*
 * Start finds the sprite on the same object, and Update rewrites its sorting order from the
 * current x, overriding any order set elsewhere.
 */
#include "interface/decorations/SortingOrderScript.h"

#include <algorithm>
#include <limits>

#include "platform/core/TypeRegistry.h"
#include "platform/render/Render.h"

using namespace platform;

void SortingOrderScript::Register() {
    TypeRegistry::Register<SortingOrderScript>("SortingOrderScript")
        .Field("sortingOrder", &SortingOrderScript::sortingOrder);
}

void SortingOrderScript::Start() { _spriteRenderer = gameObject()->GetComponent<SpriteVisual>(); }

void SortingOrderScript::Update() {
    SpriteVisual* sprite = _spriteRenderer.Get();
    if (!sprite) return;
    // Cut toward zero, and kept within what an int holds for an object flung far away.
    const float x = std::clamp(transform().Position().x, -1e9f, 1e9f);
    // Summed as long long so that a large base cannot overflow int. Base 10 gives 13 at x 3.7 and
    // 7 at x -3.7.
    const long long order = static_cast<long long>(sortingOrder) + static_cast<long long>(x);
    sprite->sortingOrder = static_cast<int>(std::clamp<long long>(
        order, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}
