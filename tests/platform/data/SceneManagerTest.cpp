/*
 * Writes small scene and template JSON files for each test, loads them through SceneManager and
 * checks which objects, references, names and log lines result. Two registered components act as
 * probes: one appends its label to a shared list when Start runs, the other holds references that
 * the JSON gives as object paths. Immediate loads set up a starting scene, while queued loads take
 * effect only once a frame has been stepped. The types have to be registered before a load,
 * because scene data names them by their registered strings.
 */
#include "platform/data/SceneManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/World.h"
#include "platform/data/Resources.h"
#include "support/AssetsFixture.h"

using namespace platform;

namespace {

// Shared by every Starter and outliving each test, so SetUp empties it. Its order is the order in
// which Start ran.
std::vector<std::string> starts;

class Starter : public Component {
public:
    std::string label;
    void Start() override { starts.push_back(label); }
};

// Both references are written in JSON as an object path. For starter, the path leads to an object
// and the reference then resolves to the Starter on it.
class Pointer : public Component {
public:
    Ref<GameObject> target;
    Ref<Starter> starter;
};

class SceneManagerTest : public AssetsFixture {
protected:
    void SetUp() override {
        AssetsFixture::SetUp();
        starts.clear();
        TypeRegistry::Register<Starter>("SceneStarter").Field("label", &Starter::label);
        TypeRegistry::Register<Pointer>("ScenePointer")
            .Field("target", &Pointer::target)
            .Field("starter", &Pointer::starter);

        // The target "Gold" is looked up from the template's own root, so each instance has to
        // point at its own child.
        Template("UI/Panel", R"({
            "name": "Panel",
            "components": { "SceneStarter": { "label": "panel" },
                            "ScenePointer": { "target": "Gold" } },
            "children": [ { "name": "Gold",
                            "components": { "SceneStarter": { "label": "gold" } } } ]
        })");
        Write("scenes/scenes.json", R"(["Menu", "Battle"])");
        Write("scenes/Menu.json", R"({ "objects": [
            { "name": "Title", "components": { "SceneStarter": { "label": "title" } } } ] })");
        // Field names Canvas/Gold although Canvas comes later in the list, so references can be
        // resolved only after the objects exist. The template instance is renamed from Panel to
        // Canvas, which is the name the path uses, and its label "canvas" replaces the template's
        // "panel".
        Write("scenes/Battle.json", R"({ "objects": [
            { "name": "Field", "components": { "SceneStarter": { "label": "field" },
                                               "ScenePointer": { "target": "Canvas/Gold",
                                                                 "starter": "Canvas/Gold" } } },
            { "template": "UI/Panel", "name": "Canvas", "position": [0, 5, 0],
              "components": { "SceneStarter": { "label": "canvas" } } },
            { "name": "Army", "components": { "SceneStarter": { "label": "army" } } } ] })");
    }

    // Puts a space after every name, the last included, so expected strings must end in a space
    // too.
    static std::string ActiveRootNames() {
        std::string names;
        for (GameObject* o : World::Roots()) names += o->name + " ";
        return names;
    }
};

TEST_F(SceneManagerTest, ALoadByNameHappensAtTheEndOfTheFrame) {
    SceneManager::LoadSceneNow("Menu");
    GameObject* kept = World::CreateObject("Music");
    // Music is not part of any scene file; this call is what lets it outlive the switch to Battle.
    World::DontDestroyOnLoad(kept);
    Frames(30);
    EXPECT_GT(Time::TimeSinceLevelLoad(), 0.4f);

    SceneManager::LoadScene("Battle");
    EXPECT_TRUE(SceneManager::HasPendingLoad());
    EXPECT_TRUE(World::Find("Title"));  // still the old scene until the frame ends
    // Drops what Menu's objects recorded, leaving only starts that follow the request for Battle.
    starts.clear();
    Frames(1);

    EXPECT_FALSE(SceneManager::HasPendingLoad());
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Battle");
    EXPECT_EQ(SceneManager::ActiveSceneIndex(), 1);
    // Exactly 0 rather than one frame's length: the load comes after the frame has advanced the
    // clock.
    EXPECT_FLOAT_EQ(Time::TimeSinceLevelLoad(), 0);
    EXPECT_EQ(World::Find("Title"), nullptr);
    EXPECT_EQ(World::Find("Music"), kept);
    EXPECT_EQ(ActiveRootNames(), "Music Field Canvas Army ");

    // The new objects get their Start in the frame after the load, hence a second step before the
    // list is compared.
    Frames(1);
    // File order, each object before its children, the kept object long started.
    EXPECT_EQ(starts, (std::vector<std::string>{"field", "canvas", "gold", "army"}));
}

