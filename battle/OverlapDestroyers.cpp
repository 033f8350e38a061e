/*
 * Decides for a pair of touching objects whether one of them is destroyed. The enter and stay
 * callbacks both lead to CheckOverlap, which tests the tag and, depending on the class, direction,
 * distance or exclusions. DestroyOnCollision removes its own object, the other classes the one
 * touched. No result is kept between calls, so a pair that fails the test on entering can still
 * pass on a later physics step, once the objects have moved.
 */
#include "battle/OverlapDestroyers.h"

#include <algorithm>

#include "platform/core/TypeRegistry.h"
#include "platform/core/World.h"

using namespace platform;

namespace {

// The road-item rule shared by DestroyOnCollision and DestroyOverlapping: touching an item of
// the tag always counts; a wall counts only when it lies further along x and both flags allow.
bool TouchesItemOrWallAhead(const GameObject& self, const GameObject& other,
                            const std::string& tagName, bool destroyForwardRoadItems,
                            bool destroysWalls) {
    // Needs neither flags nor position, so with _tagName set to "Wall" the limits below would no
    // longer apply to walls.
    if (other.CompareTag(tagName)) return true;
    // The comparison is strict: for an object at x = 10 a wall at 12 counts, one at 10 or 8 does
    // not. Either flag alone being off spares the walls.
    return other.CompareTag("Wall") &&
           other.transform().Position().x > self.transform().Position().x &&
           destroyForwardRoadItems && destroysWalls;
}

// Strict, so of two objects at the same z neither is ahead. When two items test each other, at
// most one finds the other ahead, and so one of the pair stays.
bool IsAheadInZ(const GameObject& self, const GameObject& other) {
    return other.transform().Position().z > self.transform().Position().z;
}

// Measured between the objects' positions, not their collider surfaces, so two large objects can
// touch and still be further apart than a limit.
float DistanceBetween(const GameObject& a, const GameObject& b) {
    return Vec3::Distance(a.transform().Position(), b.transform().Position());
}

}  // namespace

// ---- DestroyOnCollision -----------------------------------------------------------------

void DestroyOnCollision::Register() {
    TypeRegistry::Register<DestroyOnCollision>("DestroyOnCollision")
        .Field("_tagName", &DestroyOnCollision::_tagName)
        .Field("_destroyForwardRoadItems", &DestroyOnCollision::_destroyForwardRoadItems)
        .Field("_destroysWalls", &DestroyOnCollision::_destroysWalls);
}

void DestroyOnCollision::CheckOverlap(GameObject& other) {
    if (TouchesItemOrWallAhead(*gameObject(), other, _tagName, _destroyForwardRoadItems,
                               _destroysWalls)) {
        // The tag test has no direction, so an item behind this object removes it just as one
        // ahead does.
        World::Destroy(gameObject());
    }
}

// ---- DestroyOverlapping -----------------------------------------------------------------

void DestroyOverlapping::Register() {
    TypeRegistry::Register<DestroyOverlapping>("DestroyOverlapping")
        .Field("_tagName", &DestroyOverlapping::_tagName)
        .Field("_destroyForwardRoadItems", &DestroyOverlapping::_destroyForwardRoadItems)
        .Field("_destroysWalls", &DestroyOverlapping::_destroysWalls);
}

void DestroyOverlapping::CheckOverlap(GameObject& other) {
    if (TouchesItemOrWallAhead(*gameObject(), other, _tagName, _destroyForwardRoadItems,
                               _destroysWalls)) {
        World::Destroy(&other);
    }
}

// ---- DestroyOverlappingFence ------------------------------------------------------------

void DestroyOverlappingFence::Register() {
    TypeRegistry::Register<DestroyOverlappingFence>("DestroyOverlappingFence");
}

void DestroyOverlappingFence::CheckOverlap(GameObject& other) {
    if (other.CompareTag("Fence")) World::Destroy(&other);
}

// ---- DestroyOverlappingForward ----------------------------------------------------------

void DestroyOverlappingForward::Register() {
    TypeRegistry::Register<DestroyOverlappingForward>("DestroyOverlappingForward")
        .Field("_tagName", &DestroyOverlappingForward::_tagName)
        .Field("_minDistToDestroy", &DestroyOverlappingForward::_minDistToDestroy)
        .Field("_useMinDist", &DestroyOverlappingForward::_useMinDist);
}

void DestroyOverlappingForward::CheckOverlap(GameObject& other) {
    if (!other.CompareTag(_tagName) || !IsAheadInZ(*gameObject(), other)) return;
    // With _useMinDist off, being ahead is enough. With it on and a limit of 1, an item 0.8 away
    // goes and one exactly 1 away stays.
    if (!_useMinDist || DistanceBetween(*gameObject(), other) < _minDistToDestroy) {
        World::Destroy(&other);
    }
}

// ---- DestroyOverlappingForwardWExclusion ------------------------------------------------

void DestroyOverlappingForwardWExclusion::Register() {
    TypeRegistry::Register<DestroyOverlappingForwardWExclusion>(
        "DestroyOverlappingForwardWExclusion")
        .Field("_tagName", &DestroyOverlappingForwardWExclusion::_tagName)
        .Field("_exclusions", &DestroyOverlappingForwardWExclusion::_exclusions);
}

void DestroyOverlappingForwardWExclusion::CheckOverlap(GameObject& other) {
    // Tested first, so a listed object is kept whatever its tag, side or distance.
    if (IsExcluded(other)) return;
    // The limit is fixed here, unlike the _minDistToDestroy setting of DestroyOverlappingForward.
    if (other.CompareTag(_tagName) && IsAheadInZ(*gameObject(), other) &&
        DistanceBetween(*gameObject(), other) < 1.0f) {
        World::Destroy(&other);
    }
}

// Looks for the very object in the list, not its name or tag, so another object of the same kind
// is not covered. An empty list excludes nothing.
bool DestroyOverlappingForwardWExclusion::IsExcluded(const GameObject& other) const {
    const Ref<GameObject> ref(&other);
    return std::find(_exclusions.begin(), _exclusions.end(), ref) != _exclusions.end();
}
