#include "battle/CrouchCover.h"

#include "battle/GameModel.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/TypeRegistry.h"

using namespace platform;

namespace {
// Units and the covers' own start-up run in one frame; the short wait lets every cover of the
// scene place its points before any unit can choose it.
constexpr float kAssignDelay = 0.1f;
}  // namespace

void CrouchCover::Register() {
    TypeRegistry::Register<CrouchCover>("CrouchCover")
        .Field("CoverPointsToAssign", &CrouchCover::CoverPointsToAssign)
        .Field("CoverPointsL", &CrouchCover::CoverPointsL)
        .Field("CoverPointsR", &CrouchCover::CoverPointsR)
        .Field("CoverPointsTakenL", &CrouchCover::CoverPointsTakenL)
        .Field("CoverPointsTakenR", &CrouchCover::CoverPointsTakenR)
        .Field("_assignLRPointsAtStart", &CrouchCover::_assignLRPointsAtStart)
        .Method("AssignCoverPoints", &CrouchCover::AssignCoverPoints);
}

void CrouchCover::Start() { Invoke("AssignCoverPoints", kAssignDelay); }

void CrouchCover::AssignCoverPoints() {
    if (_assignLRPointsAtStart) {
        const float coverX = transform().Position().x;
        std::vector<Ref<GameObject>> left, right;
        for (const Ref<GameObject>& point : CoverPointsToAssign) {
            GameObject* p = point.Get();
            if (p && p->transform().Position().x > coverX) {
                right.push_back(point);
            } else {
                left.push_back(point);
            }
        }
        CoverPointsL = std::move(left);
        CoverPointsR = std::move(right);
    }
    CoverPointsTakenL.assign(CoverPointsL.size(), false);
    CoverPointsTakenR.assign(CoverPointsR.size(), false);
    GameModel::Covers.push_back(gameObject());
}

// A group without points cannot answer; the scene must give each side at least one.
bool CrouchCover::CoverPointsAvailable() const {
    if (CoverPointsTakenL.empty() || CoverPointsTakenR.empty()) return false;
    return !CoverPointsTakenL.back() && !CoverPointsTakenR.back();
}

Vec3 CrouchCover::GetCoverPoint(const GameObject& unit, const GameObject* /*target*/) {
    // The unit takes a point on its own side of the cover (the greater-x side when it stands
    // level with it), so it does not cross the cover to reach it. Points are handed out in
    // order, so the group's last flag is set only once the group is full.
    const bool rightSide = !(transform().Position().x > unit.transform().Position().x);
    Vec3 point;
    while (CoverPointsAvailable()) {
        if (TakePoint(rightSide, &point)) return point;
    }
    return PointBeside(unit);
}

bool CrouchCover::TakePoint(bool rightSide, Vec3* point) {
    auto& points = rightSide ? CoverPointsR : CoverPointsL;
    auto& taken = rightSide ? CoverPointsTakenR : CoverPointsTakenL;
    for (std::size_t i = 0; i < taken.size() && i < points.size(); ++i) {
        if (taken[i]) continue;
        taken[i] = true;
        // A point removed from the scene is used up without being handed out.
        if (GameObject* p = points[i].Get()) {
            *point = p->transform().Position();
            return true;
        }
    }
    // Every point of the group is taken (or gone): mark the group full.
    if (!taken.empty()) taken.back() = true;
    return false;
}

// Beside the cover on the unit's side: 2 to 3 along x towards the unit, 2 to 4 along z.
Vec3 CrouchCover::PointBeside(const GameObject& unit) const {
    Vec3 p = transform().Position();
    const float r1 = Random::Value();
    const float r2 = Random::Value();
    if (p.x > unit.transform().Position().x) {
        p.x -= 2 + r1;
    } else {
        p.x += 2 + r1;
    }
    p.z += 2 + 2 * r2;
    return p;
}
