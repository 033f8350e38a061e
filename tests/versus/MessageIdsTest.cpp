/*
 * Pins the numeric ids of the versus network messages, so that both ends of a connection agree on
 * them. A table pairs each message text with its expected id, kind and class. One test recomputes
 * the hash from the text and then looks the id up in the registry, which RegisterVersusTypes must
 * fill beforehand. The others fix the hash rule on small inputs and show that the class name takes
 * part in the id.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/net/NetRegistry.h"
#include "versus/ArcherMultiplayer.h"
#include "versus/CharacterManagerMultiplayer.h"
#include "versus/CharacterMultiplayer.h"
#include "versus/GameManagerMultiplayer.h"
#include "versus/MessageIds.h"
#include "versus/VersusTypes.h"

using platform::NetMessageKind;
using platform::NetRegistry;

namespace {

struct IdCase {
    // The text is class name, then Cmd or Rpc, then method name, joined by colons; a change to any
    // part gives a different hash.
    const char16_t* text;
    std::uint32_t id;
    NetMessageKind kind;
    const char* className;
};

// The ids are written out as literals, so a change to the hash rule or to a text fails here even
// if sender and receiver still agree with each other.
const IdCase kIds[] = {
    {u"CharacterManagerMultiplayer:Cmd:CmdSpawnUnit", 0xa546aaa9, NetMessageKind::Command,
     "CharacterManagerMultiplayer"},
    {u"CharacterManagerMultiplayer:Cmd:CmdSpawnExplosion", 0x24325110, NetMessageKind::Command,
     "CharacterManagerMultiplayer"},
    {u"CharacterManagerMultiplayer:Cmd:CmdEnemyUnitKilled", 0x93460c53, NetMessageKind::Command,
     "CharacterManagerMultiplayer"},
    {u"CharacterManagerMultiplayer:Rpc:RpcAddTags", 0xf92bc14e, NetMessageKind::RemoteCall,
     "CharacterManagerMultiplayer"},
    {u"CharacterManagerMultiplayer:Rpc:RpcEnemyUnitKilled", 0x483d01bd,
     NetMessageKind::RemoteCall, "CharacterManagerMultiplayer"},
    {u"GameManagerMultiplayer:Rpc:RpcEndBattle", 0x89bfd7be, NetMessageKind::RemoteCall,
     "GameManagerMultiplayer"},
    {u"CharacterMultiplayer:Cmd:CmdGoToClickedPosition", 0xfebf2bdc, NetMessageKind::Command,
     "CharacterMultiplayer"},
    {u"CharacterMultiplayer:Rpc:RpcSetCurrentTarget", 0x9dbbb3ef, NetMessageKind::RemoteCall,
     "CharacterMultiplayer"},
    {u"CharacterMultiplayer:Rpc:RpcSetClosestCastle", 0x787c6036, NetMessageKind::RemoteCall,
     "CharacterMultiplayer"},
    {u"CharacterMultiplayer:Rpc:RpcChangeDestination", 0x1a010e57, NetMessageKind::RemoteCall,
     "CharacterMultiplayer"},
    {u"CharacterMultiplayer:Rpc:RpcSetAnimation", 0x8401fd89, NetMessageKind::RemoteCall,
     "CharacterMultiplayer"},
    {u"CharacterMultiplayer:Rpc:RpcResumeAgent", 0xdffd49b1, NetMessageKind::RemoteCall,
     "CharacterMultiplayer"},
    {u"ArcherMultiplayer:Cmd:CmdShoot", 0xba843668, NetMessageKind::Command, "ArcherMultiplayer"},
    {u"ArcherMultiplayer:Rpc:RpcAssignArrow", 0x6305924d, NetMessageKind::RemoteCall,
     "ArcherMultiplayer"},
};

TEST(VersusMessageIds, HashRuleGivesTheKnownValue) {
    // Each character is added to 31 times the sum so far, starting at 0: 97 * 31 + 98 = 3105, then
    // 3105 * 31 + 99 = 96354.
    EXPECT_EQ(MessageHash(u"abc"), 96354u);
    EXPECT_EQ(MessageHash(u""), 0u);
}

// Each id is the hash of its text, and the layer holds it for the right class and kind.
TEST(VersusMessageIds, EveryIdComesFromItsTextAndIsRegistered) {
    RegisterVersusTypes();
    for (const auto& c : kIds) {
        std::string name(c.className);
        SCOPED_TRACE(name + " " + std::to_string(c.id));
        EXPECT_EQ(MessageHash(c.text), c.id);
        const auto* entry = NetRegistry::Find(c.kind, c.id);
        // Stops the whole test on a missing entry, since the next line dereferences it.
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->className, c.className);
        // Ids are per kind: a command id is no remote call and the other way round.
        const auto other = c.kind == NetMessageKind::Command ? NetMessageKind::RemoteCall
                                                             : NetMessageKind::Command;
        EXPECT_EQ(NetRegistry::Find(other, c.id), nullptr);
    }
}

TEST(VersusMessageIds, RenamingAClassChangesItsIds) {
    EXPECT_NE(MessageHash(u"ArcherMultiplayer2:Cmd:CmdShoot"), ArcherMultiplayer::kCmdShoot);
}

}  // namespace
