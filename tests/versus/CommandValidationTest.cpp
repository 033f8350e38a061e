// The host checks every command of the joining player: a player who plays by the rules is
// never refused, and a forged command changes nothing on the host.
#include <cmath>
#include <functional>
#include <limits>
#include <vector>

#include "tests/versus/VersusSceneFixture.h"
#include "tests/versus/WireBytes.h"
#include "versus/ArcherMultiplayer.h"

using namespace platform;

namespace {

// Builds raw network messages as the joining player's machine would send them, feeds them straight
// into the host, and judges the outcome by the host's log and state. One test keeps its own gold
// and bomb charge beside the host's and expects no refusal. The other runs a table of forged
// messages, each in a newly loaded scene, and compares a snapshot of the host taken before and
// after. Both depend on Begin, which sets the connection and the player id that the senders use.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// The members are public because the lambdas in the table of forged commands drive the fixture
// from outside the class.
class VersusValidation : public VersusSceneFixture {
public:
    // The joiner's id is read last, since its player object comes with the attached client. A
    // failed ASSERT_TRUE here leaves only Begin, not the test that called it.
    void Begin() {
        ASSERT_TRUE(NetManager::StartHost(0));
        Frames(2);
        joiner = NetManager::AttachTestClient();
        Frames(1);
        joinerId = JoinerPlayer()->GetComponent<NetIdentity>()->NetId();
    }
    // Kind 5 carries a command and kind 2 a remote call. Deploy and Bomb ignore the returned
    // value, so their tests have to look at the log or the host's state.
    bool Send(int kind, std::uint32_t id, std::uint32_t netId, const WireBytes& args) {
        const auto bytes = WireBytes::Message(kind, id, netId, args);
        return NetManager::ReceiveForTest(joiner, bytes.data(), bytes.size());
    }
    // The index is unsigned so that a case can put any 32-bit value on the wire: 0xFFFFFFFF is
    // what -1 looks like there.
    void Deploy(Vec3 at, std::uint32_t index) {
        WireBytes args;
        args.Vec(at.x, at.y, at.z).Packed(index);
        Send(5, CharacterManagerMultiplayer::kCmdSpawnUnit, joinerId, args);
    }
    void Bomb(Vec3 at) {
        WireBytes args;
        args.Vec(at.x, at.y, at.z);
        Send(5, CharacterManagerMultiplayer::kCmdSpawnExplosion, joinerId, args);
    }
    // rfind with position 0 matches only at the start of a line, so "Refused" further along in a
    // message does not count.
    static int Refusals(const LogCapture& log) {
        int n = 0;
        for (const auto& line : log.Lines()) n += line.rfind("Refused", 0) == 0;
        return n;
    }

