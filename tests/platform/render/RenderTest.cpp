// The renderer: clip names to pose families, procedural poses, look files, the per-frame
// instance lists and the camera's projection, all without a GPU; then, on a display (this
// test starts itself again under xvfb-run when the machine has none), real frames: a small
// scene drawn and its pixels checked where the figures stand.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/Window.h"
#include "platform/animation/Animation.h"
#include "platform/animation/Particles.h"
#include "platform/core/Log.h"
#include "platform/data/Resources.h"
#include "platform/render/Camera.h"
#include "platform/render/Render.h"
#include "support/AssetsFixture.h"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

using namespace platform;

namespace {

// The sweeps below run over these three lists, so a new body, family or weapon is covered by them
// once it is added here.
constexpr BodyKind kBodies[] = {BodyKind::Humanoid, BodyKind::Giant, BodyKind::Quadruped,
                                BodyKind::Spider, BodyKind::Machine};
constexpr PoseFamily kFamilies[] = {PoseFamily::Idle,         PoseFamily::Running,
                                    PoseFamily::Attacking,    PoseFamily::Reload,
                                    PoseFamily::ThrowGrenade, PoseFamily::Death,
                                    PoseFamily::Crouch};
constexpr WeaponKind kWeapons[] = {WeaponKind::None, WeaponKind::Sword, WeaponKind::Bow,
                                   WeaponKind::Gun, WeaponKind::Shield};

// Builds a look in memory, with no file. Size is left at the default of LookDefinition whatever
// the body, which is why the pose tests state their limits as fractions of look.size.
LookDefinition LookOf(BodyKind body, WeaponKind weapon = WeaponKind::None) {
    LookDefinition look;
    look.body = body;
    look.weapon = weapon;
    look.proportions = LookProportions::For(body);
    return look;
}

// One posed figure as a flat list of pieces, with measurements taken from their real extents. The
// figure stands on y = 0 and faces +z, so up, forward and their opposites are the axes it is
// measured along.
struct Figure {
    std::vector<FigurePart> parts;

    static Figure Posed(const LookDefinition& look, PoseFamily family, float phase) {
        Figure f;
        // BuildFigureParts writes through a bare pointer and returns how many pieces it wrote, so
        // the vector needs room for the maximum first and is cut to the real count afterwards.
        f.parts.resize(kMaxFigureParts);
        int n = BuildFigureParts(look, ComputePose(family, look.weapon, phase), f.parts.data());
        f.parts.resize(static_cast<std::size_t>(n));
        return f;
    }

    // Half the extent of a piece along `axis`.
    static float Reach(const FigurePart& p, Vec3 axis) {
        auto along = [&](Vec3 v) { return Vec3::Dot(v, axis); };
        if (p.mesh == PartMesh::Limb) {  // round, half its thickness past its ends
            // The lengths of axisX and axisY are the two thicknesses, averaged here. An upright
            // limb 1 long and 0.1 thick reaches 0.5 * (1 + 0.1) = 0.55 upwards and 0.5 * (0 + 0.1)
            // = 0.05 sideways.
            float thickness = 0.5f * (p.axisX.Length() + p.axisY.Length());
            return 0.5f * (std::fabs(along(p.axisZ)) + thickness);
        }
        if (p.mesh == PartMesh::Box) {
            // The farthest corner of a box takes the better end of each of its three axes, hence
            // the sum of absolute values. A unit cube turned by 45 degrees reaches 0.5 * (0.707 +
            // 0.707), about 0.71, instead of 0.5.
            return 0.5f * (std::fabs(along(p.axisX)) + std::fabs(along(p.axisY)) +
                           std::fabs(along(p.axisZ)));
        }
        // The remaining meshes are measured as ellipsoids, whose reach is the root of the summed
        // squares. With three axes of length 0.2 that gives 0.1 in any direction, the radius of
        // the sphere.
        float x = along(p.axisX), y = along(p.axisY), z = along(p.axisZ);
        return 0.5f * std::sqrt(x * x + y * y + z * z);
    }
    // How far the pieces of one paint reach along `axis`.
    float Max(Vec3 axis, PartPaint paint) const {
        // This value comes back when no piece has the paint. Bottom then returns +1e9 for a figure
        // without a weapon, so taking the minimum with the body's bottom still gives the body.
        float best = -1e9f;
        for (const auto& p : parts) {
            if (p.paint == paint) best = std::max(best, Vec3::Dot(p.origin, axis) + Reach(p, axis));
        }
        return best;
    }
    float Top() const { return Max(Vec3::Up(), PartPaint::Body); }
    float Bottom(PartPaint paint = PartPaint::Body) const {
        // The lowest point is the farthest reach along the down axis with its sign turned. A piece
        // centred at y 0.1 that reaches 0.1 gives -0.1 + 0.1 = 0, so it just touches the ground.
        return -Max(Vec3::Up() * -1.0f, paint);
    }
    // Adds the reach to the front and the reach to the back: a body from z = -0.2 to z = 0.3 is
    // 0.3 + 0.2 = 0.5 deep.
    float Depth() const {
        return Max(Vec3::Forward(), PartPaint::Body) +
               Max(Vec3::Forward() * -1.0f, PartPaint::Body);
    }
    // Mean z of the body pieces in the lower half on one side of the figure (x < 0: left).
    float LowerZ(bool left, float height) const {
        float sum = 0;
        int n = 0;
        for (const auto& p : parts) {
            // Only pieces centred in the lowest 30 percent count, below 0.54 for a height of 1.8,
            // which leaves out the swinging arms of a standing figure.
            if (p.paint != PartPaint::Body || p.origin.y > height * 0.3f) continue;
            if ((p.origin.x < 0) != left) continue;
            sum += p.origin.z;
            ++n;
        }
        // Without a piece on that side the mean is 0. A piece centred exactly on x = 0 counts as
        // right.
        return n ? sum / static_cast<float>(n) : 0;
    }
};

}  // namespace

// ---- Clip names and phases -------------------------------------------------------------

TEST(PoseFamilyTest, ClipNamesPickTheirFamily) {
    // The names show the rules of the match: Attack2 still finds its family, a leading Crouch wins
    // over the Reload that follows it, case matters, and an unknown or empty name falls back to
    // Idle.
    const std::pair<const char*, PoseFamily> cases[] = {
        {"Idle", PoseFamily::Idle},           {"Running", PoseFamily::Running},
        {"Walk", PoseFamily::Running},        {"Attacking", PoseFamily::Attacking},
        {"Attack2", PoseFamily::Attacking},   {"Reload", PoseFamily::Reload},
        {"ThrowGrenade", PoseFamily::ThrowGrenade}, {"Death", PoseFamily::Death},
        {"CrouchIdle", PoseFamily::Crouch},   {"CrouchShoot", PoseFamily::Crouch},
        {"CrouchReload", PoseFamily::Crouch}, {"Spawning", PoseFamily::Idle},
        {"", PoseFamily::Idle},               {"running", PoseFamily::Idle},
    };
    for (const auto& [clip, family] : cases) {
        EXPECT_EQ(PoseFamilyOf(clip), family) << clip;
    }
}

TEST(PoseFamilyTest, LoopingClipsWrapAndOthersHoldTheirEnd) {
    // Looping clips keep the fraction, so 1.25 gives 0.25, -0.25 gives 0.75 and a whole 3.0 gives
    // 0, not 1. Others are held between 0 and 1. A value that is not finite gives 0 in both modes,
    // even an infinity that clamping alone would turn into 1.
    const struct {
        float normalized;
        bool loops;
        float phase;
    } cases[] = {{0.25f, true, 0.25f}, {1.25f, true, 0.25f}, {3.0f, true, 0.0f},
                 {-0.25f, true, 0.75f}, {1.5f, false, 1.0f}, {-0.2f, false, 0.0f},
                 {NAN, true, 0.0f},     {INFINITY, false, 0.0f}};
    for (const auto& c : cases) {
        EXPECT_NEAR(PosePhase(c.normalized, c.loops), c.phase, 1e-5f)
            << c.normalized << (c.loops ? " looping" : " once");
    }
    EXPECT_TRUE(FamilyLoops(PoseFamily::Running));
    EXPECT_FALSE(FamilyLoops(PoseFamily::Death));
}

// ---- Poses ------------------------------------------------------------------------------

