// What each player sees when the versus battle starts, with the player template as it ships: its
// own half up close enough to read and click the units it deploys, the middle line where the
// first clash comes, and the enemy castle off to the right; the joining player's view is the
// host's turned half round; and the free camera still takes a player to either castle.
#include <algorithm>
#include <cmath>

#include "tests/versus/VersusSceneFixture.h"
#include "interface/cameras/CamController.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/Render.h"
#include "versus/DeployRules.h"

using namespace platform;

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
// A deployed figure shorter than this on a 1280 x 720 screen is hard to see and to click.
constexpr float kMinFigurePixels = 30;
// The screen rows, from the top, that the battle interface leaves to the field: below the
// castle and gold panels, above the unit buttons.
constexpr float kFieldTop = 70;
constexpr float kFieldBottom = 578;

class VersusStartView : public VersusSceneFixture {
protected:
    void SetUp() override {
        _savedWidth = Screen::Width();
        _savedHeight = Screen::Height();
        Screen::SetSize(kWidth, kHeight);
        VersusSceneFixture::SetUp();
    }
    void TearDown() override {
        Input::Reset();
        VersusSceneFixture::TearDown();
        Screen::SetSize(_savedWidth, _savedHeight);
    }

    static Camera* ViewOf(GameObject* player) {
        GameObject* camera = player ? player->FindChild("Camera") : nullptr;
        return camera ? camera->GetComponent<Camera>() : nullptr;
    }

    // A screen point with the origin at the top, as a player (and a screen grab) counts rows.
    static Vec2 TopDown(const Camera& camera, Vec3 world) {
        const Vec3 p = camera.WorldToScreenPoint(world);
        return {p.x, kHeight - p.y};
    }
    static bool OnScreen(const Camera& camera, Vec3 world, float top = 0) {
        if (camera.WorldToScreenPoint(world).z <= 0) return false;
        const Vec2 p = TopDown(camera, world);
        return p.x >= 0 && p.x <= kWidth && p.y >= top && p.y <= kHeight;
    }

    // Where the ray through a screen point (origin at the top) meets the ground's plane.
    static bool GroundAt(const Camera& camera, float x, float yTop, Vec3* point) {
        const Ray ray = camera.ScreenPointToRay({x, kHeight - yTop});
        if (ray.direction.y >= -1e-4f) return false;
        const float t = -ray.origin.y / ray.direction.y;
        *point = ray.origin + ray.direction * t;
        return true;
    }

    // How many pixels tall a figure of the given height stands at a ground point.
    static float PixelsTall(const Camera& camera, Vec3 feet, float height) {
        return TopDown(camera, feet).y - TopDown(camera, feet + Vec3{0, height, 0}).y;
    }

    // The shortest of the player's unit kinds, each deployed the way a tap deploys it.
    float ShortestFigure() {
        CharacterManagerMultiplayer* army = Army(HostPlayer());
        float shortest = 1e9f;
        for (int kind = 0; kind < static_cast<int>(army->troops.size()); ++kind) {
            army->gold = army->maxGold;
            army->selectUnit(kind);
            const auto before = Units(versus::kPlayer1Unit);
            army->Tap(*Ground(), {-30, 0, static_cast<float>(-10 + 6 * kind)}, false);
            Frames(1);
            for (GameObject* unit : Units(versus::kPlayer1Unit)) {
                if (std::find(before.begin(), before.end(), unit) != before.end()) continue;
                auto* figure = unit->GetComponentInChildren<StickFigure>();
                if (!figure) continue;
                shortest = std::min(shortest, figure->Look().size *
                                                  figure->gameObject()->transform().LossyScale().y);
            }
        }
        return shortest;
    }

private:
    int _savedWidth = 0;
    int _savedHeight = 0;
};

}  // namespace

