/*
 * Guards the sending and receiving of versus messages by asking NetManager whether the needed
 * side, client or server, is active on this machine. The four checks share one helper that logs
 * the error and hands the answer back, so a caller can test and report in one call. The Text
 * overloads format received values for log lines.
 */
#include "versus/MessageSides.h"

#include <cstdio>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/net/NetManager.h"

using platform::Log;
using platform::NetManager;

namespace versus {
namespace {

// The text is put together only on failure, so a passing check builds no strings.
bool Check(bool active, std::string_view before, std::string_view name, std::string_view after) {
    if (!active) Log::Error(std::string(before) + std::string(name) + std::string(after));
    return active;
}

std::string Numbers(std::initializer_list<float> values) {
    std::string text = "(";
    for (float v : values) {
        char number[32];
        std::snprintf(number, sizeof number, "%g", static_cast<double>(v));
        // A size above 1 means a number already follows the bracket, so {1, 0.5} becomes "(1,
        // 0.5)" with no leading comma.
        if (text.size() > 1) text += ", ";
        text += number;
    }
    return text + ")";
}

}  // namespace

bool CanSendCommand(std::string_view name) {
    return Check(NetManager::IsClientActive(), "Command function ", name, " called on server.");
}

bool CanSendRemoteCall(std::string_view name) {
    return Check(NetManager::IsServerActive(), "RPC Function ", name, " called on client.");
}

bool CanReceiveCommand(std::string_view name) {
    return Check(NetManager::IsServerActive(), "Command ", name, " called on client.");
}

bool CanReceiveRemoteCall(std::string_view name) {
    return Check(NetManager::IsClientActive(), "RPC ", name, " called on server.");
}

std::string Text(platform::Vec3 v) { return Numbers({v.x, v.y, v.z}); }
std::string Text(platform::Quat q) { return Numbers({q.x, q.y, q.z, q.w}); }
std::string Text(platform::Color c) { return Numbers({c.r, c.g, c.b, c.a}); }
std::string Text(const platform::GameObject* object) { return object ? object->name : "none"; }

}  // namespace versus
