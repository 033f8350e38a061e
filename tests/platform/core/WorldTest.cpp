/*
 * Checks the life of objects and components: callback order, deferred destruction, handles,
 * lookup, transforms and scene unloads. Recorder components append their callbacks to one shared
 * journal, which the tests compare with the expected sequence. Awake and OnEnable come as soon as
 * a component is added to an active object, while Start, the updates and the end of destroyed
 * objects come inside World::Step. The callback tests therefore set up a state, step whole frames
 * and only then compare.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/World.h"
#include "support/WorldFixture.h"

using namespace platform;

namespace {

// Shared by the Recorders and Spawners of a test; WorldTest::SetUp empties it, so entries of one
// test never reach the next.
std::vector<std::string> journal;

// Writes every callback it gets into the journal as "<name>.<callback>".
class Recorder : public Component {
public:
    std::string label = "r";
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    // The label is read at the time of the call, so changing it later leaves the entries already
    // written as they are.
    void Note(const char* what) { journal.push_back(label + "." + what); }
};

// Throws from its only callback, with a text the log test can look for.
class Thrower : public Component {
public:
    void Update() override { throw std::runtime_error("no template 'Game/Nothing'"); }
};

// Spawns a Recorder child object in its first update and configures it right away.
class Spawner : public Component {
public:
    Ref<GameObject> spawned;
    void Update() override {
        // IsEmpty is true only for a handle that was never set, not for one whose object has died,
        // so the child is made once, even if it is destroyed later.
        if (spawned.IsEmpty()) {
            GameObject* o = World::CreateObject("Spawned");
            auto* r = o->AddComponent<Recorder>();
            r->label = "child";  // set after Awake/OnEnable, seen by Start
            spawned = o;
            journal.push_back("spawner.created");
        }
    }
};

class WorldTest : public WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        // Cleared last, so nothing written during the base set-up counts.
        journal.clear();
    }
};

TEST_F(WorldTest, HandlesReadAsNoneOnlyAfterTheFrameOfTheDestroy) {
    GameObject* o = World::CreateObject("Unit");
    auto* r = o->AddComponent<Recorder>();
    Ref<GameObject> objectRef = o;
    Ref<Component> componentRef = r;
    std::vector<Ref<GameObject>> list{objectRef, objectRef};

    World::Destroy(o);
    EXPECT_TRUE(objectRef) << "destroy is deferred to the end of the frame";
    EXPECT_TRUE(o->IsDestroyPending());
    World::Step(0.016f);

    EXPECT_FALSE(objectRef);
    EXPECT_FALSE(componentRef);
    EXPECT_EQ(objectRef.Get(), nullptr);
    // Dead and empty are different states: the handle reads as null but still remembers that it
    // was set.
    EXPECT_FALSE(objectRef.IsEmpty());
    EXPECT_EQ(list.size(), 2u) << "lists keep destroyed entries";
    EXPECT_EQ(list[0], nullptr);

    // A new object in the reused slot is not reachable through the old handle.
    GameObject* fresh = World::CreateObject("Other");
    EXPECT_FALSE(objectRef);
    EXPECT_TRUE(Ref<GameObject>(fresh));
}

TEST_F(WorldTest, ChildrenAndComponentsDieWithTheirParent) {
    GameObject* parent = World::CreateObject("Parent");
    GameObject* child = World::CreateObject("Child");
    child->SetParent(parent);
    auto* r = child->AddComponent<Recorder>();
    r->label = "child";
    Ref<GameObject> childRef = child;
    World::Step(0.016f);
    // Drops Awake, OnEnable, Start and the first frame's updates, leaving only what the destroy
    // brings about.
    journal.clear();

    World::Destroy(parent);
    World::Step(0.016f);
    EXPECT_FALSE(childRef);
    // The frame of the destroy still runs in full; the end-of-life callbacks come after it.
    EXPECT_EQ(journal, (std::vector<std::string>{"child.Update", "child.LateUpdate",
                                                 "child.OnDisable", "child.OnDestroy"}));
    EXPECT_EQ(World::ObjectCount(), 0u);
}

TEST_F(WorldTest, DestroyingOneComponentKeepsTheObject) {
    GameObject* o = World::CreateObject("Unit");
    auto* r = o->AddComponent<Recorder>();
    Ref<Component> ref = r;
    World::Destroy(r);
    // The lookup skips the component at once, although the object keeps it until the end of the
    // next step.
    EXPECT_EQ(o->GetComponent<Recorder>(), nullptr) << "a component on its way out is not found";
    World::Step(0.016f);
    EXPECT_FALSE(ref);
    EXPECT_TRUE(o->Components().empty());
    EXPECT_EQ(World::Find("Unit"), o);
}

TEST_F(WorldTest, CallbackOrderFromCreationToDestroy) {
    GameObject* o = World::CreateObject("Unit");
    o->AddComponent<Recorder>();
    // Both callbacks run inside AddComponent, before any step.
    EXPECT_EQ(journal, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));

    World::Step(0.016f);
    World::Step(0.016f);
    // Switching off and on between two frames gives one OnDisable and one OnEnable, but no second
    // Awake or Start.
    o->SetActive(false);
    o->SetActive(true);
    World::Destroy(o);
    World::Step(0.016f);

    EXPECT_EQ(journal, (std::vector<std::string>{
                           "r.Awake", "r.OnEnable", "r.Start", "r.Update", "r.LateUpdate",
                           "r.Update", "r.LateUpdate", "r.OnDisable", "r.OnEnable", "r.Update",
                           "r.LateUpdate", "r.OnDisable", "r.OnDestroy"}));
}

TEST_F(WorldTest, StartRunsAfterTheCreatorsSetUpAndBeforeTheFirstUpdate) {
    GameObject* o = World::CreateObject("Spawner");
    auto* spawner = o->AddComponent<Spawner>();
    World::Step(0.016f);  // spawner starts, updates and creates the child
    World::Step(0.016f);  // the child starts and updates

    // The first two entries carry the default label because they were written inside AddComponent,
    // before the Spawner set it. A child made during a frame's update gets neither Start nor
    // Update in that frame: two steps give just one child.Update.
    EXPECT_EQ(journal, (std::vector<std::string>{"r.Awake", "r.OnEnable", "spawner.created",
                                                 "child.Start", "child.Update",
                                                 "child.LateUpdate"}));
    EXPECT_TRUE(spawner->spawned);
}

TEST_F(WorldTest, InactiveObjectsWaitForActivationToAwakeAndStart) {
    GameObject* parent = World::CreateObject("Panel");
    parent->SetActive(false);
    GameObject* child = World::CreateObject("Label");
    child->SetParent(parent);
    child->AddComponent<Recorder>();
    // The parent is inactive, so the child counts as inactive too and adding the component does
    // not even call Awake.
    EXPECT_TRUE(journal.empty());
    World::Step(0.016f);
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(World::Find("Label"), nullptr) << "find sees only active objects";

    // Activating the parent makes up for the held-back Awake and OnEnable; Start then comes in the
    // next step, as for a new component.
    parent->SetActive(true);
    World::Step(0.016f);
    EXPECT_EQ(journal, (std::vector<std::string>{"r.Awake", "r.OnEnable", "r.Start", "r.Update",
                                                 "r.LateUpdate"}));
}

TEST_F(WorldTest, AThrowingCallbackIsLoggedWithObjectAndCallbackAndTheFrameGoesOn) {
    LogCapture log;
    GameObject* bad = World::CreateObject("Broken Unit");
    bad->AddComponent<Thrower>();
    GameObject* good = World::CreateObject("Good Unit");
    good->AddComponent<Recorder>();
    World::Step(0.016f);
    EXPECT_TRUE(log.Contains("Broken Unit"));
    EXPECT_TRUE(log.Contains("Update"));
    EXPECT_TRUE(log.Contains("no template 'Game/Nothing'"));
    // The good object's update shows that the exception was caught around the single callback and
    // did not end the frame.
    EXPECT_NE(std::find(journal.begin(), journal.end(), "r.Update"), journal.end());
}

TEST_F(WorldTest, FindByNameTagAndChildPath) {
    GameObject* canvas = World::CreateObject("Canvas");
    GameObject* panel = World::CreateObject("Panel");
    GameObject* label = World::CreateObject("Gold");
    panel->SetParent(canvas);
    label->SetParent(panel);
    label->tag = "Label";
    GameObject* other = World::CreateObject("Other");
    other->tag = "Label";

    EXPECT_EQ(World::Find("Gold"), label);
    // FindChild walks the path one level at a time, so Gold needs its Panel in front;
    // FindDescendant searches below the direct children as well.
    EXPECT_EQ(canvas->FindChild("Panel/Gold"), label);
    EXPECT_EQ(canvas->FindChild("Gold"), nullptr) << "a direct child only";
    EXPECT_EQ(canvas->FindDescendant("Gold"), label);
    // The order is compared too: label was created before other.
    EXPECT_EQ(World::FindGameObjectsWithTag("Label"), (std::vector<GameObject*>{label, other}));
    EXPECT_EQ(label->Root(), canvas);
}

TEST_F(WorldTest, WorldTransformsFollowTheParent) {
    GameObject* parent = World::CreateObject("Parent");
    parent->transform().SetPosition({10, 0, 0});
    parent->transform().SetRotation(Quat::Euler(0, 90, 0));
    parent->transform().SetLocalScale({2, 2, 2});
    GameObject* child = World::CreateObject("Child");
    child->transform().SetPosition({10, 0, 2});
    // Passing true keeps the child where it is in the world, so its local position and scale are
    // worked out anew against the turned, doubled parent.
    child->SetParent(parent, true);

    Vec3 p = child->transform().Position();
    EXPECT_NEAR(p.x, 10, 1e-4);
    EXPECT_NEAR(p.z, 2, 1e-4);
    Vec3 local = child->transform().LocalPosition();
    EXPECT_NEAR(local.x, -1, 1e-4) << "2 units along world z is -1 along the turned, doubled x";
    // The child's local scale has become 0.5, which the parent's 2 brings back to 1.
    EXPECT_NEAR(child->transform().LossyScale().x, 1, 1e-4);

    // Only the parent moves, by -10 along x. The child's local position stays, so its world
    // position goes from (10, 0, 2) to (0, 0, 2).
    parent->transform().SetPosition({0, 0, 0});
    EXPECT_NEAR(child->transform().Position().x, 0, 1e-4);
    EXPECT_NEAR(child->transform().Position().z, 2, 1e-4);
}

TEST_F(WorldTest, KeptObjectsSurviveASceneUnload) {
    GameObject* music = World::CreateObject("Music");
    World::DontDestroyOnLoad(music);
    GameObject* unit = World::CreateObject("Unit");
    Ref<GameObject> musicRef = music, unitRef = unit;
    // No step follows: unloading ends the objects that are not kept right away instead of waiting
    // for the end of a frame.
    World::UnloadScene();
    EXPECT_TRUE(musicRef);
    EXPECT_FALSE(unitRef);
}

}  // namespace
