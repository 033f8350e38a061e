#pragma once
// The rules of where a versus unit may stand, shared by the tapping player's machine (before it
// asks) and the host (when it checks what it was asked), and small helpers of the army manager.
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/TypeRegistry.h"
#include "platform/ui/UI.h"

namespace versus {

// With the own-half rule a unit stands more than this far from the middle line, on the side of
// its player object.
inline constexpr float kOwnHalfMargin = 2.0f;

// Whether a deploy at `pointX` keeps the own-half rule for a player object at `playerX`.
bool DeployAllowedAt(bool ownHalfOnly, float playerX, float pointX);

// A point a tap on the battlefield can give: finite, and on the ground tagged "Battle ground"
// (within a step of its surface).
bool OnBattleGround(platform::Vec3 point);
bool Finite(platform::Vec3 point);

struct UnitStats {
    float damage = 0;
    float lives = 0;
};
// The damage and lives a unit template gives its networked unit (zeros without one).
UnitStats UnitStatsOf(const platform::TemplateRef& unit);

// Places an object of an overlay canvas over a rectangle given in screen pixels with the origin
// at the top.
void PlaceOnScreen(platform::GameObject& object, const platform::Rect& topDown, float screenHeight);

}  // namespace versus