// Every body kind in every family and weapon: finite pieces, standing on the ground, and no
// jumps between close phases (a jump shows as a limb flicking across the screen).
TEST(StickPoseTest, EveryPoseStandsOnTheGroundAndMovesSmoothly) {
    for (BodyKind body : kBodies) {
        for (WeaponKind weapon : kWeapons) {
            LookDefinition look = LookOf(body, weapon);
            for (PoseFamily family : kFamilies) {
                // Declared inside the family loop, so the first step of a family is not compared
                // with the last step of the one before.
                Figure previous;
                // Both ends are included: phase 0 and phase 1 are posed, with steps of 0.002
                // between them. Over 5 bodies, 5 weapons and 7 families that makes 175 * 501 =
                // 87675 figures, so asserts are used to stop at the first bad one.
                for (int step = 0; step <= 500; ++step) {
                    float phase = static_cast<float>(step) / 500;
                    Figure f = Figure::Posed(look, family, phase);
                    SCOPED_TRACE(testing::Message() << "body " << int(body) << " weapon "
                                                    << int(weapon) << " family " << int(family)
                                                    << " phase " << phase);
                    ASSERT_GT(f.parts.size(), 3u);
                    for (const auto& p : f.parts) {
                        // A NaN or an infinity in any term makes the whole sum non-finite, so one
                        // test covers the position and all three axes.
                        ASSERT_TRUE(std::isfinite(p.origin.x + p.origin.y + p.origin.z +
                                                  p.axisX.Length() + p.axisY.Length() +
                                                  p.axisZ.Length()));
                    }
                    // Figures stand on their body (a machine on its wheels); a held weapon
                    // may dip a little into the ground.
                    const float lowest = std::min(f.Bottom(), f.Bottom(PartPaint::Weapon));
                    // These two kinds must rest on the body itself, whatever the weapon does. For
                    // the other kinds the lowest point of body and weapon paint together has to
                    // touch the ground.
                    const bool holds = body == BodyKind::Humanoid || body == BodyKind::Giant;
                    ASSERT_NEAR(holds ? f.Bottom() : lowest, 0, 1e-3f) << "resting on the ground";
                    // For a size of 1.8 the weapon may reach 0.27 below the ground and no further.
                    ASSERT_GT(lowest, -0.15f * look.size) << "the weapon deep in the ground";
                    ASSERT_LT(f.Top(), look.size * 1.35f);
                    if (step == 0) {
                        previous = f;
                        continue;
                    }
                    // Pieces are compared by index, which needs the same count, and the same piece
                    // at the same index, in every phase of a family.
                    ASSERT_EQ(f.parts.size(), previous.parts.size()) << "pieces come and go";
                    for (std::size_t i = 0; i < f.parts.size(); ++i) {
                        // Measures the centres only, so a piece that turns on the spot does not
                        // count as moving. At size 1.8 the limit is 0.09 for a phase step of
                        // 0.002.
                        float moved = Vec3::Distance(f.parts[i].origin, previous.parts[i].origin);
                        ASSERT_LT(moved, 0.05f * look.size) << "piece " << i;
                    }
                    previous = f;
                }
            }
        }
    }
}

TEST(StickPoseTest, LoopingFamiliesEndWhereTheyStart) {
    for (BodyKind body : kBodies) {
        // PosePhase wraps a looping clip from just under 1 back to 0, so a difference between the
        // two ends would show as a jerk once a cycle.
        for (PoseFamily family : {PoseFamily::Idle, PoseFamily::Running, PoseFamily::Crouch}) {
            LookDefinition look = LookOf(body, WeaponKind::Sword);
            Figure start = Figure::Posed(look, family, 0);
            Figure end = Figure::Posed(look, family, 1);
            ASSERT_EQ(start.parts.size(), end.parts.size());
            for (std::size_t i = 0; i < start.parts.size(); ++i) {
                EXPECT_LT(Vec3::Distance(start.parts[i].origin, end.parts[i].origin), 1e-3f)
                    << "body " << int(body) << " family " << int(family) << " piece " << i;
            }
        }
    }
}

TEST(StickPoseTest, HumanoidPosesReadAsWhatTheyAre) {
    LookDefinition look = LookOf(BodyKind::Humanoid, WeaponKind::Sword);
    const float h = look.size;
    Figure idle = Figure::Posed(look, PoseFamily::Idle, 0);
    // For a size of 1.8 the top has to lie within 0.216 of it, roughly 1.58 to 2.02.
    EXPECT_NEAR(idle.Top(), h, 0.12f * h) << "a standing figure is as tall as its look says";

    // Running: the legs take turns in front.
    Figure stepLeft = Figure::Posed(look, PoseFamily::Running, 0.25f);
    Figure stepRight = Figure::Posed(look, PoseFamily::Running, 0.75f);
    EXPECT_GT(stepLeft.LowerZ(true, h), stepLeft.LowerZ(false, h));
    EXPECT_LT(stepRight.LowerZ(true, h), stepRight.LowerZ(false, h));

    // Crouching is lower; the end of a death lies flat and long.
    EXPECT_LT(Figure::Posed(look, PoseFamily::Crouch, 0).Top(), 0.85f * idle.Top());
    Figure dead = Figure::Posed(look, PoseFamily::Death, 1);
    // At size 1.8 the body stays below 0.54 and stretches over more than 1.26 from front to back.
    // Together the two checks tell a lying figure from one that has only sunk down.
    EXPECT_LT(dead.Top(), 0.3f * h);
    EXPECT_GT(dead.Depth(), 0.7f * h);

    // A sword blow: raised over the head at the wind-up, low and in front at the strike.
    Figure windUp = Figure::Posed(look, PoseFamily::Attacking, 0.4f);
    Figure strike = Figure::Posed(look, PoseFamily::Attacking, 0.62f);
    EXPECT_GT(windUp.Max(Vec3::Up(), PartPaint::Weapon), h);
    EXPECT_LT(strike.Max(Vec3::Up(), PartPaint::Weapon),
              windUp.Max(Vec3::Up(), PartPaint::Weapon) - 0.3f * h);
    EXPECT_GT(strike.Max(Vec3::Forward(), PartPaint::Weapon), 0.5f * h);
}

TEST(StickPoseTest, BowStringFollowsTheDrawingHand) {
    LookDefinition look = LookOf(BodyKind::Humanoid, WeaponKind::Bow);
    // From the front of the bow back to the rearmost point of its string.
    auto pull = [](const Figure& f) {
        // Adding the forward reach of the bow to the backward reach of the string gives the
        // distance between them, so a lean or step of the whole figure cancels out. With the bow's
        // front at z 0.7 and the string's rearmost point at z 0.4 the result is 0.7 - 0.4 = 0.3.
        return f.Max(Vec3::Forward(), PartPaint::Weapon) +
               f.Max(Vec3::Forward() * -1.0f, PartPaint::String);
    };
    Figure slack = Figure::Posed(look, PoseFamily::Attacking, 0);
    // Three moments of one attack: at rest, fully drawn at 0.65, and at 0.8 with the string back
    // to within 0.02 of the size from its resting place.
    Figure drawn = Figure::Posed(look, PoseFamily::Attacking, 0.65f);
    Figure loosed = Figure::Posed(look, PoseFamily::Attacking, 0.8f);
    EXPECT_GT(pull(drawn), pull(slack) + 0.15f * look.size);
    EXPECT_NEAR(pull(loosed), pull(slack), 0.02f * look.size);
}

// ---- Look files -------------------------------------------------------------------------

class LookFileTest : public AssetsFixture {
protected:
    void SetUp() override {
        AssetsFixture::SetUp();
        // Looks are cached by name beyond the life of a test, while the files behind them are
        // written anew by each test. Clearing before and after keeps a test from getting a look
        // that belongs to another one.
        ClearLookCache();
    }
    void TearDown() override {
        ClearLookCache();
        AssetsFixture::TearDown();
    }
};

TEST_F(LookFileTest, ReadsEveryFieldAndDefaultsByBodyKind) {
    // Leaves gaps on purpose of the checks below: three colour parts get an alpha of 1, the
    // missing size follows the body kind, and proportions that give just legLength take thickness
    // from the giant's defaults.
    Write("looks/Brute.json", R"({ "body": "giant", "color": [0.5, 0.25, 0],
        "weapon": "shield", "weaponColor": [0.2, 0.2, 0.2, 0.5],
        "proportions": { "legLength": 0.5 } })");
    auto look = LoadLook("Brute");
    EXPECT_EQ(look->name, "Brute");
    EXPECT_EQ(look->body, BodyKind::Giant);
    EXPECT_EQ(look->weapon, WeaponKind::Shield);
    EXPECT_EQ(look->color, (Color{0.5f, 0.25f, 0, 1}));
    EXPECT_EQ(look->weaponColor, (Color{0.2f, 0.2f, 0.2f, 0.5f}));
    EXPECT_GT(look->size, 3.0f) << "a giant is big unless its look says otherwise";
    EXPECT_FLOAT_EQ(look->proportions.legLength, 0.5f);
    EXPECT_FLOAT_EQ(look->proportions.thickness, LookProportions::For(BodyKind::Giant).thickness);
    EXPECT_EQ(LoadLook("Brute"), look) << "looks are cached";

    // An empty object is a valid look: each field has a default, and the body falls back to a
    // humanoid of 1.8.
    Write("looks/Plain.json", "{}");
    auto plain = LoadLook("Plain");
    EXPECT_EQ(plain->body, BodyKind::Humanoid);
    EXPECT_FLOAT_EQ(plain->size, 1.8f);
}

