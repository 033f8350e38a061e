// The decorations of scenery, effects and pictures: the sprite, texture and water timings, the
// pickers and movers, data that gives them nothing to work with, and the scenes that carry them.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "battle/GameModel.h"
#include "battle/RegisteredField.h"
#include "interface/decorations/AmbientLightSettings.h"
#include "interface/decorations/AnimatedSprite.h"
#include "interface/decorations/AnimatedTexture.h"
#include "interface/decorations/BillboardA.h"
#include "interface/decorations/CloudsControl.h"
#include "interface/decorations/MoveTransform.h"
#include "interface/decorations/RandomFlipX.h"
#include "interface/decorations/RotateOnStart.h"
#include "interface/decorations/SetEnemyHouseGameImage.h"
#include "interface/decorations/SetRandomMesh.h"
#include "interface/decorations/SetRandomScale.h"
#include "interface/decorations/SimpleRotation.h"
#include "interface/decorations/WaterFade.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/render/Camera.h"
#include "platform/render/Render.h"
#include "support/ShippedSceneFixture.h"

using namespace platform;

namespace {

// Builds small worlds of one or a few decorated objects, runs a set number of frames and compares
// the picture, colour or transform with values worked out by hand; the last test loads the battle
// scene instead. Components are configured after they are added but before the first frame,
// because that frame starts them. Fields a component keeps to itself are written by name through
// RegisteredField. Pictures begin as "scene", so an untouched one can be told from one a
// decoration has written.
class SceneDecorationsTest : public ShippedSceneFixture {
protected:
    // The random script, the render settings and the mission picture are static and would
    // otherwise carry over into the next test.
    void TearDown() override {
        Random::EndScript();
        RenderSettings::Reset();
        GameModel::MissionImage.clear();
        ShippedSceneFixture::TearDown();
    }

