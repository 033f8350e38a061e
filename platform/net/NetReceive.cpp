// The reading side of the network manager. Everything that arrives may come from a modified
// peer: each message is read whole and checked before anything is applied, and whatever
// does not fit is dropped with a log line.
#include <algorithm>
#include <chrono>
#include <memory>

#include "platform/core/Log.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/World.h"
#include "platform/data/Resources.h"
#include "platform/net/NetComponent.h"
#include "platform/net/NetLimits.h"
#include "platform/net/NetReader.h"
#include "platform/net/NetRegistry.h"
#include "platform/net/NetSession.h"

namespace platform::net {
namespace {

std::string Who(int connection) {
    return connection == 0 ? std::string("the host") : "connection " + std::to_string(connection);
}

// Returns false so that a caller can log and reject in one statement.
bool Drop(int connection, const std::string& why) {
    Log::Warning("Dropped message from " + Who(connection) + ": " + why);
    return false;
}

std::string Hex(std::uint32_t value) {
    char text[16];
    // Ten characters and the terminator fit the buffer: 255 becomes 0x000000ff.
    std::snprintf(text, sizeof text, "0x%08x", value);
    return text;
}

// Matches the exact dynamic type, so a component of a derived class is not found under its base.
// With two components of the same class, the first in NetComponentsOf order gets the message.
NetComponent* ComponentOfType(GameObject& object, std::type_index type) {
    for (NetComponent* c : NetComponentsOf(object)) {
        if (std::type_index(typeid(*c)) == type) return c;
    }
    return nullptr;
}

// Runs the registered handler; it reads the arguments, checks that they were whole, then
// applies them. True when the message was read to its end without a fault.
bool RunHandler(const NetHandlerEntry& entry, NetComponent& component, NetReader& reader) {
    World::Dispatch(component, "network message", [&] { entry.handler(component, reader); });
    return !reader.Failed() && reader.AtEnd();
}

// Command or remote call: packed id, network id, then the handler's arguments.
bool HandleGameMessage(int connection, NetMessageKind kind, NetReader& reader) {
    NetSession& s = NetSession::Get();
    const std::uint32_t id = reader.ReadPackedUInt32();
    const std::uint32_t netId = reader.ReadNetId();
    if (reader.Failed()) return Drop(connection, reader.Error());
    const bool command = kind == NetMessageKind::Command;
    // The kind is part of the lookup, so the id is resolved as a command or as a remote call
    // according to the message that carried it.
    const NetHandlerEntry* entry = NetRegistry::Find(kind, id);
    const std::string what = (command ? "command " : "remote call ") + Hex(id);
    if (!entry) return Drop(connection, "unknown " + what);
    NetIdentity* identity = s.Find(netId);
    // An object waiting to be destroyed counts as unknown, so no handler runs on it in the
    // meantime.
    if (!identity || identity->IsDestroyPending()) {
        return Drop(connection, what + " for unknown network id " + std::to_string(netId));
    }
    GameObject& object = *identity->gameObject();
    // Only commands are tied to ownership: a client may act through objects its own connection
    // owns. Remote calls come from the server side, which may address any object.
    if (command && identity->OwnerConnection() != connection) {
        return Drop(connection, what + " for " + object.name + ", which it does not own");
    }
    NetComponent* component = ComponentOfType(object, entry->type);
    if (!component) {
        return Drop(connection, what + " for " + object.name + ", which has no " +
                                    entry->className);
    }
    return RunHandler(*entry, *component, reader);
}

// The path came from the peer and goes to Resources::Load, so only relative names from a small
// character set pass. "Props/Crate 2" is accepted; "/Props", "../Props" and "a.b" are not, a dot
// being outside the set. The cast to unsigned char matters because isalnum is undefined for
// negative values.
bool SafeTemplatePath(const std::string& path) {
    if (path.empty() || path.front() == '/' || path.find("..") != std::string::npos) return false;
    return std::all_of(path.begin(), path.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '/' || c == '_' || c == '-' ||
               c == ' ';
    });
}

// One component's serialized state. The data pointer refers to the message buffer and owns
// nothing, so a blob must not outlive the handling of its message.
struct StateBlob {
    std::uint32_t component = 0;
    const std::uint8_t* data = nullptr;
    std::size_t size = 0;
};

bool ReadBlob(NetReader& reader, StateBlob& blob) {
    const std::uint32_t size = reader.ReadPackedUInt32();
    if (reader.Failed()) return false;
    blob.data = reader.ReadBytes(size);
    blob.size = size;
    // An empty state is legal, for a component with nothing to send, so a null pointer is an error
    // only when bytes were announced.
    return blob.data != nullptr || size == 0;
}

// Reads a state into a fresh component of the same class first, so a state that does not
// fit leaves the real one as it was.
bool StateFits(const NetComponent& component, const StateBlob& blob, bool initial,
               const std::string& what) {
    const TypeInfo* type = TypeRegistry::Of(component);
    if (!type) {
        Log::Warning("Dropped " + what + ": " + component.TypeName() + " is not registered");
        return false;
    }
    // The trial instance is attached to no object here and is thrown away on return. OnDeserialize
    // therefore has to work on a bare component and should do no more than read values and store
    // them; anything it does to the outside world would happen once for the trial and again for
    // the real component.
    std::unique_ptr<Component> scratch = type->create();
    auto* trial = dynamic_cast<NetComponent*>(scratch.get());
    if (!trial) return false;
    NetReader reader(blob.data, blob.size);
    trial->OnDeserialize(reader, initial);
    // Complete() also fails when bytes remain, so a state that is too long is refused just like
    // one that is too short.
    return reader.Complete(what);
}

// Call only after StateFits() has accepted the same blob with the same `initial`: the outcome of
// this second read is not checked. It takes a new reader because the trial has used up the first
// one.
void ApplyState(NetComponent& component, const StateBlob& blob, bool initial) {
    NetReader reader(blob.data, blob.size);
    World::Dispatch(component, "OnDeserialize", [&] { component.OnDeserialize(reader, initial); });
}

void Discard(GameObject* object) {
    // Inactive first, so that the rejected object takes no part in the scene while its destruction
    // is pending.
    object->SetActive(false);
    World::Destroy(object);
}

// Works in three stages: read the whole message, check its values, then build the object and test
// each state against it before applying any. A failure in the first two leaves the scene
// untouched; a later one discards the new object. The network id is registered only at the end, so
// a rejected spawn never becomes findable by id.
bool HandleSpawn(NetReader& reader) {
    NetSession& s = NetSession::Get();
    const std::uint32_t netId = reader.ReadNetId();
    const std::string path = reader.ReadString();
    const Vec3 position = reader.ReadVector3();
    const Quat rotation = reader.ReadQuaternion();
    const std::uint32_t flags = reader.ReadPackedUInt32();
    const std::uint32_t count = reader.ReadPackedUInt32();
    if (!reader.Failed() && count > kMaxComponentsPerObject) reader.Fail("too many components");
    // The count is limited before it sizes the vector, so a message of a few bytes cannot demand a
    // huge allocation. After a failure the size is 0 and the loop below is skipped.
    std::vector<StateBlob> blobs(reader.Failed() ? 0 : count);
    for (std::uint32_t i = 0; i < blobs.size() && ReadBlob(reader, blobs[i]); ++i) {
        // Initial states carry no index on the wire; the position in the message is the
        // component's index. UpdateVars differs here: its entries name their component.
        blobs[i].component = i;
    }
    if (!reader.Complete("spawn from the host")) return false;
    if (netId == 0) return Drop(0, "spawn without a network id");
    // The two known flags make the mask 3, so flags of 3 pass while 4 leaves a bit over and is
    // refused.
    if ((flags & ~kSpawnKnownFlags) != 0) return Drop(0, "spawn with unknown flags");
    if (s.Find(netId)) return Drop(0, "spawn of network id " + std::to_string(netId) + " twice");
    if (!SafeTemplatePath(path)) return Drop(0, "spawn of a template path that is not ours");
    TemplatePtr source;
    // Loading can throw for a path that has the right form but cannot be loaded. Catching it here
    // turns that into a dropped message instead of an exception leaving the pump.
    try {
        source = Resources::Load(path);
    } catch (const std::exception& e) {
        return Drop(0, "spawn of " + path + ": " + e.what());
    }
    if (!source) return Drop(0, "spawn of " + path + ", which is no template");
    GameObject* object = platform::Instantiate(source, position, rotation);
    NetIdentity* identity = object->GetComponent<NetIdentity>();
    const auto components = NetComponentsOf(*object);
    // States are paired with components by position, so both peers must have the same components
    // in the same order on this template. A differing count is caught here; a differing order
    // shows only if a state fails to fit.
    bool fits = identity && components.size() == blobs.size();
    for (std::size_t i = 0; fits && i < blobs.size(); ++i) {
        fits = StateFits(*components[i], blobs[i], true, "initial state of " + path);
    }
    if (!fits) {
        Discard(object);
        return Drop(0, "spawn of " + path + " does not match the template");
    }
    // A separate loop after all checks, so no component is given its state while a later one may
    // still be refused.
    for (std::size_t i = 0; i < blobs.size(); ++i) ApplyState(*components[i], blobs[i], true);
    // The states are in place before the copy takes its id and flags, and IsLocalPlayer() is asked
    // only afterwards. OnStartLocalPlayer therefore runs on an object with its initial values, its
    // identity and s.localPlayer already set.
    s.AdoptCopy(*identity, netId, flags, path);
    if (identity->IsLocalPlayer()) {
        s.localPlayer = object;
        for (NetComponent* c : components) {
            World::Dispatch(*c, "OnStartLocalPlayer", [c] { c->OnStartLocalPlayer(); });
        }
    }
    return true;
}

bool HandleDestroy(NetReader& reader) {
    NetSession& s = NetSession::Get();
    const std::uint32_t netId = reader.ReadNetId();
    if (!reader.Complete("destroy from the host")) return false;
    NetIdentity* identity = s.Find(netId);
    if (!identity) return Drop(0, "destroy of unknown network id " + std::to_string(netId));
    // Removed from the table before the object is destroyed, so that a later message with this id
    // is dropped as unknown instead of reaching an object on its way out.
    s.objects.erase(netId);
    World::Destroy(identity->gameObject());
    return true;
}

// Applies an update as a whole or not at all: the first loop over the entries checks each index
// and tries each state, and only when all have passed does the last loop change the real
// components. One bad entry thus rejects the good ones beside it.
bool HandleUpdateVars(NetReader& reader) {
    NetSession& s = NetSession::Get();
    const std::uint32_t netId = reader.ReadNetId();
    const std::uint32_t count = reader.ReadPackedUInt32();
    if (!reader.Failed() && count > kMaxComponentsPerObject) reader.Fail("too many entries");
    std::vector<StateBlob> blobs(reader.Failed() ? 0 : count);
    for (auto& blob : blobs) {
        blob.component = reader.ReadPackedUInt32();
        // A failed read has already marked the reader, so leaving the loop is enough; Complete()
        // below reports it and the half-filled blobs are never used.
        if (!ReadBlob(reader, blob)) break;
    }
    if (!reader.Complete("variables from the host")) return false;
    NetIdentity* identity = s.Find(netId);
    if (!identity) return Drop(0, "variables of unknown network id " + std::to_string(netId));
    const auto components = NetComponentsOf(*identity->gameObject());
    std::vector<bool> seen(components.size(), false);
    for (const auto& blob : blobs) {
        // `seen` refuses a second entry for the same component: with two components, indices 0, 1
        // pass, while 0, 0 and 0, 2 are both dropped.
        if (blob.component >= components.size() || seen[blob.component]) {
            return Drop(0, "variables of a component that " + identity->gameObject()->name +
                               " does not have");
        }
        seen[blob.component] = true;
        if (!StateFits(*components[blob.component], blob, false,
                       "variables of " + identity->gameObject()->name)) {
            return false;
        }
    }
    for (const auto& blob : blobs) ApplyState(*components[blob.component], blob, false);
    return true;
}

std::string VersionText(std::uint32_t protocol, std::uint32_t hash) {
    return "network protocol " + std::to_string(protocol) + ", messages " + Hex(hash);
}

// For use on the host: the local values are labelled as the host's and the arguments as the
// joiner's. HandleWelcome builds its own text because there the values read belong to the host.
std::string MismatchText(std::uint32_t protocol, std::uint32_t hash) {
    return "the two games are different versions (host: " +
           VersionText(kProtocolVersion, NetRegistry::Hash()) + "; joining game: " +
           VersionText(protocol, hash) + ")";
}

// Settles a new connection with a single message: it is either accepted or refused with a reason.
// The version comparison comes first, so a peer with a different build hears about that and not
// about a full or running match.
bool HandleHello(NetConnection& connection, NetReader& reader) {
    NetSession& s = NetSession::Get();
    const std::uint32_t protocol = reader.ReadPackedUInt32();
    const std::uint32_t hash = reader.ReadPackedUInt32();
    if (!reader.Complete("handshake from " + Who(connection.id))) {
        s.Refuse(connection, "the handshake could not be read");
        return false;
    }
    if (protocol != kProtocolVersion || hash != NetRegistry::Hash()) {
        s.Refuse(connection, MismatchText(protocol, hash));
    } else if (NetManager::RemoteClientCount() >= 1) {
        s.Refuse(connection, "the host already has a second player");
    } else if (s.matchBegun) {
        s.Refuse(connection, "the match on this host has already begun");
    } else {
        s.AcceptClient(connection);
        return true;
    }
    return false;
}

bool HandleWelcome(NetReader& reader) {
    NetSession& s = NetSession::Get();
    const std::uint32_t protocol = reader.ReadPackedUInt32();
    const std::uint32_t hash = reader.ReadPackedUInt32();
    // The value is not used, but it must be read, or Complete() would count its bytes as left over
    // and drop the welcome.
    reader.ReadPackedUInt32();  // our connection number on the host
    if (!reader.Complete("welcome from the host")) return false;
    // The joiner compares as well and does not rely on the host's verdict. On a mismatch
    // clientConnected stays false, so FromServer goes on refusing game messages until the
    // connection ends, and the stored lastError becomes the reason reported then.
    if (protocol != kProtocolVersion || hash != NetRegistry::Hash()) {
        s.lastError = "the two games are different versions (host: " +
                      VersionText(protocol, hash) + "; this game: " +
                      VersionText(kProtocolVersion, NetRegistry::Hash()) + ")";
        Log::Error("Cannot join: " + s.lastError);
        // There may be no transport, as with a session that has no network peer.
        if (s.transport) s.transport->DisconnectLater(1);
        return false;
    }
    s.clientConnected = true;
    Log::Info("Joined the host");
    return true;
}

bool HandleRefuse(NetReader& reader) {
    NetSession& s = NetSession::Get();
    const std::string reason = reader.ReadString();
    if (!reader.Complete("refusal from the host")) return false;
    // Only records the reason. The session itself ends when the Disconnect event arrives, and
    // HandleTransportEvent then passes this text on.
    s.lastError = "the host refused to let us join: " + reason;
    Log::Error(s.lastError);
    return true;
}

// The order of the gates matters: a refused connection is ignored without a log line, the rate
// limits come before any parsing of the body and so cover handshakes too, and only a ready
// connection gets as far as a command.
bool FromRemoteClient(int connection, NetMessageKind kind, NetReader& reader, std::size_t size) {
    NetSession& s = NetSession::Get();
    auto it = s.connections.find(connection);
    if (it == s.connections.end()) return Drop(connection, "no such connection");
    NetConnection& c = it->second;
    if (c.refused) return false;
    // Both budgets must allow the message. When the message budget says no, the byte budget is not
    // asked.
    if (!c.messages.Take(1) || !c.bytes.Take(static_cast<double>(size))) {
        return Drop(connection, "over its rate limit");
    }
    if (!c.ready) {
        // Hello is taken only while the connection is not ready. A second one after acceptance
        // falls through to the drop at the end, so a client cannot repeat the handshake.
        if (kind == NetMessageKind::Hello) return HandleHello(c, reader);
        s.Refuse(c, "no handshake");
        return false;
    }
    if (kind == NetMessageKind::Command) return HandleGameMessage(connection, kind, reader);
    return Drop(connection, "a client may send only commands (kind " +
                                std::to_string(static_cast<int>(kind)) + ")");
}

bool FromServer(NetMessageKind kind, NetReader& reader) {
    NetSession& s = NetSession::Get();
    // Until the welcome is accepted, only the two possible answers to our Hello are taken.
    // Afterwards a further Welcome lands in the default case and is dropped.
    if (!s.clientConnected) {
        if (kind == NetMessageKind::Welcome) return HandleWelcome(reader);
        if (kind == NetMessageKind::Refuse) return HandleRefuse(reader);
        return Drop(0, "a message before the handshake");
    }
    switch (kind) {
        case NetMessageKind::RemoteCall: return HandleGameMessage(0, kind, reader);
        case NetMessageKind::ObjectSpawn: return HandleSpawn(reader);
        case NetMessageKind::ObjectDestroy: return HandleDestroy(reader);
        case NetMessageKind::UpdateVars: return HandleUpdateVars(reader);
        case NetMessageKind::Refuse: return HandleRefuse(reader);
        default:
            return Drop(0, "a message of kind " + std::to_string(static_cast<int>(kind)) +
                               " that a host does not send");
    }
}

}  // namespace