TEST_F(LookFileTest, BrokenLooksNameTheFileAndTheField) {
    // Pairs of file text and the part of the message that must appear. The message leads to the
    // exact place, with a dot for nested fields and an index counted from 0 for list entries, so
    // the "x" in second place is weaponColor[1].
    const std::pair<const char*, const char*> cases[] = {
        {R"({"body": "dragon"})", "body: unknown body kind 'dragon' (known: humanoid"},
        {R"({"body": 3})", "body: expected a string"},
        {R"({"size": "tall"})", "size: expected a number"},
        {R"({"size": -1})", "size: must be greater than 0"},
        {R"({"color": [1, 0]})", "color: expected a colour"},
        {R"({"color": [2, 0, 0]})", "color: colour parts lie between 0 and 1"},
        {R"({"weaponColor": [0, "x", 0]})", "weaponColor[1]: expected a number"},
        {R"({"weapon": "axe"})", "weapon: unknown weapon 'axe'"},
        {R"({"proportions": {"tail": 1}})", "proportions.tail: unknown field"},
        {R"({"proportions": {"legLength": 0}})", "proportions.legLength: must be greater than 0"},
        {R"({"proportions": 2})", "proportions: expected an object"},
        {R"({"hat": 1})", "hat: unknown field"},
        {R"([1, 2])", "expected an object"},
        {"{ not json", "not valid JSON"},
    };
    int n = 0;
    for (const auto& [text, message] : cases) {
        // Each case gets a file name of its own, so no case depends on what was loaded or written
        // for an earlier one.
        std::string name = "Broken" + std::to_string(++n);
        Write("looks/" + name + ".json", text);
        std::string file = Resources::AssetsRoot() + "/looks/" + name + ".json";
        try {
            LoadLook(name);
            ADD_FAILURE() << text << " loaded";
        } catch (const LoadError& e) {
            std::string what = e.what();
            // Searching backwards from position 0 can match only at the very start, so this checks
            // that the message begins with the full path of the file.
            EXPECT_EQ(what.rfind(file + ": ", 0), 0u) << what;
            EXPECT_NE(what.find(message), std::string::npos) << text << " -> " << what;
        }
    }
    try {
        // A missing file is reported through the same LoadError as a broken one, so callers need
        // one handler for both.
        LoadLook("Nowhere");
        ADD_FAILURE() << "a missing look loaded";
    } catch (const LoadError& e) {
        EXPECT_NE(std::string(e.what()).find("looks/Nowhere.json"), std::string::npos) << e.what();
    }
}

// ---- The frame's instances --------------------------------------------------------------

class SceneFrameTest : public AssetsFixture {
protected:
    void SetUp() override {
        AssetsFixture::SetUp();
        ClearLookCache();
        // Pure red makes the tint test exact, and the sword adds pieces in a second paint to tell
        // apart from the body.
        Write("looks/Red.json", R"({ "color": [1, 0, 0], "weapon": "sword" })");
    }
    void TearDown() override {
        ClearLookCache();
        AssetsFixture::TearDown();
    }

    // The look name is set after the component has been added, so the figure has to resolve it
    // later, when it is first needed.
    static StickFigure* AddFigure(Vec3 at, const std::string& look = "Red") {
        GameObject* o = World::CreateObject("Figure");
        o->transform().SetPosition(at);
        auto* f = o->AddComponent<StickFigure>();
        f->look = look;
        return f;
    }

    // Tests build this one object several times, so Build must replace the lists of the previous
    // call and not add to them.
    SceneFrame frame;
};

TEST_F(SceneFrameTest, FiguresBecomeInstancesInTheWorld) {
    StickFigure* figure = AddFigure({10, 0, 5});
    figure->transform().SetRotation(Quat::Euler(0, 90, 0));  // facing +x
    figure->transform().SetLocalScale({2, 2, 2});
    figure->tint = {0.5f, 1, 1, 1};
    frame.Build();
    const LookDefinition& look = figure->Look();
    // No time passes between Build and this call, so the same pose can be computed again here.
    // Every piece of it must have become exactly one instance in one of the three lists.
    StickFigure::PoseSource source = figure->CurrentPose();
    FigurePart parts[kMaxFigureParts];
    StickPose pose = ComputePose(source.family, look.weapon, source.phase);
    const int count = BuildFigureParts(look, pose, parts);
    ASSERT_EQ(frame.figures, 1);
    EXPECT_EQ(static_cast<int>(frame.boxes.size() + frame.limbs.size() + frame.spheres.size()),
              count);

    float lowest = 1e9f, front = -1e9f;
    for (const MeshInstance& i : frame.limbs) {
        lowest = std::min(lowest, i.origin.y);
        front = std::max(front, i.origin.x);
        // The instance's own height is put into the target, so only the distance over the ground
        // is measured.
        EXPECT_LT(Vec3::Distance(i.origin, {10, i.origin.y, 5}), 2.0f * look.size) << "near it";
    }
    EXPECT_GE(lowest, 0.0f);
    EXPECT_GT(front, 10.3f) << "the sword is held in front, towards +x";
    // Twice the size: the head sits twice as high.
    ASSERT_FALSE(frame.spheres.empty());
    // The spheres start with the head. Unscaled poses stay under 1.35 sizes at the top, so a
    // centre above 1.6 sizes proves that the object's scale of 2 was applied.
    EXPECT_GT(frame.spheres.front().origin.y, 1.6f * look.size);

    // The tint multiplies the body colour only.
    std::vector<std::uint32_t> colors;
    for (const MeshInstance& i : frame.limbs) colors.push_back(i.color);
    // Red (1, 0, 0) times the tint (0.5, 1, 1) is (0.5, 0, 0). The weapon colour, checked next,
    // has to come through unchanged.
    EXPECT_NE(std::find(colors.begin(), colors.end(), PackColor({0.5f, 0, 0, 1})), colors.end());
    EXPECT_NE(std::find(colors.begin(), colors.end(), PackColor(look.weaponColor)), colors.end());
}

TEST_F(SceneFrameTest, DrawsStayFewWhateverTheNumberOfFigures) {
    GameObject* ground = World::CreateObject("Ground");
    ground->AddComponent<GroundVisual>();
    AddFigure({0, 0, 0});
    frame.Build();
    // One figure gives the reference for both the draw count and the pieces per figure. The loop
    // then starts at 1 because that figure is the first of the 300, and all of them go into the
    // same batches.
    const int draws = frame.DrawCount();
    const std::size_t perFigure = frame.boxes.size() + frame.limbs.size() + frame.spheres.size();
    for (int i = 1; i < 300; ++i) AddFigure({static_cast<float>(i), 0, 0});
    frame.Build();
    EXPECT_EQ(frame.figures, 300);
    EXPECT_EQ(frame.boxes.size() + frame.limbs.size() + frame.spheres.size(), 300 * perFigure);
    EXPECT_EQ(frame.DrawCount(), draws);
    EXPECT_EQ(draws, 3) << "the ground, all limbs, all spheres";
}

TEST_F(SceneFrameTest, OnlyActiveEnabledVisualsAreDrawn) {
    StickFigure* shown = AddFigure({0, 0, 0});
    StickFigure* switchedOff = AddFigure({1, 0, 0});
    StickFigure* disabled = AddFigure({2, 0, 0});
    StickFigure* destroyed = AddFigure({3, 0, 0});
    switchedOff->gameObject()->SetActive(false);
    disabled->SetEnabled(false);
    World::Destroy(destroyed->gameObject());
    // Gives the destroyed object a frame to leave the world before the visuals are collected.
    Frames(1);
    frame.Build();
    EXPECT_EQ(frame.figures, 1);
    // The list holds neither the switched-off nor the disabled figure, although both still exist.
    // Switching the object on again brings its figure back without a new component.
    EXPECT_EQ(StickFigure::All(), std::vector<StickFigure*>{shown});
    switchedOff->gameObject()->SetActive(true);
    frame.Build();
    EXPECT_EQ(frame.figures, 2);
    World::Clear();
    EXPECT_TRUE(StickFigure::All().empty());
    frame.Build();
    EXPECT_EQ(frame.figures, 0);
}

