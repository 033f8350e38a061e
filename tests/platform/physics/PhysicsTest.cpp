/*
 * Drives the physics layer through small scenes and checks what it reports back. A test builds
 * objects in the static World, advances it with Frames() or Physics::Simulate(), then looks at
 * transforms, velocities, query results or the messages heard by Listener components. Listeners
 * made by one fixture write to one journal, so the order of its lines is the order of the
 * callbacks across objects. Fields and transforms changed directly are taken up by the next step,
 * so most tests run a step before they ask a query. Gravity and ignored layers are static too,
 * hence the reset around every test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/Physics.h"
#include "support/WorldFixture.h"

using namespace platform;

namespace {

// Simulate(kStep) runs exactly one step, which lets the force tests compare velocities step by
// step.
constexpr float kStep = Physics::kFixedStep;

// Writes every physics message it hears as "<self> <message> <other>".
class Listener : public Component {
public:
    // Not owned. With null nothing is written, but the hooks below still run and collisions are
    // still collected.
    std::vector<std::string>* journal = nullptr;
    std::vector<Collision> collisions;
    // Optional hooks, called after the line is in the journal. A hook that destroys an object
    // therefore still leaves a record of the message that led to it.
    std::function<void(GameObject& other)> onEnter, onStay, onExit;

    void OnTriggerEnter(GameObject& other) override {
        Note("enter", other);
        if (onEnter) onEnter(other);
    }
    void OnTriggerStay(GameObject& other) override {
        Note("stay", other);
        if (onStay) onStay(other);
    }
    void OnTriggerExit(GameObject& other) override {
        Note("exit", other);
        if (onExit) onExit(other);
    }
    void OnCollisionEnter(const Collision& collision) override {
        // Stored before the other object is looked up: if that reference is already empty, the
        // collision still counts here and only the journal line is left out.
        collisions.push_back(collision);
        if (GameObject* other = collision.other.Get()) Note("collision", *other);
    }

private:
    void Note(const char* what, const GameObject& other) {
        if (journal) journal->push_back(name() + " " + what + " " + other.name);
    }
};

// Compares whole lines, so "Zone enter Mover" and "Mover enter Zone" are counted apart and each
// side of a pair can be checked by itself.
int Count(const std::vector<std::string>& journal, const std::string& line) {
    return static_cast<int>(std::count(journal.begin(), journal.end(), line));
}

class PhysicsTest : public WorldFixture {
protected:
    // Physics is reset on both sides of a test, as an ignored layer pair or a changed gravity
    // would otherwise carry over into the next one.
    void SetUp() override {
        WorldFixture::SetUp();
        Physics::Reset();
    }
    void TearDown() override {
        WorldFixture::TearDown();
        Physics::Reset();
    }

    // The size and the trigger flag are set when the collider is already on a live object. Run a
    // step before relying on them in a query.
    static GameObject* Box(const std::string& name, Vec3 position, Vec3 size = Vec3::One(),
                           bool trigger = false) {
        GameObject* o = World::CreateObject(name);
        o->transform().SetPosition(position);
        auto* box = o->AddComponent<BoxCollider>();
        box->size = size;
        box->isTrigger = trigger;
        return o;
    }

    // The mass counts without waiting for a step: an impulse of 10 on a body of mass 2 reads back
    // as a velocity of 5 straight after the call.
    static Rigidbody* Body(GameObject* o, float mass = 1, bool gravity = true) {
        auto* body = o->AddComponent<Rigidbody>();
        body->mass = mass;
        body->useGravity = gravity;
        return body;
    }

    Listener* Listen(GameObject* o) {
        auto* l = o->AddComponent<Listener>();
        l->journal = &journal;
        return l;
    }

    // Filled by the listeners that Listen() adds, which keep a pointer to it. Tests with several
    // phases clear it to count only what comes later.
    std::vector<std::string> journal;
};

// ---- Line and ray tests -----------------------------------------------------------------

TEST_F(PhysicsTest, LinecastHitsOnlyASolidBoxOnARaycastLayerBetweenThePoints) {
    struct Case {
        const char* name;
        std::function<void(GameObject&)> change;
        bool hits;
    };
    // Each change spoils one condition for a hit, and the first case changes nothing, to show that
    // the scene hits by default.
    const Case cases[] = {
        {"box between the points", [](GameObject&) {}, true},
        {"box moved away", [](GameObject& b) { b.transform().SetPosition({0, 10, 0}); }, false},
        {"box on the ignore-raycast layer", [](GameObject& b) { b.layer = 2; }, false},
        {"box is a trigger",
         [](GameObject& b) { b.GetComponent<BoxCollider>()->isTrigger = true; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case gets a new world, so a box moved or relayered by the case before cannot be
        // the one that is hit.
        World::Clear();
        GameObject* box = Box("Box", {0, 0, 0});
        c.change(*box);
        Frames(1);  // the step takes up what changed on the object

        RaycastHit hit;
        ASSERT_EQ(Physics::Linecast({-5, 0, 0}, {5, 0, 0}, &hit), c.hits);
        if (c.hits) {
            EXPECT_EQ(hit.object.Get(), box);
            EXPECT_EQ(hit.collider.Get(), box->GetComponent<BoxCollider>());
            // The unit box reaches from -0.5 to 0.5, so a line from x = -5 meets its near face
            // after 4.5 m.
            EXPECT_NEAR(hit.point.x, -0.5f, 1e-3f);
            EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
        }
    }
}

TEST_F(PhysicsTest, LinecastOnTheIgnoreRaycastLayerHitsWhenTheMaskAsksForIt) {
    GameObject* box = Box("Box", {0, 0, 0});
    box->layer = Physics::kIgnoreRaycastLayer;
    Frames(1);
    // Without a mask argument the query leaves this layer out; ~0u asks for all 32 layers. The
    // last line ends at x = -2, well before the face at -0.5, so even the full mask finds nothing.
    EXPECT_FALSE(Physics::Linecast({-5, 0, 0}, {5, 0, 0}));
    EXPECT_TRUE(Physics::Linecast({-5, 0, 0}, {5, 0, 0}, nullptr, ~0u));
    EXPECT_FALSE(Physics::Linecast({-5, 0, 0}, {-2, 0, 0}, nullptr, ~0u)) << "stops short";
}

TEST_F(PhysicsTest, RaycastFindsTheNearestHitAndRaycastAllEveryHitByDistance) {
    GameObject* far = Box("Far", {10, 0, 0});
    GameObject* near = Box("Near", {5, 0, 0});
    near->layer = 8;
    Frames(1);  // the step takes up the new layer
    const Ray ray{{0, 0, 0}, {2, 0, 0}};  // direction need not be unit length

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(ray, 100, &hit));
    EXPECT_EQ(hit.object.Get(), near);
    // The distance is in metres along the ray, not in multiples of the direction: with a direction
    // of length 2 the latter would give 2.25.
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    EXPECT_NEAR(hit.normal.x, -1.0f, 1e-3f);
    EXPECT_NEAR(hit.normal.y, 0.0f, 1e-3f);

    EXPECT_FALSE(Physics::Raycast(ray, 4.0f, &hit)) << "beyond the distance";
    // Clearing bit 8 hides the near box, so the ray goes on to the far one behind it. The near box
    // does not block a query that its layer is not part of.
    ASSERT_TRUE(Physics::Raycast(ray, 100, &hit, ~(1u << 8)));
    EXPECT_EQ(hit.object.Get(), far) << "the near box's layer is masked out";

    auto all = Physics::RaycastAll(ray, 100);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].object.Get(), near);
    EXPECT_EQ(all[1].object.Get(), far);
    EXPECT_NEAR(all[1].distance, 9.5f, 1e-3f);
}

// Shapes take the object's scale and the collider's centre; a capsule's height counts its caps.
TEST_F(PhysicsTest, ShapesAreSizedByScaleCentreAndHeight) {
    struct Case {
        const char* name;
        std::function<void(GameObject&)> build;
        float distance;  // from (0, 10, 0) straight down to the top of the shape
    };
    // Each distance is 10 minus the top of the shape. The scaled box is 4 m high, so its top is at
    // 2. The sphere of radius 0.5 centred at 1 ends at 1.5, as does the one whose radius grows to
    // 1.5 with the x scale of 3, though its y scale is 1. The capsule of height 3 ends at 1.5 with
    // its caps included, and the short one at its radius, 1.
    const Case cases[] = {
        {"scaled box",
         [](GameObject& o) {
             o.AddComponent<BoxCollider>();
             o.transform().SetLocalScale({1, 4, 1});
         },
         8.0f},
        {"sphere off centre",
         [](GameObject& o) { o.AddComponent<SphereCollider>()->center = {0, 1, 0}; }, 8.5f},
        {"sphere takes the largest scale",
         [](GameObject& o) {
             o.AddComponent<SphereCollider>();
             o.transform().SetLocalScale({3, 1, 1});
         },
         8.5f},
        {"capsule",
         [](GameObject& o) {
             auto* c = o.AddComponent<CapsuleCollider>();
             c->radius = 0.25f;
             c->height = 3.0f;
         },
         8.5f},
        {"capsule shorter than its caps is a sphere",
         [](GameObject& o) {
             auto* c = o.AddComponent<CapsuleCollider>();
             c->radius = 1.0f;
             c->height = 0.5f;
         },
         9.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World::Clear();
        GameObject* o = World::CreateObject("Shape");
        c.build(*o);
        Frames(1);
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast({{0, 10, 0}, {0, -1, 0}}, 20, &hit));
        EXPECT_NEAR(hit.distance, c.distance, 2e-3f);
        EXPECT_NEAR(hit.normal.y, 1.0f, 1e-3f);
    }
}

TEST_F(PhysicsTest, OverlapSphereFindsTriggersAndSolidsWithinReachOnTheMask) {
    GameObject* solid = Box("Solid", {1, 0, 0});
    GameObject* trigger = Box("Trigger", {-1, 0, 0}, Vec3::One(), true);
    GameObject* hidden = Box("Hidden", {0, 1, 0});
    hidden->layer = Physics::kIgnoreRaycastLayer;
    Box("Far", {10, 0, 0});
    Frames(1);

    // The faces of the boxes at a distance of 1 are 0.5 m from the origin. A radius of 1 reaches
    // them and 0.4 does not. The hidden box is just as near but appears only with the full mask,
    // which makes three.
    auto found = Physics::OverlapSphere({0, 0, 0}, 1.0f);
    ASSERT_EQ(found.size(), 2u);
    auto has = [&](GameObject* o) {
        return std::find(found.begin(), found.end(), o->GetComponent<Collider>()) != found.end();
    };
    EXPECT_TRUE(has(solid));
    EXPECT_TRUE(has(trigger));
    EXPECT_TRUE(Physics::OverlapSphere({0, 0, 0}, 0.4f).empty()) << "nothing within 0.4";
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 1.0f, ~0u).size(), 3u);
}

TEST_F(PhysicsTest, QueriesTellWhichColliderOfABodyWasHit) {
    GameObject* o = World::CreateObject("Body");
    // One body carries both colliders, so the object alone cannot tell the two hits apart; the
    // query has to name the collider. The spots at x = 2 and x = -2 are far enough apart for each
    // ray to meet just one.
    Body(o, 1, false);
    auto* left = o->AddComponent<BoxCollider>();
    left->center = {-2, 0, 0};
    auto* right = o->AddComponent<SphereCollider>();
    right->center = {2, 0, 0};

    Frames(1);  // the step takes up the centres set after the colliders were added

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({{2, 10, 0}, {0, -1, 0}}, 20, &hit));
    EXPECT_EQ(hit.collider.Get(), right);
    ASSERT_TRUE(Physics::Raycast({{-2, 10, 0}, {0, -1, 0}}, 20, &hit));
    EXPECT_EQ(hit.collider.Get(), left);
    auto found = Physics::OverlapSphere({2, 0, 0}, 0.2f);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0], right);
}

// ---- Triggers ---------------------------------------------------------------------------

class TriggerTest : public PhysicsTest {
protected:
    // A unit-sized mover (a plain collider, moved by its transform) and a 2 m trigger zone.
    void SetUp() override {
        PhysicsTest::SetUp();
        // The zone covers -1 to 1 on each axis, and the mover's near face starts at x = -4.5. They
        // are apart, so the journal stays empty until a test brings them together.
        zone = Box("Zone", {0, 0, 0}, {2, 2, 2}, true);
        mover = Box("Mover", {-5, 0, 0});
        Listen(zone);
        Listen(mover);
    }

    // Moves the mover by `dx` per frame for `frames` frames.
    void Walk(float dx, int frames) {
        // The move comes before the frame, so the step in that frame already sees the new place
        // and a callback reads the position at which the message arose.
        for (int i = 0; i < frames; ++i) {
            mover->transform().Translate({dx, 0, 0});
            Frames(1);
        }
    }

    GameObject* zone = nullptr;
    GameObject* mover = nullptr;
};

TEST_F(TriggerTest, EnterOnceStayEachStepExitWhenApartOnBothSides) {
    // Frame numbers are kept besides the journal, since the journal gives the order of messages
    // but not the step in which each one came.
    std::vector<std::int64_t> stayFrames;
    std::int64_t enterFrame = -1, exitFrame = -1;
    float enteredAt = 0;
    Listener* ears = zone->GetComponent<Listener>();
    ears->onEnter = [&](GameObject& other) {
        enterFrame = Time::FrameCount();
        enteredAt = other.transform().Position().x;
    };
    ears->onStay = [&](GameObject&) { stayFrames.push_back(Time::FrameCount()); };
    ears->onExit = [&](GameObject&) { exitFrame = Time::FrameCount(); };
    Walk(0.25f, 40);  // from x = -5 to x = 5, through the zone

    ASSERT_EQ(Count(journal, "Zone enter Mover"), 1);
    EXPECT_EQ(Count(journal, "Mover enter Zone"), 1);
    EXPECT_EQ(Count(journal, "Zone exit Mover"), 1);
    EXPECT_EQ(Count(journal, "Mover exit Zone"), 1);
    // The tolerance is a little more than one stride of 0.25 m, as contact may be noticed up to
    // one move after the exact edge.
    EXPECT_NEAR(enteredAt, -1.5f, 0.26f) << "the boxes touch at x = -1.5";
    // One stay for every step in between, and the mover hears the same.
    ASSERT_GT(exitFrame, enterFrame + 8);
    // The steps of the enter and the exit send no stay. An enter in frame 20 and an exit in frame
    // 32 leave 11 stays, in frames 21 to 31, with no frame skipped or doubled.
    ASSERT_EQ(static_cast<std::int64_t>(stayFrames.size()), exitFrame - enterFrame - 1);
    for (std::size_t i = 0; i < stayFrames.size(); ++i) {
        EXPECT_EQ(stayFrames[i], enterFrame + 1 + static_cast<std::int64_t>(i));
    }
    EXPECT_EQ(Count(journal, "Mover stay Zone"), static_cast<int>(stayFrames.size()));
    // Within a pair the trigger's message precedes the solid's, so code in a trigger's callback
    // acts before the other side hears anything.
    EXPECT_EQ(journal.front(), "Zone enter Mover") << "the trigger hears first";
    EXPECT_EQ(journal[1], "Mover enter Zone");
    EXPECT_EQ(journal.back(), "Mover exit Zone");
}

// A walking collider keeps one box in the broadphase for several steps (larger than itself):
// at every pace, slow or fast, triggers and line tests must still see it only where it stands
// now, not where it stood when that box was made, and must follow it over a long walk.
TEST_F(TriggerTest, AWalkerIsFoundWhereItStandsAtEveryPace) {
    // From a fiftieth of a metre per step to more than the mover's own width, so that both tiny
    // shifts and leaps past its old place are covered.
    const float paces[] = {0.02f, 0.1f, 0.45f, 1.3f};
    for (float pace : paces) {
        SCOPED_TRACE("pace " + std::to_string(pace));
        // Cleared for every pace, because the last lines ask for exactly one enter and one exit on
        // each walk.
        journal.clear();
        mover->transform().SetPosition({-40, 0, 0});
        zone->transform().SetPosition({0, 0, 0});
        Frames(2);
        for (float x = -40; x < 6; x += pace) {
            mover->transform().SetPosition({x, 0, 0});
            Frames(1);
            // More enters than exits means that the overlap is open at this moment. Between 1.45
            // and 2.2 neither answer is demanded, which leaves room for a contact that lingers at
            // the edge.
            const bool inside =
                Count(journal, "Zone enter Mover") > Count(journal, "Zone exit Mover");
            // The boxes touch within |x| < 1.5. Bullet keeps a contact of a slow walker a
            // little past the edge (it did so before the larger boxes too), never far.
            if (std::fabs(x) < 1.45f) {
                EXPECT_TRUE(inside) << "at x = " << x;
            }
            if (std::fabs(x) > 2.2f) {
                EXPECT_FALSE(inside) << "at x = " << x;
            }
            // Across the walker where it stands, and just behind it (inside its old box; the
            // zone is a trigger, which line tests pass through).
            EXPECT_TRUE(Physics::Linecast({x, 0, -5}, {x, 0, 5})) << "at x = " << x;
            const float behind = x - 0.8f;
            EXPECT_FALSE(Physics::Linecast({behind, 0, -5}, {behind, 0, 5})) << "at x = " << x;
        }
        EXPECT_EQ(Count(journal, "Zone enter Mover"), 1);
        EXPECT_EQ(Count(journal, "Zone exit Mover"), 1);
    }
}

TEST_F(TriggerTest, StillObjectsWithoutRigidBodiesTriggerToo) {
    // The mover now covers 0 to 1 and the item -1.2 to -0.2 along x. Both overlap the zone, with a
    // gap of 0.2 m between them.
    mover->transform().SetPosition({0.5f, 0, 0});
    GameObject* item = Box("Item", {-0.7f, 0, 0}, Vec3::One(), true);
    Listen(item);
    Frames(3);
    EXPECT_EQ(Count(journal, "Zone enter Mover"), 1);
    // Three frames make one enter and two stays, even though nothing moves and no object here has
    // a rigid body.
    EXPECT_EQ(Count(journal, "Zone stay Mover"), 2);
    EXPECT_EQ(Count(journal, "Zone enter Item"), 1) << "two triggers see each other";
    EXPECT_EQ(Count(journal, "Item enter Zone"), 1);
    EXPECT_EQ(Count(journal, "Item enter Mover"), 0) << "they do not touch";
}

TEST_F(TriggerTest, NothingHappensWhileTheTimeScaleIsZero) {
    mover->transform().SetPosition({0, 0, 0});
    // The overlap is in place before time stops, so the silence comes from steps not running and
    // not from a lack of contact. The first step after the scale returns to 1 reports it.
    Time::SetTimeScale(0);
    Frames(5);
    EXPECT_TRUE(journal.empty());
    Time::SetTimeScale(1);
    Frames(1);
    EXPECT_EQ(Count(journal, "Zone enter Mover"), 1);
}

TEST_F(TriggerTest, IgnoredLayersNeverTrigger) {
    zone->layer = 8;
    mover->layer = 9;
    // The layers are given in the reverse order of the two lines above; the rule holds for the
    // pair whichever comes first.
    Physics::IgnoreLayerCollision(9, 8);
    Walk(0.25f, 40);
    EXPECT_TRUE(journal.empty());
}

TEST_F(TriggerTest, IgnoringLayersEndsAnOverlapAndAllowingThemAgainStartsIt) {
    zone->layer = 8;
    mover->layer = 9;
    mover->transform().SetPosition({0, 0, 0});
    Frames(2);
    ASSERT_EQ(Count(journal, "Zone enter Mover"), 1);

    // The rule reaches overlaps that already exist. Nothing moves here, yet the next steps end the
    // contact with an exit, and lifting the rule brings a new enter, not a stay.
    Physics::IgnoreLayerCollision(8, 9);
    Frames(2);
    EXPECT_EQ(Count(journal, "Zone exit Mover"), 1);

    journal.clear();
    Physics::IgnoreLayerCollision(8, 9, false);
    Frames(1);
    EXPECT_EQ(Count(journal, "Zone enter Mover"), 1);
}

TEST_F(TriggerTest, ALayerThatIgnoresItselfCostsNoPairs) {
    // Two thousand kinematic triggers in one spot: with the layer ignoring itself they pair
    // only with the zone (about 2,000 pairs instead of two million).
    Physics::IgnoreLayerCollision(10, 10);
    int zoneEnters = 0;
    // A plain counter replaces the zone's journal, and the units write to one of their own, so the
    // counts at the end concern units only.
    zone->GetComponent<Listener>()->onEnter = [&](GameObject&) { ++zoneEnters; };
    zone->GetComponent<Listener>()->journal = nullptr;
    std::vector<std::string> unitJournal;
    for (int i = 0; i < 2000; ++i) {
        // Built whole before it comes into play, as the template loader does.
        GameObject* unit = World::BuildObject("Unit");
        unit->layer = 10;
        auto* box = unit->AddComponent<BoxCollider>();
        box->size = {0.5f, 0.5f, 0.5f};
        box->isTrigger = true;
        unit->AddComponent<Rigidbody>()->isKinematic = true;
        unit->AddComponent<Listener>()->journal = &unitJournal;
        World::Activate(unit);
    }
    Frames(1);
    EXPECT_EQ(zoneEnters, 2000);
    EXPECT_EQ(Count(unitJournal, "Unit enter Zone"), 2000);
    EXPECT_EQ(Count(unitJournal, "Unit enter Unit"), 0);
}

TEST_F(TriggerTest, SwitchingAColliderOffEndsTheOverlapForBothSides) {
    mover->transform().SetPosition({0, 0, 0});
    Frames(2);
    // A collider that is switched off ends its overlaps like one that moved away: both sides hear
    // an exit in the next step. Switching it on again counts as a new contact, so the total of
    // enters becomes 2.
    mover->GetComponent<BoxCollider>()->SetEnabled(false);
    Frames(1);
    EXPECT_EQ(Count(journal, "Zone exit Mover"), 1);
    EXPECT_EQ(Count(journal, "Mover exit Zone"), 1);
    mover->GetComponent<BoxCollider>()->SetEnabled(true);
    Frames(1);
    EXPECT_EQ(Count(journal, "Zone enter Mover"), 2);
}

TEST_F(TriggerTest, ObjectsDestroyedInsideCallbacksAreSkipped) {
    // The zone destroys everything it hears of; three movers arrive in the same step.
    zone->GetComponent<Listener>()->onEnter = [](GameObject& other) { World::Destroy(&other); };
    // Small offsets along z keep all three inside the zone while they stand in different places.
    GameObject* second = Box("Second", {0, 0, 0.2f});
    GameObject* third = Box("Third", {0, 0, -0.2f});
    Listen(second);
    Listen(third);
    mover->transform().SetPosition({0, 0, 0});
    Frames(1);
    for (const char* name : {"Mover", "Second", "Third"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(Count(journal, std::string("Zone enter ") + name), 1);
        // The zone hears first and destroys the other object in its callback, so the second half
        // of each pair has no hearer left and is dropped.
        EXPECT_EQ(Count(journal, std::string(name) + " enter Zone"), 0) << "already going";
    }
    journal.clear();
    // The overlaps were open when their objects went, yet later steps must send neither a stay nor
    // an exit for them.
    Frames(3);
    EXPECT_TRUE(journal.empty()) << "nothing is told about the dead";
}

TEST_F(TriggerTest, ATriggerThatDestroysItselfOrSwitchesOffMidStepIsSafe) {
    GameObject* second = Box("Second", {0, 0, 0.2f});
    // Second acts on the zone while the step is still handing out messages, so the zone may be
    // both destroyed and switched off within one step.
    Listen(second)->onEnter = [](GameObject& other) {
        other.GetComponent<BoxCollider>()->SetEnabled(false);  // the zone's own collider
    };
    zone->GetComponent<Listener>()->onEnter = [this](GameObject&) { World::Destroy(zone); };
    // Taken before the step, because the raw pointer must not be followed once the zone is gone.
    // The reference turns false and can still be tested.
    const Ref<GameObject> zoneRef = zone;
    mover->transform().SetPosition({0, 0, 0});
    Frames(1);
    // Either mover may come first, so only the sum is fixed: the first enter destroys the zone,
    // and the second finds it no longer listening.
    EXPECT_EQ(Count(journal, "Zone enter Mover") + Count(journal, "Zone enter Second"), 1)
        << "a zone going away hears no more";
    // The mover is still told of the zone that is going away. It is the departing object that
    // stops hearing, not the one on the other side, and no exit follows later.
    EXPECT_EQ(Count(journal, "Mover enter Zone"), 1);
    EXPECT_FALSE(zoneRef);
    Frames(3);
    EXPECT_EQ(Count(journal, "Mover exit Zone"), 0);
}

// ---- Rigid bodies -----------------------------------------------------------------------

TEST_F(PhysicsTest, AFallingBodyLandsOnAStaticBoxAndReportsOneCollision) {
    GameObject* ground = Box("Ground", {0, 0, 0}, {10, 1, 10});
    GameObject* ball = World::CreateObject("Ball");
    ball->transform().SetPosition({0, 3, 0});
    ball->AddComponent<SphereCollider>();
    Body(ball);
    Listener* ballEars = Listen(ball);
    Listener* groundEars = Listen(ground);

    // The ball's centre drops from 3 to 1, which takes about 0.64 s or 38 steps. The rest of the
    // two seconds lets it settle and shows that lying on the ground reports no further collision.
    Frames(120);

    EXPECT_NEAR(ball->transform().Position().y, 1.0f, 0.05f) << "resting on the top at 0.5";
    ASSERT_EQ(ballEars->collisions.size(), 1u);
    ASSERT_EQ(groundEars->collisions.size(), 1u);
    const Collision& hit = ballEars->collisions.front();
    EXPECT_EQ(hit.other.Get(), ground);
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-3f) << "from the ground towards the ball";
    EXPECT_NEAR(hit.point.y, 0.5f, 0.05f);
    // Fell 2 m: about 6.3 m/s; seen from the ball the ground comes up at it.
    EXPECT_NEAR(hit.relativeVelocity.y, 6.26f, 0.3f);
    // Both sides get the same contact seen from their own end, so the normal and the relative
    // velocity change sign for the ground.
    EXPECT_NEAR(groundEars->collisions.front().normal.y, -1.0f, 1e-3f);
    EXPECT_NEAR(groundEars->collisions.front().relativeVelocity.y, -6.26f, 0.3f);
    EXPECT_EQ(Count(journal, "Ball enter Ground"), 0) << "solids do not trigger";
}

TEST_F(PhysicsTest, ForceModesChangeTheVelocityAsNamed) {
    struct Case {
        ForceMode mode;
        float amount;
        float afterCall;  // velocity right after the call
        float afterStep;  // and after one step
    };
    // Mass 2, one step of 1/60 s.
    const Case cases[] = {
        {ForceMode::Force, 120, 0, 1},          // 120 N / 2 kg over 1/60 s
        {ForceMode::Acceleration, 60, 0, 1},    // 60 m/s² over 1/60 s
        {ForceMode::Impulse, 10, 5, 5},         // 10 N s / 2 kg
        {ForceMode::VelocityChange, 10, 10, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        World::Clear();
        GameObject* o = Box("Body", {0, 0, 0});
        Rigidbody* body = Body(o, 2, false);
        // Force and Acceleration wait for the step, so the velocity still reads 0 after the call.
        // Impulse and VelocityChange act at once, and the step then adds nothing to them.
        body->AddForce({c.amount, 0, 0}, c.mode);
        EXPECT_NEAR(body->Velocity().x, c.afterCall, 1e-4f);
        Physics::Simulate(kStep);
        EXPECT_NEAR(body->Velocity().x, c.afterStep, 1e-4f);
        // A force that stayed on after its step would bring the velocity to 2 here.
        Physics::Simulate(kStep);
        EXPECT_NEAR(body->Velocity().x, c.afterStep, 1e-4f) << "a force lasts one step";
    }
}

TEST_F(PhysicsTest, TorqueModesChangeTheSpin) {
    GameObject* o = World::CreateObject("Spinner");
    o->AddComponent<SphereCollider>();  // radius 0.5, mass 1: inertia 0.1
    Rigidbody* body = Body(o, 1, false);
    // A solid sphere has inertia 2/5 * 1 * 0.5 * 0.5 = 0.1, so an impulse of 1 gives a spin of 10.
    // VelocityChange ignores inertia and adds 5 to that. The spin is then cleared, so that 60
    // rad/s² over 1/60 s can be read as 1.
    body->AddTorque({0, 1, 0}, ForceMode::Impulse);
    EXPECT_NEAR(body->AngularVelocity().y, 10.0f, 1e-3f);
    body->AddTorque({0, 5, 0}, ForceMode::VelocityChange);
    EXPECT_NEAR(body->AngularVelocity().y, 15.0f, 1e-3f);
    body->SetAngularVelocity(Vec3::Zero());
    body->AddTorque({0, 60, 0}, ForceMode::Acceleration);
    Physics::Simulate(kStep);
    EXPECT_NEAR(body->AngularVelocity().y, 1.0f, 1e-3f);
}

TEST_F(PhysicsTest, AnExplosionPushesAwayWeakerWithDistanceAndNothingBeyondItsRadius) {
    Rigidbody* nearBody = Body(Box("Near", {2, 0, 0}), 1, false);
    Rigidbody* farBody = Body(Box("Far", {-6, 0, 0}), 1, false);
    Rigidbody* lifted = Body(Box("Lifted", {0, 0, 4}), 1, false);

    nearBody->AddExplosionForce(10, Vec3::Zero(), 5, 0, ForceMode::Impulse);
    farBody->AddExplosionForce(10, Vec3::Zero(), 5, 0, ForceMode::Impulse);
    // The fourth argument lowers the point the push comes from, which tilts the push upwards.
    // Strength still goes by the distance to the real centre, 4 of 5 m; from the lowered point it
    // would be about 5.7 m, outside the radius.
    lifted->AddExplosionForce(10, Vec3::Zero(), 5, 4, ForceMode::Impulse);

    EXPECT_NEAR(nearBody->Velocity().x, 6.0f, 1e-3f) << "10 x (1 - 2/5)";
    EXPECT_NEAR(nearBody->Velocity().y, 0.0f, 1e-4f);
    EXPECT_EQ(farBody->Velocity(), Vec3::Zero());
    // Pushed from 4 m below the blast: along (0, 4, 4), with 10 x (1 - 4/5) = 2.
    EXPECT_NEAR(lifted->Velocity().y, 2.0f / std::sqrt(2.0f), 1e-3f);
    EXPECT_NEAR(lifted->Velocity().z, 2.0f / std::sqrt(2.0f), 1e-3f);
}

TEST_F(PhysicsTest, AKinematicBodyStaysWhereItsTransformPutsIt) {
    GameObject* o = Box("Body", {0, 10, 0});
    Rigidbody* body = Body(o);
    Frames(10);
    // Kept to compare exactly: while kinematic, the body must not drift from this height by even a
    // rounding error.
    const float fallen = o->transform().Position().y;
    ASSERT_LT(fallen, 10.0f);

    body->SetKinematic(true);
    Frames(10);
    EXPECT_EQ(o->transform().Position().y, fallen);
    EXPECT_EQ(body->Velocity(), Vec3::Zero());
    body->AddForce({0, 100, 0}, ForceMode::Impulse);
    EXPECT_EQ(body->Velocity(), Vec3::Zero()) << "forces do not move a kinematic body";

    // Moved while kinematic, then released. The body must start from the transform's new place and
    // not from where the simulation last had it.
    o->transform().SetPosition({3, 20, 0});
    body->SetKinematic(false);
    Frames(1);
    EXPECT_LT(o->transform().Position().y, 20.0f) << "falls again from where it was put";
    EXPECT_NEAR(o->transform().Position().x, 3.0f, 1e-4f);
}

TEST_F(PhysicsTest, ADynamicBodyKeepsItsVelocityWhenItGainsACollider) {
    GameObject* o = World::CreateObject("Body");
    Rigidbody* body = Body(o, 1, false);
    body->SetVelocity({4, 0, 0});
    Frames(1);
    // The body gets its first shape while it is moving. No step runs before the checks, so both
    // the velocity and the line test must be right at once. One frame at 4 m/s moved it only 0.07
    // m, so the line at x = 0 still crosses the box.
    o->AddComponent<BoxCollider>();
    EXPECT_NEAR(body->Velocity().x, 4.0f, 1e-4f);
    EXPECT_TRUE(Physics::Linecast({0, 5, 0}, {0, -5, 0})) << "the new collider is in place";
}

TEST_F(PhysicsTest, SettingsChangedOnTheComponentApplyNextStep) {
    GameObject* o = Box("Body", {0, 0, 0});
    Rigidbody* body = Body(o, 1, false);
    Frames(5);
    EXPECT_EQ(o->transform().Position().y, 0.0f) << "no gravity";
    body->useGravity = true;
    Frames(1);
    EXPECT_LT(body->Velocity().y, 0.0f);

    Physics::SetGravity({0, 0, 0});
    body->SetVelocity({10, 0, 0});
    body->drag = 1.0f;
    // One second would be 60 steps, but a single call runs at most six. Six steps of drag 1 leave
    // 10 * e^-0.1, about 9.05; all 60 would leave about 3.68.
    Physics::Simulate(1.0f);  // a long frame: whole steps, at most a few
    EXPECT_NEAR(body->Velocity().x, 10.0f * std::exp(-6 * kStep), 0.01f)
        << "drag is a decay rate; a long frame runs at most six steps";
}

// ---- Bodies that freeze at rest ----------------------------------------------------------

class FreezeTest : public PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        // The top of the ground is at y = 0, so a 1 m box lying on it has its centre at 0.5, the
        // height the tests below look for.
        Box("Ground", {0, -0.5f, 0}, {20, 1, 20});
    }
    // A 1 m box that freezes half a second after it comes to rest.
    static Rigidbody* Freezing(const std::string& name, Vec3 position) {
        Rigidbody* body = Body(Box(name, position));
        body->FreezeAtRest(0.8f, 1.0f, 0.5f);
        return body;
    }
    // Steps until the body freezes; the number of steps, or -1 after `most`.
    static int StepsUntilFrozen(const Rigidbody& body, int most) {
        // Counting starts at 1, so a result above 0 means that the body froze in time, and the
        // tests use just that check. A body that was frozen before the call still costs one step
        // and gives 1.
        for (int i = 1; i <= most; ++i) {
            Frames(1);
            if (body.IsFrozen()) return i;
        }
        return -1;
    }
};

TEST_F(FreezeTest, ABodyFreezesHalfASecondAfterItLandsAndOnlyThen) {
    Rigidbody* body = Freezing("Body", {0, 3, 0});  // about 0.6 s of fall
    Rigidbody* plain = Body(Box("Plain", {5, 3, 0}));
    const int steps = StepsUntilFrozen(*body, 180);
    // The box falls 2.5 m in about 43 steps and then has to lie still for another 30, which puts
    // the freeze near step 73, inside the two limits.
    ASSERT_GT(steps, 60) << "not while it falls";
    EXPECT_LT(steps, 90) << "half a second after it landed";
    EXPECT_NEAR(body->transform().Position().y, 0.5f, 0.05f) << "frozen on the ground";
    EXPECT_EQ(body->Velocity(), Vec3::Zero());
    Frames(300);
    EXPECT_TRUE(body->IsFrozen());
    EXPECT_FALSE(plain->IsFrozen()) << "without the call a body only sleeps";
    // The line stops at y = 0.8, below the top of the box at 1 but above the ground, so only the
    // frozen body can be what it hits.
    EXPECT_TRUE(Physics::Linecast({0, 3, 0}, {0, 0.8f, 0})) << "still solid for line tests";
}

TEST_F(FreezeTest, ARestOfNoTimeStillWaitsForTheBodyToBeStill) {
    Rigidbody* body = Body(Box("Body", {0, 3, 0}));
    body->FreezeAtRest(0.8f, 1.0f, 0);
    body->SetVelocity({0, -2, 0});  // thrown down: never still until it lands
    // After 20 steps the box has dropped about 1.2 m and is still well above the ground, so with
    // no rest time to wait for, only its speed keeps it from freezing.
    Frames(20);
    EXPECT_FALSE(body->IsFrozen()) << "falling";
    EXPECT_GT(StepsUntilFrozen(*body, 120), 0);
    EXPECT_NEAR(body->transform().Position().y, 0.5f, 0.05f);
}

TEST_F(FreezeTest, ABodyLandingOnAFrozenOneLiesOnItAndLeavesItWhereItIs) {
    Rigidbody* below = Freezing("Below", {0, 0.5f, 0});
    ASSERT_GT(StepsUntilFrozen(*below, 120), 0);
    GameObject* aboveObject = Box("Above", {0.2f, 3, 0});
    Rigidbody* above = Body(aboveObject);
    above->FreezeAtRest(0.8f, 1.0f, 0.5f);
    Listener* heard = Listen(aboveObject);
    ASSERT_GT(StepsUntilFrozen(*above, 240), 0);
    EXPECT_NEAR(above->transform().Position().y, 1.5f, 0.05f) << "on top of the frozen one";
    // Much tighter than the tolerance for the box above: the frozen one may not be pressed down or
    // pushed aside by the landing at all.
    EXPECT_NEAR(below->transform().Position().y, 0.5f, 1e-4f);
    EXPECT_TRUE(below->IsFrozen()) << "a landing does not wake it";
    ASSERT_EQ(heard->collisions.size(), 1u);
    EXPECT_EQ(heard->collisions.front().other.Get(), below->gameObject());
}

TEST_F(FreezeTest, WhenTheBodyBelowGoesTheFrozenOneOnItFalls) {
    Rigidbody* below = Freezing("Below", {0, 0.5f, 0});
    Rigidbody* above = Freezing("Above", {0, 1.5f, 0});
    Rigidbody* beside = Freezing("Beside", {6, 0.5f, 0});
    // The box on top is waited for first, then all three are known to be frozen before the support
    // is taken away. Otherwise a fall could be that of a body which was never frozen.
    ASSERT_GT(StepsUntilFrozen(*above, 120), 0);
    ASSERT_TRUE(below->IsFrozen() && beside->IsFrozen());
    World::Destroy(below->gameObject());
    // The drop of 1 m takes about 27 steps, so 60 leave time to land and settle.
    Frames(60);
    EXPECT_NEAR(above->transform().Position().y, 0.5f, 0.05f) << "fell to the ground";
    EXPECT_TRUE(beside->IsFrozen()) << "one far off stays";
}

TEST_F(FreezeTest, AForceAVelocityAKinematicSwitchOrAMoveByHandThawsIt) {
    struct Case {
        const char* name;
        std::function<void(Rigidbody&)> act;
        // Chooses the check after six steps: above 0.7 for a body thrown up from 0.5, between 3
        // and 4 for one that was put at height 4.
        bool rises;  // thrown up (else it falls from where it is put)
    };
    const Case cases[] = {
        {"force", [](Rigidbody& b) { b.AddForce({0, 480, 0}); }, true},  // 8 m/s in a step
        {"impulse", [](Rigidbody& b) { b.AddForce({0, 8, 0}, ForceMode::Impulse); }, true},
        {"velocity", [](Rigidbody& b) { b.SetVelocity({0, 8, 0}); }, true},
        {"explosion",
         [](Rigidbody& b) { b.AddExplosionForce(8, {0, -1, 0}, 5, 0, ForceMode::VelocityChange); },
         true},
        {"moved by hand", [](Rigidbody& b) { b.transform().SetPosition({0, 4, 0}); }, false},
        {"kinematic and back",
         [](Rigidbody& b) {
             b.SetKinematic(true);
             b.transform().SetPosition({0, 4, 0});
             b.SetKinematic(false);
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The world and the physics state are emptied for each case, which also removes the ground
        // that the fixture built; it has to be made again here.
        World::Clear();
        Physics::Reset();
        Box("Ground", {0, -0.5f, 0}, {20, 1, 20});
        Rigidbody* body = Freezing("Body", {0, 0.5f, 0});
        ASSERT_GT(StepsUntilFrozen(*body, 120), 0);
        c.act(*body);
        // Six steps are 0.1 s, too short to freeze again. A throw at 8 m/s has risen about 0.74 m
        // by then, and a body let go at height 4 has fallen about 0.06 m. The explosion is weaker,
        // 8 x (1 - 1.5/5) = 5.6 m/s, but still passes 0.7.
        Frames(6);
        EXPECT_FALSE(body->IsFrozen());
        const float y = body->transform().Position().y;
        if (c.rises) {
            EXPECT_GT(y, 0.7f);
        } else {
            EXPECT_LT(y, 4.0f);
            EXPECT_GT(y, 3.0f);
        }
        EXPECT_GT(StepsUntilFrozen(*body, 240), 0) << "and freezes again once it lies still";
        EXPECT_NEAR(body->transform().Position().y, 0.5f, 0.05f);
    }
}

TEST_F(PhysicsTest, PartStepsAddUpAndAZeroFrameRunsNothing) {
    GameObject* o = Box("Body", {0, 0, 0});
    Rigidbody* body = Body(o, 1, true);
    Physics::Simulate(0);
    // Half a step is stored and moves nothing yet. The second half completes one step, and gravity
    // then gives 9.81 / 60, about 0.16 m/s, once and not twice.
    Physics::Simulate(kStep * 0.5f);
    EXPECT_EQ(body->Velocity(), Vec3::Zero());
    Physics::Simulate(kStep * 0.5f);
    EXPECT_NEAR(body->Velocity().y, -9.81f * kStep, 1e-4f);
}

TEST_F(PhysicsTest, ResetDropsEveryBodyAndSetting) {
    Box("Box", {0, 0, 0});
    Physics::SetGravity({0, -1, 0});
    Physics::IgnoreLayerCollision(3, 4);
    // Only the physics side is dropped. The box is still in the world with its collider on, yet
    // queries no longer find it.
    Physics::Reset();
    EXPECT_FALSE(Physics::Linecast({-5, 0, 0}, {5, 0, 0}));
    EXPECT_EQ(Physics::Gravity(), Vec3(0, -9.81f, 0));
    World::Clear();  // the collider's disable finds nothing to remove
}

TEST_F(PhysicsTest, BadLayersAreReported) {
    LogCapture log;
    Physics::IgnoreLayerCollision(3, 40);
    EXPECT_TRUE(log.Contains("IgnoreLayerCollision: layers 3 and 40 must be within 0..31"));
    // Built inactive, so that the bad layer is already set when the object comes into play and the
    // collider is registered.
    GameObject* o = World::BuildObject("Odd");
    o->layer = 33;
    o->AddComponent<BoxCollider>();
    World::Activate(o);
    EXPECT_TRUE(log.Contains("'Odd' has layer 33, outside 0..31"));
    // The mask holds bit 0 alone, so a hit shows that the object was really filed under layer 0
    // and not left out.
    EXPECT_TRUE(Physics::Linecast({-5, 0, 0}, {5, 0, 0}, nullptr, 1u)) << "treated as layer 0";
}

}  // namespace