TEST_F(SceneManagerTest, ALoadByIndexFollowsTheSceneList) {
    EXPECT_EQ(SceneManager::SceneNames(), (std::vector<std::string>{"Menu", "Battle"}));
    SceneManager::LoadSceneNow("Battle");
    // Index 0 is Menu, the first entry in scenes.json. The index form is queued like the name
    // form, so Battle is still active on the next line.
    SceneManager::LoadScene(0);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Battle");
    Frames(1);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Menu");
    EXPECT_EQ(SceneManager::ActiveSceneIndex(), 0);
    EXPECT_TRUE(World::Find("Title"));
    EXPECT_EQ(World::Find("Field"), nullptr);
}

TEST_F(SceneManagerTest, ReferencesAndOverridesInAScene) {
    SceneManager::LoadSceneNow("Battle");
    GameObject* canvas = World::Find("Canvas");
    ASSERT_TRUE(canvas);
    GameObject* gold = canvas->FindChild("Gold");
    ASSERT_TRUE(gold);
    EXPECT_EQ(canvas->transform().Position(), Vec3(0, 5, 0));
    EXPECT_EQ(canvas->GetComponent<Starter>()->label, "canvas");

    auto* field = World::Find("Field")->GetComponent<Pointer>();
    // Compares pointers, so a different object that is also called Gold would not pass.
    EXPECT_EQ(field->target.Get(), gold);
    EXPECT_EQ(field->starter.Get(), gold->GetComponent<Starter>());
    // The template's own reference stays inside its instance.
    EXPECT_EQ(canvas->GetComponent<Pointer>()->target.Get(), gold);
}

TEST_F(SceneManagerTest, UnknownScenesAreLoggedAndIgnored) {
    SceneManager::LoadSceneNow("Menu");
    LogCapture log;
    SceneManager::LoadScene("Credits");
    // The list has two scenes, so valid indices are 0 and 1, and 2 is the first one past the end.
    SceneManager::LoadScene(2);
    SceneManager::LoadScene(-1);
    EXPECT_FALSE(SceneManager::HasPendingLoad());
    EXPECT_TRUE(log.Contains("no scene 'Credits'"));
    EXPECT_TRUE(log.Contains("no scene at index 2"));
    EXPECT_TRUE(log.Contains("no scene at index -1"));
    Frames(1);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Menu");
    EXPECT_TRUE(World::Find("Title"));
}

TEST_F(SceneManagerTest, ABrokenSceneLeavesTheCurrentOne) {
    struct Case {
        const char* text;
        const char* fragment;
    };
    // Each fragment pins the path in the message: an object is shown by its name if it has one, as
    // in objects[Gate], and otherwise by its position, as in objects[0]. The last text is cut off
    // in mid-array, so only the line is fixed and the column is left open.
    const Case cases[] = {
        {R"({ "objects": [ { "name": "Gate",
                             "components": { "SceneStarter": { "lable": "x" } } } ] })",
         "objects[Gate].components.SceneStarter.lable: unknown field"},
        {R"({ "objects": [ { "template": "UI/Nothing" } ] })",
         "objects[0].template: no template 'UI/Nothing'"},
        {R"({ "objects": [ { "template": "UI/Panel", "children": [] } ] })",
         "objects[0].children: unknown key"},
        {R"({ "objects": [ { "name": "A",
                             "components": { "ScenePointer": { "target": "Canvas/Gold" } } } ] })",
         "objects[A].components.ScenePointer.target: no object 'Canvas/Gold'"},
        {"{ \"objects\": [ ", ": line 1, column "},
    };
    SceneManager::LoadSceneNow("Menu");
    GameObject* title = World::Find("Title");
    for (const Case& c : cases) {
        Write("scenes/Broken.json", c.text);
        LogCapture log;
        // Broken is not listed in scenes.json, yet the expected errors come from its file, so a
        // load by name is not limited to the list.
        SceneManager::LoadScene("Broken");
        Frames(1);
        const std::string file = Resources::AssetsRoot() + "/scenes/Broken.json";
        EXPECT_TRUE(log.Contains(file + ": ")) << c.text;
        EXPECT_TRUE(log.Contains(c.fragment)) << c.text;
        EXPECT_EQ(SceneManager::ActiveSceneName(), "Menu");
        // The same pointer as before shows that Menu was kept, not torn down and loaded again. The
        // root count below also rules out leftovers of a half-built scene, such as Gate.
        EXPECT_EQ(World::Find("Title"), title);
        EXPECT_EQ(World::Roots().size(), 1u) << ActiveRootNames();
    }
}

}  // namespace
