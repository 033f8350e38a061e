/*
 * Tests how a castle part breaks and whether the shipped castles are built to do so. The first
 * half makes single parts next to small written templates, steps the world and counts by name the
 * rubble and explosions left among the root objects. The second half spawns castle content from
 * its path, checks its parts, then sets their lives to zero and steps once. Both halves share the
 * static Manager::victory, which is cleared around the tests because a broken part can set it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "RegisteredField.h"
#include "battle/BattleTypes.h"
#include "battle/Castle.h"
#include "battle/EnemyCastleVisuals.h"
#include "battle/Manager.h"
#include "battle/PlayerCastleVisuals.h"
#include "battle/ResourceSpawner.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/data/Resources.h"
#include "platform/navigation/Navigation.h"
#include "platform/physics/Physics.h"
#include "platform/render/Render.h"
#include "support/AssetsFixture.h"
#include "support/UnitTemplateTypes.h"
#include "support/WorldFixture.h"

using namespace platform;

namespace {

// Reads the part's lives after every update of the frame, as the strength bars do.
class LivesReader : public Component {
public:
    Ref<Castle> part;
    // Starts at -1, a value no case expects, so a reader that did not run fails the check.
    float seen = -1;
    void LateUpdate() override {
        if (Castle* c = part.Get()) seen = c->lives;
    }
};

class CastleTest : public AssetsFixture {
protected:
    void SetUp() override {
        AssetsFixture::SetUp();
        RegisterUnitTemplateTypes();
        // The explosion template carries a yaw of 45 so that an upright explosion proves the part
        // set the rotation itself instead of leaving the template's.
        Template("Game/Explosion", R"({"name": "Boom", "rotation": [0, 45, 0]})");
        Template("Castles/Broken", R"({"name": "Rubble"})");
        Manager::victory = false;
    }
    void TearDown() override {
        Manager::victory = false;
        AssetsFixture::TearDown();
    }

    // Builds a part away from the origin, so a broken form left at the default position would be
    // noticed. The returned pointer is good only while the part lives; a test that steps past the
    // break keeps a Ref to the object instead.
    static Castle* Part(const std::string& name, float lives, bool withFracture = true) {
        GameObject* o = World::CreateObject(name);
        o->tag = "Enemy Castle";
        o->transform().SetPosition({80, 0, -6});
        auto* castle = o->AddComponent<Castle>();
        castle->lives = lives;
        if (withFracture) castle->fracture = {"Castles/Broken", Resources::Load("Castles/Broken")};
        return castle;
    }

    static std::vector<GameObject*> Named(const std::string& name) {
        std::vector<GameObject*> found;
        for (GameObject* o : World::Roots()) {
            // Objects already marked for destruction are skipped, so a count shows what stays in
            // the world.
            if (o->name == name && !o->IsDestroyPending()) found.push_back(o);
        }
        return found;
    }

    static void ExpectRotation(Quat actual, Quat expected) {
        EXPECT_LT(Quat::Angle(actual, expected), 0.1f);
    }

    LogCapture log;
};

struct LivesCase {
    float lives;
    bool breaks;
};

// GoogleTest finds this overload by the argument's type and uses it to print the parameter in its
// messages.
void PrintTo(const LivesCase& c, std::ostream* os) { *os << "lives " << c.lives; }

class CastleLivesTest : public CastleTest, public ::testing::WithParamInterface<LivesCase> {};

TEST_P(CastleLivesTest, BreaksOnlyWhenItsLivesAreUsedUp) {
    const LivesCase c = GetParam();
    Castle* part = Part("Wall", c.lives);
    // Taken before the step, because the part may be gone afterwards; the Ref then reads as false.
    Ref<GameObject> object = part->gameObject();
    auto* reader = World::CreateObject("Bar")->AddComponent<LivesReader>();
    reader->part = part;

    World::Step(Time::kFixedDelta);
    // A part that breaks can still be read in LateUpdate of the same frame, with its lives raised
    // to zero: lives of -5 are seen as 0, so a strength sum gets no negative share.
    EXPECT_FLOAT_EQ(reader->seen, c.breaks ? 0.0f : c.lives);
    EXPECT_EQ(static_cast<bool>(object), !c.breaks);
    EXPECT_EQ(Named("Rubble").size(), c.breaks ? 1u : 0u);
    EXPECT_EQ(Named("Boom").size(), c.breaks ? 1u : 0u);
}

// The limit is zero itself: 0.001 still stands, 0 breaks, and -5 stands for a blow that
// overshoots.
INSTANTIATE_TEST_SUITE_P(Lives, CastleLivesTest,
                         ::testing::Values(LivesCase{0.001f, false}, LivesCase{0, true},
                                           LivesCase{-5, true}));

TEST_F(CastleTest, BreaksOnceThoughItsLivesStayAtZero) {
    Ref<GameObject> object = Part("Wall", 50)->gameObject();
    World::Step(Time::kFixedDelta);
    object->GetComponent<Castle>()->lives = -20;
    // Five frames with the lives used up must still yield one rubble and one explosion, so the
    // break may not repeat.
    for (int i = 0; i < 5; ++i) World::Step(Time::kFixedDelta);

    EXPECT_FALSE(object);
    EXPECT_EQ(Named("Rubble").size(), 1u);
    EXPECT_EQ(Named("Boom").size(), 1u);
}

struct FractureCase {
    const char* name;
    Vec3 partEuler;
    // Read only when upright is false.
    float fractureYaw;
    bool upright;  // identity rotation
};

void PrintTo(const FractureCase& c, std::ostream* os) {
    *os << "'" << c.name << "' turned " << c.partEuler.x << "/" << c.partEuler.y << "/"
        << c.partEuler.z;
}

class CastleFractureTest : public CastleTest,
                           public ::testing::WithParamInterface<FractureCase> {};

// The broken form takes the part's place and its yaw only; the gate's and part "1"'s come
// upright whatever their part's rotation.
TEST_P(CastleFractureTest, LeavesItsBrokenFormTurnedByTheYawOfThePart) {
    const FractureCase c = GetParam();
    Castle* part = Part(c.name, 0);
    // Turned before the first step, since the part has no lives and breaks in that step.
    part->transform().SetRotation(Quat::Euler(c.partEuler));
    World::Step(Time::kFixedDelta);

    const std::vector<GameObject*> rubble = Named("Rubble");
    ASSERT_EQ(rubble.size(), 1u);
    EXPECT_LT(Vec3::Distance(rubble[0]->transform().Position(), {80, 0, -6}), 1e-5f);
    ExpectRotation(rubble[0]->transform().Rotation(),
                   c.upright ? Quat::Identity() : Quat::Euler(0, c.fractureYaw, 0));
}

// "11" guards against matching the name "1" by its beginning. The last row shows pitch and roll
// being dropped: a part turned 20/-60/10 leaves rubble turned 0/-60/0.
INSTANTIATE_TEST_SUITE_P(
    Names, CastleFractureTest,
    ::testing::Values(FractureCase{"1", {0, 90, 0}, 0, true},
                      FractureCase{"Castle gate", {0, 90, 0}, 0, true},
                      FractureCase{"Tower", {0, 90, 0}, 90, false},
                      FractureCase{"11", {0, 90, 0}, 90, false},
                      FractureCase{"Wall", {20, -60, 10}, -60, false}));

TEST_F(CastleTest, ExplosionComesThreeUnitsAboveThePartAndUpright) {
    Castle* part = Part("Tower", 0);
    part->transform().SetRotation(Quat::Euler(30, 45, 80));
    // The part stands at 1.5 so that the offset is shown to count from the part and not from the
    // ground: 1.5 + 3 = 4.5.
    part->transform().SetPosition({80, 1.5f, -6});
    World::Step(Time::kFixedDelta);

    const std::vector<GameObject*> booms = Named("Boom");
    ASSERT_EQ(booms.size(), 1u);
    EXPECT_LT(Vec3::Distance(booms[0]->transform().Position(), {80, 4.5f, -6}), 1e-5f);
    ExpectRotation(booms[0]->transform().Rotation(), Quat::Identity());
}

TEST_F(CastleTest, PartWithoutBrokenFormLeavesTheExplosionAlone) {
    Ref<GameObject> object = Part("Wall", 0, false)->gameObject();
    World::Step(Time::kFixedDelta);
    EXPECT_FALSE(object);
    EXPECT_TRUE(Named("Rubble").empty());
    EXPECT_EQ(Named("Boom").size(), 1u);
}

TEST_F(CastleTest, MissingExplosionTemplateIsReportedAndThePartStillGoesOnce) {
    // Removed before the part breaks, so the failure falls in the middle of the break. The part
    // must still leave its rubble and go, and the further steps show that it does not try again.
    std::filesystem::remove(FileOf("Game/Explosion"));
    Ref<GameObject> object = Part("Wall", 0)->gameObject();
    for (int i = 0; i < 3; ++i) World::Step(Time::kFixedDelta);

    EXPECT_FALSE(object);
    EXPECT_EQ(Named("Rubble").size(), 1u);
    EXPECT_TRUE(log.Contains("Game/Explosion"));
    EXPECT_FALSE(log.Contains("Exception in"));
}

struct VictoryCase {
    const char* tag;
    bool victoryOnDestroy;
    bool wins;
};

void PrintTo(const VictoryCase& c, std::ostream* os) {
    *os << c.tag << (c.victoryOnDestroy ? " with" : " without") << " the flag";
}

class CastleVictoryTest : public CastleTest, public ::testing::WithParamInterface<VictoryCase> {};

TEST_P(CastleVictoryTest, OnlyAFlaggedEnemyPartWinsTheBattle) {
    const VictoryCase c = GetParam();
    Castle* part = Part("Castle gate", 0);
    part->gameObject()->tag = c.tag;
    // Set through the registered name, the one scene data uses, and before the step in which the
    // part breaks.
    RegisteredField<bool>(*part, "_victoryOnDestroy") = c.victoryOnDestroy;
    World::Step(Time::kFixedDelta);
    EXPECT_EQ(Manager::victory, c.wins);
}

// The first row meets both conditions. The others lack the enemy tag or the flag, so neither is
// enough alone.
INSTANTIATE_TEST_SUITE_P(Tags, CastleVictoryTest,
                         ::testing::Values(VictoryCase{"Enemy Castle", true, true},
                                           VictoryCase{"Player Castle", true, false},
                                           VictoryCase{"Enemy Castle", false, false},
                                           VictoryCase{"Player 2 castle", true, false}));

TEST_F(CastleTest, VisualsHoldersRegisterWhenTheyStartAndReadAsNoneOnceGone) {
    auto* player = World::CreateObject("Player castle")->AddComponent<PlayerCastleVisuals>();
    auto* enemy = World::CreateObject("Enemy castle")->AddComponent<EnemyCastleVisuals>();
    World::Step(Time::kFixedDelta);
    EXPECT_EQ(PlayerCastleVisuals::Instance.Get(), player);
    EXPECT_EQ(EnemyCastleVisuals::Instance.Get(), enemy);

    // The static holders outlive the scene, so they must read as null after the unload and not
    // keep pointing at destroyed components.
    World::UnloadScene();
    EXPECT_EQ(PlayerCastleVisuals::Instance.Get(), nullptr);
    EXPECT_EQ(EnemyCastleVisuals::Instance.Get(), nullptr);
}

// ---- The game's castle content -------------------------------------------------------------

// The castles that the campaign's 27 locations name; index 0 is also the default location's.
const std::vector<int> kPlayerCastles = {0, 1, 2, 3, 4};
// The numbering has gaps (7, 8, 16 and 21 are absent), so the list is written out. A castle whose
// index is not added here goes unchecked.
const std::vector<int> kEnemyCastles = {0,  1,  2,  3,  4,  5,  6,  9,  10, 11, 12, 13, 14, 15,
                                        17, 18, 19, 20, 22, 23, 24, 25, 26, 27, 28, 29, 30};

struct CastleSide {
    const char* folder;
    const std::vector<int>* indices;
    const char* tag;
    float sign;  // the player's castle stands at the west end, the enemy's at the east
};

void PrintTo(const CastleSide& c, std::ostream* os) { *os << c.folder; }

class CastleContentTest : public WorldFixture,
                          public ::testing::WithParamInterface<CastleSide> {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        RegisterUnitTemplateTypes();
        Manager::victory = false;
        // Collects each line above Info level. The line arrives as a view and is stored as a
        // string, because the text need not outlive the call.
        _sink = Log::AddSink([this](LogLevel level, std::string_view line) {
            if (level != LogLevel::Info) problems.emplace_back(line);
        });
    }
    void TearDown() override {
        // The sink captures this fixture, so it has to be removed before the fixture is destroyed.
        Log::RemoveSink(_sink);
        Manager::victory = false;
        WorldFixture::TearDown();
    }

    std::vector<std::string> problems;

private:
    int _sink = 0;
};

// Every part is a box that units walk around (collider and obstacle) and that shows, tagged
// for its side's strength sum, with lives, a size and a broken form; the field between the
// castles (x -60..60) and the lanes beside them (|z| > 20) stay free.
TEST_P(CastleContentTest, EveryCampaignCastleIsMadeOfPartsThatBreakApart) {
    const CastleSide side = GetParam();
    for (int index : *side.indices) {
        const std::string path = std::string(side.folder) + std::to_string(index);
        SCOPED_TRACE(path);
        // The world is cleared before the list of problems, so that messages from taking down the
        // previous castle are not charged to this one.
        World::Clear();
        problems.clear();
        GameObject* castle = ResourceSpawner::Spawn(path, {0, 0, 0});
        const std::vector<Castle*> parts = castle->GetComponentsInChildren<Castle>();
        ASSERT_GE(parts.size(), 3u);
        bool wins = false;
        for (Castle* part : parts) {
            GameObject& o = *part->gameObject();
            SCOPED_TRACE(o.name);
            EXPECT_EQ(o.tag, side.tag);
            EXPECT_GT(part->lives, 0);
            EXPECT_GT(part->size, 0);
            EXPECT_TRUE(part->fracture);
            EXPECT_NE(o.GetComponent<BoxCollider>(), nullptr);
            EXPECT_NE(o.GetComponent<NavMeshObstacle>(), nullptr);
            EXPECT_NE(o.GetComponent<BoxVisual>(), nullptr);
            const Vec3 p = o.transform().Position();
            // The sign mirrors the player's side onto the enemy's, so one range serves both: x =
            // -80 with sign -1 gives 80, between 70 and 100.
            EXPECT_TRUE(side.sign * p.x > 70 && side.sign * p.x < 100) << p.x;
            EXPECT_LT(std::fabs(p.z), 20);
            wins = wins || RegisteredField<bool>(*part, "_victoryOnDestroy");
            // Takes effect in the step below, so the remaining parts can still be checked here and
            // the whole castle then breaks in a single frame.
            part->lives = 0;
        }
        if (side.sign > 0) {
            const auto* visuals = castle->GetComponent<EnemyCastleVisuals>();
            ASSERT_NE(visuals, nullptr);
            EXPECT_TRUE(visuals->GatePosEnemy && visuals->DefensePosOpponent &&
                        visuals->CameraMaxX);
            EXPECT_TRUE(wins) << "breaking the enemy castle can win the battle";
        } else {
            const auto* visuals = castle->GetComponent<PlayerCastleVisuals>();
            ASSERT_NE(visuals, nullptr);
            ASSERT_TRUE(visuals->GatePosPlayer && visuals->DefensePosPlayer && visuals->CameraMinX);
            // Queue-built units appear between the castle and the deploy slots (x -62..-26).
            const float gateX = visuals->GatePosPlayer->transform().Position().x;
            EXPECT_TRUE(gateX > -78 && gateX < -62) << gateX;
            EXPECT_FALSE(wins);
        }

        World::Step(Time::kFixedDelta);
        // The castle's root has to outlast its parts, because it is still queried here after they
        // break.
        EXPECT_TRUE(castle->GetComponentsInChildren<Castle>().empty());
        EXPECT_EQ(Manager::victory, side.sign > 0);
        // The flag is static; left set, it would carry over into the check of the next castle.
        Manager::victory = false;
        // Gives the rubble and explosions half a second to run, so that problems in their own
        // components reach the list too.
        World::Run(0.5f);
        // The message is evaluated only on failure, so front() is not called on an empty list.
        EXPECT_TRUE(problems.empty()) << problems.front();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Sides, CastleContentTest,
    ::testing::Values(
        CastleSide{"PlayerCastles/PlayerCastle", &kPlayerCastles, "Player Castle", -1},
        CastleSide{"EnemyCastles/EnemyCastle", &kEnemyCastles, "Enemy Castle", 1}));

using CastleEffectTest = WorldFixture;

TEST_F(CastleEffectTest, ExplosionLoadsAndGoesAway) {
    RegisterUnitTemplateTypes();
    LogCapture log;
    Ref<GameObject> boom = ResourceSpawner::Spawn("Game/Explosion", {80, 3, 0});
    ASSERT_TRUE(boom);
    // Brackets the explosion's lifetime: it must outlast the first second and be gone after five
    // in all.
    World::Run(1.0f);
    EXPECT_TRUE(boom) << "still burning after a second";
    World::Run(4.0f);
    EXPECT_FALSE(boom);
    EXPECT_FALSE(log.Contains("Exception"));
}

}  // namespace
