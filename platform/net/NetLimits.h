#pragma once
// Sizes and rates of the network layer. A conforming peer stays far below every one of them:
// they exist so that a modified peer cannot make us allocate, loop or flood without bound.
#include <cstddef>
#include <cstdint>

namespace platform::net {

// Bumped whenever a byte form or a message of the layer changes.
constexpr std::uint32_t kProtocolVersion = 1;

// One message, header included. The length slot is a signed 16-bit integer, so never more
// than 32767; the game's largest message (a spawn with its initial state) is far smaller.
constexpr std::size_t kMaxMessageBytes = 4096;
// A string's UTF-8 bytes; tags, unit kinds and template paths are a few dozen.
constexpr std::size_t kMaxStringBytes = 256;
// Networked components on one spawned object.
constexpr std::size_t kMaxComponentsPerObject = 32;

// Messages and bytes a remote client may send per second, with a burst of the same size. A
// move order to 200 selected units is 200 commands in one frame; archers shoot about twice a
// second each.
constexpr double kClientMessagesPerSecond = 4000;
constexpr double kClientBytesPerSecond = 512 * 1024;

// What ENet may hold for one peer before it gives up on it.
constexpr std::size_t kMaxPacketBytes = 64 * 1024;
constexpr std::size_t kMaxWaitingBytes = 1024 * 1024;

// A peer that acknowledges nothing for this long is gone (both ends notice within 5 s).
constexpr std::uint32_t kTimeoutMinimumMs = 2000;
constexpr std::uint32_t kTimeoutMaximumMs = 4000;
constexpr std::uint32_t kPingIntervalMs = 250;

}  // namespace platform::net
