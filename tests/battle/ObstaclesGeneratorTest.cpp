// The scattered obstacles of the battlefield: the order of the random draws and where each
// obstacle lands, the pavement rule, the back strip, and regeneration only when the stored
// level changed, with the generator kept across scene loads.
#include "battle/ObstaclesGenerator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RegisteredField.h"
#include "battle/BattleTypes.h"
#include "battle/GameModel.h"
#include "battle/ObstacleGeneratorRoot.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/data/Preferences.h"
#include "platform/data/Resources.h"
#include "support/AssetsFixture.h"

using namespace platform;

namespace {

// 1/64 is a power of two, so the step and its sums are exact in float and the number of frames
// needed to pass a delay does not depend on rounding.
constexpr float kStep = 1.0f / 64;

class ObstaclesGeneratorTest : public AssetsFixture {
protected:
    void SetUp() override {
        AssetsFixture::SetUp();
        RegisterBattleTypes();
        Preferences::DeleteAll();
        Template("Obstacles/Box", R"({ "name": "Box", "tag": "RoadItem" })");
        Template("Obstacles/Crate", R"({ "name": "Crate", "tag": "RoadItem" })");
    }
    // The script, the recording switch and the list of draws are static state shared by all tests.
    // They are reset here because TearDown also runs after a failed ASSERT has cut a test short.
    void TearDown() override {
        Random::EndScript();
        Random::SetRecording(false);
        Random::ClearDraws();
        Preferences::DeleteAll();
        AssetsFixture::TearDown();
    }

    static TemplateRef Prefab(const std::string& path) { return {path, Resources::Load(path)}; }

    // A generator strip at `at`: no back strip, nothing drawn beyond the basics, unless the
    // case switches it on.
    ObstaclesGenerator* Strip(Vec3 at, int count) {
        // The object is built first and activated only once its fields are filled in. Cases may
        // still change fields on the returned strip, since generation waits for stepped frames.
        GameObject* o = World::BuildObject("Strip");
        o->transform().SetPosition(at);
        auto* g = o->AddComponent<ObstaclesGenerator>();
        g->Count = count;
        g->ZDistMax = 60;
        Set<std::vector<TemplateRef>>(*g, "_obstaclesPrefabs") = {Prefab("Obstacles/Box"),
                                                                  Prefab("Obstacles/Crate")};
        Set<bool>(*g, "_backAlgo") = false;
        World::Activate(o);
        return g;
    }

    // Despite its name this assigns nothing itself: it returns a reference to the registered
    // field, so callers can write `= value` or call `.clear()` on it. M has to be the field's own
    // type.
    template <class M>
    static M& Set(Component& c, std::string_view name) {
        return RegisteredField<M>(c, name);
    }

    // Children marked for destruction stay in the list until the frame ends, so they are skipped
    // and only obstacles that will remain are counted.
    static std::vector<GameObject*> Obstacles(const ObstaclesGenerator& g) {
        std::vector<GameObject*> found;
        for (const Ref<GameObject>& child : g.gameObject()->Children()) {
            if (GameObject* c = child.Get(); c && !c->IsDestroyPending()) found.push_back(c);
        }
        return found;
    }