// Common entry for network data and test input. It checks the frame, then routes by role and
// connection number: a remote client on the host, the host's own client, or the server as seen by
// a joiner. The result tells whether the message was accepted, not whether the connection
// survives.
bool HandleMessage(int connection, const std::uint8_t* data, std::size_t size) {
    NetSession& s = NetSession::Get();
    // Four bytes are the smallest frame: two for the length slot and two for the kind.
    if (size < 4 || size > kMaxMessageBytes) {
        return Drop(connection, "a message of " + std::to_string(size) + " bytes");
    }
    NetReader reader(data, size);
    const std::int16_t length = reader.ReadInt16();
    // The slot counts what follows it, so a message of 10 bytes must say 8.
    if (length != static_cast<std::int16_t>(size - 2)) {
        return Drop(connection, "its length slot says " + std::to_string(length) + " but " +
                                    std::to_string(size - 2) + " bytes follow");
    }
    const auto kind = static_cast<NetMessageKind>(reader.ReadInt16());
    // The server role is tested first because a host is a client too; connection 0 then means its
    // own client, not a remote server.
    if (s.server && connection != 0) return FromRemoteClient(connection, kind, reader, size);
    if (s.server) {
        // The host's own client: only the remote calls it queued for itself.
        if (kind == NetMessageKind::RemoteCall) return HandleGameMessage(0, kind, reader);
        return Drop(connection, "a message the host's own client does not take");
    }
    if (s.client && connection == 0) return FromServer(kind, reader);
    return Drop(connection, "no session");
}

