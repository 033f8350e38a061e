// The ways into the versus battle and back: the map screen's button, the overlay's map button.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "tests/versus/VersusSceneFixture.h"
#include "platform/ui/InputField.h"
#include "versus/HostJoinOverlay.h"

using namespace platform;

namespace {

class VersusEntry : public ShippedSceneFixture {
protected:
    void SetUp() override {
        ShippedSceneFixture::SetUp();
        RegisterVersusTypes();
    }
    void TearDown() override {
        NetManager::Stop();
        ShippedSceneFixture::TearDown();
    }
};

// The versus scene is valid data: it loads and runs, waiting for a host, without an error (it
// is not in the build's scene list, whose scenes the interface's own test loads without the
// versus types: the game loads it by name).
TEST_F(VersusEntry, TheSceneLoadsAndRunsWithoutErrors) {
    LogCapture log;
    SceneManager::LoadSceneNow("Versus");
    ASSERT_EQ(SceneManager::ActiveSceneName(), "Versus");
    World::Run(1.0f);
    for (const auto& line : log.Lines()) {
        EXPECT_EQ(line.find("Exception"), std::string::npos) << line;
        EXPECT_EQ(line.find("LoadScene"), std::string::npos) << line;
        EXPECT_EQ(line.find("Error"), std::string::npos) << line;
    }
}

TEST_F(VersusEntry, FromTheMapAndBack) {
    SceneManager::LoadSceneNow("Map");
    Frames(80);
    GameObject* button = Named("Versus button");
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(UI::Click(*button));
    Frames(2);
    ASSERT_EQ(SceneManager::ActiveSceneName(), "Versus");
    EXPECT_TRUE(Shown("Network overlay"));
    EXPECT_TRUE(Shown("Connection"));
    ASSERT_TRUE(UI::Click(*Named("Map button")));
    Frames(2);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Map");
}

// What the overlay says when hosting or joining cannot go on.
TEST_F(VersusEntry, OverlayNamesWhatWentWrong) {
    SceneManager::LoadSceneNow("Versus");
    Frames(2);
    auto* overlay = Named("Network overlay")->GetComponent<HostJoinOverlay>();
    overlay->port = 0;
    overlay->OnHost();
    EXPECT_NE(overlay->Status().find("is not between 1 and 65535"), std::string::npos);

    // A port another program holds.
    const int held = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_ANY);
    ASSERT_EQ(bind(held, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    socklen_t length = sizeof address;
    getsockname(held, reinterpret_cast<sockaddr*>(&address), &length);
    overlay->port = ntohs(address.sin_port);
    overlay->OnHost();
    close(held);
    EXPECT_EQ(overlay->Status().rfind("Cannot host on port " + std::to_string(overlay->port) + ": ", 0),
              0u) << overlay->Status();
    EXPECT_FALSE(NetManager::IsServerActive());

    // Nobody answers at that address: the join ends with the reason.
    overlay->address = "127.0.0.1";
    overlay->port = 9;  // the discard port: no game host there
    overlay->OnJoin();
    EXPECT_NE(overlay->Status().find("Joining 127.0.0.1:9"), std::string::npos);
    for (int i = 0; i < 1000 && overlay->Status().rfind("Joining", 0) == 0; ++i) {
        World::Step(Time::kFixedDelta);
        usleep(10000);
    }
    EXPECT_EQ(overlay->Status().rfind("Cannot join 127.0.0.1:9: ", 0), 0u) << overlay->Status();
}

// Gives the named field the keyboard by a click and types over its text, as the window would.
void TypeInto(const char* fieldName, const std::string& typed) {
    ASSERT_TRUE(UI::Click(*Named(fieldName)));
    auto* field = Named(fieldName)->GetComponent<InputField>();
    ASSERT_TRUE(field->IsFocused());
    while (!field->text.empty()) InputField::PressKey(InputField::EditKey::Backspace);
    InputField::TypeText(typed);
}

// The overlay shows its address and port in two fields; what the player types there is what
// Join and Host use, and what cannot be used is named before anything is tried.
TEST_F(VersusEntry, OverlayUsesTheTypedAddressAndPort) {
    SceneManager::LoadSceneNow("Versus");
    Frames(2);
    auto* overlay = Named("Network overlay")->GetComponent<HostJoinOverlay>();
    EXPECT_EQ(Named("Address field")->GetComponent<InputField>()->text, "127.0.0.1");
    EXPECT_EQ(Named("Port field")->GetComponent<InputField>()->text, "7777");

    TypeInto("Address field", "127.0.0.2");
    TypeInto("Port field", "9");
    ASSERT_TRUE(UI::Click(*Named("Join button")));
    EXPECT_EQ(overlay->Status(), "Joining 127.0.0.2:9...");
    EXPECT_TRUE(NetManager::IsClientActive());
    // Typing on while the join is under way: its outcome still names the place tried.
    TypeInto("Address field", "10.0.0.1");
    for (int i = 0; i < 1000 && overlay->Status().rfind("Joining", 0) == 0; ++i) {
        World::Step(Time::kFixedDelta);
        usleep(10000);
    }
    EXPECT_EQ(overlay->Status().rfind("Cannot join 127.0.0.2:9: ", 0), 0u) << overlay->Status();
    NetManager::Stop();

    struct Case {
        const char* address;
        const char* port;
        const char* button;
        std::string status;
    };
    const Case bad[] = {
        {"", "7777", "Join button", "Cannot join: type the host's address first (like 127.0.0.1)."},
        {"   ", "7777", "Join button", "Cannot join: type the host's address first (like 127.0.0.1)."},
        {"127.0.0.1", "77x", "Join button",
         "Cannot join: the port \"77x\" is not a number between 1 and 65535."},
        {"127.0.0.1", "", "Join button", "Cannot join: type a port between 1 and 65535."},
        {"127.0.0.1", "70000", "Join button",
         "Cannot join: the port 70000 is not between 1 and 65535."},
        {"127.0.0.1", "99999999", "Host button",
         "Cannot host: the port 99999 is not between 1 and 65535."},  // cut at five digits
        {"127.0.0.1", "0", "Host button", "Cannot host: the port 0 is not between 1 and 65535."},
    };
    for (const Case& c : bad) {
        SCOPED_TRACE(std::string(c.address) + " " + c.port + " " + c.button);
        TypeInto("Address field", c.address);
        TypeInto("Port field", c.port);
        ASSERT_TRUE(UI::Click(*Named(c.button)));
        EXPECT_EQ(overlay->Status(), c.status);
        EXPECT_FALSE(NetManager::IsClientActive());
        EXPECT_FALSE(NetManager::IsServerActive());
    }
}

}  // namespace
