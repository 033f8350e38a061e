// The match controller in the versus scene as it ships, hosted here with a joining player that
// has no network peer.
#include <cstdint>
#include <vector>

#include "battle/Castle.h"
#include "platform/render/Camera.h"
#include "platform/render/Render.h"
#include "tests/versus/VersusSceneFixture.h"

using namespace platform;

namespace {

class VersusMatch : public VersusSceneFixture {
protected:
    static std::vector<Castle*> CastleParts(GameObject* player) {
        std::vector<Castle*> parts;
        for (const Ref<GameObject>& child : player->Children()) {
            if (GameObject* c = child.Get()) {
                if (auto* castle = c->GetComponent<Castle>()) parts.push_back(castle);
            }
        }
        return parts;
    }
    static std::string TextOf(const char* name) {
        GameObject* object = Named(name);
        auto* text = object ? object->GetComponentInChildren<platform::Text>(true) : nullptr;
        return text ? text->text : "<none>";
    }
    static float FillOf(const char* name) { return Named(name)->GetComponent<Image>()->fillAmount; }
};

TEST_F(VersusMatch, TimeStandsStillUntilBothAreInThenTheConnectionPanelFades) {
    ASSERT_TRUE(NetManager::StartHost(0));
    Frames(30);
    EXPECT_EQ(Time::TimeScale(), 0);
    EXPECT_TRUE(Shown("Connection"));
    EXPECT_TRUE(Shown("Network overlay"));
    NetManager::AttachTestClient();
    Frames(2);
    EXPECT_EQ(Time::TimeScale(), 1);
    EXPECT_FALSE(Shown("Network overlay"));
    Frames(60);  // fade speed 1.5: gone within 0.7 s
    EXPECT_FALSE(Shown("Connection"));
    EXPECT_GT(Match(HostPlayer())->battleTime, 0.9f);
}

TEST_F(VersusMatch, SidesTagsAndFlagColours) {
    HostWithJoiner();
    for (Castle* part : CastleParts(HostPlayer())) {
        EXPECT_EQ(part->gameObject()->tag, versus::kPlayer1Castle);
    }
    for (Castle* part : CastleParts(JoinerPlayer())) {
        EXPECT_EQ(part->gameObject()->tag, versus::kPlayer2Castle);
    }
    EXPECT_TRUE(Army(HostPlayer())->host);
    EXPECT_FALSE(Army(JoinerPlayer())->host);
    auto clothColour = [](const char* flag) {
        return Named(flag)->FindChild("Cloth")->GetComponent<BoxVisual>()->color;
    };
    EXPECT_EQ(clothColour("Left flag"), Color(1, 0, 0, 1));
    EXPECT_EQ(clothColour("Right flag"), Color(0, 0, 1, 1));
    // Turned to their sides: the host's castle stands behind it, on the far left.
    EXPECT_LT(CastleParts(HostPlayer()).back()->transform().Position().x, -80);
    EXPECT_GT(CastleParts(JoinerPlayer()).back()->transform().Position().x, 80);
}

// Each bar is measured against its own side's start total, taken once that side is tagged: the
// joining player's castle is stronger here, and its bar starts full all the same.
TEST_F(VersusMatch, EachBarUsesItsOwnStartTotal) {
    ASSERT_TRUE(NetManager::StartHost(0));
    Frames(2);
    NetManager::AttachTestClient();
    for (Castle* part : CastleParts(JoinerPlayer())) part->lives *= 2;
    Frames(5);
    EXPECT_FLOAT_EQ(FillOf("Left castle strength bar"), 1);
    EXPECT_FLOAT_EQ(FillOf("Right castle strength bar"), 1);
    float total = 0;
    for (Castle* part : CastleParts(JoinerPlayer())) {
        total += part->lives;
        part->lives *= 0.75f;
    }
    Frames(1);
    EXPECT_NEAR(FillOf("Right castle strength bar"), 0.75f, 1e-4f);
    EXPECT_EQ(TextOf("Right castle strength text"), std::to_string(static_cast<int>(total * 0.75f)));
}

struct EndCase {
    const char* name;
    bool host;  // which player's machine shows it
    float player1Castle, player2Castle, duration;
    int player1Kills, player2Kills;
    const char* title;
    Color colour;
    const char* enemies;
    const char* allies;
    const char* duration_;
};

const Color kDefeat{0.9f, 0.2f, 0.2f, 0.95f};
const Color kVictory{0, 0.7f, 0.8f, 0.95f};

TEST_F(VersusMatch, EndOfBattleOnEitherMachine) {
    const EndCase cases[] = {
        {"host wins", true, 900, 0, 83.04f, 3, 5, "VICTORY", kVictory, "3", "5", "83.0s"},
        {"joiner loses", false, 900, 0, 83.04f, 3, 5, "DEFEAT", kDefeat, "5", "3", "83.0s"},
        {"host loses", true, 0, 37.9f, 5, 0, 2, "DEFEAT", kDefeat, "0", "2", "5.0s"},
        {"joiner wins", false, 0, 37.9f, 5, 0, 2, "VICTORY", kVictory, "2", "0", "5.0s"},
        {"both gone: host", true, 0, 0, 12.25f, 1, 1, "DEFEAT", kDefeat, "1", "1", "12.2s"},
        {"both gone: joiner", false, 0, 0, 12.25f, 1, 1, "DEFEAT", kDefeat, "1", "1", "12.2s"},
    };
    HostWithJoiner();
    GameManagerMultiplayer* match = Match(HostPlayer());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameManagerMultiplayer::battleEnded = false;
        Army(HostPlayer())->host = c.host;
        match->endBattle(c.player1Castle, c.player2Castle, c.duration, c.player1Kills, c.player2Kills);
        EXPECT_TRUE(GameManagerMultiplayer::battleEnded);
        EXPECT_TRUE(Shown("Battle result"));
        EXPECT_EQ(TextOf("result title"), c.title);
        EXPECT_EQ(Named("Battle result")->GetComponent<Image>()->color, c.colour);
        EXPECT_EQ(TextOf("killed enemies"), c.enemies);
        EXPECT_EQ(TextOf("killed allies"), c.allies);
        EXPECT_EQ(TextOf("duration"), c.duration_);
    }
}

