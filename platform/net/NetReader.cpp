/*
 * Decodes typed values out of a byte buffer by moving one position forward. Each typed read ends
 * up in ReadBytes, which does the bounds check, and composite values such as vectors, strings and
 * ids are built from the smaller reads. The first Fail() latches an error that turns later reads
 * into zero values, so a caller can read a whole message without testing each step. Complete()
 * then gives the verdict, counting unread bytes as a failure too.
 */
#include "platform/net/NetReader.h"

#include <bit>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/net/NetLimits.h"
#include "platform/net/NetManager.h"

namespace platform {
namespace {

// Well-formed UTF-8: no stray continuation bytes, no overlong forms, no surrogates, nothing
// above U+10FFFF. Texts end up in labels and tags, so garbage stays out.
bool IsUtf8(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        int extra = 0;
        std::uint32_t code = 0;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            extra = 1;
            code = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2;
            code = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3;
            code = c & 0x07;
        } else {
            return false;
        }
        // i + extra is the index of the sequence's last byte, so it must lie below the size before
        // the loop touches it.
        if (i + extra >= s.size()) return false;
        for (int k = 1; k <= extra; ++k) {
            const auto cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xC0) != 0x80) return false;
            code = (code << 6) | (cc & 0x3F);
        }
        // Indexed by the number of continuation bytes: C3 A9 gives (3 << 6) | 0x29 = 0xE9, at or
        // above 0x80, and passes; C0 80 gives 0 and is refused as overlong.
        static constexpr std::uint32_t kMinimum[] = {0, 0x80, 0x800, 0x10000};
        if (code < kMinimum[extra] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
            return false;
        }
        i += extra + 1;
    }
    return true;
}

}  // namespace

// The first reason wins: later failures are mostly consequences of it, and the position recorded
// is where reading stood at that moment.
void NetReader::Fail(std::string_view why) {
    if (_failed) return;
    _failed = true;
    _error = std::string(why) + " at byte " + std::to_string(_position);
}

// On failure the position stays where it was. The pointer returned aims into the caller's buffer,
// so it is valid only as long as that buffer.
const std::uint8_t* NetReader::ReadBytes(std::size_t count) {
    if (_failed) return nullptr;
    if (count > Remaining()) {
        Fail("truncated");
        return nullptr;
    }
    const std::uint8_t* at = _data + _position;
    _position += count;
    return at;
}

std::int16_t NetReader::ReadInt16() {
    const std::uint8_t* b = ReadBytes(2);
    if (!b) return 0;
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(b[0] | (b[1] << 8)));
}

// Seven bits per byte, lowest group first, high bit set while more follow: AC 02 gives 0x2C + (2
// << 7) = 300.
std::uint32_t NetReader::ReadPackedUInt32() {
    std::uint32_t value = 0;
    for (int i = 0; i < 5; ++i) {
        const std::uint8_t* b = ReadBytes(1);
        if (!b) return 0;
        // The fifth byte carries the top 4 bits only; anything more does not fit 32 bits.
        if (i == 4 && (*b & 0xF0) != 0) {
            Fail("packed integer overflows 32 bits");
            return 0;
        }
        value |= static_cast<std::uint32_t>(*b & 0x7F) << (7 * i);
        if ((*b & 0x80) == 0) {
            // A last byte of zero adds nothing, so 80 00 is refused as a long form of 0; each
            // value has exactly one accepted encoding.
            if (i > 0 && *b == 0) {
                Fail("packed integer written longer than needed");
                return 0;
            }
            return value;
        }
    }
    return value;  // unreachable: the fifth byte has no continuation bit
}

float NetReader::ReadFloat() {
    const std::uint8_t* b = ReadBytes(4);
    if (!b) return 0;
    const std::uint32_t bits = static_cast<std::uint32_t>(b[0]) |
                               (static_cast<std::uint32_t>(b[1]) << 8) |
                               (static_cast<std::uint32_t>(b[2]) << 16) |
                               (static_cast<std::uint32_t>(b[3]) << 24);
    const float value = std::bit_cast<float>(bits);
    if (!std::isfinite(value)) {
        Fail("float is not finite");
        return 0;
    }
    return value;
}

bool NetReader::ReadBool() {
    const std::uint8_t* b = ReadBytes(1);
    if (!b) return false;
    if (*b > 1) {
        Fail("bool is neither 0 nor 1");
        return false;
    }
    return *b == 1;
}

std::string NetReader::ReadString() {
    const std::uint32_t length = ReadPackedUInt32();
    if (_failed) return {};
    // Checked before any bytes are taken or copied, so a huge announced length costs no
    // allocation.
    if (length > net::kMaxStringBytes) {
        Fail("string longer than " + std::to_string(net::kMaxStringBytes) + " bytes");
        return {};
    }
    const std::uint8_t* b = ReadBytes(length);
    if (!b) return {};
    std::string text(reinterpret_cast<const char*>(b), length);
    if (!IsUtf8(text)) {
        Fail("string is not UTF-8");
        return {};
    }
    return text;
}

std::uint32_t NetReader::ReadNetId() { return ReadPackedUInt32(); }

Vec3 NetReader::ReadVector3() {
    Vec3 v;
    v.x = ReadFloat();
    v.y = ReadFloat();
    v.z = ReadFloat();
    // If any part failed, the whole vector is the default, not a mix of read and zeroed parts.
    return _failed ? Vec3() : v;
}

Quat NetReader::ReadQuaternion() {
    Quat q;
    q.x = ReadFloat();
    q.y = ReadFloat();
    q.z = ReadFloat();
    q.w = ReadFloat();
    return _failed ? Quat() : q;
}

Color NetReader::ReadColor() {
    Color c;
    c.r = ReadFloat();
    c.g = ReadFloat();
    c.b = ReadFloat();
    c.a = ReadFloat();
    return _failed ? Color() : c;
}

// Id 0 and an unknown id both give null without failing the reader, so handlers must test the
// pointer even when Complete() succeeds.
GameObject* NetReader::ReadGameObject() {
    const std::uint32_t netId = ReadNetId();
    if (_failed || netId == 0) return nullptr;
    return NetManager::FindLocalObject(netId);
}

bool NetReader::Complete(std::string_view what) {
    if (!_failed && !AtEnd()) Fail(std::to_string(Remaining()) + " bytes left over");
    if (!_failed) return true;
    Log::Warning("Dropped " + std::string(what) + ": " + _error);
    return false;
}

}  // namespace platform
