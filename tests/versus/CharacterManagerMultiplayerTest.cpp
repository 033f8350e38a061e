// The army manager in the versus scene as it ships: gold, deploys on the own half, the bomb,
// the box and the kill labels, on the host with a joining player that has no network peer.
#include <vector>

#include "tests/versus/VersusSceneFixture.h"
#include "platform/render/Camera.h"
#include "versus/DeployRules.h"

using namespace platform;

namespace {

class VersusArmy : public VersusSceneFixture {
protected:
    // A unit of one side, made and spawned by the server as a deploy would.
    static GameObject* UnitAt(const char* tag, Vec3 at) {
        GameObject* unit = NetManager::Instantiate(
            {"Versus/Units/Knight", Resources::Load("Versus/Units/Knight")}, at, Quat::Identity());
        NetManager::Spawn(unit);
        unit->transform().SetPosition(at);  // where the crowd put it, exactly
        unit->tag = tag;
        return unit;
    }
    static float LivesOf(GameObject* unit) { return unit->GetComponent<CharacterMultiplayer>()->lives; }
};

TEST_F(VersusArmy, GoldTicksUpToTheCap) {
    HostWithJoiner();
    CharacterManagerMultiplayer* army = Army(HostPlayer());
    army->gold = 95;
    army->addGold = 10;
    army->AddGold();
    EXPECT_FLOAT_EQ(army->gold, 100);
    army->AddGold();
    EXPECT_FLOAT_EQ(army->gold, 100);
}

// The own-half rule with the player object on either side of the middle: beyond 2 from the
// middle line on the own side deploys, nearer on the own side warns, exactly at 2 does neither.
TEST_F(VersusArmy, DeployOnTheOwnHalfOnly) {
    struct Case {
        float playerX, pointX;
        bool allowed;
    };
    const Case rule[] = {{-80, -2.5f, true}, {-80, -1, false}, {-80, -2, false}, {-80, 5, false},
                         {80, 2.5f, true},   {80, 1, false},   {80, 2, false},   {0, 10, false}};
    for (const auto& c : rule) {
        SCOPED_TRACE(std::to_string(c.playerX) + " " + std::to_string(c.pointX));
        EXPECT_EQ(versus::DeployAllowedAt(true, c.playerX, c.pointX), c.allowed);
        EXPECT_TRUE(versus::DeployAllowedAt(false, c.playerX, c.pointX));
    }

    HostWithJoiner();
    CharacterManagerMultiplayer* army = Army(HostPlayer());
    struct Tap {
        float x;
        int units;
        bool warning;
    };
    const Tap taps[] = {{-2.5f, 1, false}, {-1, 0, true}, {-2, 0, false}};
    for (const auto& t : taps) {
        SCOPED_TRACE(t.x);
        army->gold = 100;
        const auto before = Units(versus::kPlayer1Unit).size();
        army->Tap(*Ground(), {t.x, 0, 0}, false);
        Frames(1);
        EXPECT_EQ(Units(versus::kPlayer1Unit).size() - before, static_cast<std::size_t>(t.units));
        EXPECT_EQ(Shown("Unit deploy warning 2"), t.warning);
        EXPECT_FALSE(Shown("Unit deploy warning 1"));
        Frames(70);  // the warning's second is over
    }
}

TEST_F(VersusArmy, AHostDeployIsPaidForTaggedAndColoured) {
    HostWithJoiner();
    CharacterManagerMultiplayer* army = Army(HostPlayer());
    army->gold = 25;
    army->selectUnit(1);  // the archer, 15
    army->Tap(*Ground(), {-30, 0, 4}, false);
    EXPECT_FLOAT_EQ(army->gold, 10);
    Frames(1);
    const auto units = Units(versus::kPlayer1Unit);
    ASSERT_EQ(units.size(), 1u);
    auto* unit = units[0]->GetComponent<CharacterMultiplayer>();
    EXPECT_EQ(unit->unitType, "Archer");
    EXPECT_EQ(unit->attackTag, versus::kPlayer2Unit);
    EXPECT_EQ(unit->attackCastleTag, versus::kPlayer2Castle);
    EXPECT_EQ(unit->healthBarFill->GetComponent<Image>()->color, Color(1, 0, 0, 1));
    EXPECT_EQ(units[0]->GetComponent<NetIdentity>()->OwnerConnection(), 0);
}

// A tap that cannot pay shows the warning for 2 s; a second tap meanwhile does not extend it.
TEST_F(VersusArmy, GoldWarningIsNotExtended) {
    HostWithJoiner();
    CharacterManagerMultiplayer* army = Army(HostPlayer());
    army->gold = 9;
    army->addGold = 0;
    army->Tap(*Ground(), {-30, 0, 0}, false);
    Frames(1);
    EXPECT_TRUE(Shown("gold warning"));
    Frames(90);
    army->Tap(*Ground(), {-30, 0, 0}, false);
    Frames(35);
    EXPECT_FALSE(Shown("gold warning"));
    EXPECT_TRUE(Units(versus::kPlayer1Unit).empty());
}

// The bomb kills the other side's units within half its range and no unit of its own side.
TEST_F(VersusArmy, BombRadiusAndSides) {
    HostWithJoiner();
    CharacterManagerMultiplayer* host = Army(HostPlayer());
    const float half = host->BombRange * 0.5f;
    const Vec3 at{10, 0, 0};
    struct Placed {
        const char* tag;
        float offset;
        GameObject* unit;
    };
    std::vector<Placed> placed = {
        {versus::kPlayer2Unit, half - 0.1f, nullptr}, {versus::kPlayer2Unit, half, nullptr},
        {versus::kPlayer2Unit, half + 0.1f, nullptr}, {versus::kPlayer1Unit, 0.5f, nullptr},
        {versus::kPlayer1Unit, half - 0.1f, nullptr}};
    auto place = [&] {
        for (auto& p : placed) p.unit = UnitAt(p.tag, {at.x, 0, at.z + p.offset});
    };
    place();
    host->placeBomb();
    host->Tap(*Ground(), at, false);
    EXPECT_FALSE(host->bombArmed);
    EXPECT_FLOAT_EQ(host->bombCharge, 0);
    const bool hostKills[] = {true, true, false, false, false};
    for (std::size_t i = 0; i < placed.size(); ++i) {
        SCOPED_TRACE("host bomb, unit " + std::to_string(i));
        EXPECT_EQ(LivesOf(placed[i].unit) == 0, hostKills[i]);
    }
    for (auto& p : placed) World::Destroy(p.unit);
    Frames(1);

    // The joining player's bomb, on a full charge, kills only the host's units.
    place();
    CharacterManagerMultiplayer* joiner = Army(JoinerPlayer());
    Frames(static_cast<int>(60 / joiner->bombLoadingSpeed) + 10);
    for (auto& p : placed) p.unit->GetComponent<CharacterMultiplayer>()->lives = 100;
    joiner->CmdSpawnExplosion(at);
    const bool joinerKills[] = {false, false, false, true, true};
    for (std::size_t i = 0; i < placed.size(); ++i) {
        SCOPED_TRACE("joiner bomb, unit " + std::to_string(i));
        EXPECT_EQ(LivesOf(placed[i].unit) == 0, joinerKills[i]);
    }
}

TEST_F(VersusArmy, ArmedBombOverTheInterfaceIsDisarmedAndKeepsItsCharge) {
    HostWithJoiner();
    CharacterManagerMultiplayer* army = Army(HostPlayer());
    army->bombCharge = 1;
    army->placeBomb();
    army->Tap(*Ground(), {-20, 0, 0}, true);
    EXPECT_FALSE(army->bombArmed);
    EXPECT_FLOAT_EQ(army->bombCharge, 1);
    army->placeBomb();
    army->Tap(*HostPlayer()->FindChild("0"), {-80, 3, 0}, false);  // any collider will do
    EXPECT_FALSE(army->bombArmed);
    EXPECT_FLOAT_EQ(army->bombCharge, 0);
}

TEST_F(VersusArmy, SelectionBoxRectangleAndSelection) {
    HostWithJoiner();
    CharacterManagerMultiplayer* army = Army(HostPlayer());
    army->selectionStart = {100, 200};
    army->selectionEnd = {300, 50};
    const Rect box = army->SelectionRect(800);
    EXPECT_EQ(box, (Rect{100, 600, 200, 150}));

    GameObject* inside = UnitAt(versus::kPlayer1Unit, {-40, 0, 0});
    GameObject* outside = UnitAt(versus::kPlayer1Unit, {-40, 0, 30});
    Frames(1);
    const Vec3 p = Camera::Main()->WorldToScreenPoint(inside->transform().Position());
    const float h = static_cast<float>(Screen::Height());
    army->selectionStart = {p.x - 5, p.y - 5};
    army->selectionEnd = {p.x + 5, p.y + 5};
    army->ApplySelectionBox(h);
    EXPECT_TRUE(inside->GetComponent<CharacterMultiplayer>()->selected);
    EXPECT_FALSE(outside->GetComponent<CharacterMultiplayer>()->selected);
}

// Both machines count every death; each shows a label only for the enemy's units.
TEST_F(VersusArmy, KillsAreCountedAndLabelled) {
    HostWithJoiner();
    CharacterManagerMultiplayer* host = Army(HostPlayer());
    host->RpcEnemyUnitKilled(versus::kPlayer2Unit, "Archer");
    host->RpcEnemyUnitKilled(versus::kPlayer1Unit, "Giant");
    host->RpcEnemyUnitKilled("Untagged", "Knight");
    EXPECT_EQ(host->player1kills, 1);
    EXPECT_EQ(host->player2kills, 1);
    GameObject* list = Named("Kills list");
    ASSERT_EQ(list->Children().size(), 1u);
    EXPECT_EQ(list->Children()[0]->GetComponentInChildren<platform::Text>(true)->text,
              "ENEMY ARCHER KILLED");
}

// A unit killed on the server reports itself once, on the host's manager, and is gone.
TEST_F(VersusArmy, ADeathOnTheServerIsReportedOnce) {
    HostWithJoiner();
    GameObject* unit = UnitAt(versus::kPlayer2Unit, {20, 0, 0});
    auto* character = unit->GetComponent<CharacterMultiplayer>();
    character->attackTag = versus::kPlayer1Unit;
    character->attackCastleTag = versus::kPlayer1Castle;
    const std::uint32_t id = unit->GetComponent<NetIdentity>()->NetId();
    Frames(2);
    character->lives = 0.5f;
    Frames(3);
    EXPECT_EQ(NetManager::FindLocalObject(id), nullptr);
    EXPECT_EQ(Army(HostPlayer())->player1kills, 1);
    EXPECT_EQ(Army(JoinerPlayer())->player1kills, 0);  // the call travels on the host's object
}

}  // namespace