TEST_F(VersusMatch, ARepeatedEndChangesNothing) {
    HostWithJoiner();
    GameManagerMultiplayer* match = Match(HostPlayer());
    match->endBattle(100, 0, 20, 4, 1);
    match->endBattle(0, 100, 99, 7, 7);
    EXPECT_EQ(TextOf("result title"), "VICTORY");
    EXPECT_EQ(TextOf("duration"), "20.0s");
    EXPECT_EQ(TextOf("killed enemies"), "4");
}

// The host tells every machine once, although the castle stays gone for every later frame;
// then the result fades in, time freezes and the host stops hosting.
TEST_F(VersusMatch, HostEndsTheBattleOnceWhenACastleIsGone) {
    int endMessages = 0;
    NetManager::SetOutgoingTap([&](int, const std::vector<std::uint8_t>& bytes) {
        const std::uint8_t id[] = {0xbe, 0xaf, 0xff, 0xcd, 0x08};  // RpcEndBattle, packed
        if (bytes.size() > 9 && bytes[2] == 2 && std::equal(id, id + 5, bytes.begin() + 4)) {
            ++endMessages;
        }
    });
    HostWithJoiner();
    for (Castle* part : CastleParts(JoinerPlayer())) part->lives = 0;
    Frames(10);
    EXPECT_EQ(endMessages, 1);
    EXPECT_TRUE(GameManagerMultiplayer::battleEnded);
    EXPECT_EQ(TextOf("result title"), "VICTORY");
    Frames(60);
    EXPECT_EQ(Time::TimeScale(), 0);
    EXPECT_FALSE(NetManager::IsServerActive());
    EXPECT_EQ(endMessages, 1);
}

// The result goes to this machine's own controller, also when the main camera is not on a
// player object or there is none.
TEST_F(VersusMatch, EndOfBattleFindsTheLocalControllerWithoutItsCamera) {
    HostWithJoiner();
    GameManagerMultiplayer* other = Match(JoinerPlayer());
    Match(HostPlayer())->cam->SetActive(false);
    GameObject* stray = World::CreateObject("Stray camera");
    stray->tag = "MainCamera";
    stray->AddComponent<Camera>();
    ASSERT_EQ(Camera::Main()->gameObject(), stray);
    other->RpcEndBattle(0, 50, 10, 0, 2);
    EXPECT_TRUE(GameManagerMultiplayer::battleEnded);
    EXPECT_EQ(TextOf("result title"), "DEFEAT");
    World::Destroy(stray);
    Frames(1);
    ASSERT_EQ(Camera::Main(), nullptr);
    GameManagerMultiplayer::battleEnded = false;
    other->RpcEndBattle(50, 0, 10, 0, 2);
    EXPECT_EQ(TextOf("result title"), "VICTORY");
}

// A player who left leaves the other frozen: it is told so, with the way back to the overlay.
TEST_F(VersusMatch, TheOneWhoStaysIsToldTheOtherLeftAndCanGoBack) {
    HostWithJoiner();
    EXPECT_FALSE(Shown("Opponent left"));
    World::Destroy(JoinerPlayer());
    Frames(2);
    EXPECT_EQ(Time::TimeScale(), 0);
    EXPECT_TRUE(Shown("Opponent left"));
    EXPECT_NE(TextOf("Opponent left text").find("left the battle"), std::string::npos);
    ASSERT_TRUE(UI::Click(*Named("Opponent left")->FindChild("Back button")));
    Frames(2);
    EXPECT_FALSE(NetManager::IsServerActive());
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Versus");
    EXPECT_TRUE(Shown("Network overlay"));
    EXPECT_FALSE(Shown("Opponent left"));
}

}  // namespace