    std::uint32_t joinerId = 0;
    using VersusSceneFixture::joiner;
};

// The joining player's own machine, as the rules run it: income from its own start, a tick
// ahead of the host at worst, and a deploy as soon as it can pay, a bomb as soon as it is full.
TEST_F(VersusValidation, APlayerWhoSpendsEverythingIsNeverRefused) {
    Begin();
    CharacterManagerMultiplayer* rules = Army(JoinerPlayer());
    const float lead = 0.9f * rules->addGoldTime;
    float gold = rules->gold;
    float charge = 0;
    // Puts the player's income ahead of the host's by 0.9 of a tick. With an addGoldTime of 1, for
    // example, the first income would come at 0.1 instead of 1.
    float nextTick = 1 - lead;
    int deploys = 0;
    int bombs = 0;
    // Capturing starts after Begin, so lines logged during setup cannot upset the counts at the
    // end.
    LogCapture log;
    float t = 0;
    for (int frame = 0; frame < 60 * 60; ++frame) {
        World::Step(Time::kFixedDelta);
        t += Time::kFixedDelta;
        charge = std::min(1.0f, charge + Time::kFixedDelta * rules->bombLoadingSpeed);
        // A loop rather than an if, so that no income is lost should more than one tick fall due
        // within a single step.
        while (t >= nextTick) {
            gold = std::min(gold + static_cast<float>(rules->addGold), rules->maxGold);
            nextTick += rules->addGoldTime;
        }
        const int index = deploys % 3;
        const float price = static_cast<float>(rules->PriceOf(index));
        if (gold >= price) {
            // The spots stay on the joiner's half: x runs from 20 to 52 in steps of 8 and z from
            // -20 to 20 in steps of 5.
            Deploy({20.0f + static_cast<float>(deploys % 5) * 8, 0, -20.0f + static_cast<float>(deploys % 9) * 5},
                   static_cast<std::uint32_t>(index));
            // Only this local purse is charged. The host keeps its own ledger, and the test is
            // about the two staying close enough.
            gold -= price;
            ++deploys;
        }
        // Half a step of tolerance: a rounded sum that ends just below 1 still counts as full,
        // instead of waiting one more frame.
        if (charge + Time::kFixedDelta * rules->bombLoadingSpeed * 0.5f >= 1) {
            Bomb({-40, 0, 0});
            charge = 0;
            ++bombs;
        }
    }
    EXPECT_EQ(Refusals(log), 0) << (Refusals(log) ? log.Lines()[0] : "");
    EXPECT_GT(deploys, 8);  // 40 gold and 3 a second, for 60 s
    EXPECT_GE(bombs, 2);
    int bombLines = 0, deployLines = 0;
    for (const auto& line : log.Lines()) {
        bombLines += line.rfind("CmdSpawnExplosion", 0) == 0;
        deployLines += line.rfind("CmdSpawnUnit", 0) == 0;
    }
    // No refusal is not enough, as a command could also vanish unnoticed. The handlers log their
    // own name, so one line per command sent shows that it ran.
    EXPECT_EQ(deployLines, deploys);
    EXPECT_EQ(bombLines, bombs);
}

// What the host has, which no forged command may change.
struct HostState {
    std::size_t player1Units, player2Units;
    int player1Kills, player2Kills;
    bool battleEnded;
    float ledgerGold;
    // Lives of the host's units only, compared exactly and in order, so a bomb that went off among
    // them would show.
    std::vector<float> lives;
    bool operator==(const HostState&) const = default;
};

struct Abuse {
    const char* name;
    std::function<void(VersusValidation&, GameObject* hostUnit, GameObject* ownUnit)> send;
    int newUnits;  // the joining player's units that may come of it
};

TEST_F(VersusValidation, ForgedCommandsAreRefusedAndChangeNothing) {
    const Abuse abuses[] = {
        {"troop past the list", [](auto& v, auto*, auto*) { v.Deploy({30, 0, 0}, 3); }, 0},
        {"troop -1", [](auto& v, auto*, auto*) { v.Deploy({30, 0, 0}, 0xFFFFFFFFu); }, 0},
        {"huge troop index", [](auto& v, auto*, auto*) { v.Deploy({30, 0, 0}, 0x80000000u); }, 0},
        {"NaN position", [](auto& v, auto*, auto*) { v.Deploy({kNaN, 0, 0}, 0); }, 0},
        {"infinite position", [](auto& v, auto*, auto*) { v.Deploy({kInf, 0, 0}, 0); }, 0},
        {"off the battle ground", [](auto& v, auto*, auto*) { v.Deploy({30, 0, 400}, 0); }, 0},
        {"in the air", [](auto& v, auto*, auto*) { v.Deploy({30, 40, 0}, 0); }, 0},
        {"on the host's half", [](auto& v, auto*, auto*) { v.Deploy({-30, 0, 0}, 0); }, 0},
        {"on the middle line", [](auto& v, auto*, auto*) { v.Deploy({1, 0, 0}, 0); }, 0},
        // 30 gold left after the first knight.
        {"a giant it cannot pay", [](auto& v, auto*, auto*) {
             // Three tries in the same frame: with 30 gold left, none of them may produce a unit.
             for (int i = 0; i < 3; ++i) v.Deploy({30, 0, static_cast<float>(i)}, 2);
         }, 0},
        {"a flood of knights", [](auto& v, auto*, auto*) {
             // A knight costs 10 of the 40 starting gold, so the remaining 30 pays for exactly 3
             // of these 50 orders.
             for (int i = 0; i < 50; ++i) v.Deploy({40, 0, static_cast<float>(i % 20)}, 0);
         }, 3},
        {"bomb without a charge", [](auto& v, auto*, auto*) { v.Bomb({-30, 0, 0}); }, 0},
        {"NaN bomb", [](auto& v, auto*, auto*) { v.Bomb({kNaN, kNaN, kNaN}); }, 0},
        {"forged kill report", [](auto& v, auto*, auto*) {
             WireBytes args;
             args.Str("Player 1 unit").Str("Giant");
             v.Send(5, CharacterManagerMultiplayer::kCmdEnemyUnitKilled, v.joinerId, args);
         }, 0},
        {"moving the host's unit", [](auto& v, GameObject* host, auto*) {
             WireBytes args;
             // The spot itself is harmless; what makes the order wrong is that the unit belongs to
             // the host.
             args.Vec(10, 0, 10);
             v.Send(5, CharacterMultiplayer::kCmdGoToClickedPosition,
                    host->GetComponent<NetIdentity>()->NetId(), args);
         }, 0},
        {"the host's archer shooting", [](auto& v, GameObject* host, auto*) {
             WireBytes args;
             args.Four(0, 0, 0, 1);
             v.Send(5, ArcherMultiplayer::kCmdShoot, host->GetComponent<NetIdentity>()->NetId(), args);
         }, 0},
        {"own unit ordered off the ground", [](auto& v, auto*, GameObject* own) {
             WireBytes args;
             // Here the joiner owns the unit, so the ownership check passes and the position alone
             // must get the order refused.
             args.Vec(kNaN, 0, 0);
             v.Send(5, CharacterMultiplayer::kCmdGoToClickedPosition,
                    own->GetComponent<NetIdentity>()->NetId(), args);
         }, 0},
        {"forged end of battle", [](auto& v, auto*, auto*) {
             WireBytes args;
             // Read as an end of battle, this says castle 1 has 0 left and castle 2 has 100, a win
             // for the joiner.
             args.F32(0).F32(100).F32(1).Packed(0).Packed(9);
             v.Send(2, GameManagerMultiplayer::kRpcEndBattle, 1, args);
         }, 0},
        {"forged tags on the host's unit", [](auto& v, GameObject* host, auto*) {
             WireBytes args;
             // Names the host's unit as the one to retag to the joiner's side, which the tag check
             // after the send would notice.
             args.Packed(host->GetComponent<NetIdentity>()->NetId()).Str("Player 2 unit")
                 .Str("Player 1 unit").Str("Player 1 castle").Four(0, 0, 1, 1);
             v.Send(2, CharacterManagerMultiplayer::kRpcAddTags, v.joinerId, args);
         }, 0},
        {"unknown command", [](auto& v, auto*, auto*) {
             v.Send(5, 0x12345678u, v.joinerId, WireBytes().Vec(30, 0, 0));
         }, 0},
    };
    for (const auto& abuse : abuses) {
        SCOPED_TRACE(abuse.name);
        // Starting over for each case keeps spent gold, units and a battle already ended from
        // leaking into the next one.
        World::Clear();
        NetManager::Stop();
        SceneManager::LoadSceneNow("Versus");
        Frames(1);
        Begin();
        // One unit of each side: the host's archer and one the joining player owns.
        CharacterManagerMultiplayer* host = Army(HostPlayer());
        host->gold = 100;
        host->selectUnit(1);
        host->Tap(*Ground(), {-30, 0, 0}, false);
        // Uses up 10 of the joiner's gold, which the amounts in the table count on.
        Deploy({30, 0, 0}, 0);
        Frames(2);
        ASSERT_EQ(Units(versus::kPlayer1Unit).size(), 1u);
        ASSERT_EQ(Units(versus::kPlayer2Unit).size(), 1u);
        GameObject* hostUnit = Units(versus::kPlayer1Unit)[0];
        GameObject* ownUnit = Units(versus::kPlayer2Unit)[0];
        auto state = [&] {
            // Positional initialisation: the values must stay in the order of HostState's fields,
            // with the empty lives filled in below.
            HostState s{Units(versus::kPlayer1Unit).size(), Units(versus::kPlayer2Unit).size(),
                        host->player1kills, host->player2kills, GameManagerMultiplayer::battleEnded,
                        Army(JoinerPlayer())->Ledger().Gold(), {}};
            for (GameObject* u : Units(versus::kPlayer1Unit)) {
                s.lives.push_back(u->GetComponent<CharacterMultiplayer>()->lives);
            }
            return s;
        };
        const HostState before = state();
        // Created after the setup commands, so their lines cannot satisfy the check that something
        // was logged.
        LogCapture log;
        abuse.send(*this, hostUnit, ownUnit);
        Frames(1);
        HostState after = state();
        // The count must match exactly, so too few units fail as well. Afterwards it is levelled,
        // so that the comparison below covers the remaining fields.
        EXPECT_EQ(after.player2Units, before.player2Units + abuse.newUnits);
        after.player2Units = before.player2Units;
        after.ledgerGold = before.ledgerGold;  // paid for the units it may make
        EXPECT_EQ(after, before);
        EXPECT_FALSE(hostUnit->GetComponent<CharacterMultiplayer>()->goingToClickedPos);
        EXPECT_EQ(hostUnit->tag, versus::kPlayer1Unit);
        EXPECT_FALSE(ownUnit->GetComponent<CharacterMultiplayer>()->goingToClickedPos);
        EXPECT_FALSE(log.Lines().empty());  // every refusal says so
    }
}

}  // namespace