void HandleTransportEvent(const TransportEvent& event) {
    NetSession& s = NetSession::Get();
    using Type = TransportEvent::Type;
    if (s.server) {
        // The entry is created as soon as the peer connects, but it is not ready: FromRemoteClient
        // accepts nothing except Hello until HandleHello has let the peer in.
        if (event.type == Type::Connect) s.connections.emplace(event.peer, NetConnection(event.peer));
        if (event.type == Type::Receive) HandleMessage(event.peer, event.data.data(), event.data.size());
        if (event.type == Type::Disconnect) {
            s.DropClient(event.peer, "the other player left or stopped answering");
        }
        // A host stops here even though it is also a client, so the joiner's handling below never
        // sees its events.
        return;
    }
    if (!s.client) return;
    if (event.type == Type::Connect) {
        // The joiner speaks first. The fields follow the order in which the host reads them:
        // length slot and kind in HandleMessage, then protocol and hash in HandleHello.
        NetWriter hello;
        hello.WriteInt16(0);
        hello.WriteInt16(static_cast<std::int16_t>(NetMessageKind::Hello));
        hello.WritePackedUInt32(kProtocolVersion);
        hello.WritePackedUInt32(NetRegistry::Hash());
        s.Send(0, hello, "handshake");
    }
    if (event.type == Type::Receive) HandleMessage(0, event.data.data(), event.data.size());
    if (event.type == Type::Disconnect) {
        // A recorded error is more precise than the bare fact of a disconnect, so a refusal or
        // version mismatch is reported first. Otherwise clientConnected tells a host that was lost
        // from one that was never joined. `reason` is a copy, so it does not depend on lastError
        // while the session is being ended.
        std::string reason = !s.lastError.empty() ? s.lastError
                             : s.clientConnected ? "the host left or stopped answering"
                                                 : "the host could not be reached";
        s.EndClientSession(reason);
    }
}

}  // namespace platform::net