TEST_F(SceneFrameTest, BoxesAndGroundsTakeTheirObjectsPlace) {
    GameObject* o = World::CreateObject("Wall");
    o->transform().SetPosition({1, 2, 3});
    o->transform().SetRotation(Quat::Euler(0, 90, 0));
    o->transform().SetLocalScale({2, 1, 1});
    auto* box = o->AddComponent<BoxVisual>();
    // Size and centre are in the object's own units, so its scale applies to both: the centre
    // moves by 0.5 * 2 = 1 and the edges become 1 * 2 = 2, 3 and 4.
    box->size = {1, 3, 4};
    box->center = {0.5f, 0, 0};
    box->color = {0, 0, 1, 1};
    // Three boxes with two textures: the repeated stone.png has to join the first batch, which
    // gives batches of 2 and 1 in the order the textures were first met.
    for (const char* texture : {"stone.png", "wood.png", "stone.png"}) {
        auto* textured = World::CreateObject("Crate")->AddComponent<BoxVisual>();
        textured->texture = texture;
    }
    auto* ground = World::CreateObject("Ground")->AddComponent<GroundVisual>();
    ground->size = {100, 0, 60};
    ground->tileSize = 4;
    frame.Build();

    ASSERT_EQ(frame.boxes.size(), 1u);
    const MeshInstance& wall = frame.boxes.front();
    // Local +x (scaled by 2) turns to world -z.
    EXPECT_NEAR(Vec3::Distance(wall.origin, {1, 2, 3 - 1.0f}), 0, 1e-4f);
    // The instance axes carry the full edge lengths as well as the direction. A turn of 90 degrees
    // sends the x edge of 2 to world -z and the z edge of 4 to world +x, while y keeps its 3.
    EXPECT_NEAR(Vec3::Distance(wall.axisX, {0, 0, -2}), 0, 1e-4f);
    EXPECT_NEAR(Vec3::Distance(wall.axisY, {0, 3, 0}), 0, 1e-4f);
    EXPECT_NEAR(Vec3::Distance(wall.axisZ, {4, 0, 0}), 0, 1e-4f);
    EXPECT_EQ(wall.color, PackColor({0, 0, 1, 1}));
    ASSERT_EQ(frame.texturedBoxes.size(), 2u);
    EXPECT_EQ(frame.texturedBoxes[0].instances.size(), 2u);
    EXPECT_EQ(frame.texturedBoxes[1].instances.size(), 1u);
    ASSERT_EQ(frame.grounds.size(), 1u);
    // The number of tiles is size over tile size: 100 / 4 = 25 along x and 60 / 4 = 15 along z.
    EXPECT_FLOAT_EQ(frame.grounds[0].tilesX, 25);
    EXPECT_FLOAT_EQ(frame.grounds[0].tilesZ, 15);
    // One draw for the plain wall, two for the texture batches and one for the ground.
    EXPECT_EQ(frame.DrawCount(), 4);

    // Emptied batches are kept for the next frame but draw nothing.
    World::Clear();
    frame.Build();
    EXPECT_EQ(frame.texturedBoxes.size(), 2u);
    EXPECT_EQ(frame.DrawCount(), 0);
}

TEST_F(SceneFrameTest, BrokenLookIsReportedOnceAndDrawnAsTheDefault) {
    Write("looks/Bad.json", R"({"weapon": "axe"})");
    LogCapture log;
    AddFigure({0, 0, 0}, "Bad");
    AddFigure({2, 0, 0}, "Bad");
    // Two figures share the broken look and the frame is built twice, which gives four chances to
    // report it. One line in the log shows that the report belongs to the look and not to a figure
    // or a frame.
    frame.Build();
    frame.Build();
    EXPECT_EQ(frame.figures, 2);
    int reports = 0;
    for (const std::string& line : log.Lines()) {
        // Both texts must be on one line, so that the message names the look together with its
        // fault. The comparison adds 1 for such a line and 0 for others.
        reports += line.find("look 'Bad'") != std::string::npos &&
                   line.find("weapon: unknown weapon 'axe'") != std::string::npos;
    }
    EXPECT_EQ(reports, 1);
}

TEST_F(SceneFrameTest, AnimationClipsDrivePoses) {
    // The clip set and the animator controller share the name Figure but live in different
    // folders, so the two halves of this test do not read each other's file.
    Write("animations/Figure.json", R"({ "clips": {
        "Running": { "length": 0.5, "loop": true },
        "Death": { "length": 1.0, "loop": false } } })");
    Write("animators/Figure.json", R"({ "parameters": {}, "defaultState": "Idle",
        "states": { "Idle": { "length": 1, "loop": true },
                    "Attacking": { "length": 2, "loop": true } },
        "transitions": [] })");
    // Built first and activated later, so the clip set and the look are in place before the object
    // goes live.
    GameObject* o = World::BuildObject("Unit");
    auto* animation = o->AddComponent<Animation>();
    animation->clipSet = "Figure";
    auto* figure = o->AddComponent<StickFigure>();
    figure->look = "Red";
    World::Activate(o);
    Frames(1);

    ASSERT_TRUE(animation->Play("Running"));
    Frames(15);  // a quarter second: half the running cycle
    StickFigure::PoseSource running = figure->CurrentPose();
    EXPECT_EQ(running.family, PoseFamily::Running);
    EXPECT_NEAR(running.phase, 0.5f, 0.05f);

    ASSERT_TRUE(animation->Play("Death"));
    Frames(30);
    EXPECT_EQ(figure->CurrentPose().family, PoseFamily::Death);
    EXPECT_NEAR(figure->CurrentPose().phase, 0.5f, 0.05f);
    // With the 30 frames before, this makes 1.5 seconds of a clip that lasts 1. It has ended and
    // nothing is playing, yet the figure must keep the last pose instead of falling back to Idle.
    Frames(60);
    ASSERT_FALSE(animation->IsPlaying());
    EXPECT_EQ(figure->CurrentPose().family, PoseFamily::Death) << "the dead stay down";
    EXPECT_FLOAT_EQ(figure->CurrentPose().phase, 1.0f);

    GameObject* wizard = World::BuildObject("Wizard");
    auto* animator = wizard->AddComponent<Animator>();
    animator->controller = "Figure";
    auto* wizardFigure = wizard->AddComponent<StickFigure>();
    wizardFigure->look = "Red";
    World::Activate(wizard);
    Frames(1);
    // Starts the state a quarter of the way in. The pose is read with no frame in between, so the
    // figure has to ask the animator for its state at that moment, and the state's name picks the
    // family just as a clip's name does.
    animator->Play("Attacking", 0, 0.25f);
    EXPECT_EQ(wizardFigure->CurrentPose().family, PoseFamily::Attacking);
    EXPECT_NEAR(wizardFigure->CurrentPose().phase, 0.25f, 0.02f);
}

TEST_F(SceneFrameTest, ParticlesComeFromTheirSystemsState) {
    GameObject* o = World::BuildObject("Dust");
    o->transform().SetPosition({5, 1, 0});
    auto* dust = o->AddComponent<ParticleSystem>();
    dust->emissionRate = 20;
    dust->startLifetime = 1;
    dust->startSpeed = 2;
    dust->startColor = {1, 0.5f, 0, 1};
    World::Activate(o);
    // Half a second at 20 particles a second, about 10 of them, and none old enough to have
    // reached its lifetime of 1.
    Frames(30);
    frame.Build();
    ASSERT_GT(dust->ParticleCount(), 0);
    EXPECT_EQ(static_cast<int>(frame.particles.size()), dust->ParticleCount());
    for (const BillboardInstance& p : frame.particles) {
        Vec3 offset = p.center - Vec3{5, 1, 0};
        // A particle can travel at most speed times lifetime, 2 * 1 = 2, from the emitter at (5,
        // 1, 0).
        EXPECT_LE(offset.Length(), 2.0f * 1.0f + 1e-3f);
        EXPECT_GE(offset.y, 0.0f) << "they rise from the emitter";
        EXPECT_LT(UnpackColor(p.color).a, 1.0f + 1e-6f);
    }
    // The same moment gives the same particles: nothing random is drawn per frame.
    std::vector<Vec3> first;
    for (const auto& p : frame.particles) first.push_back(p.center);
    // Built again without advancing time. The positions must match exactly and not just closely,
    // because they have to follow from the system's state alone.
    frame.Build();
    ASSERT_EQ(frame.particles.size(), first.size());
    for (std::size_t i = 0; i < first.size(); ++i) EXPECT_EQ(frame.particles[i].center, first[i]);

    // After a stop the particles out there live on, then none are left.
    dust->Stop();
    // A tenth of a second after the stop the younger particles are still within their lifetime of
    // 1. The 60 frames after that take the total to 1.1 seconds, past the end of the very last
    // one.
    Frames(6);
    frame.Build();
    EXPECT_GT(frame.particles.size(), 0u);
    Frames(60);
    frame.Build();
    EXPECT_EQ(dust->ParticleCount(), 0);
    EXPECT_TRUE(frame.particles.empty());
}

