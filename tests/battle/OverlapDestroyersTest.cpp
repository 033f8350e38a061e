/*
 * Checks which of two touching objects a trigger component destroys, the volume that carries it or
 * the other one. Each table row names a component, the other object's tag and offset, field
 * settings and the expected loss. The first test runs every row through both the enter and the
 * stay callback, rebuilding the world each time, and looks at the objects before and after the
 * frame that carries out the destruction. The callbacks are sent directly, so no colliders or
 * physics are set up. A second test covers the forward rules for an object under a displaced
 * parent.
 */
#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "RegisteredField.h"
#include "battle/BattleTypes.h"
#include "battle/OverlapDestroyers.h"
#include "platform/core/Log.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/World.h"
#include "support/UnitTemplateTypes.h"
#include "support/WorldFixture.h"

using namespace platform;

namespace {

enum class Gone { Nothing, Volume, Other };

struct Setting {
    const char* field;
    // Text goes in as an explicit std::string: under older C++ rules a bare literal would convert
    // to bool, the first alternative, and end up in the wrong branch of Apply.
    std::variant<bool, float, std::string> value;
};

// Rows fill this by position, so a new member in the middle would shift the values of every row in
// the table.
struct OverlapCase {
    const char* label;
    const char* component;  // registered type on the trigger volume
    const char* otherTag;
    Vec3 offset;  // other's position relative to the volume's
    std::vector<Setting> settings;
    bool otherExcluded;  // listed in the volume's _exclusions
    Gone gone;
};

// Away from the origin, so a rule that read the other object's absolute position would fail. A
// wall at offset x -1 stands at world x 1, positive yet still behind.
const Vec3 kVolumeAt{2, 0, 10};

// A wall counts only with a positive x offset and both flags on, while an object with the
// component's tag name counts on any side. The forward components look at z instead, and the
// distance must be strictly below the limit: offset (0, 0, 1) is kept at limit 1, and (1, 0, 0.5)
// is kept because its length is about 1.12. With the limit raised to 3, an item 2 ahead goes.
const OverlapCase kCases[] = {
    // The road-item rule, which destroys the volume itself.
    {"item destroys", "DestroyOnCollision", "RoadItem", {-3, 0, -3}, {}, false, Gone::Volume},
    {"wall ahead in x destroys", "DestroyOnCollision", "Wall", {1, 0, 0}, {}, false,
     Gone::Volume},
    {"wall behind in x is harmless", "DestroyOnCollision", "Wall", {-1, 0, 0}, {}, false,
     Gone::Nothing},
    {"wall level in x is harmless", "DestroyOnCollision", "Wall", {0, 0, 1}, {}, false,
     Gone::Nothing},
    {"wall ahead, forward items off", "DestroyOnCollision", "Wall", {1, 0, 0},
     {{"_destroyForwardRoadItems", false}}, false, Gone::Nothing},
    {"wall ahead, walls off", "DestroyOnCollision", "Wall", {1, 0, 0},
     {{"_destroysWalls", false}}, false, Gone::Nothing},
    {"item destroys whatever the flags", "DestroyOnCollision", "RoadItem", {1, 0, 0},
     {{"_destroyForwardRoadItems", false}, {"_destroysWalls", false}}, false, Gone::Volume},
    {"other tags are harmless", "DestroyOnCollision", "Fence", {1, 0, 0}, {}, false,
     Gone::Nothing},
    {"own tag name destroys", "DestroyOnCollision", "Barrel", {0, 0, 1},
     {{"_tagName", std::string("Barrel")}}, false, Gone::Volume},
    {"road item no longer counts", "DestroyOnCollision", "RoadItem", {0, 0, 1},
     {{"_tagName", std::string("Barrel")}}, false, Gone::Nothing},

    // The same rule, removing the other object.
    {"removes item", "DestroyOverlapping", "RoadItem", {-3, 0, -3}, {}, false, Gone::Other},
    {"removes wall ahead in x", "DestroyOverlapping", "Wall", {1, 0, 0}, {}, false,
     Gone::Other},
    {"keeps wall behind in x", "DestroyOverlapping", "Wall", {-1, 0, 0}, {}, false,
     Gone::Nothing},
    {"keeps wall ahead, walls off", "DestroyOverlapping", "Wall", {1, 0, 0},
     {{"_destroysWalls", false}}, false, Gone::Nothing},
    {"keeps wall ahead, forward items off", "DestroyOverlapping", "Wall", {1, 0, 0},
     {{"_destroyForwardRoadItems", false}}, false, Gone::Nothing},
    {"removes item whatever the flags", "DestroyOverlapping", "RoadItem", {0, 0, 0},
     {{"_destroyForwardRoadItems", false}, {"_destroysWalls", false}}, false, Gone::Other},
    {"keeps untagged", "DestroyOverlapping", "Untagged", {1, 0, 0}, {}, false, Gone::Nothing},

    {"removes fence", "DestroyOverlappingFence", "Fence", {-5, 0, -5}, {}, false, Gone::Other},
    {"keeps road item", "DestroyOverlappingFence", "RoadItem", {0, 0, 0.5f}, {}, false,
     Gone::Nothing},
    {"keeps wall", "DestroyOverlappingFence", "Wall", {1, 0, 0}, {}, false, Gone::Nothing},

    // Forward along z, within the minimum distance unless that is switched off.
    {"removes near item ahead", "DestroyOverlappingForward", "RoadItem", {0, 0, 0.5f}, {},
     false, Gone::Other},
    {"keeps item behind", "DestroyOverlappingForward", "RoadItem", {0, 0, -0.5f}, {}, false,
     Gone::Nothing},
    {"keeps item level in z", "DestroyOverlappingForward", "RoadItem", {0.5f, 0, 0}, {}, false,
     Gone::Nothing},
    {"keeps item at exactly the distance", "DestroyOverlappingForward", "RoadItem", {0, 0, 1},
     {}, false, Gone::Nothing},
    {"keeps item far aside", "DestroyOverlappingForward", "RoadItem", {1, 0, 0.5f}, {}, false,
     Gone::Nothing},
    {"distance counts height", "DestroyOverlappingForward", "RoadItem", {0, 1, 0.5f}, {},
     false, Gone::Nothing},
    {"larger distance removes", "DestroyOverlappingForward", "RoadItem", {0, 0, 2},
     {{"_minDistToDestroy", 3.0f}}, false, Gone::Other},
    {"no distance check removes far item", "DestroyOverlappingForward", "RoadItem",
     {40, 0, 30}, {{"_useMinDist", false}}, false, Gone::Other},
    {"no distance check keeps item behind", "DestroyOverlappingForward", "RoadItem",
     {0, 0, -30}, {{"_useMinDist", false}}, false, Gone::Nothing},
    {"keeps near wall ahead", "DestroyOverlappingForward", "Wall", {0, 0, 0.5f}, {}, false,
     Gone::Nothing},
    {"own tag name removes", "DestroyOverlappingForward", "Barrel", {0, 0, 0.5f},
     {{"_tagName", std::string("Barrel")}}, false, Gone::Other},

    // Forward along z within 1, sparing the exclusions.
    {"removes near item ahead", "DestroyOverlappingForwardWExclusion", "RoadItem",
     {0, 0, 0.5f}, {}, false, Gone::Other},
    {"spares excluded item", "DestroyOverlappingForwardWExclusion", "RoadItem", {0, 0, 0.5f},
     {}, true, Gone::Nothing},
    {"keeps item at distance 1", "DestroyOverlappingForwardWExclusion", "RoadItem",
     {0, 0, 1}, {}, false, Gone::Nothing},
    {"keeps item behind", "DestroyOverlappingForwardWExclusion", "RoadItem", {0, 0, -0.5f},
     {}, false, Gone::Nothing},
    {"keeps near wall ahead", "DestroyOverlappingForwardWExclusion", "Wall", {0, 0, 0.5f}, {},
     false, Gone::Nothing},
    {"own tag name removes", "DestroyOverlappingForwardWExclusion", "Barrel", {0, 0, 0.5f},
     {{"_tagName", std::string("Barrel")}}, false, Gone::Other},
};

// The alternative held by the setting chooses the field type, so a row must use the type the field
// was registered with. The last branch takes whatever is left as a string; a fourth alternative
// would need its own branch, or std::get would throw.
void Apply(Component& component, const Setting& s) {
    if (auto* b = std::get_if<bool>(&s.value)) {
        RegisteredField<bool>(component, s.field) = *b;
    } else if (auto* f = std::get_if<float>(&s.value)) {
        RegisteredField<float>(component, s.field) = *f;
    } else {
        RegisteredField<std::string>(component, s.field) = std::get<std::string>(s.value);
    }
}

using Send = void (*)(GameObject&, GameObject&);

struct Callback {
    const char* name;
    Send send;
};

// Both senders share one signature, so a single loop can drive them. Stay matters as much as
// enter, since an object may come to meet the rule only after contact began.
const Callback kCallbacks[] = {{"enter", &World::SendTriggerEnter},
                               {"stay", &World::SendTriggerStay}};

class OverlapDestroyersTest : public WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        // Has to come before any Run, which looks components up by their registered name.
        RegisterUnitTemplateTypes();
    }

    // Builds the volume and the other object for one case and lets them touch.
    void Run(const OverlapCase& c, Send send) {
        volume = World::CreateObject("Volume");
        volume->transform().SetPosition(kVolumeAt);
        other = World::CreateObject("Other");
        other->tag = c.otherTag;
        other->transform().SetPosition(kVolumeAt + c.offset);

        const TypeInfo* type = TypeRegistry::Find(c.component);
        // A fatal assertion inside a helper returns only from that helper, so the calling test
        // checks HasFatalFailure afterwards.
        ASSERT_NE(type, nullptr);
        Component* check = volume->AddComponent(type->create());
        // Settings and exclusions are written before the frame below, so the component already has
        // them when it starts.
        for (const Setting& s : c.settings) Apply(*check, s);
        if (c.otherExcluded) {
            RegisteredField<std::vector<Ref<GameObject>>>(*check, "_exclusions") = {other};
        }
        Frames(1);  // started, as in play

        send(*volume, *other);
    }

    // Refs rather than raw pointers, because the test asks after the final frame whether each
    // object still exists.
    Ref<GameObject> volume;
    Ref<GameObject> other;
};

