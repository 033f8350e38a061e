#pragma once
// The byte forms every message is written in; both peers read them back with NetReader.
//   16-bit integer: two bytes, little-endian
//   packed unsigned 32-bit integer: LEB128, 7 bits a byte, low first, at most 5 bytes
//   float: IEEE 754 single, four bytes little-endian
//   bool: one byte, 0 or 1
//   string: packed byte count, then that many bytes of UTF-8 (at most kMaxStringBytes)
//   network id: packed unsigned; 0 is no object
//   vector, rotation, colour: 3, 4 and 4 floats (x y z; x y z w; r g b a)
// A value that has no byte form (a string over the cap, a message over the size cap) marks
// the writer failed; the layer refuses to send a failed writer's message.
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"

namespace platform {

class GameObject;

class NetWriter {
public:
    void WriteInt16(std::int16_t value);
    void WritePackedUInt32(std::uint32_t value);
    void WriteFloat(float value);
    void WriteBool(bool value);
    void WriteString(std::string_view text);
    void WriteNetId(std::uint32_t netId);
    void WriteVector3(Vec3 value);
    void WriteQuaternion(Quat value);
    void WriteColor(Color value);
    // The network id of the object's identity; 0 for none or an object that is not spawned.
    void WriteGameObject(const GameObject* object);
    void WriteBytes(const std::uint8_t* data, std::size_t size);

    // Overwrites the 16-bit integer at `offset` (the layer fills in the length slot).
    void PatchInt16(std::size_t offset, std::int16_t value);

    const std::vector<std::uint8_t>& Bytes() const { return _bytes; }
    std::size_t Size() const { return _bytes.size(); }
    bool Failed() const { return _failed; }
    void Fail() { _failed = true; }
    void Clear();

private:
    std::vector<std::uint8_t> _bytes;
    bool _failed = false;
};

}  // namespace platform