// ---- The camera's projection agrees with Camera ----------------------------------------

TEST_F(SceneFrameTest, ViewProjectionMatchesTheCamerasScreenPoints) {
    // The screen size is static, so it is put back at the end. The checks in between are
    // expectations and not asserts, so a failed one still reaches that last line.
    const int savedWidth = Screen::Width(), savedHeight = Screen::Height();
    Screen::SetSize(640, 480);
    GameObject* o = World::CreateObject("Camera");
    o->transform().SetPosition({3, 12, -20});
    o->transform().SetRotation(Quat::Euler(30, 15, 0));
    auto* camera = o->AddComponent<Camera>();
    const Vec3 points[] = {{0, 0, 0}, {10, 2, 5}, {-8, 0, 30}, {3, 12, 10}};
    for (bool orthographic : {false, true}) {
        camera->orthographic = orthographic;
        camera->orthographicSize = 12;
        // The view gets its size as arguments while Camera reads it from Screen, so both have to
        // be 640 x 480 for the points to agree. It is made anew inside the loop because the
        // projection has just changed.
        CameraView view = MakeCameraView(*camera, 640, 480);
        for (Vec3 p : points) {
            Vec3 expected = camera->WorldToScreenPoint(p);
            Vec3 got = view.WorldToScreen(p);
            EXPECT_NEAR(got.x, expected.x, 0.05f) << (orthographic ? "ortho " : "persp ") << p.x;
            EXPECT_NEAR(got.y, expected.y, 0.05f) << (orthographic ? "ortho " : "persp ") << p.x;
            EXPECT_NEAR(got.z, expected.z, 1e-3f);
        }
    }
    Screen::SetSize(savedWidth, savedHeight);
}

// ---- What a view leaves out, point lights and the order of sprites ------------------------

namespace {

// A camera at (0, 2, -10) looking along +z, 60 degrees high, on a 640 x 480 screen: at z 10
// the view reaches x = +-20 tan 30 * 4 / 3, about 15.4.
CameraView ViewAlongZ() {
    GameObject* o = World::CreateObject("Camera");
    o->transform().SetPosition({0, 2, -10});
    auto* camera = o->AddComponent<Camera>();
    // From z -10 the far plane lies at z 90, which puts the figure at z 30 inside the view and the
    // one at z 140 beyond it.
    camera->farClip = 100;
    return MakeCameraView(*camera, 640, 480);
}

}  // namespace

TEST_F(SceneFrameTest, AViewLeavesOutTheFiguresAndParticlesItCannotSee) {
    const CameraView view = ViewAlongZ();
    // The edge case is x = -15.5: the figure's origin is outside the 15.4 that the view reaches,
    // but its body is not, so a test of the origin alone would drop it. The lower edge at z 10 is
    // 2 - 20 tan 30, about -9.5, far above a figure standing at -20.
    const struct {
        Vec3 at;
        bool seen;
        const char* where;
    } cases[] = {
        {{0, 0, 10}, true, "ahead"},
        {{-15.5f, 0, 10}, true, "standing just past the left edge, its body reaching in"},
        {{0, 0, 30}, true, "far off ahead"},
        {{0, 0, -12}, false, "behind the camera"},
        {{40, 0, 10}, false, "well off to the right"},
        {{0, -20, 10}, false, "well below the view"},
        {{0, 0, 140}, false, "past the far plane"},
    };
    for (const auto& c : cases) {
        StickFigure* figure = AddFigure(c.at);
        frame.Build(&view);
        EXPECT_EQ(frame.figures, c.seen ? 1 : 0) << c.where;
        EXPECT_EQ(frame.limbs.empty(), !c.seen) << c.where;
        // The control: without a view the same figure is counted, so a zero above comes from the
        // view and not from a figure that failed to appear.
        frame.Build();
        EXPECT_EQ(frame.figures, 1) << "without a view every figure is drawn: " << c.where;
        World::Destroy(figure->gameObject());
        // The figure has to be gone before the next case, or the counts of 0 and 1 would include
        // it.
        Frames(1);
    }

    GameObject* behind = World::CreateObject("Dust behind");
    behind->transform().SetPosition({0, 1, -14});
    GameObject* ahead = World::CreateObject("Dust ahead");
    ahead->transform().SetPosition({0, 1, 10});
    for (GameObject* o : {behind, ahead}) {
        auto* dust = o->AddComponent<ParticleSystem>();
        dust->emissionRate = 20;
        dust->startLifetime = 1;
        dust->Play();
    }
    Frames(30);
    frame.Build();
    // The count without a view holds the dust of both emitters, so a smaller count with the view
    // shows that some was left out.
    const std::size_t all = frame.particles.size();
    frame.Build(&view);
    ASSERT_GT(frame.particles.size(), 0u);
    EXPECT_LT(frame.particles.size(), all);
    // The emitters stand at z -14 and z 10, so the sign of z tells which one a particle came from.
    for (const BillboardInstance& p : frame.particles) EXPECT_GT(p.center.z, 0) << "ahead only";
}

TEST_F(SceneFrameTest, TheLightsNearestTheViewAreKeptWithTheirIntensity) {
    const CameraView view = ViewAlongZ();
    // Enabled from the farthest to the nearest, with two that give no light at all.
    const struct {
        // Zero intensity at z 25 and zero range at z 15 give no light, so neither may take up a
        // slot even though both are nearer than the light at z 30.
        float z, intensity, range;
    } lights[] = {{40, 1, 5}, {30, 1, 5}, {25, 0, 5}, {20, 1, 5}, {15, 1, 0},
                  {10, 1, 5}, {5, 2, 6}};
    for (const auto& l : lights) {
        GameObject* o = World::CreateObject("Light");
        o->transform().SetPosition({0, 1, l.z});
        auto* light = o->AddComponent<PointLight>();
        light->color = {1, 0.5f, 0.25f, 1};
        light->intensity = l.intensity;
        light->range = l.range;
    }
    frame.Build(&view);
    ASSERT_EQ(frame.lights.size(), static_cast<std::size_t>(kMaxPointLights));
    // Seen from z -10, the four nearest lights that shine, nearest first; the one at z 40 finds no
    // room. The loop reads one entry for each of the kMaxPointLights slots, so this list and that
    // constant have to change together.
    const float nearest[] = {5, 10, 20, 30};
    for (int i = 0; i < kMaxPointLights; ++i) EXPECT_EQ(frame.lights[i].position.z, nearest[i]);
    // The kept colour is already multiplied: green 0.5 times intensity 2 is 1.
    EXPECT_FLOAT_EQ(frame.lights[0].color.g, 1.0f) << "colour times intensity";
    EXPECT_FLOAT_EQ(frame.lights[0].range, 6);
    frame.Build();
    ASSERT_EQ(frame.lights.size(), static_cast<std::size_t>(kMaxPointLights));
    EXPECT_EQ(frame.lights[0].position.z, 40) << "without a view, the first enabled";
}

