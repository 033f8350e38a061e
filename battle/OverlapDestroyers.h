#pragma once
// Trigger volumes that clear road items, walls and fences out of the way. Each reacts the same
// way when another collider enters its volume and on every physics step while it stays
// inside: CheckOverlap(other), where `other` is the other collider's object. "Forward" is
// along +x for the wall rule and along +z for the road rules, the way the scenes are laid out.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

// Destroys its own object when it touches an item of `_tagName`, or a "Wall" further along x
// while both flags are on.
class DestroyOnCollision : public platform::Component {
public:
    static void Register();

    void OnTriggerEnter(platform::GameObject& other) override { CheckOverlap(other); }
    void OnTriggerStay(platform::GameObject& other) override { CheckOverlap(other); }
    void CheckOverlap(platform::GameObject& other);

private:
    std::string _tagName = "RoadItem";
    bool _destroyForwardRoadItems = true;
    bool _destroysWalls = true;
};

// The same rule as DestroyOnCollision, but the other object is the one that goes.
class DestroyOverlapping : public platform::Component {
public:
    static void Register();

    void OnTriggerEnter(platform::GameObject& other) override { CheckOverlap(other); }
    void OnTriggerStay(platform::GameObject& other) override { CheckOverlap(other); }
    void CheckOverlap(platform::GameObject& other);

private:
    std::string _tagName = "RoadItem";
    bool _destroyForwardRoadItems = true;
    bool _destroysWalls = true;
};

// Destroys every "Fence" it touches.
class DestroyOverlappingFence : public platform::Component {
public:
    static void Register();

    void OnTriggerEnter(platform::GameObject& other) override { CheckOverlap(other); }
    void OnTriggerStay(platform::GameObject& other) override { CheckOverlap(other); }
    void CheckOverlap(platform::GameObject& other);
};

// Destroys items of `_tagName` further along z that it touches; with `_useMinDist` only those
// whose centre is closer than `_minDistToDestroy`.
class DestroyOverlappingForward : public platform::Component {
public:
    static void Register();

    void OnTriggerEnter(platform::GameObject& other) override { CheckOverlap(other); }
    void OnTriggerStay(platform::GameObject& other) override { CheckOverlap(other); }
    void CheckOverlap(platform::GameObject& other);

private:
    std::string _tagName = "RoadItem";
    float _minDistToDestroy = 1.0f;
    bool _useMinDist = true;
};

// Destroys items of `_tagName` further along z whose centre is closer than 1, except the
// objects listed in `_exclusions`.
class DestroyOverlappingForwardWExclusion : public platform::Component {
public:
    static void Register();

    void OnTriggerEnter(platform::GameObject& other) override { CheckOverlap(other); }
    void OnTriggerStay(platform::GameObject& other) override { CheckOverlap(other); }
    void CheckOverlap(platform::GameObject& other);

private:
    bool IsExcluded(const platform::GameObject& other) const;

    std::string _tagName = "RoadItem";
    std::vector<platform::Ref<platform::GameObject>> _exclusions;
};
