/*
 * Runs the host-and-join panel: the typed address and port become a network session, and the
 * status line tells how it went. Start takes over a request left by RequestAtStart, fills the
 * fields and listens to them, so the buttons work from what was last typed. Hosting succeeds or
 * fails at once, while a join is only begun by OnJoin and settled later by Update, with _joining
 * as the link between them. The request and the overlay's own object are static, so code without a
 * pointer to the overlay can reach them.
 */
#include "versus/HostJoinOverlay.h"

#include <utility>

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/TypeRegistry.h"
#include "platform/data/SceneManager.h"
#include "platform/input/Input.h"
#include "platform/net/NetManager.h"
#include "versus/GameManagerMultiplayer.h"
#include "versus/MatchPlayers.h"

using namespace platform;

namespace {

std::string Where(const std::string& address, int port) {
    return address + ":" + std::to_string(port);
}

bool ValidPort(int port) { return port > 0 && port <= 65535; }

// Strips spaces only, not tabs. For " 7777 " first is 1 and the last non-space is at 4, so 4 - 1 +
// 1 = 4 characters are kept.
std::string Trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// A port as typed: digits only (at most six, so a long run cannot overflow), else kNotANumber.
int ReadPort(const std::string& typed, int notANumber) {
    const std::string digits = Trimmed(typed);
    if (digits.empty() || digits.size() > 6) return notANumber;
    for (char c : digits) {
        if (c < '0' || c > '9') return notANumber;
    }
    // Six digits give at most 999999, which fits an int. A value such as 70000 is passed on as it
    // is, so that PortProblem can name it.
    return std::stoi(digits);
}

}  // namespace

void HostJoinOverlay::Register() {
    using Self = HostJoinOverlay;
    TypeRegistry::Register<Self>("HostJoinOverlay")
        .Field("address", &Self::address)
        .Field("port", &Self::port)
        .Field("statusText", &Self::statusText)
        .Field("addressField", &Self::addressField)
        .Field("portField", &Self::portField)
        .Method("OnHost", &Self::OnHost)
        .Method("OnJoin", &Self::OnJoin)
        .Method("OnBackToMap", &Self::OnBackToMap)
        .Method("OnBackToMenu", &Self::OnBackToMenu);
}

// Must be called before the overlay's Start, which reads these values once. An empty address or
// port 0 keeps the scene's default.
void HostJoinOverlay::RequestAtStart(Request request, std::string address, std::uint16_t port) {
    _request = request;
    _requestAddress = std::move(address);
    _requestPort = port;
}

// Does nothing until Start has set _instance.
void HostJoinOverlay::Hide() {
    if (GameObject* overlay = _instance.Get()) overlay->SetActive(false);
}

void HostJoinOverlay::Show() {
    if (GameObject* overlay = _instance.Get()) overlay->SetActive(true);
}

void HostJoinOverlay::Start() {
    _instance = gameObject();
    // The static request outlives a scene reload, and OnBackToMenu can reload this scene. Clearing
    // it while reading keeps the new overlay from hosting or joining again by itself.
    const Request request = std::exchange(_request, Request::None);
    if (request != Request::None) {
        if (!_requestAddress.empty()) address = _requestAddress;
        if (_requestPort != 0) port = _requestPort;
    }
    // Filled before the listeners are added, so these texts cannot come back through them as
    // typing.
    ShowAddress();
    const Ref<HostJoinOverlay> self = this;
    if (InputField* field = addressField.Get()) {
        // The listener holds a Ref and checks it on each call instead of relying on a bare this
        // pointer.
        field->valueChanged.Add([self](const std::string& typed) {
            if (HostJoinOverlay* overlay = self.Get()) overlay->TakeTypedAddress(typed);
        });
    }
    if (InputField* field = portField.Get()) {
        field->valueChanged.Add([self](const std::string& typed) {
            if (HostJoinOverlay* overlay = self.Get()) overlay->TakeTypedPort(typed);
        });
    }
    SetStatus("Host a battle, or join one at the address below.");
    // Comes after the hint above, so the outcome of the request is the status that stays.
    if (request == Request::Host) OnHost();
    if (request == Request::Join) OnJoin();
}

void HostJoinOverlay::OnHost() {
    // Ends the watch on an earlier join; otherwise Update could replace the hosting status with
    // that join's outcome.
    _joining = false;
    if (std::string problem = PortProblem("Cannot host"); !problem.empty()) {
        SetStatus(std::move(problem));
        return;
    }
    // PortProblem has already limited port to 1..65535, so the cast loses nothing; 65536 would
    // otherwise wrap to 0.
    if (!NetManager::StartHost(static_cast<std::uint16_t>(port))) {
        SetStatus("Cannot host on port " + std::to_string(port) + ": " + NetManager::LastError());
        return;
    }
    SetStatus("Hosting on port " + std::to_string(NetManager::Port()) +
              ". Waiting for the second player...");
}