TEST_F(SceneFrameTest, SpritesComeInTheirSortingOrder) {
    // Five sprites that need four batches: the two with texture a and order 2 share one. At order
    // 0 b comes before a because it was made first, which shows that ties are not settled by name.
    const struct {
        const char* texture;
        int order;
    } sprites[] = {{"a", 2}, {"b", 0}, {"a", 0}, {"b", -1}, {"a", 2}};
    std::vector<SpriteVisual*> made;
    for (const auto& s : sprites) {
        auto* sprite = World::CreateObject("Sprite")->AddComponent<SpriteVisual>();
        sprite->texture = s.texture;
        sprite->sortingOrder = s.order;
        made.push_back(sprite);
    }
    frame.Build();
    std::vector<std::pair<int, std::string>> batches;
    for (const auto& b : frame.sprites) {
        // Emptied batches may stay in the list for reuse, so only those with instances are
        // compared.
        if (!b.instances.empty()) batches.emplace_back(b.sortingOrder, b.texture);
    }
    const std::vector<std::pair<int, std::string>> expected = {
        {-1, "b"}, {0, "b"}, {0, "a"}, {2, "a"}};
    EXPECT_EQ(batches, expected) << "lowest first; one order keeps the order sprites came in";
    EXPECT_EQ(frame.sprites.back().instances.size(), 2u) << "one texture, one order: one batch";

    // A sprite whose order changes every frame leaves no trail of empty batches behind.
    for (int i = 0; i < 50; ++i) {
        made[0]->sortingOrder = 10 + i;
        frame.Build();
    }
    // At the end five batches hold sprites: the original four, as the other a sprite keeps order 2
    // alive, and the moving one. The limit of 6 leaves room for one emptied batch, not for 50. The
    // last order is 10 + 49 = 59.
    EXPECT_LE(frame.sprites.size(), 6u);
    EXPECT_EQ(frame.sprites.back().sortingOrder, 59);
}

// ---- Real frames on a display ------------------------------------------------------------

namespace {

bool DisplayPresent() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* v = std::getenv(name);
        // A variable that is set but empty counts as no display.
        if (v && *v) return true;
    }
    return false;
}

// Exit code and combined output of a child process. The status stays -1 when the child could not
// be started, and is also -1 when it did not exit normally.
struct ChildRun {
    int status = -1;
    std::string output;
};

// This test again, alone, under a virtual X server.
ChildRun RunUnderXvfb(const std::string& testName) {
    // This link leads to the running test binary on Linux, so the child is the same build whatever
    // folder the test was started from.
    std::string exe = std::filesystem::read_symlink("/proc/self/exe").string();
    // Mesa's and X's own allocations outlive the process on purpose; leak reports of them
    // would only hide this test's result.
    std::string command = "RENDER_TEST_UNDER_XVFB=1 ASAN_OPTIONS=detect_leaks=0 "
                          "xvfb-run -a -s '-screen 0 1024x768x24' '" + exe +
                          "' --gtest_filter='" + testName + "' 2>&1";
    ChildRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    std::array<char, 4096> buffer;
    // Reads until the pipe ends, before waiting for the child: a child with much to say would
    // otherwise block on a full pipe.
    while (std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe)) {
        run.output.append(buffer.data(), n);
    }
    int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// Fixture for tests that draw into a real window. SetUp opens one if there is a display; a test
// then has to ask OnDisplay first and return when it says no, because in that case there is no
// window or the test has already run in a child process.
class RenderDisplayTest : public SceneFrameTest {
protected:
    void SetUp() override {
        SceneFrameTest::SetUp();
        RenderSettings::Reset();
        // Having no display is not an error yet: OnDisplay decides later whether to start a child,
        // skip or fail.
        if (!DisplayPresent()) return;
        WindowSettings settings;
        settings.width = 320;
        settings.height = 240;
        // The frames are read back and not looked at, so the window stays hidden, and without
        // vsync they do not wait for a screen refresh.
        settings.hidden = true;
        settings.vsync = false;
        try {
            Window::Open(settings);
        } catch (const WindowError& e) {
            // Kept instead of reported, because the same error is a failure under Xvfb but a
            // reason to skip on somebody's own display.
            _openError = e.what();
        }
    }

    void TearDown() override {
        Window::Close();
        RenderSettings::Reset();
        SceneFrameTest::TearDown();
    }

    // GTEST_SKIP returns from the function it stands in without a value, so it cannot be used
    // directly in OnDisplay, which returns bool.
    static void Skip(const std::string& why) { GTEST_SKIP() << why; }

    // True when the test body should run here; otherwise the outcome is already set (run
    // under xvfb-run, or skipped with the reason).
    bool OnDisplay() {
        if (DisplayPresent()) {
            if (!Window::IsOpen()) {
                if (std::getenv("RENDER_TEST_UNDER_XVFB")) {
                    ADD_FAILURE() << "no OpenGL 3.3 window under Xvfb: " << _openError;
                } else {
                    Skip("no OpenGL 3.3 window on this display: " + _openError);
                }
                return false;
            }
            return true;
        }
        // Stops the recursion: a child that still finds no display must fail here and not start a
        // child of its own.
        if (std::getenv("RENDER_TEST_UNDER_XVFB")) {
            ADD_FAILURE() << "xvfb-run gave no display";
            return false;
        }
        if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) {
            Skip("no display, and no xvfb-run to make one");
            return false;
        }
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        // Suite and name together form a filter that picks this one test, so the child runs
        // nothing else.
        ChildRun child = RunUnderXvfb(std::string(info->test_suite_name()) + "." + info->name());
        // A skipped test also ends with exit code 0, so the output has to be searched to pass the
        // skip on to this process.
        if (child.status == 0 && child.output.find("[  SKIPPED ]") != std::string::npos) {
            Skip("skipped under xvfb-run:\n" + child.output);
        } else {
            EXPECT_EQ(child.status, 0) << child.output;
            // Exit code 0 alone is not enough, since a filter that matches nothing gives it too.
            // The summary has to say that one test passed.
            EXPECT_NE(child.output.find("[  PASSED  ] 1 test"), std::string::npos) << child.output;
        }
        // The child has already run the body, so the caller must return and not run it here
        // without a window.
        return false;
    }

    // The scene shared by the display tests: a camera at (0, 7, -8) looking down at (0, 1, 6),
    // three red figures 3 apart in a row at z 6, a blue crate behind them on the right and green
    // ground. Figures, crate and ground each have a main colour channel of their own, which is
    // what Dominant looks for.
    void MakeScene() {
        GameObject* cam = World::CreateObject("Main Camera");
        cam->tag = "MainCamera";
        cam->transform().SetPosition({0, 7, -8});
        cam->transform().SetRotation(Quat::LookRotation(Vec3{0, 1, 6} - Vec3{0, 7, -8}));
        camera = cam->AddComponent<Camera>();
        camera->backgroundColor = {0.1f, 0.1f, 0.3f, 1};
        auto* ground = World::CreateObject("Ground")->AddComponent<GroundVisual>();
        ground->color = {0.2f, 0.7f, 0.2f, 1};
        // Thick limbs and a large head leave enough pixels at 320 x 240 for a sampled point to
        // land on the figure.
        Write("looks/Thick.json", R"({ "color": [0.9, 0.1, 0.1],
            "proportions": { "thickness": 0.12, "headSize": 0.2 } })");
        for (float x : {-3.0f, 0.0f, 3.0f}) figures.push_back(AddFigure({x, 0, 6}, "Thick"));
        GameObject* crate = World::CreateObject("Crate");
        crate->transform().SetPosition({5, 1, 10});
        auto* box = crate->AddComponent<BoxVisual>();
        box->size = {2, 2, 2};
        box->color = {0.1f, 0.2f, 0.95f, 1};
        Frames(2);
    }

    FrameImage Render() {
        // The frame has to be drawn first: ReadFrame returns what the window holds at that moment.
        Renderer::RenderWorld();
        return Window::ReadFrame();
    }

    // Whether some pixel within `radius` of the screen point is mostly of colour channel
    // `channel` (0 red, 1 green, 2 blue).
    static bool Dominant(const FrameImage& image, Vec3 screen, int channel, int radius = 3) {
        // Looks at a square of 2 * radius + 1 pixels a side: 49 pixels for the default of 3, and
        // exactly one for radius 0. Screen points and image rows both count from the bottom, so y
        // needs no flip.
        for (int dy = -radius; dy <= radius; ++dy) {
            for (int dx = -radius; dx <= radius; ++dx) {
                const std::uint8_t* p = image.At(int(screen.x) + dx, int(screen.y) + dy);
                int c = p[channel];
                // The remainder picks the two other channels: for blue, channel 2, they are 0 and
                // 1. A lead of 40 out of 255 over both keeps greys and mixed colours from
                // counting.
                if (c > p[(channel + 1) % 3] + 40 && c > p[(channel + 2) % 3] + 40) return true;
            }
        }
        return false;
    }

    static int Brightness(const FrameImage& image, Vec3 screen) {
        const std::uint8_t* p = image.At(int(screen.x), int(screen.y));
        return p[0] + p[1] + p[2];
    }

    Camera* camera = nullptr;
    std::vector<StickFigure*> figures;
    std::string _openError;
};

}  // namespace

