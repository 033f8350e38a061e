/*
 * Pins the bytes that CharacterMultiplayer writes for its three synced fields, and checks that a
 * second instance reads the same values back. The expected bytes are assembled separately with
 * WireBytes, so a mistake shared by writer and reader still shows. Updates carry a dirty word and
 * only the marked fields, while an initial state carries all three fields and no word. The last
 * test covers how the setters mark the bits.
 */
#include <gtest/gtest.h>

#include "platform/net/NetReader.h"
#include "platform/net/NetWriter.h"
#include "tests/versus/WireBytes.h"
#include "versus/CharacterMultiplayer.h"

using namespace platform;

namespace {

const Vec3 kClicked(1, 2, 3);
const Vec3 kTarget(4, 5, 6);

// Assigns the fields directly, not through the Network setters, so no bit gets marked and each
// test picks its own dirty word.
void Fill(CharacterMultiplayer& unit) {
    unit.clickedPosition = kClicked;
    unit.currentTargetPosition = kTarget;
    unit.goingToClickedPos = true;
}

// For every dirty word 0..7: D once, directly before the first value, then the values in bit
// order; D alone (and nothing reported) when none of the bits is set.
TEST(VersusCharacterSync, UpdateLayoutForEveryDirtyWord) {
    for (std::uint32_t dirty = 0; dirty < 8; ++dirty) {
        SCOPED_TRACE(dirty);
        CharacterMultiplayer unit;
        Fill(unit);
        unit.SetDirtyBit(dirty);
        NetWriter writer;
        const bool wrote = unit.OnSerialize(writer, false);
        WireBytes expected;
        // The word is written even when it is 0. For 5 (1 + 4) the bytes are the packed 5, the
        // clicked position and the bool, with no target between them.
        expected.Packed(dirty);
        if (dirty & 1) expected.Vec(1, 2, 3);
        if (dirty & 2) expected.Vec(4, 5, 6);
        if (dirty & 4) expected.Bool(true);
        EXPECT_EQ(writer.Bytes(), expected.bytes);
        EXPECT_EQ(wrote, dirty != 0);

        CharacterMultiplayer copy;
        NetReader reader(writer.Bytes().data(), writer.Size());
        copy.OnDeserialize(reader, false);
        EXPECT_TRUE(reader.Complete("update"));
        // A field whose bit is clear must keep the new unit's default, although the sender held
        // another value.
        EXPECT_EQ(copy.clickedPosition, (dirty & 1) ? kClicked : Vec3());
        EXPECT_EQ(copy.currentTargetPosition, (dirty & 2) ? kTarget : Vec3());
        EXPECT_EQ(copy.goingToClickedPos, (dirty & 4) != 0);
        // Reading sets the fields directly: the copy marks nothing dirty.
        EXPECT_EQ(copy.SyncVarDirtyBits(), 0u);
    }
}

TEST(VersusCharacterSync, DirtyBitsOutsideTheThreeTravelInTheWordOnly) {
    CharacterMultiplayer unit;
    Fill(unit);
    // 8 | 2 is 10: the whole word is sent, but only bit 2 has a value behind it, so just the
    // target follows.
    unit.SetDirtyBit(8 | 2);
    NetWriter writer;
    EXPECT_TRUE(unit.OnSerialize(writer, false));
    EXPECT_EQ(writer.Bytes(), WireBytes().Packed(10).Vec(4, 5, 6).bytes);
}

TEST(VersusCharacterSync, InitialStateHasNoMask) {
    CharacterMultiplayer unit;
    Fill(unit);
    NetWriter writer;
    // No bit was marked here, yet everything is written and the call returns true.
    EXPECT_TRUE(unit.OnSerialize(writer, true));
    EXPECT_EQ(writer.Bytes(), WireBytes().Vec(1, 2, 3).Vec(4, 5, 6).Bool(true).bytes);
    CharacterMultiplayer copy;
    NetReader reader(writer.Bytes().data(), writer.Size());
    // The flag must match the one used for writing, because the bytes do not say which of the two
    // layouts they have.
    copy.OnDeserialize(reader, true);
    EXPECT_TRUE(reader.Complete("initial state"));
    EXPECT_EQ(copy.clickedPosition, kClicked);
    EXPECT_EQ(copy.currentTargetPosition, kTarget);
    EXPECT_TRUE(copy.goingToClickedPos);
    EXPECT_EQ(copy.SyncVarDirtyBits(), 0u);
}

TEST(VersusCharacterSync, SettersMarkOnlyOnChange) {
    CharacterMultiplayer unit;
    // A new unit already holds these values, so setting them again marks nothing.
    unit.NetworkclickedPosition(Vec3());
    unit.NetworkgoingToClickedPos(false);
    EXPECT_EQ(unit.SyncVarDirtyBits(), 0u);
    unit.NetworkcurrentTargetPosition(kTarget);
    EXPECT_EQ(unit.SyncVarDirtyBits(), 2u);
    EXPECT_EQ(unit.currentTargetPosition, kTarget);
    unit.NetworkgoingToClickedPos(true);
    unit.NetworkclickedPosition(kClicked);
    // The target's 2 is still pending, and 4 and 1 join it: 2 + 4 + 1 = 7.
    EXPECT_EQ(unit.SyncVarDirtyBits(), 7u);
    // Clearing drops the bits but keeps the values, so setting the same position again is no
    // change.
    unit.ClearAllDirtyBits();
    unit.NetworkclickedPosition(kClicked);
    EXPECT_EQ(unit.SyncVarDirtyBits(), 0u);
}

}  // namespace