void HostJoinOverlay::OnJoin() {
    if (address.empty()) {
        SetStatus("Cannot join: type the host's address first (like 127.0.0.1).");
        return;
    }
    if (std::string problem = PortProblem("Cannot join"); !problem.empty()) {
        SetStatus(std::move(problem));
        return;
    }
    if (!NetManager::StartClient(address, static_cast<std::uint16_t>(port))) {
        SetStatus("Cannot join " + Where(address, port) + ": " + NetManager::LastError());
        return;
    }
    _joining = true;
    // Unscaled, because the match holds game time still until both players are in, and a scaled
    // clock would then never reach the timeout.
    _joinStarted = Time::UnscaledTime();
    // The player may type on while it is under way: the outcome names the place tried.
    _joinWhere = Where(address, port);
    SetStatus("Joining " + _joinWhere + "...");
}

void HostJoinOverlay::OnBackToMap() {
    NetManager::Stop();
    // Game time may be standing still at this point, so it is set running again for the map.
    Time::SetTimeScale(1);
    SceneManager::LoadScene("Map");
}

void HostJoinOverlay::OnBackToMenu() {
    // With a player object of its own, the match controller handles the way back. Without one, as
    // when still waiting to join, the session is stopped and the scene reloaded here.
    if (GameManagerMultiplayer* match = versus::LocalMatchController()) {
        match->backToMenu();
        return;
    }
    NetManager::Stop();
    SceneManager::LoadScene(SceneManager::ActiveSceneName());
}

// Watches a join under way: accepted, or ended without being accepted (no answer, refused).
void HostJoinOverlay::Update() {
    if (!_joining) return;
    if (NetManager::IsClientConnected()) {
        _joining = false;
        SetStatus("Joined " + _joinWhere + ".");
        return;
    }
    // Acceptance is tested first, so a join accepted in the same frame as the time limit still
    // counts.
    const bool waitedTooLong = Time::UnscaledTime() - _joinStarted > kJoinTimeoutSeconds;
    if (NetManager::IsClientActive() && !waitedTooLong) return;
    _joining = false;
    // Still active means the time ran out, so the attempt has to be stopped here. Otherwise the
    // client ended by itself, and the reason is looked up below.
    if (NetManager::IsClientActive()) {
        NetManager::Stop();
        SetStatus("Cannot join " + _joinWhere + ": no game is hosted there (no answer in " +
                  std::to_string(static_cast<int>(kJoinTimeoutSeconds)) + " s)");
        return;
    }
    // Takes the first reason that is not empty: the last error, then the disconnect reason, then a
    // fixed text.
    std::string why = NetManager::LastError();
    if (why.empty()) why = NetManager::DisconnectReason();
    if (why.empty()) why = "the host does not answer";
    SetStatus("Cannot join " + _joinWhere + ": " + why);
}

void HostJoinOverlay::ShowAddress() {
    if (InputField* field = addressField.Get()) field->SetText(address);
    if (InputField* field = portField.Get()) field->SetText(std::to_string(port));
}

void HostJoinOverlay::TakeTypedAddress(const std::string& typed) { address = Trimmed(typed); }

void HostJoinOverlay::TakeTypedPort(const std::string& typed) {
    // The raw text is kept because port holds only kNotANumber after a bad entry, and PortProblem
    // quotes what was typed.
    _typedPort = typed;
    port = ReadPort(typed, kNotANumber);
}

// Typed "70000" is reported as out of range, a blank field asks for a port, and "80a" is quoted as
// not a number.
std::string HostJoinOverlay::PortProblem(const std::string& cannot) const {
    if (ValidPort(port)) return {};
    if (port != kNotANumber) {
        return cannot + ": the port " + std::to_string(port) + " is not between 1 and 65535.";
    }
    if (Trimmed(_typedPort).empty()) return cannot + ": type a port between 1 and 65535.";
    return cannot + ": the port \"" + _typedPort + "\" is not a number between 1 and 65535.";
}

void HostJoinOverlay::SetStatus(std::string status) {
    // Compared before the move below, so setting the same status again adds no log line.
    if (_status != status) Log::Info("Versus: " + status);
    _status = std::move(status);
    if (Text* text = statusText.Get()) text->text = _status;
}