TEST_F(RenderDisplayTest, FiguresAreDrawnWhereTheyStand) {
    if (!OnDisplay()) return;
    MakeScene();
    FrameImage image = Render();
    ASSERT_EQ(image.width, 320);
    ASSERT_EQ(image.height, 240);
    EXPECT_EQ(Screen::Width(), 320);

    // Row 235 of 240 counted from the bottom, so close to the top edge, where the downward-looking
    // camera still sees past the horizon.
    const std::uint8_t* sky = image.At(160, 235);
    EXPECT_NEAR(sky[2], 0.3 * 255, 3) << "the camera's background above the horizon";
    for (StickFigure* f : figures) {
        Vec3 at = f->transform().Position();
        const float h = f->Look().size;
        // Three heights on the figure's middle line, 0.63, 1.08 and 1.71 for a size of 1.8, so
        // that a missing lower part, trunk or head is noticed.
        for (float y : {0.35f * h, 0.6f * h, 0.95f * h}) {
            Vec3 screen = camera->WorldToScreenPoint(at + Vec3{0, y, 0});
            EXPECT_TRUE(Dominant(image, screen, 0)) << "figure at x " << at.x << ", height " << y;
        }
        // Figures stand 3 apart, so 1.5 to the side is halfway to the next one. Radius 0 makes
        // this exact pixel be ground.
        Vec3 beside = camera->WorldToScreenPoint(at + Vec3{1.5f, 0, 0});
        EXPECT_TRUE(Dominant(image, beside, 1, 0)) << "ground beside figure at x " << at.x;
    }
    EXPECT_TRUE(Dominant(image, camera->WorldToScreenPoint({5, 1, 10}), 2, 0)) << "the crate";

    // A crowd costs no more draw calls than three.
    const int draws = Renderer::LastStats().drawCalls;
    EXPECT_EQ(draws, 4) << "ground, crate, limbs, heads";
    // With the 3 of the scene this makes 203 figures. They share mesh and batch with the first
    // ones, so the draw count must not move.
    for (int i = 0; i < 200; ++i) AddFigure({-10.0f + 0.1f * i, 0, 20.0f + i * 0.05f}, "Thick");
    Render();
    EXPECT_EQ(Renderer::LastStats().drawCalls, draws);
    EXPECT_EQ(Renderer::LastStats().figures, 203);
}

TEST_F(RenderDisplayTest, FogAndShadowsChangeThePicture) {
    if (!OnDisplay()) return;
    MakeScene();
    RenderSettings::lightDirection = {1, -1, 0};  // shadows fall towards +x
    // A ground point whose way to the light passes through the crate (x 4..6, y 0..2).
    GameObject* crate = World::Find("Crate");
    // At height 3 the crate spans y 2 to 4. The way back to the light goes one unit towards -x for
    // each unit up, so from (8.5, 0) it passes (5.5, 3), inside the crate.
    crate->transform().SetPosition({5, 3, 10});
    Vec3 shaded = camera->WorldToScreenPoint({8.5f, 0, 10});
    Vec3 open = camera->WorldToScreenPoint({-8, 0, 10});
    FrameImage plain = Render();
    RenderSettings::shadows = true;
    FrameImage shadowed = Render();
    // The four draws of the visible scene and three more for the shadow casters; the ground
    // receives shadows but is not drawn among the casters.
    EXPECT_EQ(Renderer::LastStats().drawCalls, 4 + 3) << "boxes, limbs and spheres cast shadows";
    EXPECT_LT(Brightness(shadowed, shaded), Brightness(plain, shaded) * 0.85);
    // The open point has no caster between it and the light, so turning shadows on may change the
    // sum of its channels by 6 at most.
    EXPECT_NEAR(Brightness(shadowed, open), Brightness(plain, open), 6);

    RenderSettings::shadows = false;
    RenderSettings::fog = true;
    RenderSettings::fogColor = {1, 0, 1, 1};
    // Fog that is full from a distance of 1 covers all of the scene, so the ground must come out
    // as nearly pure fog colour: red and blue high, green close to 0.
    RenderSettings::fogStartDistance = 0;
    RenderSettings::fogEndDistance = 1;
    FrameImage fogged = Render();
    const std::uint8_t* ground = fogged.At(int(open.x), int(open.y));
    EXPECT_GT(ground[0], 240);
    EXPECT_LT(ground[1], 15);
    EXPECT_GT(ground[2], 240);
    EXPECT_NEAR(fogged.At(160, 235)[2], 0.3 * 255, 3) << "the background takes no fog";
}

TEST_F(RenderDisplayTest, PointLightsBrightenOnlyWhatIsNearThem) {
    if (!OnDisplay()) return;
    MakeScene();
    const Vec3 nearGround = camera->WorldToScreenPoint({-6, 0, 3});
    // The light will stand at (-6, 1, 3) with a range of 4. This point is about 11 away from it,
    // while the other is 1 straight below.
    const Vec3 farGround = camera->WorldToScreenPoint({-7, 0, 14});
    FrameImage plain = Render();
    GameObject* fire = World::CreateObject("Fire");
    fire->transform().SetPosition({-6, 1, 3});
    auto* light = fire->AddComponent<PointLight>();
    light->color = {1, 0.6f, 0.3f, 1};
    light->intensity = 2;
    light->range = 4;
    FrameImage lit = Render();
    EXPECT_GT(Brightness(lit, nearGround), Brightness(plain, nearGround) + 60);
    EXPECT_NEAR(Brightness(lit, farGround), Brightness(plain, farGround), 3);
}

TEST_F(RenderDisplayTest, AHigherSortingOrderCoversALowerOne) {
    if (!OnDisplay()) return;
    MakeScene();
    const Vec3 at{-4, 3.5f, 6};
    auto sprite = [&](const char* name, Color color, Vec3 place) {
        GameObject* o = World::CreateObject(name);
        o->transform().SetPosition(place);
        auto* s = o->AddComponent<SpriteVisual>();
        s->color = color;
        return s;
    };
    // The red one is the nearer: without orders it is drawn first and the blue covers it.
    SpriteVisual* red = sprite("Red", {1, 0, 0, 1}, at + Vec3{0, 0, -0.5f});
    SpriteVisual* blue = sprite("Blue", {0, 0, 1, 1}, at);
    const Vec3 screen = camera->WorldToScreenPoint(at);
    // Blue stays at 0 while red goes from above it to below it. The second round is the telling
    // one: red stands nearer to the camera and must still end up covered.
    for (int redOrder : {1, -1}) {
        red->sortingOrder = redOrder;
        blue->sortingOrder = 0;
        FrameImage image = Render();
        EXPECT_TRUE(Dominant(image, screen, redOrder > 0 ? 0 : 2, 0)) << "red order " << redOrder;
    }
}

TEST_F(RenderDisplayTest, TheWindowLoopRunsFramesAndWritesScreenshots) {
    if (!OnDisplay()) return;
    MakeScene();
    WindowLoopOptions frames;
    frames.maxFrames = 3;
    // The counter runs on from earlier frames, so only the difference tells how many frames the
    // loop ran.
    const auto before = Time::FrameCount();
    WindowLoopResult ran = RunWindowLoop(frames);
    EXPECT_EQ(ran.frames, 3);
    EXPECT_EQ(Time::FrameCount() - before, 3);

    // The process id keeps test processes that run at the same time from writing to one file.
    std::string path = (std::filesystem::temp_directory_path() /
                        ("render-test-" + std::to_string(::getpid()) + ".png")).string();
    WindowLoopOptions shot;
    shot.screenshotPath = path;
    shot.screenshotAfter = 0.1f;
    const float started = Time::UnscaledTime();
    WindowLoopResult took = RunWindowLoop(shot);
    EXPECT_TRUE(took.screenshotWritten) << took.error;
    EXPECT_GE(Time::UnscaledTime() - started, 0.1f - 1e-4f) << "written after 0.1 s of frames";

    int w = 0, h = 0, channels = 0;
    // Asks for 3 channels whatever the file holds, so a pixel takes 3 bytes in the sums below.
    unsigned char* png = stbi_load(path.c_str(), &w, &h, &channels, 3);
    ASSERT_NE(png, nullptr) << stbi_failure_reason();
    EXPECT_EQ(w, 320);
    EXPECT_EQ(h, 240);
    // The right way up: the background at the top of the file, the ground at the bottom.
    const unsigned char* top = png + (2 * w + 160) * 3;
    const unsigned char* bottom = png + ((h - 3) * w + 160) * 3;
    EXPECT_NEAR(top[2], 0.3 * 255, 3);
    EXPECT_GT(bottom[1], bottom[0] + 40);
    stbi_image_free(png);
    std::filesystem::remove(path);

    std::string error;
    // A folder that does not exist makes the write fail: the call returns false and the error
    // names the path.
    EXPECT_FALSE(Window::SaveScreenshot("/nonexistent-folder/x.png", &error));
    EXPECT_NE(error.find("/nonexistent-folder/x.png"), std::string::npos) << error;
}

