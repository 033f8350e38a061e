// Messages a modified peer could send: each is dropped with a log line and changes nothing.
#include <functional>

#include "platform/core/World.h"
#include "tests/versus/VersusNetFixture.h"
#include "tests/versus/WireBytes.h"

using namespace platform;

namespace {

using Bytes = std::vector<std::uint8_t>;

// Builds messages that are wrong in one chosen way and checks that the receiving side rejects
// them, logs a line starting with "Dropped" and runs no handler. One table goes to a host from its
// joiner, another to a joiner from its host, and a last test sends a state that breaks off
// halfway. For the joiner's side the test first hosts by itself, records the spawn messages, then
// restarts as a client and replays them. Targets are written as plain network ids, so they depend
// on the spawn order in the setup.
Bytes Cmd(std::uint32_t id, std::uint32_t netId, const WireBytes& args) {
    return WireBytes::Message(5, id, netId, args);
}
Bytes Rpc(std::uint32_t id, std::uint32_t netId, const WireBytes& args) {
    return WireBytes::Message(2, id, netId, args);
}
// The first two bytes hold the length, low byte first, and do not count themselves: a 4-byte
// message has length 2. A length of -1 becomes FF FF. The message must have at least two bytes.
Bytes WithLength(Bytes b, int length) {
    b[0] = static_cast<std::uint8_t>(length & 0xFF);
    b[1] = static_cast<std::uint8_t>((length >> 8) & 0xFF);
    return b;
}
// The length is set again after the cut, so the message gets past the length check and the missing
// argument bytes are what must be caught. drop may not exceed the size.
Bytes Truncated(Bytes b, std::size_t drop) {
    b.resize(b.size() - drop);
    return WithLength(b, static_cast<int>(b.size()) - 2);
}
// Here too the length matches the new size, which leaves the surplus bytes after the last argument
// as the only fault.
Bytes Appended(Bytes b, std::initializer_list<int> extra) {
    for (int e : extra) b.push_back(static_cast<std::uint8_t>(e));
    return WithLength(b, static_cast<int>(b.size()) - 2);
}

struct Forged {
    const char* name;
    Bytes bytes;
};

class VersusForgedMessages : public VersusNetFixture {
protected:
    // Host player 1, joiner player 2 (owned by the joiner), archer 3 (the host's), archer 4
    // (the joiner's).
    int HostWithJoiner() {
        UsePlayerTemplate();
        // EXPECT_TRUE because ASSERT_TRUE returns without a value and cannot be used in a function
        // that returns int.
        EXPECT_TRUE(NetManager::StartHost(0));
        const int joiner = NetManager::AttachTestClient();
        // The host's archer has to come before the joiner's: the cases address them as 3 and 4,
        // and swapping the calls would swap who owns which.
        SpawnArcher(-1);
        SpawnArcher(joiner);
        return joiner;
    }
};

TEST_F(VersusForgedMessages, HostDropsWhatTheJoinerMayNotSend) {
    const auto spawnUnit = CharacterManagerMultiplayer::kCmdSpawnUnit;
    const auto goTo = CharacterMultiplayer::kCmdGoToClickedPosition;
    // Well formed and addressed to the joiner's own player, so a case derived from it is wrong
    // only in what that case changes.
    const Bytes good = Cmd(spawnUnit, 2, WireBytes().Vec(1, 2, 3).Packed(0));
    WireBytes longText;
    // The prefix states the true length of 300, so the string is consistent in itself and only its
    // size can be objected to.
    longText.Packed(300);
    for (int i = 0; i < 300; ++i) longText.U8({'a'});
    // In the packed integers each byte carries 7 bits and its top bit means that more follow. FF
    // FF FF FF 7F therefore holds 35 set bits, too many for 32; five times 80 never ends; 80 00
    // spends two bytes on a zero that fits in one. In the UTF-8 case, C3 needs a continuation byte
    // and 28 is none.
    const Forged cases[] = {
        {"empty", {}},
        {"shorter than a header", {0x01, 0x00, 0x05}},
        {"length slot too small", WithLength(good, 3)},
        {"length slot too large", WithLength(good, 200)},
        {"negative length slot", WithLength(good, -1)},
        {"truncated argument", Truncated(good, 1)},
        {"trailing bytes", Appended(good, {0})},
        {"packed integer overflow",
         Cmd(spawnUnit, 2, WireBytes().Vec(1, 2, 3).U8({0xff, 0xff, 0xff, 0xff, 0x7f}))},
        {"packed integer without end",
         Cmd(spawnUnit, 2, WireBytes().Vec(1, 2, 3).U8({0x80, 0x80, 0x80, 0x80, 0x80}))},
        {"overlong packed integer", Cmd(spawnUnit, 2, WireBytes().Vec(1, 2, 3).U8({0x80, 0x00}))},
        {"not finite float", Cmd(spawnUnit, 2, WireBytes().F32(NAN).F32(2).F32(3).Packed(0))},
        {"infinite float", Cmd(goTo, 4, WireBytes().F32(INFINITY).F32(0).F32(0))},
        {"oversized string",
         Cmd(CharacterManagerMultiplayer::kCmdEnemyUnitKilled, 2, WireBytes(longText).Str("x"))},
        {"string not UTF-8",
         Cmd(CharacterManagerMultiplayer::kCmdEnemyUnitKilled, 2,
             WireBytes().Packed(2).U8({0xc3, 0x28}).Str("x"))},
        {"unknown command id", Cmd(0x12345678, 2, WireBytes())},
        {"unknown network id", Cmd(spawnUnit, 99, WireBytes().Vec(1, 2, 3).Packed(0))},
        {"command for the host's player", Cmd(spawnUnit, 1, WireBytes().Vec(1, 2, 3).Packed(0))},
        {"command for the host's unit", Cmd(goTo, 3, WireBytes().Vec(1, 2, 3))},
        {"command for an object without the class", Cmd(goTo, 2, WireBytes().Vec(1, 2, 3))},
        {"remote call from the joiner",
         Rpc(GameManagerMultiplayer::kRpcEndBattle, 2,
             WireBytes().F32(0).F32(0).F32(0).Packed(0).Packed(0))},
        {"spawn from the joiner", WireBytes::Message(3, 0, 9, WireBytes())},
        {"destroy from the joiner", WithLength(WireBytes().I16(0).I16(1).Packed(3).bytes, 3)},
        {"second handshake", WithLength(WireBytes().I16(0).I16(30).Packed(1).Packed(0).bytes, 4)},
        {"unknown kind", WithLength(WireBytes().I16(0).I16(77).bytes, 2)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int joiner = HostWithJoiner();
        // The setup itself sends messages to the joiner. They must go, or the check that nothing
        // was sent in reply would fail.
        sent.clear();
        LogCapture log;
        EXPECT_FALSE(NetManager::ReceiveForTest(joiner, c.bytes.data(), c.bytes.size()));
        NetManager::Pump();
        ASSERT_FALSE(log.Lines().empty());
        EXPECT_TRUE(log.Lines()[0].starts_with("Dropped")) << log.Lines()[0];
        // Handlers log a line with their own name when they run, so such a line would mean the
        // message got through despite being reported as dropped.
        for (const auto& line : log.Lines()) {
            EXPECT_FALSE(line.starts_with("Cmd") || line.starts_with("Rpc")) << line;
        }
        EXPECT_TRUE(sent.empty());
        // Archer 3 is the target of the forged destroy, so it must still be there.
        EXPECT_NE(NetManager::FindLocalObject(3), nullptr);
        // Stopping and clearing gives the next case a new session, in which the ids 1 to 4 are
        // handed out again.
        NetManager::Stop();
        World::Clear();
    }
}

TEST_F(VersusForgedMessages, JoinerDropsBrokenMessagesFromTheHost) {
    const auto endBattle = GameManagerMultiplayer::kRpcEndBattle;
    const Bytes good = Rpc(endBattle, 1, WireBytes().F32(0).F32(0).F32(0).Packed(0).Packed(0));
    WireBytes badPath;
    // Id 5 is free here, as the setup only reaches 3, so the spawn cannot be turned down for a
    // taken id instead of its path.
    badPath.Packed(5).Str("../../etc/passwd").Vec(0, 0, 0).Four(0, 0, 0, 1).Packed(0).Packed(0);
    WireBytes missingTemplate;
    missingTemplate.Packed(5).Str("Versus/Nothing").Vec(0, 0, 0).Four(0, 0, 0, 1).Packed(0)
        .Packed(0);
    WireBytes wrongCount;
    // Announces one state of zero bytes for the archer template, where the case with the existing
    // id below sends two.
    wrongCount.Packed(5).Str("Versus/TestArcher").Vec(0, 0, 0).Four(0, 0, 0, 1).Packed(0)
        .Packed(1).Packed(0);
    WireBytes badVars;  // variables for archer 3 naming a component index it does not have
    // One entry, for component 9, with a size of 1 and one byte to match: the sizes agree and only
    // the index is wrong.
    badVars.Packed(3).Packed(1).Packed(9).Packed(1).U8({0});
    const Forged cases[] = {
        {"truncated remote call", Truncated(good, 1)},
        {"remote call with trailing bytes", Appended(good, {1})},
        {"unknown remote call id", Rpc(0x0badf00d, 1, WireBytes())},
        {"remote call for an unknown object", Rpc(endBattle, 77, WireBytes())},
        {"remote call for an object without the class",
         Rpc(endBattle, 3, WireBytes().F32(0).F32(0).F32(0).Packed(0).Packed(0))},
        {"command from the host", Cmd(CharacterManagerMultiplayer::kCmdSpawnUnit, 2,
                                      WireBytes().Vec(0, 0, 0).Packed(0))},
        {"spawn of a path that is not ours", [&] {
             WireBytes m;
             // The length is written as 0 first and set by WithLength once the whole body is in.
             // Kind 3 is a spawn.
             m.I16(0).I16(3);
             m.bytes.insert(m.bytes.end(), badPath.bytes.begin(), badPath.bytes.end());
             return WithLength(m.bytes, static_cast<int>(m.bytes.size()) - 2);
         }()},
        {"spawn of a missing template", [&] {
             WireBytes m;
             m.I16(0).I16(3);
             m.bytes.insert(m.bytes.end(), missingTemplate.bytes.begin(), missingTemplate.bytes.end());
             return WithLength(m.bytes, static_cast<int>(m.bytes.size()) - 2);
         }()},
        {"spawn with the wrong number of states", [&] {
             WireBytes m;
             m.I16(0).I16(3);
             m.bytes.insert(m.bytes.end(), wrongCount.bytes.begin(), wrongCount.bytes.end());
             return WithLength(m.bytes, static_cast<int>(m.bytes.size()) - 2);
         }()},
        {"spawn of an id that exists", [&] {
             WireBytes m;
             // A complete spawn apart from its id, which archer 3 already has. Its two states take
             // 0 and 25 bytes, the latter being two vectors of 12 and a bool of 1.
             m.I16(0).I16(3).Packed(3).Str("Versus/TestArcher").Vec(0, 0, 0).Four(0, 0, 0, 1)
                 .Packed(0).Packed(2).Packed(0).Packed(25);
             m.Vec(0, 0, 0).Vec(0, 0, 0).Bool(false);
             return WithLength(m.bytes, static_cast<int>(m.bytes.size()) - 2);
         }()},
        {"variables of a component it does not have", [&] {
             WireBytes m;
             m.I16(0).I16(8);
             m.bytes.insert(m.bytes.end(), badVars.bytes.begin(), badVars.bytes.end());
             return WithLength(m.bytes, static_cast<int>(m.bytes.size()) - 2);
         }()},
        {"destroy of an unknown object", WithLength(WireBytes().I16(0).I16(1).Packed(50).bytes, 3)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        UsePlayerTemplate();
        ASSERT_TRUE(NetManager::StartHost(0));
        const int joiner = NetManager::AttachTestClient();
        SpawnArcher(joiner);
        std::vector<Bytes> spawns;
        // The bytes are copied out because sent is emptied before they are replayed.
        for (const auto& m : sent) spawns.push_back(m.bytes);
        NetManager::Stop();
        World::Clear();
        // Without this, the next case would collect this case's spawn messages along with its own.
        sent.clear();
        NetManager::StartTestClient();
        // Connection 0 is the host as the client sees it. The replay must succeed, or archer 3
        // would be missing and cases aimed at it would fail for another reason.
        for (const auto& s : spawns) ASSERT_TRUE(NetManager::ReceiveForTest(0, s.data(), s.size()));
        // Counted after the replay, so a single extra root object from a forged spawn shows up
        // below.
        const std::size_t objects = World::Roots().size();
        LogCapture log;
        EXPECT_FALSE(NetManager::ReceiveForTest(0, c.bytes.data(), c.bytes.size()));
        World::Step(Time::kFixedDelta);
        ASSERT_FALSE(log.Lines().empty());
        EXPECT_TRUE(log.Lines()[0].starts_with("Dropped")) << log.Lines()[0];
        for (const auto& line : log.Lines()) EXPECT_FALSE(line.starts_with("Rpc")) << line;
        EXPECT_EQ(World::Roots().size(), objects);
        EXPECT_NE(NetManager::FindLocalObject(3), nullptr);
        NetManager::Stop();
        World::Clear();
    }
}

// A state that does not fit leaves the copy as it was, even when its first values read fine.
TEST_F(VersusForgedMessages, BrokenVariablesChangeNothing) {
    UsePlayerTemplate();
    ASSERT_TRUE(NetManager::StartHost(0));
    const int joiner = NetManager::AttachTestClient();
    SpawnArcher(joiner);
    std::vector<Bytes> spawns;
    for (const auto& m : sent) spawns.push_back(m.bytes);
    NetManager::Stop();
    World::Clear();
    NetManager::StartTestClient();
    for (const auto& s : spawns) ASSERT_TRUE(NetManager::ReceiveForTest(0, s.data(), s.size()));
    auto* unit = NetManager::FindLocalObject(3)->GetComponent<CharacterMultiplayer>();
    const auto components = NetManager::FindLocalObject(3)->GetComponents<NetComponent>();
    // The wire names a component by its place among the object's NetComponents, so the place is
    // looked up here rather than assumed.
    const auto index = static_cast<std::uint32_t>(
        std::find(components.begin(), components.end(), unit) - components.begin());
    WireBytes state;  // clicked position, then a bool of 2 for "going to clicked pos"
    // The vector is valid and comes first, so a reader that stored values as it went would already
    // have moved the clicked position to 9, 9, 9.
    state.Packed(5).Vec(9, 9, 9).U8({2});
    WireBytes m;
    // The size is the true one, 14 bytes (1 + 12 + 1), so the state is not rejected before its
    // values are read.
    m.I16(0).I16(8).Packed(3).Packed(1).Packed(index).Packed(
        static_cast<std::uint32_t>(state.bytes.size()));
    m.bytes.insert(m.bytes.end(), state.bytes.begin(), state.bytes.end());
    const Bytes bytes = WithLength(m.bytes, static_cast<int>(m.bytes.size()) - 2);
    LogCapture log;
    EXPECT_FALSE(NetManager::ReceiveForTest(0, bytes.data(), bytes.size()));
    // Still the default, which shows that the vector read before the bad bool was not kept.
    EXPECT_EQ(unit->clickedPosition, Vec3());
    // Pins down the reason, since a drop for a wrong id, index or size would leave the position
    // unchanged too.
    EXPECT_TRUE(log.Contains("bool is neither 0 nor 1"));
}

}  // namespace