TEST_F(OverlapDestroyersTest, EnterAndStayApplyTheSameCheck) {
    for (const OverlapCase& c : kCases) {
        for (const Callback& callback : kCallbacks) {
            SCOPED_TRACE(std::string(c.component) + ": " + c.label + " (" + callback.name + ")");
            World::Clear();
            // Created anew for each run, so a message logged by one case cannot fail the next.
            LogCapture log;
            Run(c, callback.send);
            if (HasFatalFailure()) return;

            // Asked for now, done at the end of the frame.
            EXPECT_TRUE(volume);
            // Both objects must still be alive here, which also makes the pending checks below
            // valid to call.
            EXPECT_TRUE(other);
            EXPECT_EQ(volume->IsDestroyPending(), c.gone == Gone::Volume);
            EXPECT_EQ(other->IsDestroyPending(), c.gone == Gone::Other);
            Frames(1);
            EXPECT_EQ(static_cast<bool>(volume), c.gone != Gone::Volume);
            EXPECT_EQ(static_cast<bool>(other), c.gone != Gone::Other);
            // A callback that threw would destroy nothing and so look right in a row expecting
            // Nothing; the log tells the two apart.
            EXPECT_FALSE(log.Contains("Exception in"));
        }
    }
}

// The forward rules compare world positions: a road item parented under a row far behind
// the volume still counts by where it stands.
TEST_F(OverlapDestroyersTest, ForwardRulesUseWorldPositions) {
    for (const char* component :
         {"DestroyOverlappingForward", "DestroyOverlappingForwardWExclusion"}) {
        SCOPED_TRACE(component);
        World::Clear();
        Ref<GameObject> volume = World::CreateObject("Volume");
        // The volume is left at its default position and the component at its default settings, so
        // the distance limit of 1 applies.
        volume->AddComponent(TypeRegistry::Find(component)->create());
        Ref<GameObject> row = World::CreateObject("Row");
        row->transform().SetPosition({0, 0, -5});
        Ref<GameObject> item = World::CreateObject("Item");
        item->tag = "RoadItem";
        item->SetParent(row.Get(), false);
        // A rule reading the local z of 5.5 would find the item too far away and keep it; by world
        // position it is 0.5 ahead and must go.
        item->transform().SetLocalPosition({0, 0, 5.5f});  // world z 0.5, local z 5.5
        Frames(1);

        World::SendTriggerStay(*volume, *item);
        Frames(1);
        EXPECT_FALSE(item);
        // Only the touched object is destroyed; the parent it hangs from stays.
        EXPECT_TRUE(row);
    }
}

}  // namespace
