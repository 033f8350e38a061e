/*
 * Chooses which target candidates to announce and what a unit does next, purely from the values
 * passed in, with no state kept between calls. In DecideDestination an active move order returns
 * before the target and castle cases are looked at.
 */
#include "versus/UnitDecisions.h"

#include <limits>

namespace versus {

namespace {
// The platform's vector equality: a velocity this small counts as standing still.
constexpr float kStandingStillSqr = 1e-10f;
}  // namespace

std::vector<int> TargetAnnouncements(const std::vector<TargetCandidate>& candidates) {
    std::vector<int> announced;
    float best = std::numeric_limits<float>::infinity();
    for (int i = 0; i < static_cast<int>(candidates.size()); ++i) {
        const TargetCandidate& c = candidates[i];
        // Distances 5, 7, 3, 3 announce indices 0 and 2: the strict comparison drops the later
        // tie.
        if (c.distance < best && c.exists) {
            best = c.distance;
            announced.push_back(i);
        }
    }
    return announced;
}

UnitDecision DecideDestination(const UnitFacts& f) {
    UnitDecision d;
    if (f.goingToClickedPos) {
        const bool arrivedOrReleased =
            f.distanceToClicked < f.stoppingDistance + 1 || !f.hostSelectionMode;
        d.resumeAgent = arrivedOrReleased && f.velocitySqr < kStandingStillSqr;
        return d;
    }
    // A unit already on kAttackCastle skips this case, so a nearby target does not pull it off the
    // castle.
    if (f.hasTarget && f.targetDistance < f.minAttackDistance && f.destination != kAttackCastle) {
        if (f.destination != kAttackUnit) d.changeDestination = kAttackUnit;
        d.stopAttacking = f.targetDistance > f.stoppingDistance && f.attacking;
        return d;
    }
    const int k = f.hasCastle && f.castleDistance <= f.castleReach ? kAttackCastle : kApproachCastle;
    if (f.destination != k) d.changeDestination = k;
    return d;
}

}  // namespace versus
