/*
 * Appends values to a growing byte buffer in the layer's wire format. The composite writers are
 * built from WriteFloat, WritePackedUInt32 and WriteBytes, so the byte layout is decided in a few
 * places. An oversized string or an out-of-range patch sets the failed flag, which stays set until
 * Clear, while later writes still append.
 */
#include "platform/net/NetWriter.h"

#include <bit>
#include <cstring>

#include "platform/net/NetIdentity.h"
#include "platform/net/NetLimits.h"

namespace platform {

void NetWriter::WriteInt16(std::int16_t value) {
    const auto bits = static_cast<std::uint16_t>(value);
    _bytes.push_back(static_cast<std::uint8_t>(bits & 0xFF));
    _bytes.push_back(static_cast<std::uint8_t>(bits >> 8));
}

void NetWriter::WritePackedUInt32(std::uint32_t value) {
    // 300 is written as AC 02: the low seven bits, 2C, with the continuation bit set, then the
    // remaining 2. Testing at the end lets zero still produce one byte.
    do {
        std::uint8_t byte = value & 0x7F;
        value >>= 7;
        if (value != 0) byte |= 0x80;
        _bytes.push_back(byte);
    } while (value != 0);
}

void NetWriter::WriteFloat(float value) {
    const auto bits = std::bit_cast<std::uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8) {
        _bytes.push_back(static_cast<std::uint8_t>((bits >> shift) & 0xFF));
    }
}

void NetWriter::WriteBool(bool value) { _bytes.push_back(value ? 1 : 0); }

void NetWriter::WriteString(std::string_view text) {
    // Checked before the length goes out, so a refused string leaves no partial bytes behind.
    if (text.size() > net::kMaxStringBytes) {
        _failed = true;
        return;
    }
    WritePackedUInt32(static_cast<std::uint32_t>(text.size()));
    WriteBytes(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

void NetWriter::WriteNetId(std::uint32_t netId) { WritePackedUInt32(netId); }

void NetWriter::WriteVector3(Vec3 value) {
    WriteFloat(value.x);
    WriteFloat(value.y);
    WriteFloat(value.z);
}

void NetWriter::WriteQuaternion(Quat value) {
    WriteFloat(value.x);
    WriteFloat(value.y);
    WriteFloat(value.z);
    WriteFloat(value.w);
}

void NetWriter::WriteColor(Color value) {
    WriteFloat(value.r);
    WriteFloat(value.g);
    WriteFloat(value.b);
    WriteFloat(value.a);
}

void NetWriter::WriteGameObject(const GameObject* object) {
    const NetIdentity* identity = object ? object->GetComponent<NetIdentity>() : nullptr;
    WriteNetId(identity ? identity->NetId() : 0);
}

void NetWriter::WriteBytes(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return;
    const std::size_t at = _bytes.size();
    // Growing may move the buffer, so data must not point into this writer's own bytes.
    _bytes.resize(at + size);
    std::memcpy(_bytes.data() + at, data, size);
}

void NetWriter::PatchInt16(std::size_t offset, std::int16_t value) {
    // Both bytes must already exist: with 10 bytes written, 8 is the last valid offset.
    if (offset + 2 > _bytes.size()) {
        _failed = true;
        return;
    }
    const auto bits = static_cast<std::uint16_t>(value);
    _bytes[offset] = static_cast<std::uint8_t>(bits & 0xFF);
    _bytes[offset + 1] = static_cast<std::uint8_t>(bits >> 8);
}

void NetWriter::Clear() {
    _bytes.clear();
    _failed = false;
}

}  // namespace platform
