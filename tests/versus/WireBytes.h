#pragma once
// Expected message bytes, written out by hand in the layer's byte forms (independently of
// NetWriter, so a change of a byte form shows up as a failing test).
#include <bit>
#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <vector>

struct WireBytes {
    std::vector<std::uint8_t> bytes;

    WireBytes& U8(std::initializer_list<int> values) {
        for (int v : values) bytes.push_back(static_cast<std::uint8_t>(v));
        return *this;
    }
    WireBytes& I16(int v) { return U8({v & 0xFF, (v >> 8) & 0xFF}); }
    WireBytes& Packed(std::uint32_t v) {
        do {
            std::uint8_t b = v & 0x7F;
            v >>= 7;
            bytes.push_back(v ? (b | 0x80) : b);
        } while (v);
        return *this;
    }
    WireBytes& F32(float f) {
        const auto u = std::bit_cast<std::uint32_t>(f);
        return U8({int(u & 0xFF), int((u >> 8) & 0xFF), int((u >> 16) & 0xFF), int(u >> 24)});
    }
    WireBytes& Vec(float x, float y, float z) { return F32(x).F32(y).F32(z); }
    WireBytes& Four(float a, float b, float c, float d) { return F32(a).F32(b).F32(c).F32(d); }
    WireBytes& Str(std::string_view s) {
        Packed(static_cast<std::uint32_t>(s.size()));
        for (char c : s) bytes.push_back(static_cast<std::uint8_t>(c));
        return *this;
    }
    WireBytes& Bool(bool b) { return U8({b ? 1 : 0}); }

    // A game message: length slot (bytes after it), kind, packed id, network id, arguments.
    static std::vector<std::uint8_t> Message(int kind, std::uint32_t id, std::uint32_t netId,
                                             const WireBytes& arguments) {
        WireBytes m;
        m.I16(0).I16(kind).Packed(id).Packed(netId);
        m.bytes.insert(m.bytes.end(), arguments.bytes.begin(), arguments.bytes.end());
        const int length = static_cast<int>(m.bytes.size()) - 2;
        m.bytes[0] = static_cast<std::uint8_t>(length & 0xFF);
        m.bytes[1] = static_cast<std::uint8_t>(length >> 8);
        return m.bytes;
    }
};