TEST_F(RenderDisplayTest, OverlayPassesRunAfterEachFrameUntilRemoved) {
    if (!OnDisplay()) return;
    std::vector<std::string> calls;
    int second = 0;
    // The passes hold references to the local variables calls and second, so both have to be
    // removed before the test ends.
    const int first = Renderer::AddOverlayPass([&] {
        calls.push_back("first");
        // A pass may remove itself, or add another, while the passes run.
        if (calls.size() == 1) {
            // Added on the first call only, thanks to the size check. The new pass already runs in
            // the same frame, which is why the first result holds both names.
            second = Renderer::AddOverlayPass([&] { calls.push_back("second"); });
        }
    });
    Renderer::RenderWorld();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
    // Removing one pass by its id must leave the other registered and working.
    Renderer::RemoveOverlayPass(first);
    calls.clear();
    Renderer::RenderWorld();
    EXPECT_EQ(calls, std::vector<std::string>{"second"});
    Renderer::RemoveOverlayPass(second);
    calls.clear();
    Renderer::RenderWorld();
    EXPECT_TRUE(calls.empty());
}

namespace {

// The largest difference of any channel of any pixel between two frames of one size.
int LargestDifference(const FrameImage& a, const FrameImage& b) {
    // Frames of different sizes cannot be compared. 256 is more than two bytes can differ by, so
    // any sensible limit fails.
    if (a.width != b.width || a.height != b.height || a.rgba.size() != b.rgba.size()) return 256;
    int largest = 0;
    for (std::size_t i = 0; i < a.rgba.size(); ++i) {
        largest = std::max(largest, std::abs(int(a.rgba[i]) - int(b.rgba[i])));
    }
    return largest;
}

// Settings under which the frame takes other shaders (per-pixel light, each fog mode) that
// should still draw what the plain frame draws, since their feature has nothing to show.
struct NoEffectCase {
    const char* name;
    // A plain function pointer, so the cases cannot capture anything: they work through the light
    // passed in and the static RenderSettings.
    void (*apply)(PointLight& light);
};

const NoEffectCase kNoEffectCases[] = {
    {"a point light out of everything's reach",
     [](PointLight& light) {
         // The light has intensity and range, so it counts as a light and switches the frame to
         // lighting per pixel, but 500 below the scene with a range of 1 it reaches nothing.
         light.transform().SetPosition({0, -500, 0});
         light.intensity = 1;
         light.range = 1;
     }},
    {"linear fog that starts past everything",
     [](PointLight&) {
         RenderSettings::fog = true;
         RenderSettings::fogMode = FogMode::Linear;
         RenderSettings::fogStartDistance = 5000;
         RenderSettings::fogEndDistance = 6000;
     }},
    {"exponential fog of no density",
     [](PointLight&) {
         RenderSettings::fog = true;
         RenderSettings::fogMode = FogMode::Exponential;
         // With no density the exponential is 1 at any distance, so the fog shader runs and leaves
         // the colours as they are.
         RenderSettings::fogDensity = 0;
     }},
    {"squared exponential fog of no density",
     [](PointLight&) {
         RenderSettings::fog = true;
         RenderSettings::fogMode = FogMode::ExponentialSquared;
         RenderSettings::fogDensity = 0;
     }},
};

}  // namespace

// A frame without shadows, fog or point lights lights its untextured boxes and grounds once a
// face; every other frame lights each pixel, and each fog mode has shaders of its own. Where
// the light or the fog adds nothing, all of them must draw the same picture.
TEST_F(RenderDisplayTest, EveryShaderSetDrawsThePlainSceneAlike) {
    if (!OnDisplay()) return;
    MakeScene();
    GameObject* tilted = World::CreateObject("Tilted crate");
    tilted->transform().SetPosition({-5, 1, 9});
    // Turned about all three axes, so its faces point in slanted directions and the light is
    // compared on more than upright and level surfaces.
    tilted->transform().SetRotation(Quat::Euler(20, 35, 10));
    tilted->AddComponent<BoxVisual>()->color = {0.8f, 0.7f, 0.2f, 1};
    auto* light = World::CreateObject("Lamp")->AddComponent<PointLight>();
    light->intensity = 0;  // no light: the frame has none
    const FrameImage plain = Render();
    for (const NoEffectCase& c : kNoEffectCases) {
        // Undoes the fog of the case before, and the next line the light of the first one. Both
        // have to come before apply, or a case would be drawn with leftovers of another.
        RenderSettings::Reset();
        light->intensity = 0;
        c.apply(*light);
        // One step out of 255 allows for rounding between the two ways of lighting; more would be
        // a visible difference.
        EXPECT_LE(LargestDifference(plain, Render()), 1) << c.name;
    }
}

// The grounds are drawn after the figures, the one nearest the eye first, so that pixels
// covered anyway are not shaded; what shows must not depend on that order.
TEST_F(RenderDisplayTest, TheNearestSurfaceShowsWhateverOrderTheGroundsCameIn) {
    if (!OnDisplay()) return;
    MakeScene();
    // Takes the scene's own ground out, so that just the two grounds added below compete.
    World::Find("Ground")->SetActive(false);
    const Vec3 figureChest = figures[1]->transform().Position() + Vec3{0, 1.2f, 0};
    const Vec3 openGround = camera->WorldToScreenPoint({-6, 0, 12});
    for (bool upperFirst : {true, false}) {
        std::vector<GameObject*> grounds;
        auto add = [&](const char* name, float height, Color color) {
            GameObject* o = World::CreateObject(name);
            o->transform().SetPosition({0, height, 0});
            o->AddComponent<GroundVisual>()->color = color;
            grounds.push_back(o);
        };
        // The same two grounds in either order. Field lies 0.08 above Land and must win at the
        // open point; Land is magenta, with little green, so a wrong winner fails the check for
        // green.
        if (upperFirst) add("Field", 0, {0.1f, 0.8f, 0.1f, 1});
        add("Land", -0.08f, {0.9f, 0.1f, 0.9f, 1});
        if (!upperFirst) add("Field", 0, {0.1f, 0.8f, 0.1f, 1});
        FrameImage image = Render();
        EXPECT_TRUE(Dominant(image, openGround, 1, 0)) << "upper first: " << upperFirst;
        EXPECT_TRUE(Dominant(image, camera->WorldToScreenPoint(figureChest), 0))
            << "the figure in front of both, upper first: " << upperFirst;
        // Switches this round's pair off, or the second round would draw four grounds and no
        // longer test its own order.
        for (GameObject* g : grounds) g->SetActive(false);
    }
}

// The land, hills and trees of a background the game ships, seen from the battle camera: the
// light once a face and the light of each pixel give the same picture there too.
TEST_F(RenderDisplayTest, AShippedBackgroundLooksTheSameInEveryShaderSet) {
    if (!OnDisplay()) return;
    // Replaces the fixture's folder with the game's own assets, whose path the build passes in as
    // a macro. It has to be set before the prefab is loaded.
    Resources::SetAssetsRoot(GAME_ASSETS_DIR);
    GameObject* background = Instantiate(Resources::Load("Backgrounds/Background5"));
    ASSERT_NE(background, nullptr);
    GameObject* cam = World::CreateObject("Main Camera");
    cam->tag = "MainCamera";
    const Vec3 eye{0, 42, -62};
    cam->transform().SetPosition(eye);
    cam->transform().SetRotation(Quat::LookRotation(Vec3{0, 0, 40} - eye));
    // The eye is more than 70 units from the origin and the background stretches beyond it, so the
    // far plane is moved out to 1000.
    cam->AddComponent<Camera>()->farClip = 1000;
    auto* light = World::CreateObject("Lamp")->AddComponent<PointLight>();
    light->intensity = 0;
    Frames(2);
    const FrameImage plain = Render();
    const int boxes = static_cast<int>(BoxVisual::All().size());
    // Guards the comparison: without the hills and trees two almost empty pictures would agree and
    // the test would show nothing.
    ASSERT_GT(boxes, 10) << "the hills and trees";
    for (const NoEffectCase& c : kNoEffectCases) {
        // The same order as in the test of the plain scene: settings back to their defaults, lamp
        // off, then the case, so that each picture differs from the plain one by a single feature.
        RenderSettings::Reset();
        light->intensity = 0;
        c.apply(*light);
        EXPECT_LE(LargestDifference(plain, Render()), 1) << c.name;
    }
}
