/*
 * Checks the byte forms of the network reader and writer from both ends: written values must match
 * literal bytes, and those bytes must read back as the same values. Malformed input is mostly
 * spelled out by hand and given straight to a reader. A failed read returns zero, false or an
 * empty string and leaves the reader failed, with a text in Error(). Complete() comes last,
 * because it also fails when bytes are left unread.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/net/NetLimits.h"
#include "platform/net/NetReader.h"
#include "platform/net/NetWriter.h"

using namespace platform;

namespace {

using Bytes = std::vector<std::uint8_t>;

struct PackedCase {
    std::uint32_t value;
    Bytes bytes;
};

TEST(NetByteForms, PackedIntegersAreLeb128OfAtMostFiveBytes) {
    // Seven bits go in each byte, lowest first, and 0x80 marks that more follow. 300 has low bits
    // 0x2c, written as 0xac, and 300 >> 7 leaves 0x02. Four bytes hold 28 bits, so the full 32
    // need a fifth byte carrying the last four, 0x0f.
    const PackedCase cases[] = {
        {0, {0x00}},
        {127, {0x7f}},
        {128, {0x80, 0x01}},
        {300, {0xac, 0x02}},
        {0x0fffffff, {0xff, 0xff, 0xff, 0x7f}},
        {0xffffffff, {0xff, 0xff, 0xff, 0xff, 0x0f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        NetWriter writer;
        writer.WritePackedUInt32(c.value);
        EXPECT_EQ(writer.Bytes(), c.bytes);
        NetReader reader(c.bytes.data(), c.bytes.size());
        EXPECT_EQ(reader.ReadPackedUInt32(), c.value);
        EXPECT_TRUE(reader.Complete("packed"));
    }
}

struct BadCase {
    const char* name;
    Bytes bytes;
    // A part of the expected error text, looked up with find(), so the rest of the message may
    // change freely.
    const char* why;
};

TEST(NetByteForms, BadPackedIntegersFail) {
    // In 0x1f the top set bit would land on bit 32. The pair 0x81, 0x00 decodes to 1, which one
    // byte can carry, and is refused so that each value has a single form.
    const BadCase cases[] = {
        {"empty", {}, "truncated"},
        {"no last byte", {0x80, 0x80}, "truncated"},
        {"more than 32 bits", {0xff, 0xff, 0xff, 0xff, 0x1f}, "overflows"},
        {"six bytes", {0x80, 0x80, 0x80, 0x80, 0x80, 0x00}, "overflows"},
        {"longer than needed", {0x81, 0x00}, "longer than needed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NetReader reader(c.bytes.data(), c.bytes.size());
        EXPECT_EQ(reader.ReadPackedUInt32(), 0u);
        EXPECT_TRUE(reader.Failed());
        EXPECT_NE(reader.Error().find(c.why), std::string::npos) << reader.Error();
    }
}

TEST(NetByteForms, StringsHaveALengthAUtf8BodyAndACap) {
    NetWriter writer;
    writer.WriteString("关卡");
    // The length counts bytes, not characters: two characters of three bytes each give 6.
    EXPECT_EQ(writer.Bytes(), (Bytes{6, 0xe5, 0x85, 0xb3, 0xe5, 0x8d, 0xa1}));
    NetReader reader(writer.Bytes().data(), writer.Size());
    EXPECT_EQ(reader.ReadString(), "关卡");

    NetWriter tooLong;
    tooLong.WriteString(std::string(net::kMaxStringBytes + 1, 'a'));
    EXPECT_TRUE(tooLong.Failed());

    // The length 0x81, 0x02 is 1 + 2 * 128 = 257. Its error names the cap although the body is
    // short as well, so the cap must be tested before the body.
    const BadCase cases[] = {
        {"over the cap", {0x81, 0x02, 'a'}, "longer than"},
        {"cut short", {3, 'a', 'b'}, "truncated"},
        {"stray continuation byte", {1, 0x80}, "UTF-8"},
        {"overlong slash", {2, 0xc0, 0xaf}, "UTF-8"},
        {"surrogate", {3, 0xed, 0xa0, 0x80}, "UTF-8"},
        {"cut inside a character", {2, 0xe5, 0x85}, "UTF-8"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NetReader bad(c.bytes.data(), c.bytes.size());
        EXPECT_EQ(bad.ReadString(), "");
        EXPECT_NE(bad.Error().find(c.why), std::string::npos) << bad.Error();
    }
}

TEST(NetByteForms, FloatsBoolsAndVectors) {
    NetWriter writer;
    writer.WriteInt16(-2);
    writer.WriteFloat(1.0f);
    writer.WriteBool(true);
    writer.WriteVector3({1, -2, 0.5f});
    writer.WriteNetId(0);
    EXPECT_EQ(writer.Size(), 2u + 4 + 1 + 12 + 1);
    NetReader reader(writer.Bytes().data(), writer.Size());
    EXPECT_EQ(reader.ReadInt16(), -2);
    EXPECT_EQ(reader.ReadFloat(), 1.0f);
    EXPECT_TRUE(reader.ReadBool());
    EXPECT_EQ(reader.ReadVector3(), Vec3(1, -2, 0.5f));
    EXPECT_EQ(reader.ReadGameObject(), nullptr);  // 0 is no object
    EXPECT_TRUE(reader.Complete("values"));

    for (float bad : {NAN, INFINITY, -INFINITY}) {
        NetWriter w;
        w.WriteFloat(bad);
        NetReader r(w.Bytes().data(), w.Size());
        EXPECT_EQ(r.ReadFloat(), 0.0f);
        EXPECT_TRUE(r.Failed());
    }
    // A bool byte of 2 is an error, not another way to say true.
    const Bytes two = {2};
    NetReader r(two.data(), two.size());
    EXPECT_FALSE(r.ReadBool());
    EXPECT_TRUE(r.Failed());
}

TEST(NetByteForms, AFailedReaderGivesZerosAndCompleteReportsLeftovers) {
    const Bytes bytes = {1, 2, 3};
    NetReader reader(bytes.data(), bytes.size());
    EXPECT_EQ(reader.ReadFloat(), 0.0f);
    EXPECT_EQ(reader.ReadPackedUInt32(), 0u);  // stays failed
    EXPECT_FALSE(reader.Complete("short"));

    NetReader leftover(bytes.data(), bytes.size());
    leftover.ReadBool();
    // The bool took one byte of three. Complete() itself sets the error here, as no read has
    // failed before it.
    EXPECT_FALSE(leftover.Complete("long"));
    EXPECT_NE(leftover.Error().find("2 bytes left over"), std::string::npos);
}

}  // namespace
