/*
 * Checks how ResourceSpawner::Spawn turns a template path into a new root object, with and without
 * a rotation, and what happens when there is no template to copy. Each test gets a temporary
 * assets folder holding one usable template, and Resources is pointed at it until TearDown. Small
 * probe components leave traces: a log line when a copy wakes, a flag when an update runs to its
 * end, and a counter for an uninvolved object. The tests compare these with the captured log and
 * the world's object counts.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "battle/BattleTypes.h"
#include "battle/DeleteParticles.h"
#include "battle/ResourceSpawner.h"
#include "platform/core/Log.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/World.h"
#include "platform/data/Resources.h"
#include "support/UnitTemplateTypes.h"
#include "support/WorldFixture.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

// Logs when a copy of its template comes to life, so tests can see what happened before.
class SpawnProbe : public Component {
public:
    void Awake() override { Log::Info("probe awake"); }
};

// Calls the spawner from its update and notes whether the rest of the update ran.
class SpawningCaller : public Component {
public:
    void Update() override {
        ResourceSpawner::Spawn("Game/Missing", Vec3{1, 0, 1});
        // Reached only if Spawn returns; an exception from it leaves the flag false.
        reachedEnd = true;
    }
    bool reachedEnd = false;
};

class Bystander : public Component {
public:
    void Update() override { ++updates; }
    int updates = 0;
};

// An assets folder of its own for each test, with an explosion template that is saved turned
// and away from the origin, and a picture with no template beside it.
class ResourceSpawnerTest : public WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        RegisterUnitTemplateTypes();
        // The name must match the component key in the template written below.
        TypeRegistry::Register<SpawnProbe>("SpawnProbe");
        // The assets root is shared by the whole process, so the old value is kept for TearDown to
        // restore.
        _previousRoot = Resources::AssetsRoot();
        // Process id and test name keep test processes that run at the same time out of each
        // other's folders.
        _root = fs::temp_directory_path() /
                ("spawner-test-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Needed before Write, since opening an output file does not create missing folders.
        fs::create_directories(_root / "resources/Game");
        // The saved position and the 90 degree turn differ from what the tests ask for, so a copy
        // that kept either would be noticed.
        Write("resources/Game/Explosion.json", R"({
            "name": "Explosion", "tag": "Effect",
            "position": [5, 6, 7], "rotation": [0, 90, 0],
            "components": { "SpawnProbe": {}, "DeleteParticles": { "lifetime": 2 } }
        })");
        Write("resources/Game/Smoke.png", "\x89PNG\r\n\x1a\n");
        Resources::SetAssetsRoot(_root.string());
    }
    void TearDown() override {
        Resources::SetAssetsRoot(_previousRoot);
        WorldFixture::TearDown();
        // With an error code, a failed removal does not throw out of TearDown.
        std::error_code ignored;
        fs::remove_all(_root, ignored);
    }

    void Write(const std::string& relative, const std::string& text) {
        // The temporary stream is flushed and closed at the end of the statement, so the file is
        // complete before anything loads it.
        std::ofstream(_root / relative) << text;
    }

    // Compares component by component, so a quaternion with all signs flipped fails although it
    // describes the same rotation.
    static void ExpectRotation(Quat actual, Quat expected) {
        EXPECT_NEAR(actual.x, expected.x, 1e-5f);
        EXPECT_NEAR(actual.y, expected.y, 1e-5f);
        EXPECT_NEAR(actual.z, expected.z, 1e-5f);
        EXPECT_NEAR(actual.w, expected.w, 1e-5f);
    }

private:
    fs::path _root;
    std::string _previousRoot;
};

TEST_F(ResourceSpawnerTest, PositionFormCreatesAnUprightCopyAtThePosition) {
    GameObject* explosion = ResourceSpawner::Spawn("Game/Explosion", Vec3{1, 2, 3});

    ASSERT_NE(explosion, nullptr);
    EXPECT_EQ(explosion->name, "Explosion");
    EXPECT_EQ(explosion->tag, "Effect");
    EXPECT_EQ(explosion->Parent(), nullptr);
    EXPECT_EQ(explosion->transform().Position(), (Vec3{1, 2, 3}));
    ExpectRotation(explosion->transform().Rotation(), Quat::Identity());
    auto* particles = explosion->GetComponent<DeleteParticles>();
    ASSERT_NE(particles, nullptr);
    // The value comes from the template, which shows that component fields are filled in and not
    // left at defaults.
    EXPECT_FLOAT_EQ(particles->lifetime, 2.0f);
}

TEST_F(ResourceSpawnerTest, EveryCallCreatesItsOwnCopyThatDiesWithTheScene) {
    Ref<GameObject> first = ResourceSpawner::Spawn("Game/Explosion", Vec3{0, 0, 0});
    Ref<GameObject> second = ResourceSpawner::Spawn("Game/Explosion", Vec3{4, 0, 0},
                                                    Quat::Identity());
    EXPECT_FALSE(first == second);
    EXPECT_EQ(World::Roots().size(), 2u);

    // Both references turn empty, so the copies belong to the scene and do not outlive it.
    World::UnloadScene();
    EXPECT_FALSE(first);
    EXPECT_FALSE(second);
}

TEST_F(ResourceSpawnerTest, RotationFormLogsThePathFirstAndUsesTheRotation) {
    LogCapture log;
    const Quat turned = Quat::Euler(0, 45, 30);
    GameObject* explosion = ResourceSpawner::Spawn("Game/Explosion", Vec3{1, 2, 3}, turned);

    ASSERT_NE(explosion, nullptr);
    EXPECT_EQ(explosion->transform().Position(), (Vec3{1, 2, 3}));
    ExpectRotation(explosion->transform().Rotation(), turned);
    const auto& lines = log.Lines();
    auto path = std::find(lines.begin(), lines.end(), "Game/Explosion");
    auto awake = std::find(lines.begin(), lines.end(), "probe awake");
    ASSERT_NE(path, lines.end());
    ASSERT_NE(awake, lines.end());
    // Comparing positions makes sense only once both lines are found, hence the ASSERT checks
    // above.
    EXPECT_LT(path, awake);
}

TEST_F(ResourceSpawnerTest, PositionFormWritesNoLogLine) {
    LogCapture log;
    ResourceSpawner::Spawn("Game/Explosion", Vec3{1, 2, 3});
    EXPECT_EQ(log.Count("Game/Explosion"), 0);
}

// No template to copy: nothing is created, and the error names the path.
TEST_F(ResourceSpawnerTest, MissingOrPicturePathsThrowAndCreateNothing) {
    for (const char* path : {"Game/Missing", "Game/Smoke", "Game/Smoke.png", ""}) {
        for (bool withRotation : {false, true}) {
            SCOPED_TRACE(std::string("'") + path + "'" + (withRotation ? " with rotation" : ""));
            LogCapture log;
            const std::size_t before = World::ObjectCount();
            try {
                if (withRotation) {
                    ResourceSpawner::Spawn(path, Vec3{}, Quat::Identity());
                } else {
                    ResourceSpawner::Spawn(path, Vec3{});
                }
                // Records the failure without leaving the loop, so the remaining checks and paths
                // still run.
                ADD_FAILURE() << "no MissingTemplateError";
            } catch (const MissingTemplateError& e) {
                // The quotes make the match exact: 'Game/Smoke' is not satisfied by a message
                // about 'Game/Smoke.png'.
                EXPECT_NE(std::string(e.what()).find("'" + std::string(path) + "'"),
                          std::string::npos)
                    << e.what();
            }
            EXPECT_EQ(World::ObjectCount(), before);
            // The rotation form logs the path before the lookup fails, so its line appears even
            // when nothing is created.
            EXPECT_EQ(log.Count(path), withRotation ? 1 : 0);
        }
    }
}

// The error is not swallowed: it ends the caller's callback, which the world logs, and the
// rest of the frame goes on.
TEST_F(ResourceSpawnerTest, AMissingTemplateEndsTheCallersStep) {
    LogCapture log;
    auto* caller = World::CreateObject("Caller")->AddComponent<SpawningCaller>();
    auto* bystander = World::CreateObject("Bystander")->AddComponent<Bystander>();
    Frames(1);

    EXPECT_FALSE(caller->reachedEnd);
    EXPECT_EQ(bystander->updates, 1);
    EXPECT_TRUE(log.Contains("Exception in Caller/"));
    EXPECT_TRUE(log.Contains("'Game/Missing'"));
    // Just the caller and the bystander: the failed spawn left no object behind.
    EXPECT_EQ(World::Roots().size(), 2u);
}

}  // namespace