// Every ground point of the own half between the middle row of the screen and the unit buttons,
// where a player deploys, shows the shortest unit kind at least 30 px tall, and the centre of
// the view is on the own half; the middle of the battlefield (where the armies meet) and the
// enemy's keep are in view right of the centre, the keep clear of the top panels.
TEST_F(VersusStartView, EachPlayerSeesItsOwnHalfUpCloseAndTheEnemyCastleAhead) {
    HostWithJoiner();
    const float figure = ShortestFigure();
    ASSERT_GT(figure, 1.0f);
    ASSERT_LT(figure, 10.0f);

    struct Side {
        const char* name;
        GameObject* player;
        GameObject* enemy;
    };
    const Side sides[] = {{"host", HostPlayer(), JoinerPlayer()},
                          {"joiner", JoinerPlayer(), HostPlayer()}};
    for (const Side& side : sides) {
        SCOPED_TRACE(side.name);
        GameObject* player = side.player;
        GameObject* enemy = side.enemy;
        ASSERT_NE(player, nullptr);
        ASSERT_NE(enemy, nullptr);
        const Camera* camera = ViewOf(player);
        ASSERT_NE(camera, nullptr);
        const float playerX = player->transform().Position().x;

        Vec3 centre;
        ASSERT_TRUE(GroundAt(*camera, kWidth / 2.0f, kHeight / 2.0f, &centre));
        EXPECT_TRUE(versus::DeployAllowedAt(true, playerX, centre.x)) << centre.x;
        EXPECT_TRUE(versus::OnBattleGround(centre));

        int deployPoints = 0;
        float smallest = 1e9f;
        for (float y = kHeight / 2.0f; y <= kFieldBottom; y += 24) {
            for (float x = 0; x <= kWidth; x += 40) {
                Vec3 ground;
                if (!GroundAt(*camera, x, y, &ground) || !versus::OnBattleGround(ground) ||
                    !versus::DeployAllowedAt(true, playerX, ground.x)) {
                    continue;
                }
                ++deployPoints;
                smallest = std::min(smallest, PixelsTall(*camera, ground, figure));
            }
        }
        EXPECT_GT(deployPoints, 200) << "the lower field shows little of the own half";
        EXPECT_GE(smallest, kMinFigurePixels);

        const Vec3 middle{0, 0, 0};
        EXPECT_TRUE(OnScreen(*camera, middle, kFieldTop));
        GameObject* keep = enemy->FindChild("5");
        ASSERT_NE(keep, nullptr);
        const Vec3 keepBase = keep->transform().Position();
        EXPECT_TRUE(OnScreen(*camera, keepBase, kFieldTop)) << TopDown(*camera, keepBase).x << " "
                                                           << TopDown(*camera, keepBase).y;
        EXPECT_GT(TopDown(*camera, keepBase).x, TopDown(*camera, middle).x);
        EXPECT_GT(TopDown(*camera, middle).x, kWidth / 2.0f);
    }
}

// The joining player sits on the other side: its camera is the host's turned half round the
// middle of the battlefield, so both players see the same battle from their own side.
TEST_F(VersusStartView, TheJoinersCameraIsTheHostsTurnedHalfRound) {
    HostWithJoiner();
    ASSERT_NE(ViewOf(HostPlayer()), nullptr);
    ASSERT_NE(ViewOf(JoinerPlayer()), nullptr);
    const Transform& host = ViewOf(HostPlayer())->gameObject()->transform();
    const Transform& joiner = ViewOf(JoinerPlayer())->gameObject()->transform();
    const Vec3 h = host.Position(), j = joiner.Position();
    const Vec3 hf = host.Forward(), jf = joiner.Forward();
    EXPECT_NEAR(j.x, -h.x, 1e-3f);
    EXPECT_NEAR(j.y, h.y, 1e-3f);
    EXPECT_NEAR(j.z, -h.z, 1e-3f);
    EXPECT_NEAR(jf.x, -hf.x, 1e-4f);
    EXPECT_NEAR(jf.y, hf.y, 1e-4f);
    EXPECT_NEAR(jf.z, -hf.z, 1e-4f);
}

// The free camera has no bounds: from the start view, the pan keys bring the enemy keep to the
// middle of the screen, and panning the other way while zooming out brings the own keep into
// view, each within a few seconds at the stored pan speed.
TEST_F(VersusStartView, PanningReachesBothCastles) {
    HostWithJoiner();
    Camera* camera = Camera::Main();
    ASSERT_NE(camera, nullptr);
    ASSERT_EQ(camera, ViewOf(HostPlayer()));
    ASSERT_GT(CamController::movespeed, 0.0f);
    const Vec3 enemyKeep = JoinerPlayer()->FindChild("5")->transform().Position();
    const Vec3 ownKeep = HostPlayer()->FindChild("5")->transform().Position();
    const Vec3 start = camera->gameObject()->transform().Position();
    const Quat startRotation = camera->gameObject()->transform().Rotation();

    struct Case {
        const char* key;
        float wheel;
        Vec3 keep;
        float halfWidth;  // how near the middle column the keep must come
    };
    const Case cases[] = {{"d", 0, enemyKeep, 120}, {"a", -1, ownKeep, kWidth / 2.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        camera->gameObject()->transform().SetPosition(start);
        camera->gameObject()->transform().SetRotation(startRotation);
        Input::SetKey(c.key, true);
        bool reached = false;
        for (int frame = 0; frame < 8 * 60 && !reached; ++frame) {
            if (c.wheel != 0) Input::AddScroll(c.wheel);
            Frames(1);
            reached = OnScreen(*camera, c.keep, kFieldTop) &&
                      std::abs(TopDown(*camera, c.keep).x - kWidth / 2.0f) <= c.halfWidth;
        }
        Input::SetKey(c.key, false);
        Frames(1);
        EXPECT_TRUE(reached);
    }
}

// The first turn by the middle button goes on from the start view instead of snapping to
// another one: a press that does not move the mouse leaves the camera looking where it looked.
TEST_F(VersusStartView, AStillTurnKeepsTheStartView) {
    HostWithJoiner();
    Camera* camera = Camera::Main();
    ASSERT_NE(camera, nullptr);
    const Vec3 before = camera->gameObject()->transform().Forward();
    Input::SetMouseButton(2, true);
    Frames(3);
    Input::SetMouseButton(2, false);
    const Vec3 after = camera->gameObject()->transform().Forward();
    EXPECT_NEAR(after.x, before.x, 1e-4f);
    EXPECT_NEAR(after.y, before.y, 1e-4f);
    EXPECT_NEAR(after.z, before.z, 1e-4f);
}
