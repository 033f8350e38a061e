#pragma once
// The ids of the versus messages: the hash of "<class>:Cmd:<name>" or "<class>:Rpc:<name>",
// h := 31 * h + c over the text's UTF-16 code units from h = 0, modulo 2^32. Both peers must
// use exactly these values; renaming a class changes every id of that class.
#include <cstdint>
#include <string_view>

constexpr std::uint32_t MessageHash(std::u16string_view text) {
    std::uint32_t h = 0;
    for (char16_t c : text) h = 31u * h + static_cast<std::uint32_t>(c);
    return h;
}
