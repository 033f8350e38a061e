#pragma once
// The versus scene's host-and-join overlay: host on a port, or join an address and port, with
// what is going on (hosting and waiting, joining) and a clear line when it fails (the port
// cannot be opened, the host does not answer, the host refused the join). The match
// controller hides it once both players are in.
#include <cstdint>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/ui/InputField.h"
#include "platform/ui/UI.h"

class HostJoinOverlay : public platform::Component {
public:
    static void Register();

    // A host that has not answered in this many real seconds is taken as not there.
    static constexpr float kJoinTimeoutSeconds = 6;

    // What the command line asked for before the scene loaded: the overlay does it at start.
    enum class Request { None, Host, Join };
    static void RequestAtStart(Request request, std::string address, std::uint16_t port);

    static void Hide();
    static void Show();

    // Scene data: the defaults the overlay shows. What the player types in the two fields
    // replaces them as it is typed.
    std::string address = "127.0.0.1";
    int port = 7777;
    platform::Ref<platform::Text> statusText;
    platform::Ref<platform::InputField> addressField;
    platform::Ref<platform::InputField> portField;

    void Start() override;
    void Update() override;

    // Buttons.
    void OnHost();
    void OnJoin();
    void OnBackToMap();
    // The result panel's and the left-player notice's button: back to this overlay.
    void OnBackToMenu();

    const std::string& Status() const { return _status; }

private:
    // A typed port that is not a whole number.
    static constexpr int kNotANumber = -1;

    void SetStatus(std::string status);
    void ShowAddress();
    void TakeTypedAddress(const std::string& typed);
    void TakeTypedPort(const std::string& typed);
    // Why the port cannot be used ("Cannot host: ..."), or empty when it can.
    std::string PortProblem(const std::string& cannot) const;

    static inline platform::Ref<platform::GameObject> _instance;
    static inline Request _request = Request::None;
    static inline std::string _requestAddress;
    static inline std::uint16_t _requestPort = 0;

    bool _joining = false;
    float _joinStarted = 0;  // real seconds
    std::string _status;
    std::string _typedPort;
    std::string _joinWhere;  // the address and port of the join under way, as tried
};
