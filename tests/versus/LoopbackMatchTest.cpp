// A versus match between two real processes over 127.0.0.1, both in the versus scene as it
// ships: this test hosts, a forked copy of it joins. The port is the one the host's socket got
// from the system, handed to the joiner through a pipe. Each side waits for the other's step
// before its own, so the story runs in order: deploy, move order, a death, the bomb, the end.
#include <chrono>

#include "battle/Castle.h"
#include "platform/animation/Animation.h"
#include "tests/versus/JoinerProcesses.h"
#include "tests/versus/VersusSceneFixture.h"
#include "versus/MatchPlayers.h"

using namespace platform;

namespace {

using Clock = std::chrono::steady_clock;

GameObject* FirstUnit(const char* tag) {
    const auto units = World::FindGameObjectsWithTag(tag);
    return units.empty() ? nullptr : units[0];
}

CharacterMultiplayer* Character(GameObject* unit) {
    return unit ? unit->GetComponent<CharacterMultiplayer>() : nullptr;
}

std::string TextOf(const char* name) {
    GameObject* object = Named(name);
    auto* text = object ? object->GetComponentInChildren<platform::Text>(true) : nullptr;
    return text ? text->text : "";
}

void DropBomb(CharacterManagerMultiplayer& army, Vec3 at) {
    army.bombCharge = 1;
    army.placeBomb();
    army.Tap(*Named("Battle ground"), {at.x, 0, at.z}, false);
}

const Vec3 kOrderPoint{20, 0, 25};

// The joining player's side; the number says which step failed.
int PlayAsJoiner(std::uint16_t port) {
    World::Clear();
    SceneManager::LoadSceneNow("Versus");
    if (!NetManager::StartClient("127.0.0.1", port)) return 1;
    if (!RunUntil([] { return versus::BothPlayersPresent() && versus::LocalArmy(); }, 5)) return 2;
    CharacterManagerMultiplayer* army = versus::LocalArmy();
    GameObject* hostPlayer = NetManager::FindLocalObject(1);
    if (!RunUntil([] { return Time::TimeScale() == 1; }, 3)) return 3;
    army->bombLoadingSpeed = 1;  // the host charges this player's bomb as fast

    // Deploy a knight on our half: it exists here, owned by us, with our side's tags.
    army->selectUnit(0);
    army->Tap(*Named("Battle ground"), {30, 0, 5}, false);
    if (!RunUntil([] { return Character(FirstUnit(versus::kPlayer2Unit)); }, 3)) return 4;
    GameObject* own = FirstUnit(versus::kPlayer2Unit);
    CharacterMultiplayer* unit = Character(own);
    if (!own->GetComponent<NetIdentity>()->HasAuthority()) return 5;
    if (unit->attackTag != versus::kPlayer1Unit ||
        !(unit->healthBarFill->GetComponent<Image>()->color == Color(0, 0, 1, 1))) {
        return 6;
    }

    // A move order: the server's variables reach our copy, and later the order's end.
    unit->selected = true;
    unit->CallCmdGoToClickedPosition(kOrderPoint);
    if (!RunUntil([&] {
            return unit->goingToClickedPos && unit->clickedPosition == kOrderPoint &&
                   unit->destination == versus::kMoveOrder;
        }, 3)) {
        return 7;
    }
    // Our copy of the unit walks there too, not only the host's.
    if (!RunUntil([&] {
            const auto* animator = own->GetComponentInChildren<Animator>(true);
            return animator && animator->CurrentStateName() == "Walking";
        }, 3)) {
        return 15;
    }
    if (!RunUntil([&] { return !unit->goingToClickedPos; }, 20)) return 8;

    // The host bombs our knight: its death is counted here too.
    CharacterManagerMultiplayer* hostArmy = hostPlayer->GetComponent<CharacterManagerMultiplayer>();
    if (!RunUntil([&] { return !FirstUnit(versus::kPlayer2Unit) && hostArmy->player1kills == 1; },
                  10)) {
        return 9;
    }

    // Our bomb on the host's unit.
    if (!RunUntil([] { return FirstUnit(versus::kPlayer1Unit) != nullptr; }, 5)) return 10;
    if (!RunUntil([&] { return army->bombCharge >= 1; }, 3)) return 11;
    DropBomb(*army, FirstUnit(versus::kPlayer1Unit)->transform().Position());
    if (!RunUntil([&] { return !FirstUnit(versus::kPlayer1Unit) && hostArmy->player2kills == 1; },
                  5)) {
        return 12;
    }

    // The host ends the battle: our castle is gone.
    if (!RunUntil([] { return GameManagerMultiplayer::battleEnded; }, 5)) return 13;
    if (TextOf("result title") != "DEFEAT" || TextOf("killed enemies") != "1" ||
        TextOf("killed allies") != "1") {
        return 14;
    }
    return 0;
}

class VersusLoopbackMatch : public VersusSceneFixture {
protected:
    void TearDown() override {
        _joiners.KillAll();
        VersusSceneFixture::TearDown();
    }