    SpriteVisual* Sprite(const char* name = "Sprite") {
        SpriteVisual* sprite = World::CreateObject(name)->AddComponent<SpriteVisual>();
        sprite->texture = "scene";
        return sprite;
    }
    // Puts the animation on the sprite's own object and fills its registered fields. Call it
    // before running frames, so that the animation starts with its pictures and timing in place.
    AnimatedSprite* Animate(SpriteVisual* sprite, std::vector<std::string> pictures, float time,
                            bool pingPong) {
        auto* animation = sprite->gameObject()->AddComponent<AnimatedSprite>();
        RegisteredField<Ref<SpriteVisual>>(*animation, "_spriteRenderer") = sprite;
        RegisteredField<std::vector<std::string>>(*animation, "_sprites") = std::move(pictures);
        RegisteredField<float>(*animation, "_timePerFrame") = time;
        RegisteredField<bool>(*animation, "_pingPong") = pingPong;
        return animation;
    }
    // The picture after each interval: frames of 0.06 s against 0.1 s a picture make one
    // change every second frame.
    static std::vector<std::string> Intervals(const SpriteVisual& sprite, int count) {
        std::vector<std::string> shown;
        for (int i = 0; i < count; ++i) {
            // Two frames last 0.12 s against 0.1 s a picture. The 0.02 s left over must not add
            // up: twelve intervals last 1.44 s, yet the expected lists take one step in each, not
            // fourteen.
            Frames(2, 0.06f);
            shown.push_back(sprite.texture);
        }
        return shown;
    }
};

using Pictures = std::vector<std::string>;

TEST_F(SceneDecorationsTest, AnimatedSpriteLoopsFromItsSecondPictureAndHoldsTheLast) {
    SpriteVisual* sprite = Sprite();
    Animate(sprite, {"p0", "p1", "p2", "p3"}, 0.1f, false);
    // One round lasts four intervals: p1, p2, then p3 twice. Nine intervals show two full rounds
    // and the start of a third, and p0 never appears.
    EXPECT_EQ(Intervals(*sprite, 9), (Pictures{"p1", "p2", "p3", "p3", "p1", "p2", "p3", "p3", "p1"}));
}

TEST_F(SceneDecorationsTest, AnimatedSpritePingPongsHoldingBothEnds) {
    SpriteVisual* sprite = Sprite();
    Animate(sprite, {"p0", "p1", "p2", "p3"}, 0.1f, true);
    // The top picture stays for three intervals and the bottom one for two, so a round lasts nine;
    // the tenth to twelfth intervals repeat the first three.
    EXPECT_EQ(Intervals(*sprite, 12), (Pictures{"p1", "p2", "p3", "p3", "p3", "p2", "p1", "p0",
                                                "p0", "p1", "p2", "p3"}));
}

TEST_F(SceneDecorationsTest, AnimationsStandStillWhileTheGameIsPaused) {
    SpriteVisual* sprite = Sprite();
    Animate(sprite, {"p0", "p1"}, 0.1f, false);
    auto* spinner = World::CreateObject("Mill")->AddComponent<SimpleRotation>();
    spinner->speed = 90;
    Time::SetTimeScale(0);
    Frames(60);
    // Even the first picture waits for game time to pass, so after 60 paused frames the sprite
    // still shows what it had before the animation.
    EXPECT_EQ(sprite->texture, "scene");
    EXPECT_EQ(spinner->transform().LocalRotation(), Quat::Identity());
}

TEST_F(SceneDecorationsTest, AnimatedTextureShowsTheNextFrameEveryThirtiethOfASecond) {
    GameObject* screen = World::CreateObject("Screen");
    BoxVisual* box = screen->AddComponent<BoxVisual>();
    auto* film = screen->AddComponent<AnimatedTexture>();
    film->frames = {"f0", "f1", "f2"};
    // Frames of 0.01 s: the start is in the first, the steps at +1/30, +2/30 and +3/30 s.
    std::vector<std::string> shown;
    for (int frame = 1; frame <= 12; ++frame) {
        Frames(1, 0.01f);
        shown.push_back(box->texture);
    }
    // Frame n comes (n - 1) * 0.01 s after the start. The first step, at 0.033 s, shows in frame 5
    // (0.04 s) and the second, at 0.067 s, in frame 8 (0.07 s). The third falls right on frame 11
    // (0.10 s) and is expected one frame later, when the film wraps to f0.
    EXPECT_EQ(shown, (Pictures{"f0", "f0", "f0", "f0", "f1", "f1", "f1", "f2", "f2", "f2", "f2", "f0"}));
}

TEST_F(SceneDecorationsTest, WaterAtSpeedTwoFadesInInHalfASecondAndOutInAnother) {
    GameObject* pond = World::CreateObject("Pond");
    SpriteVisual* water = pond->AddComponent<SpriteVisual>();
    auto* fade = pond->AddComponent<WaterFade>();
    RegisteredField<Ref<SpriteVisual>>(*fade, "_material") = water;
    RegisteredField<float>(*fade, "_speed") = 2;
    // Below zero means not seen yet. If the water never gets there, the value stays -1 and the
    // checks at the end fail.
    float fullAt = -1;
    float emptyAgainAt = -1;
    float t = 0;
    float previous = 0;
    // The limit of 80 frames, 1.6 s, ends the loop even if the fade never returns to empty.
    for (int frame = 0; frame < 80 && emptyAgainAt < 0; ++frame) {
        Frames(1, 0.02f);
        t += 0.02f;
        const float alpha = water->color.a;
        // The comparison is exact, so the fade has to reach full alpha itself and not merely come
        // close to it.
        if (fullAt < 0 && alpha == 1.0f) fullAt = t;
        // Empty counts only after the water has been full, and only in the frame where alpha drops
        // to zero.
        if (fullAt > 0 && alpha == 0.0f && previous > 0) emptyAgainAt = t;
        EXPECT_GE(alpha, 0.0f);
        EXPECT_LE(alpha, 1.0f);
        EXPECT_EQ(water->color.r, 1.0f) << "white";
        previous = alpha;
    }
    // The tolerances allow for whole frames of 0.02 s: two and a half of them here and four for
    // the return to empty.
    EXPECT_NEAR(fullAt, 0.5f, 0.05f);
    EXPECT_NEAR(emptyAgainAt, 1.0f, 0.08f);
}

// Data that leaves a decoration nothing to do: it says so and changes nothing.
TEST_F(SceneDecorationsTest, EmptyListsAndRatesOfZeroOrLessDoNothing) {
    struct Case {
        const char* name;
        std::function<void(GameObject&, SpriteVisual&)> add;
    };
    const std::vector<Case> cases = {
        {"AnimatedSprite without pictures",
         [this](GameObject&, SpriteVisual& s) { Animate(&s, {}, 0.1f, false); }},
        {"AnimatedSprite at 0 s a picture",
         [this](GameObject&, SpriteVisual& s) { Animate(&s, {"a", "b"}, 0, false); }},
        {"AnimatedSprite at -1 s a picture",
         [this](GameObject&, SpriteVisual& s) { Animate(&s, {"a", "b"}, -1, true); }},
        {"AnimatedTexture without frames",
         [](GameObject& o, SpriteVisual&) { o.AddComponent<AnimatedTexture>(); }},
        {"AnimatedTexture at 0 fps",
         [](GameObject& o, SpriteVisual&) {
             auto* t = o.AddComponent<AnimatedTexture>();
             // The frames are valid, so the rate is the only fault in this case.
             t->frames = {"a", "b"};
             t->fps = 0;
         }},
        {"WaterFade at speed 0",
         [](GameObject& o, SpriteVisual& s) {
             auto* w = o.AddComponent<WaterFade>();
             RegisteredField<Ref<SpriteVisual>>(*w, "_material") = &s;
             RegisteredField<float>(*w, "_speed") = 0;
         }},
        {"SetRandomMesh without looks",
         [](GameObject& o, SpriteVisual&) { o.AddComponent<SetRandomMesh>(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts in an empty world; otherwise the faulty component of the case before
        // would still run and its log lines could satisfy this one.
        World::Clear();
        // Capturing starts before the component is added, so a message counts whether it comes
        // then or during the frames.
        LogCapture log;
        GameObject* object = World::CreateObject("Decorated");
        SpriteVisual* sprite = object->AddComponent<SpriteVisual>();
        sprite->texture = "scene";
        // The object carries both kinds of visual, so one set of checks serves decorations that
        // paint a sprite and those that paint a box.
        BoxVisual* box = object->AddComponent<BoxVisual>();
        box->texture = "scene";
        c.add(*object, *sprite);
        Frames(60);
        EXPECT_EQ(sprite->texture, "scene");
        // The colour is compared as well as the picture because a fade changes only the colour.
        EXPECT_EQ(sprite->color, Color{});
        EXPECT_EQ(box->texture, "scene");
        EXPECT_FALSE(log.Lines().empty()) << "the data fault is named";
    }
}

TEST_F(SceneDecorationsTest, StartPickersUseTheirRanges) {
    Random::SetRecording(true);
    Random::ClearDraws();
    // The values are used up in the order the objects are created: 359 for the turn, 0.5 for the
    // first flip and 0.51 for the second.
    Random::Script({359, 0.5, 0.51});
    GameObject* turned = World::CreateObject("Turned");
    turned->AddComponent<RotateOnStart>();
    GameObject* kept = World::CreateObject("Kept");
    kept->AddComponent<RandomFlipX>();
    GameObject* mirrored = World::CreateObject("Mirrored");
    mirrored->AddComponent<RandomFlipX>();
    Frames(1);
    Random::SetRecording(false);

    // The record was cleared before the objects were made, so entry 0 is the draw of the turn. The
    // size is asserted first because the next line indexes the list.
    ASSERT_GE(Random::Draws().size(), 1u);
    EXPECT_EQ(Random::Draws()[0].max, 360) << "0 to 359: never a full turn";
    // The angle between the rotations is measured because a quaternion and its negative stand for
    // the same rotation, which a comparison by parts would miss.
    EXPECT_LT(Quat::Angle(turned->transform().LocalRotation(), Quat::Euler(0, 359, 0)), 0.01f);
    EXPECT_EQ(kept->transform().LocalScale().x, 1.0f) << "0.5 is not above a half";
    EXPECT_EQ(mirrored->transform().LocalScale().x, -1.0f);

    // From here draws are no longer scripted: the default range must give size 1 whatever is
    // drawn.
    Random::EndScript();
    GameObject* sized = World::CreateObject("Sized");
    // An uneven scale shows that the component replaces the old scale; multiplying it by 1 would
    // leave 2, 3, 4.
    sized->transform().SetLocalScale({2, 3, 4});
    sized->AddComponent<SetRandomScale>();
    Frames(1);
    EXPECT_EQ(sized->transform().LocalScale(), Vec3::One()) << "its defaults give size 1";
}

TEST_F(SceneDecorationsTest, MoversGoAlongTheWorldsOrTheirOwnAxes) {
    auto mover = [](const char* name, const char* space) {
        GameObject* o = World::CreateObject(name);
        o->transform().SetLocalRotation(Quat::Euler(0, 90, 0));  // own forward is world +x
        auto* move = o->AddComponent<MoveTransform>();
        move->SetSpeed({0, 0, 2});
        // Space is chosen by name: "World" gives the world's axes and any other text the object's
        // own.
        RegisteredField<MoveSpace>(*move, "_space") = std::string(space) == "World" ? MoveSpace::World
                                                                                    : MoveSpace::Self;
        return o;
    };
    GameObject* world = mover("World mover", "World");
    GameObject* self = mover("Own mover", "Self");
    GameObject* clouds = World::CreateObject("Clouds");
    auto* drift = clouds->AddComponent<CloudsControl>();
    drift->cloudsMoveSpeed_x = 1;
    Frames(50, 0.02f);  // one second
    // Both movers have the same speed of 2 along z and the same quarter turn, so only the space
    // decides whether they end at z = 2 or at x = 2. The tolerance of 0.05 covers one frame's
    // travel, 2 * 0.02 = 0.04, but not two.
    EXPECT_NEAR(world->transform().Position().z, 2, 0.05f);
    EXPECT_NEAR(self->transform().Position().x, 2, 0.05f);
    EXPECT_NEAR(clouds->transform().Position().x, 1, 0.05f);
}

TEST_F(SceneDecorationsTest, ABillboardFacesTheMainCamera) {
    GameObject* camera = World::CreateObject("Main Camera");
    camera->tag = "MainCamera";
    camera->AddComponent<Camera>();
    camera->transform().SetPosition({0, 0, -10});
    GameObject* sign = World::CreateObject("Sign");
    sign->transform().SetPosition({0, 0, 0});
    sign->AddComponent<BillboardA>();
    Frames(1);
    // The camera is at z = -10, so the sign must turn from its initial forward of +z to -z. The
    // check of its up axis rules out a roll.
    EXPECT_NEAR(sign->transform().Forward().z, -1, 0.01f);
    EXPECT_NEAR(sign->transform().Up().y, 1, 0.01f);
}

TEST_F(SceneDecorationsTest, TheEnemyHouseShowsTheMissionPictureWhenThereIsOne) {
    for (const char* picture : {"", "Map/Mission1_2"}) {
        SCOPED_TRACE(picture);
        World::Clear();
        // The mission picture is set before the component exists, so it is in place when the
        // component starts.
        GameModel::MissionImage = picture;
        SpriteVisual* sprite = Sprite("Enemy house picture");
        auto* image = sprite->gameObject()->AddComponent<SetEnemyHouseGameImage>();
        RegisteredField<Ref<SpriteVisual>>(*image, "_spriteRenderer") = sprite;
        Frames(1);
        EXPECT_EQ(sprite->texture, *picture ? "Map/Mission1_2.png" : "scene");
    }
}

TEST_F(SceneDecorationsTest, AmbientLightSettingsSetTheSceneLightFogAndBackground) {
    // This object has no light component; the light's colour and strength are checked in
    // RenderSettings.
    World::CreateObject("Directional Light");
    GameObject* cameraObject = World::CreateObject("Main Camera");
    cameraObject->tag = "MainCamera";
    Camera* camera = cameraObject->AddComponent<Camera>();
    auto* settings = World::CreateObject("Light settings")->AddComponent<AmbientLightSettings>();
    settings->backgroundColor = {0.1f, 0.2f, 0.3f, 1};
    settings->ambientLight = {0.4f, 0.4f, 0.5f, 1};
    settings->ambientIntensity = 0.8f;
    settings->lightDirectionalColor = {1, 0.9f, 0.8f, 1};
    settings->lightDirectionalIntensity = 1.3f;
    settings->useFog = true;
    settings->fogStart = 50;
    LogCapture log;
    Frames(1);
    EXPECT_EQ(camera->backgroundColor, (Color{0.1f, 0.2f, 0.3f, 1}));
    EXPECT_EQ(RenderSettings::ambientColor, (Color{0.4f, 0.4f, 0.5f, 1}));
    EXPECT_EQ(RenderSettings::ambientIntensity, 0.8f);
    EXPECT_EQ(RenderSettings::lightColor, (Color{1, 0.9f, 0.8f, 1}));
    EXPECT_EQ(RenderSettings::lightIntensity, 1.3f);
    EXPECT_TRUE(RenderSettings::fog);
    EXPECT_EQ(RenderSettings::fogMode, FogMode::Linear);
    EXPECT_EQ(RenderSettings::fogStartDistance, 50);
    // The test sets only where the fog starts, so the end at 300 and the linear mode are defaults.
    EXPECT_EQ(RenderSettings::fogEndDistance, 300);
    EXPECT_TRUE(log.Contains("fog mode Linear"));
}

// ---- The battle scene as the game ships it ---------------------------------------------------

TEST_F(SceneDecorationsTest, TheBattleSetsItsLightAndShowsTheMissionOverTheEnemyCastle) {
    // This has to come before the scene loads, because the picture over the castle is chosen while
    // the scene starts up.
    GameModel::MissionImage = "Map/Mission1_3";
    // A value other than the scene's 0.75, so the check below passes only if loading the scene
    // writes its own.
    RenderSettings::lightIntensity = 0.1f;
    SceneManager::LoadSceneNow("Game");
    Frames(3);
    GameObject* picture = Named("Enemy house picture");
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->GetComponent<SpriteVisual>()->texture, "Map/Mission1_3.png");
    EXPECT_EQ(RenderSettings::lightIntensity, 0.75f) << "the scene's own light";
    EXPECT_FALSE(RenderSettings::fog);
}

}  // namespace
