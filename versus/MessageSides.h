#pragma once
// The side checks of the versus messages, with the error lines the game writes when a
// message is sent or received on the wrong machine (the message is then neither sent nor
// applied), and the small helpers their bodies share.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/Math.h"

namespace platform {
class GameObject;
}

namespace versus {

// Sending a command needs an active client: "Command function <name> called on server."
bool CanSendCommand(std::string_view name);
// Sending a remote call needs an active server: "RPC Function <name> called on client."
bool CanSendRemoteCall(std::string_view name);
// Receiving a command needs an active server: "Command <name> called on client."
bool CanReceiveCommand(std::string_view name);
// Receiving a remote call needs an active client: "RPC <name> called on server."
bool CanReceiveRemoteCall(std::string_view name);

// The game's signed values travel as their unsigned 32-bit pattern (-1 is 0xFFFFFFFF).
constexpr std::uint32_t ToWire(int value) { return static_cast<std::uint32_t>(value); }
constexpr int FromWire(std::uint32_t value) { return static_cast<int>(value); }

// Texts of the values a message body received, for its log line.
std::string Text(platform::Vec3 v);
std::string Text(platform::Quat q);
std::string Text(platform::Color c);
std::string Text(const platform::GameObject* object);

}  // namespace versus