    pid_t Joiner(const std::function<int(std::uint16_t)>& body) { return _joiners.Start(body); }

    void Host() {
        ASSERT_TRUE(NetManager::StartHost(0));
        _joiners.TellPort(NetManager::Port());
    }

    int WaitFor(pid_t pid, double seconds) { return _joiners.WaitFor(pid, seconds); }

    JoinerProcesses _joiners;
};

TEST_F(VersusLoopbackMatch, AWholeMatchOnBothMachines) {
    const pid_t joiner = Joiner(&PlayAsJoiner);
    Host();
    ASSERT_TRUE(RunUntil([] { return JoinerPlayer() != nullptr; }, 5));
    CharacterManagerMultiplayer* joinerArmy = Army(JoinerPlayer());
    joinerArmy->bombLoadingSpeed = 1;
    CharacterManagerMultiplayer* army = Army(HostPlayer());

    // The joiner's knight: made here, owned by the joiner, with the Player 2 tags and colour.
    ASSERT_TRUE(RunUntil([] { return FirstUnit(versus::kPlayer2Unit) != nullptr; }, 8));
    GameObject* theirs = FirstUnit(versus::kPlayer2Unit);
    EXPECT_EQ(theirs->GetComponent<NetIdentity>()->OwnerConnection(),
              JoinerPlayer()->GetComponent<NetIdentity>()->OwnerConnection());
    EXPECT_GT(theirs->GetComponent<NetIdentity>()->OwnerConnection(), 0);
    CharacterMultiplayer* unit = Character(theirs);
    EXPECT_EQ(unit->attackCastleTag, versus::kPlayer1Castle);
    EXPECT_EQ(unit->healthBarFill->GetComponent<Image>()->color, Color(0, 0, 1, 1));

    // Its move order runs here, and ends here, once it stands at the point.
    ASSERT_TRUE(RunUntil([&] { return unit->goingToClickedPos; }, 5));
    ASSERT_TRUE(RunUntil([&] { return !unit->goingToClickedPos; }, 20));
    EXPECT_LT(Vec3::Distance(theirs->transform().Position(), kOrderPoint), 4);

    // Our bomb kills it; the death is counted.
    DropBomb(*army, theirs->transform().Position());
    ASSERT_TRUE(RunUntil([] { return FirstUnit(versus::kPlayer2Unit) == nullptr; }, 3));
    EXPECT_EQ(army->player1kills, 1);
    EXPECT_EQ(Named("Kills list")->Children().size(), 1u);

    // Our knight, for the joiner's bomb.
    army->gold = 100;
    army->selectUnit(0);
    army->Tap(*Ground(), {-40, 0, 0}, false);
    ASSERT_TRUE(RunUntil([&] { return army->player2kills == 1; }, 10));
    EXPECT_EQ(FirstUnit(versus::kPlayer1Unit), nullptr);

    // The joiner's castle falls: the end on both machines.
    for (const Ref<GameObject>& part : JoinerPlayer()->Children()) {
        if (auto* castle = part.Get() ? part->GetComponent<Castle>() : nullptr) castle->lives = 0;
    }
    ASSERT_TRUE(RunUntil([] { return GameManagerMultiplayer::battleEnded; }, 3));
    EXPECT_EQ(TextOf("result title"), "VICTORY");
    EXPECT_EQ(WaitFor(joiner, 10), 0);
}

// A joiner killed outright: the host sees that the other player left within 5 s.
TEST_F(VersusLoopbackMatch, AKilledJoinerIsNoticedWithinFiveSeconds) {
    const pid_t joiner = Joiner([](std::uint16_t port) {
        World::Clear();
        SceneManager::LoadSceneNow("Versus");
        if (!NetManager::StartClient("127.0.0.1", port)) return 1;
        RunUntil([] { return false; }, 30);
        return 0;
    });
    Host();
    ASSERT_TRUE(RunUntil([] { return versus::BothPlayersPresent(); }, 5));
    Frames(30);
    EXPECT_FALSE(Shown("Opponent left"));
    _joiners.Kill(joiner);
    const auto killed = Clock::now();
    ASSERT_TRUE(RunUntil([] { return Shown("Opponent left"); }, 8));
    EXPECT_LE(std::chrono::duration<double>(Clock::now() - killed).count(), 5.0);
    EXPECT_EQ(Time::TimeScale(), 0);
}

}  // namespace