    // Runs the frames until the generation (0.01 s after Init) has happened.
    static void UntilGenerated() {
        // The first step starts a new strip and runs its Init. The other two add 2/64 = 0.03125 s,
        // which is past the 0.01 s delay.
        for (int i = 0; i < 3; ++i) World::Step(kStep);
    }
};

TEST_F(ObstaclesGeneratorTest, DrawsInTheFixedOrderAndPlacesByThem) {
    GameModel::SetLevel(3);
    ObstaclesGenerator* g = Strip({10, 0, 5}, 2);
    Set<bool>(*g, "_translateRandomY") = true;
    Set<bool>(*g, "_translateSmallY") = true;
    Set<bool>(*g, "_random90Degree") = true;
    // Per object: template, a, b, the sink, the lift, the turn (exactly 0.5 does not turn).
    Random::Script({1, 0.5, 0.25, 1.0, 0.5, 0.5, 0, 1.0, 1.0, 0.0, 1.0, 0.75});
    // Cleared just before recording, so the list compared below holds only the draws made by the
    // generation.
    Random::ClearDraws();
    Random::SetRecording(true);
    UntilGenerated();

    using K = Random::DrawKind;
    std::vector<K> kinds;
    for (const Random::Draw& d : Random::Draws()) kinds.push_back(d.kind);
    // With all three options on, one obstacle takes an integer draw for the template and five
    // values. The script's twelve numbers therefore split into two groups of six, one for each
    // obstacle.
    const std::vector<K> one = {K::IntRange, K::Value, K::Value, K::Value, K::Value, K::Value};
    std::vector<K> expected = one;
    expected.insert(expected.end(), one.begin(), one.end());
    EXPECT_EQ(kinds, expected);

    // Template draws 1 and 0 give Crate, then Box. A sink draw of 1.0 lowers by 4 and 0.0 by 2; a
    // lift draw of 0.5 raises by 0.05 and 1.0 by 0.1. For i = 0 the draw a = 0.5 leaves x at 10,
    // because that term is multiplied by the index.
    const std::vector<GameObject*> made = Obstacles(*g);
    ASSERT_EQ(made.size(), 2u);
    EXPECT_EQ(made[0]->name, "Crate");
    EXPECT_EQ(made[1]->name, "Box");
    // i = 0: x 10, y 0 - 4 + 0.05, z 5 + 0.25 * 60; not turned at 0.5.
    const Vec3 p0 = made[0]->transform().Position();
    EXPECT_FLOAT_EQ(p0.x, 10);
    EXPECT_FLOAT_EQ(p0.y, -3.95f);
    EXPECT_FLOAT_EQ(p0.z, 20);
    EXPECT_EQ(made[0]->transform().Rotation(), Quat::Identity());
    // i = 1: x 10 + 4 + 1 * 1 * 10, y 0 - 2 + 0.1, z 5 + 60; turned.
    const Vec3 p1 = made[1]->transform().Position();
    EXPECT_FLOAT_EQ(p1.x, 24);
    EXPECT_FLOAT_EQ(p1.y, -1.9f);
    EXPECT_FLOAT_EQ(p1.z, 65);
    // Compared by angle with a tolerance, so rounding in the quaternion's components does not
    // matter.
    EXPECT_LT(Quat::Angle(made[1]->transform().Rotation(), Quat::Euler(0, 90, 0)), 0.1f);
}

// z is where the strip stands. With the flag set, obstacles must lie at exactly 0.25, a height the
// small lift of at most 0.1 cannot reach, so the two outcomes cannot be confused.
struct PavementCase {
    float z;
    bool onPavementHeight;
};

TEST_F(ObstaclesGeneratorTest, PavementRuleOutsideTheBand) {
    for (const PavementCase& c : {PavementCase{1.8f, true}, PavementCase{23.3f, true},
                                  PavementCase{10, false}}) {
        World::Clear();
        Preferences::DeleteAll();
        ObstaclesGenerator* g = Strip({0, 0, c.z}, 3);
        Set<bool>(*g, "_usePavement") = true;
        Set<bool>(*g, "_translateSmallY") = true;
        Random::Seed(7);
        UntilGenerated();
        const std::vector<GameObject*> made = Obstacles(*g);
        // Fatal on purpose: with no obstacles the loop below would check nothing and pass.
        ASSERT_EQ(made.size(), 3u);
        for (GameObject* o : made) {
            const float y = o->transform().Position().y;
            if (c.onPavementHeight) {
                EXPECT_FLOAT_EQ(y, 0.25f) << "z " << c.z;
            } else {
                EXPECT_NE(y, 0.25f) << "z " << c.z;
                EXPECT_LE(y, 0.1f);
            }
        }
    }
}

// With a Count of 0, all ten obstacles must come from the back strip. The draws are seeded, not
// scripted, so x is checked against the range from -131 to -5 and not against exact places.
TEST_F(ObstaclesGeneratorTest, BackStripAloneWhenTheMainStripIsEmpty) {
    ObstaclesGenerator* g = Strip({0, 0, 0}, 0);
    Set<bool>(*g, "_backAlgo") = true;
    Random::Seed(11);
    UntilGenerated();
    const std::vector<GameObject*> made = Obstacles(*g);
    ASSERT_EQ(made.size(), 10u);
    for (GameObject* o : made) {
        const float x = o->transform().Position().x;
        EXPECT_LE(x, -5.0f);
        EXPECT_GE(x, -131.0f);
    }
}

TEST_F(ObstaclesGeneratorTest, RetryKeepsTheObstaclesAndANewLevelReplacesThem) {
    GameModel::SetLevel(6);
    ObstaclesGenerator* g = Strip({0, 0, 0}, 4);
    Random::Seed(3);
    UntilGenerated();
    EXPECT_TRUE(g->gameObject()->IsKeptAcrossLoads());
    // Held as Ref, which turns false once its object is destroyed; raw pointers could not be
    // tested after the replacement below.
    std::vector<Ref<GameObject>> first;
    for (GameObject* o : Obstacles(*g)) first.push_back(o);
    ASSERT_EQ(first.size(), 4u);

    World::UnloadScene();  // a retry reloads the battle scene
    ASSERT_TRUE(Ref<ObstaclesGenerator>(g));
    // The stored level is still 6, the one generated for, so this second Init must leave the four
    // obstacles in place.
    g->Init();
    UntilGenerated();
    for (const Ref<GameObject>& o : first) EXPECT_TRUE(o) << "the same obstacles stay";
    EXPECT_EQ(Obstacles(*g).size(), 4u);

    GameModel::SetLevel(7);  // a victory raised the stored level
    g->Init();
    UntilGenerated();
    for (const Ref<GameObject>& o : first) EXPECT_FALSE(o) << "all old obstacles are gone";
    // Four and not eight: the new set replaces the old one instead of joining it.
    EXPECT_EQ(Obstacles(*g).size(), 4u);
    EXPECT_EQ(g->LastLevel(), 7);
}

TEST_F(ObstaclesGeneratorTest, EmptyListOrMissingEntryIsLoggedNotACrash) {
    std::vector<std::string> errors;
    const int sink = Log::AddSink([&](LogLevel level, std::string_view line) {
        if (level == LogLevel::Error) errors.emplace_back(line);
    });
    ObstaclesGenerator* empty = Strip({0, 0, 0}, 3);
    Set<std::vector<TemplateRef>>(*empty, "_obstaclesPrefabs").clear();
    ObstaclesGenerator* holed = Strip({0, 0, 100}, 2);
    // One entry that refers to no template: the list passes the emptiness check, and the error
    // comes from the entry itself.
    Set<std::vector<TemplateRef>>(*holed, "_obstaclesPrefabs") = {TemplateRef{}};
    UntilGenerated();
    // Removed before the first ASSERT, which may return early, because the sink holds the local
    // `errors` by reference.
    Log::RemoveSink(sink);

    EXPECT_TRUE(Obstacles(*empty).empty());
    EXPECT_TRUE(Obstacles(*holed).empty());
    ASSERT_GE(errors.size(), 2u);
    EXPECT_NE(errors.front().find("_obstaclesPrefabs is empty"), std::string::npos);
    EXPECT_NE(errors.back().find("holds no template"), std::string::npos);
}

TEST_F(ObstaclesGeneratorTest, RootStartsEveryActiveStripBelowIt) {
    GameModel::SetLevel(2);
    GameObject* root = World::CreateObject("Generator");
    auto* r = root->AddComponent<ObstacleGeneratorRoot>();
    ObstaclesGenerator* on = Strip({0, 0, 0}, 1);
    ObstaclesGenerator* off = Strip({0, 0, 50}, 1);
    on->gameObject()->SetParent(root, true);
    off->gameObject()->SetParent(root, true);
    // Switched off before the first step, so this strip never runs an Init of its own and its
    // LastLevel stays at the initial -1.
    off->gameObject()->SetActive(false);
    World::Step(kStep);  // `on` starts: its own Init
    // Raised after `on` has started at level 2, so a LastLevel of 3 can only come from the root's
    // Init. No frame is stepped before the check: the level is recorded at once, not with the
    // delayed generation.
    GameModel::SetLevel(3);
    r->Init();
    EXPECT_EQ(on->LastLevel(), 3);
    EXPECT_EQ(off->LastLevel(), -1) << "an inactive strip is left alone";
}

}  // namespace
