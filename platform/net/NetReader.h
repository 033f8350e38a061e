#pragma once
// Reads the byte forms of NetWriter from a message that came off the network, so from a peer
// that may lie. Every read is bounds-checked; the first bad value (truncation, a packed integer
// over 32 bits or written longer than needed, a string over the cap or not UTF-8, a float that
// is not finite, a bool that is neither 0 nor 1) marks the reader failed, and from then on
// every read gives a zero value. Callers read all their values first and apply them only
// when Complete() says the message was whole and nothing was left over.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/Math.h"

namespace platform {

class GameObject;

class NetReader {
public:
    NetReader(const std::uint8_t* data, std::size_t size) : _data(data), _size(size) {}

    std::int16_t ReadInt16();
    std::uint32_t ReadPackedUInt32();
    float ReadFloat();
    bool ReadBool();
    std::string ReadString();
    std::uint32_t ReadNetId();
    Vec3 ReadVector3();
    Quat ReadQuaternion();
    Color ReadColor();
    // The local object with the network id read, or null when no such object is known here.
    GameObject* ReadGameObject();
    // `count` raw bytes; null (and failed) when fewer remain.
    const std::uint8_t* ReadBytes(std::size_t count);

    bool Failed() const { return _failed; }
    const std::string& Error() const { return _error; }
    std::size_t Position() const { return _position; }
    std::size_t Remaining() const { return _size - _position; }
    bool AtEnd() const { return _position == _size; }
    void Fail(std::string_view why);

    // True when every read succeeded and the message has been read to its last byte.
    // Otherwise logs "Dropped <what>: <why>" as a warning and returns false.
    bool Complete(std::string_view what);

private:
    const std::uint8_t* _data;
    std::size_t _size;
    std::size_t _position = 0;
    bool _failed = false;
    std::string _error;
};

}  // namespace platform
