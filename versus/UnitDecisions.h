#pragma once
// The server's decisions for one versus unit, as plain functions of what the unit sees, so the
// unit component only gathers the facts and sends what these decide.
#include <vector>

namespace versus {

// Destination kinds of a versus unit.
enum Destination : int {
    kNoDestination = 0,
    kAttackUnit = 1,
    kApproachCastle = 2,
    kMoveOrder = 3,
    kAttackCastle = 4,
};

// Target search without a current target: the indices of the candidates (in the order found)
// that are nearer than every one before them, each one message; the last names the nearest,
// the first of equal distances. Candidates that no longer exist are skipped.
struct TargetCandidate {
    float distance = 0;
    bool exists = true;
};
std::vector<int> TargetAnnouncements(const std::vector<TargetCandidate>& candidates);

struct UnitFacts {
    bool goingToClickedPos = false;
    float distanceToClicked = 0;
    float stoppingDistance = 0;
    // The host's own box-selection mode: move orders end only while it is off or at the point.
    bool hostSelectionMode = false;
    float velocitySqr = 0;
    bool hasTarget = false;
    float targetDistance = 0;
    float minAttackDistance = 0;
    int destination = kNoDestination;
    bool attacking = false;
    bool hasCastle = false;
    float castleDistance = 0;
    float castleReach = 0;  // the castle stopping distance plus the castle part's size
};

struct UnitDecision {
    bool resumeAgent = false;       // end the move order
    int changeDestination = 0;      // 0: keep the destination
    bool stopAttacking = false;     // switch "Attacking" off
};

// The destination decision: the first case that applies of the move order, a target within
// reach and the castle rule.
UnitDecision DecideDestination(const UnitFacts& facts);

}  // namespace versus
