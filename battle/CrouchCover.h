#pragma once
// A cover object of the battlefield (a wall, a car, a crate). Ranged units that may crouch run
// to the nearest cover when it is nearer than their target and shoot from beside it. The
// cover's crouch points are split into a left and a right group by their x relative to the
// cover; a point, once handed out, stays taken for the rest of the battle.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

class CrouchCover : public platform::Component {
public:
    static void Register();

    // Scene data.
    std::vector<platform::Ref<platform::GameObject>> CoverPointsToAssign;
    std::vector<platform::Ref<platform::GameObject>> CoverPointsL;  // x at most the cover's
    std::vector<platform::Ref<platform::GameObject>> CoverPointsR;  // x greater than the cover's
    std::vector<bool> CoverPointsTakenL;
    std::vector<bool> CoverPointsTakenR;

    // The point that `unit` should run to and crouch at. `target` is the unit's target.
    platform::Vec3 GetCoverPoint(const platform::GameObject& unit,
                                 const platform::GameObject* target);
    // Both groups still have their last point free.
    bool CoverPointsAvailable() const;
    // Splits the points (when asked to), makes the taken flags and joins the cover list.
    void AssignCoverPoints();

    void Start() override;

private:
    // Takes the first free point of the group on the unit's side; false when none is left.
    bool TakePoint(bool rightSide, platform::Vec3* point);
    platform::Vec3 PointBeside(const platform::GameObject& unit) const;

    bool _assignLRPointsAtStart = false;
};
