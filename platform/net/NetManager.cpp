/*
 * Runs the multiplayer session: starting and stopping as host or client, spawning objects, pushing
 * changed variables and carrying commands and remote calls. The static NetManager functions work
 * on one shared NetSession, whose objects map leads from network id to identity and whose
 * connections map holds the remote peers. Outgoing messages are built with an empty length slot
 * that is filled in at the end, normally by NetSession::Send. Pump drives the rest: it sends
 * variables, handles transport events, delivers the host's calls to itself and then raises
 * disconnects. A session must be active before anything can be spawned.
 */
#include "platform/net/NetManager.h"

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/data/Resources.h"
#include "platform/net/NetComponent.h"
#include "platform/net/NetLimits.h"
#include "platform/net/NetReader.h"
#include "platform/net/NetRegistry.h"
#include "platform/net/NetSession.h"
#include "platform/net/NetworkManager.h"

namespace platform {

using net::NetComponentsOf;

// ---- Session bookkeeping ----------------------------------------------------------------

bool RateBudget::Take(double amount) {
    // The budget refills with elapsed time and is capped at one second's worth. At 4000 per
    // second, an empty budget holds 2000 after half a second and 4000 after any pause of a second
    // or more. A refused amount costs nothing, and the time that has passed is still credited.
    const auto now = std::chrono::steady_clock::now();
    const double seconds = std::chrono::duration<double>(now - _last).count();
    _last = now;
    _left = std::min(_perSecond, _left + seconds * _perSecond);
    if (_left < amount) return false;
    _left -= amount;
    return true;
}

// Each connection has its own budgets, so one busy peer does not use up the allowance of another.
NetConnection::NetConnection(int id_)
    : id(id_), messages(net::kClientMessagesPerSecond), bytes(net::kClientBytesPerSecond) {}

NetSession& NetSession::Get() {
    // Allocated once and never deleted, so the session is still valid for anything destroyed late
    // during program exit.
    static NetSession* session = new NetSession;
    return *session;
}

std::vector<NetComponent*> net::NetComponentsOf(const GameObject& object) {
    return object.GetComponents<NetComponent>();
}

NetIdentity* NetSession::Find(std::uint32_t netId) {
    // Gives null for an unknown id, and also when the stored reference no longer leads to an
    // identity, so callers have to test the result.
    auto it = objects.find(netId);
    return it == objects.end() ? nullptr : it->second.Get();
}

bool NetSession::Send(int connection, NetWriter& writer, std::string_view what) {
    // Four bytes is the smallest message: the length slot and the kind. Nothing is sent in part; a
    // failed writer or an oversized message is logged and reported as false.
    if (writer.Failed() || writer.Size() < 4 || writer.Size() > net::kMaxMessageBytes) {
        Log::Error("Not sent " + std::string(what) + ": the message has no byte form (" +
                   std::to_string(writer.Size()) + " bytes)");
        return false;
    }
    // The length does not count its own two bytes: a 12-byte message carries 10. It has to be
    // patched before the tap and the transport see the bytes.
    writer.PatchInt16(0, static_cast<std::int16_t>(writer.Size() - 2));
    if (outgoingTap) outgoingTap(connection, writer.Bytes());
    // A client addresses the host as connection 0, while the transport is given peer 1 for it. The
    // tap above still sees 0.
    if (transport) transport->Send(connection == 0 ? 1 : connection, writer.Bytes().data(),
                                   writer.Size());
    return true;
}

void NetSession::SendSpawn(NetIdentity& identity, int connection) {
    GameObject& object = *identity.gameObject();
    NetWriter writer;
    writer.WriteInt16(0);
    writer.WriteInt16(static_cast<std::int16_t>(NetMessageKind::ObjectSpawn));
    writer.WriteNetId(identity.NetId());
    writer.WriteString(identity.TemplatePath());
    writer.WriteVector3(object.transform().Position());
    writer.WriteQuaternion(object.transform().Rotation());
    // Flags depend on the receiver. The player object of connection 1 goes to connection 1 with
    // both the authority and the local player flag, and to any other connection with 0.
    const bool owned = identity.OwnerConnection() == connection;
    std::uint32_t flags = owned ? kSpawnHasAuthority : 0;
    if (owned && identity.IsPlayerObject()) flags |= kSpawnIsLocalPlayer;
    writer.WritePackedUInt32(flags);
    const auto components = NetComponentsOf(object);
    writer.WritePackedUInt32(static_cast<std::uint32_t>(components.size()));
    // Each component writes its full state into a buffer of its own so that its size can go first.
    // The result of OnSerialize is not used here: a component that writes nothing still gets an
    // entry of size 0, which keeps the entries in step with the component count. One failed state
    // fails the whole message, and Send then refuses it.
    for (NetComponent* c : components) {
        NetWriter state;
        c->OnSerialize(state, true);
        if (state.Failed()) writer.Fail();
        writer.WritePackedUInt32(static_cast<std::uint32_t>(state.Size()));
        writer.WriteBytes(state.Bytes().data(), state.Size());
    }
    Send(connection, writer, "spawn of " + object.name);
}

// Sends one message per object, holding only the components with dirty bits. If components 0 and 2
// of three have changed, it holds the count 2, then index 0 with its size and bytes, then index 2
// with its own.
void NetSession::SendDirtyVars(NetIdentity& identity) {
    if (!identity.IsServer() || identity.NetId() == 0) return;
    const auto components = NetComponentsOf(*identity.gameObject());
    NetWriter writer;
    writer.WriteInt16(0);
    writer.WriteInt16(static_cast<std::int16_t>(NetMessageKind::UpdateVars));
    writer.WriteNetId(identity.NetId());
    std::vector<std::pair<std::uint32_t, NetWriter>> entries;
    for (std::size_t i = 0; i < components.size(); ++i) {
        NetComponent* c = components[i];
        if (c->SyncVarDirtyBits() == 0) continue;
        NetWriter state;
        const bool wrote = c->OnSerialize(state, false);
        // Cleared whether or not something was written and even when no client is ready. A client
        // that joins later misses nothing, because its spawn message carries the full state.
        c->ClearAllDirtyBits();
        if (wrote) entries.emplace_back(static_cast<std::uint32_t>(i), std::move(state));
    }
    if (entries.empty()) return;
    writer.WritePackedUInt32(static_cast<std::uint32_t>(entries.size()));
    for (auto& [index, state] : entries) {
        if (state.Failed()) writer.Fail();
        writer.WritePackedUInt32(index);
        writer.WritePackedUInt32(static_cast<std::uint32_t>(state.Size()));
        writer.WriteBytes(state.Bytes().data(), state.Size());
    }
    for (auto& [id, connection] : connections) {
        if (connection.ready) {
            // Send patches the length into the writer it is given, so each connection gets a copy
            // and the original stays as it was built.
            NetWriter copy = writer;
            Send(id, copy, "variables of " + identity.gameObject()->name);
        }
    }
}

void NetSession::SendAllDirtyVars() {
    for (auto& [netId, ref] : objects) {
        if (NetIdentity* identity = ref.Get()) SendDirtyVars(*identity);
    }
}

namespace {
// Accepts null, so callers can check for a missing object and a missing identity with one test.
NetIdentity* IdentityOf(GameObject* object) {
    return object ? object->GetComponent<NetIdentity>() : nullptr;
}
}  // namespace

// Makes an object known to the network. The owner is a connection id, 0 for the host's own client,
// or -1 for none. The checks come before any change, so a refused object keeps its state.
bool NetSession::SpawnObject(GameObject* object, int owner, bool isPlayer) {
    NetIdentity* identity = IdentityOf(object);
    if (!server) {
        Log::Error("Spawn of " + (object ? object->name : std::string("nothing")) +
                   " asked for without an active server");
        return false;
    }
    if (!identity) {
        Log::Error("Spawn of " + (object ? object->name : std::string("nothing")) +
                   ": the object has no NetIdentity");
        return false;
    }
    // Spawning twice is harmless but changes nothing: the first owner and player flag stay.
    if (identity->NetId() != 0) return true;
    // Clients build their copies from the template path, so an object without one could not be
    // recreated on their side.
    if (identity->TemplatePath().empty()) {
        Log::Error("Spawn of " + object->name +
                   ": the object was not created by NetManager::Instantiate");
        return false;
    }
    // The identity has to be complete before the loop below, since SendSpawn reads the id, the
    // owner and the player flag from it.
    identity->_netId = nextNetId++;
    identity->_isServer = true;
    identity->_isClient = client;
    identity->_ownerConnection = owner;
    identity->_hasAuthority = owner == 0;
    identity->_isPlayerObject = isPlayer;
    identity->_isLocalPlayer = isPlayer && owner == 0;
    objects[identity->NetId()] = identity;
    for (auto& [id, connection] : connections) {
        if (connection.ready) SendSpawn(*identity, id);
    }
    // The spawn messages already carried the full state. Without this, the next pump would send
    // the same values again as an update.
    for (NetComponent* c : NetComponentsOf(*object)) c->ClearAllDirtyBits();
    if (identity->IsLocalPlayer()) {
        // Set before the callbacks run, so that a component asking for LocalPlayer in
        // OnStartLocalPlayer already finds this object.
        localPlayer = object;
        for (NetComponent* c : NetComponentsOf(*object)) {
            World::Dispatch(*c, "OnStartLocalPlayer", [c] { c->OnStartLocalPlayer(); });
        }
    }
    return true;
}

// Returns null when no player template is configured, when instantiation fails or when the spawn
// is refused. In the last case the new object is destroyed again, so no player without a network
// id stays behind.
GameObject* NetSession::CreatePlayer(int connection) {
    if (!settings.playerTemplate) return nullptr;
    const Vec3 at = connection == 0 ? settings.hostPosition : settings.joinPosition;
    // The template's own rotation stays; the match turns each player to its side.
    GameObject* player = platform::Instantiate(settings.playerTemplate.asset);
    if (!player) return nullptr;
    if (NetIdentity* identity = IdentityOf(player)) {
        // SpawnObject refuses an empty path, and platform::Instantiate is called here with the
        // asset alone, so the path is stored by hand.
        identity->_templatePath = settings.playerTemplate.path;
    }
    // The position must be set before SpawnObject, because the spawn message takes it from the
    // transform.
    player->transform().SetPosition(at);
    if (!SpawnObject(player, connection, true)) {
        World::Destroy(player);
        return nullptr;
    }
    return player;
}

// Turns a local object into the client's copy of a spawned one. The id and flags come from the
// host's message and no new id is drawn. Only the local player's copy is marked as a player
// object; another player's copy is not.
void NetSession::AdoptCopy(NetIdentity& identity, std::uint32_t netId, std::uint32_t flags,
                           const std::string& path) {
    identity._netId = netId;
    identity._isClient = true;
    identity._hasAuthority = (flags & kSpawnHasAuthority) != 0;
    identity._isLocalPlayer = (flags & kSpawnIsLocalPlayer) != 0;
    identity._isPlayerObject = identity._isLocalPlayer;
    identity._templatePath = path;
    objects[netId] = &identity;
}

void NetSession::AcceptClient(NetConnection& connection) {
    // Set first because SpawnObject sends only to ready connections: this is how the player
    // created below also reaches the joiner itself.
    connection.ready = true;
    matchBegun = true;
    NetWriter welcome;
    welcome.WriteInt16(0);
    welcome.WriteInt16(static_cast<std::int16_t>(NetMessageKind::Welcome));
    welcome.WritePackedUInt32(net::kProtocolVersion);
    welcome.WritePackedUInt32(NetRegistry::Hash());
    welcome.WritePackedUInt32(static_cast<std::uint32_t>(connection.id));
    Send(connection.id, welcome, "welcome");
    // The copies of what exists already come first, so the joiner's own player object finds
    // the host's when it starts.
    for (auto& [netId, ref] : objects) {
        if (NetIdentity* identity = ref.Get()) SendSpawn(*identity, connection.id);
    }
    connection.player = CreatePlayer(connection.id);
    // Connection ids count from the host's 0, so connection 1 is shown as player 2.
    Log::Info("Player " + std::to_string(connection.id + 1) + " joined");
}

void NetSession::Refuse(NetConnection& connection, const std::string& reason) {
    NetWriter writer;
    writer.WriteInt16(0);
    writer.WriteInt16(static_cast<std::int16_t>(NetMessageKind::Refuse));
    writer.WriteString(reason);
    Send(connection.id, writer, "refusal");
    if (transport) transport->DisconnectLater(connection.id);
    // The connection stays in the map after a refusal; this mark keeps RefuseSilentPeers from
    // refusing it again on each pump.
    connection.refused = true;
    Log::Warning("Refused connection " + std::to_string(connection.id) + ": " + reason);
}

void NetSession::DropClient(int id, const std::string& reason) {
    auto it = connections.find(id);
    if (it == connections.end()) return;
    const bool wasReady = it->second.ready;
    // The player is fetched before the erase, which ends the life of the connection entry. The
    // erase in turn comes before the destroy, so the destroy message is not addressed to the peer
    // that left.
    GameObject* player = it->second.player.Get();
    connections.erase(it);
    // Other objects of the departed client stay in the world and only lose their owner.
    for (auto& [netId, ref] : objects) {
        if (NetIdentity* identity = ref.Get(); identity && identity->_ownerConnection == id) {
            identity->_ownerConnection = -1;
        }
    }
    if (player) World::Destroy(player);
    // A peer that never finished its handshake was never announced as a player, so its departure
    // raises no disconnect.
    if (!wasReady) return;
    disconnectReason = reason;
    Log::Warning("Player " + std::to_string(id + 1) + " left: " + reason);
    pendingDisconnects.push_back(id);
}

void NetSession::RefuseSilentPeers() {
    const auto now = std::chrono::steady_clock::now();
    for (auto& [id, connection] : connections) {
        if (connection.ready || connection.refused) continue;
        // Counts from the moment of connecting: with the limit at 4000 ms, a peer that has been
        // silent for 4001 ms is refused.
        if (now - connection.connectedAt > std::chrono::milliseconds(net::kTimeoutMaximumMs)) {
            Refuse(connection, "no handshake");
        }
    }
}

void NetSession::ResetIdentities() {
    for (auto& [netId, ref] : objects) {
        if (NetIdentity* identity = ref.Get()) {
            // Reset sets the id to 0, so when such an object is destroyed later, ForgetIdentity
            // returns at once and sends nothing.
            identity->Reset();
        }
    }
    objects.clear();
    localPlayer = nullptr;
    localQueue.clear();
}

void NetSession::EndClientSession(const std::string& reason) {
    // Read before the flags are cleared. Only a pure client reports the loss, and a second call
    // finds client already false and reports nothing.
    const bool wasClient = client && !server;
    client = false;
    clientConnected = false;
    ResetIdentities();
    if (!wasClient) return;
    disconnectReason = reason;
    Log::Warning("Disconnected from the host: " + reason);
    // Queued and not raised here; Pump raises it after the transport events have been handled.
    // Pump also releases the transport, which is left alone here.
    pendingDisconnects.push_back(0);
}

// ---- Public interface -------------------------------------------------------------------

bool NetManager::StartHost(std::uint16_t port) {
    NetSession& s = NetSession::Get();
    // Ends any earlier session first, which also empties the connections and the object table.
    Stop();
    s.transport = std::make_unique<net::NetTransport>();
    // Room for more peers than we accept, so that a third one hears why it is refused.
    if (!s.transport->Listen(port, 4, s.lastError)) {
        Log::Error("Cannot host: " + s.lastError);
        s.transport.reset();
        return false;
    }
    s.port = s.transport->LocalPort();
    s.server = true;
    s.client = true;
    s.matchBegun = false;
    // Ids start at 1 because 0 means not spawned.
    s.nextNetId = 1;
    Log::Info("Hosting on UDP port " + std::to_string(s.port));
    // Needs the server flag set above, or SpawnObject would refuse. The result is not checked, so
    // hosting succeeds even with no player template configured.
    s.CreatePlayer(0);
    return true;
}

bool NetManager::StartClient(std::string_view address, std::uint16_t port) {
    NetSession& s = NetSession::Get();
    Stop();
    s.transport = std::make_unique<net::NetTransport>();
    if (!s.transport->Connect(address, port, s.lastError)) {
        Log::Error("Cannot join: " + s.lastError);
        s.transport.reset();
        return false;
    }
    s.port = port;
    // clientConnected is still false at this point, so commands are dropped with a warning until
    // the connection is established.
    s.client = true;
    s.lastError.clear();
    s.disconnectReason.clear();
    Log::Info("Joining " + std::string(address) + ":" + std::to_string(port));
    return true;
}

void NetManager::Stop() {
    NetSession& s = NetSession::Get();
    // The last variable changes go out while the server flag, the connections and the transport
    // still exist.
    if (s.server) s.SendAllDirtyVars();
    if (s.transport) s.transport->Shutdown(1000);
    s.transport.reset();
    s.server = false;
    s.client = false;
    s.clientConnected = false;
    s.connections.clear();
    s.ResetIdentities();
    // A deliberate stop drops queued disconnects, so listeners are not told of a loss for a
    // session that was ended on purpose.
    s.pendingDisconnects.clear();
}

bool NetManager::IsServerActive() { return NetSession::Get().server; }
bool NetManager::IsClientActive() { return NetSession::Get().client; }
bool NetManager::IsClientConnected() { return NetSession::Get().clientConnected; }
std::uint16_t NetManager::Port() { return NetSession::Get().port; }
const std::string& NetManager::LastError() { return NetSession::Get().lastError; }

int NetManager::RemoteClientCount() {
    int count = 0;
    // Adds 1 for a ready connection and 0 for one that is not, such as a peer still in its
    // handshake.
    for (const auto& [id, connection] : NetSession::Get().connections) count += connection.ready;
    return count;
}

void NetManager::Configure(NetPlayerSettings settings) {
    NetSession::Get().settings = std::move(settings);
}

const NetPlayerSettings& NetManager::Settings() { return NetSession::Get().settings; }

void NetManager::Pump() {
    NetSession& s = NetSession::Get();
    // Changes made during the frame are sent before the transport is serviced.
    if (s.server) s.SendAllDirtyVars();
    if (s.transport) {
        std::vector<net::TransportEvent> events;
        s.transport->Service(events);
        for (const auto& event : events) net::HandleTransportEvent(event);
        if (s.server) s.RefuseSilentPeers();
    }
    // The queue is moved out before it is walked, since a handler may make a new remote call. That
    // call lands in the emptied member queue and waits for the next pump.
    auto local = std::move(s.localQueue);
    s.localQueue.clear();
    for (const auto& message : local) {
        // Tested for each message, because handling one of them may end the session.
        if (s.client) net::HandleMessage(0, message.data(), message.size());
    }
    // Releases the transport of a client whose session ended during the events above, once the
    // event loop no longer uses it.
    if (!s.client && !s.server && s.transport) s.transport.reset();
    // Raised last and from a list of its own, so a listener may stop or restart the session, which
    // clears the member list, without disturbing this loop.
    auto ended = std::move(s.pendingDisconnects);
    s.pendingDisconnects.clear();
    for (int connection : ended) s.disconnected.Raise(connection);
}

void NetManager::InstallFrameHook() {
    static bool installed = false;
    // A second registration would run Pump twice a frame.
    if (installed) return;
    installed = true;
    World::AddEndOfFrameHook(&NetManager::Pump);
}

GameObject* NetManager::Instantiate(const TemplateRef& source, Vec3 position, Quat rotation) {
    GameObject* object = platform::Instantiate(source.asset, position, rotation);
    // The path is what SpawnObject later demands. An object without a NetIdentity is still
    // returned, but cannot be spawned.
    if (NetIdentity* identity = IdentityOf(object)) identity->_templatePath = source.path;
    return object;
}

bool NetManager::Spawn(GameObject* object) { return NetSession::Get().SpawnObject(object, -1, false); }

bool NetManager::SpawnWithClientAuthority(GameObject* object, const GameObject* player) {
    const NetIdentity* owner = player ? player->GetComponent<NetIdentity>() : nullptr;
    // The owner is taken from the player's identity: 0 for the host's player, 1 or more for a
    // remote one. An object without an owner has -1 and is turned away.
    if (!owner || owner->OwnerConnection() < 0) {
        Log::Error("Spawn of " + (object ? object->name : std::string("nothing")) +
                   ": the owner is not a connection's player object");
        return false;
    }
    return SpawnWithClientAuthority(object, owner->OwnerConnection());
}

bool NetManager::SpawnWithClientAuthority(GameObject* object, int connection) {
    return NetSession::Get().SpawnObject(object, connection, false);
}

GameObject* NetManager::FindLocalObject(std::uint32_t netId) {
    NetIdentity* identity = NetSession::Get().Find(netId);
    // An object already marked for destruction counts as gone, even while its id is still in the
    // table.
    return identity && !identity->IsDestroyPending() ? identity->gameObject() : nullptr;
}

GameObject* NetManager::LocalPlayer() { return NetSession::Get().localPlayer.Get(); }

Event<int>& NetManager::Disconnected() { return NetSession::Get().disconnected; }
const std::string& NetManager::DisconnectReason() { return NetSession::Get().disconnectReason; }

void NetManager::SendCommand(NetComponent& sender, NetWriter& writer, int /*channel*/,
                             std::string_view name) {
    NetSession& s = NetSession::Get();
    const NetIdentity* identity = sender.Identity();
    const std::string what = "command " + std::string(name);
    // Only a connected pure client passes. A host is turned away as well, since its server flag is
    // set.
    if (!s.client || s.server || !s.clientConnected) {
        Log::Warning("Not sent " + what + ": not connected to a host");
        return;
    }
    if (!identity || identity->NetId() == 0 ||
        !(identity->IsLocalPlayer() || identity->HasAuthority())) {
        Log::Warning("Not sent " + what + ": this player has no authority over " +
                     sender.gameObject()->name);
        return;
    }
    s.Send(0, writer, what);
}

// Delivers a call to the ready clients and then, on a host, to its own client. The host's copy is
// queued and not handled at once, so the caller is never re-entered from here.
void NetManager::SendRemoteCall(NetComponent& sender, NetWriter& writer, int /*channel*/,
                                std::string_view name) {
    NetSession& s = NetSession::Get();
    NetIdentity* identity = sender.Identity();
    const std::string what = "remote call " + std::string(name);
    if (!s.server || !identity || !identity->IsServer() || identity->NetId() == 0) {
        Log::Warning("Not sent " + what + ": " + sender.gameObject()->name +
                     " is not spawned by this server");
        return;
    }
    // Variables first: a call may rely on the state it was sent with.
    s.SendDirtyVars(*identity);
    for (auto& [id, connection] : s.connections) {
        if (!connection.ready) continue;
        NetWriter copy = writer;
        // All copies hold the same bytes, so one that Send refuses would be refused for the others
        // too. Returning also keeps the host's own client from getting a call that nobody else
        // received.
        if (!s.Send(id, copy, what)) return;
    }
    if (s.client) {
        NetWriter copy = writer;
        // These checks repeat those in Send because with no ready connection Send has not run. The
        // length is patched here for the same reason: the local copy bypasses Send.
        if (copy.Failed() || copy.Size() > net::kMaxMessageBytes || copy.Size() < 4) return;
        copy.PatchInt16(0, static_cast<std::int16_t>(copy.Size() - 2));
        s.localQueue.push_back(copy.Bytes());
    }
}

void NetManager::ForgetIdentity(NetIdentity& identity) {
    NetSession& s = NetSession::Get();
    if (identity.NetId() == 0) return;
    auto it = s.objects.find(identity.NetId());
    // The entry must still refer to this very identity. If the id now belongs to another object,
    // that entry stays.
    if (it == s.objects.end() || !(it->second == Ref<NetIdentity>(identity))) return;
    s.objects.erase(it);
    // A client only forgets its copy; the server also tells the ready clients to destroy theirs.
    if (!identity.IsServer()) return;
    NetWriter writer;
    writer.WriteInt16(0);
    writer.WriteInt16(static_cast<std::int16_t>(NetMessageKind::ObjectDestroy));
    writer.WriteNetId(identity.NetId());
    for (auto& [id, connection] : s.connections) {
        if (!connection.ready) continue;
        NetWriter copy = writer;
        s.Send(id, copy, "destroy of " + identity.gameObject()->name);
    }
}

// Adds a simulated joiner that is ready at once, without handshake or welcome message. It takes
// the first free id from 100 upwards, so a second one gets 101, and it receives the existing
// objects before its own player, as a real joiner does. Returns -1 when no server is active.
int NetManager::AttachTestClient() {
    NetSession& s = NetSession::Get();
    if (!s.server) return -1;
    int id = 100;
    while (s.connections.count(id)) ++id;
    NetConnection& connection = s.connections.emplace(id, NetConnection(id)).first->second;
    connection.ready = true;
    s.matchBegun = true;
    for (auto& [netId, ref] : s.objects) {
        if (NetIdentity* identity = ref.Get()) s.SendSpawn(*identity, id);
    }
    connection.player = s.CreatePlayer(id);
    return id;
}

// Acts as a connected client without a transport: commands pass the connection check and reach
// only the outgoing tap, while ReceiveForTest plays the host's side.
void NetManager::StartTestClient() {
    NetSession& s = NetSession::Get();
    Stop();
    s.client = true;
    s.clientConnected = true;
}

void NetManager::SetOutgoingTap(
    std::function<void(int connection, const std::vector<std::uint8_t>& bytes)> tap) {
    NetSession::Get().outgoingTap = std::move(tap);
}

bool NetManager::ReceiveForTest(int connection, const std::uint8_t* data, std::size_t size) {
    return net::HandleMessage(connection, data, size);
}

void RegisterNetTypes() {
    NetIdentity::Register();
    NetworkManager::Register();
}

}  // namespace platform
