#include "versus/DeployRules.h"

#include <cmath>

#include "platform/core/World.h"
#include "platform/data/Resources.h"
#include "platform/physics/Physics.h"
#include "versus/CharacterMultiplayer.h"
#include "versus/VersusTags.h"

using namespace platform;

namespace versus {

namespace {
// How far above and below a point the ground is looked for.
constexpr float kGroundSearch = 50.0f;
constexpr float kGroundTolerance = 1.0f;
}  // namespace

bool DeployAllowedAt(bool ownHalfOnly, float playerX, float pointX) {
    if (!ownHalfOnly) return true;
    return (playerX < 0 && pointX < -kOwnHalfMargin) || (playerX > 0 && pointX > kOwnHalfMargin);
}

bool Finite(Vec3 point) {
    return std::isfinite(point.x) && std::isfinite(point.y) && std::isfinite(point.z);
}

bool OnBattleGround(Vec3 point) {
    if (!Finite(point)) return false;
    const Ray down{{point.x, point.y + kGroundSearch, point.z}, {0, -1, 0}};
    for (const RaycastHit& hit : Physics::RaycastAll(down, 2 * kGroundSearch)) {
        const GameObject* ground = hit.object.Get();
        if (ground && ground->CompareTag(kBattleGround) &&
            std::abs(hit.point.y - point.y) <= kGroundTolerance) {
            return true;
        }
    }
    return false;
}

// The template is read through a copy that never takes part: switched off at once and gone at
// the end of the frame.
UnitStats UnitStatsOf(const TemplateRef& unit) {
    UnitStats stats;
    if (!unit) return stats;
    GameObject* scratch = Instantiate(unit.asset);
    scratch->SetActive(false);
    if (auto* c = scratch->GetComponentInChildren<CharacterMultiplayer>(true)) {
        stats.damage = c->damage;
        stats.lives = c->lives;
    }
    World::Destroy(scratch);
    return stats;
}

void PlaceOnScreen(GameObject& object, const Rect& topDown, float screenHeight) {
    auto* rect = object.GetComponent<UIRect>();
    const Canvas* canvas = nullptr;
    Rect parent;
    if (!rect || !object.Parent() || !CanvasRectOf(*object.Parent(), parent, &canvas) || !canvas) {
        return;
    }
    const float scale = canvas->ScaleFactor() > 0 ? canvas->ScaleFactor() : 1.0f;
    rect->anchorMin = {0, 0};
    rect->anchorMax = {0, 0};
    rect->pivot = {0, 0};
    const float bottom = screenHeight - topDown.y - topDown.height;
    rect->anchoredPosition = {topDown.x / scale - parent.x, bottom / scale - parent.y};
    rect->sizeDelta = {topDown.width / scale, topDown.height / scale};
}

}  // namespace versus
