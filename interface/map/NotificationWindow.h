#pragma once
// The campaign map's message window: a text and an OK button. Unlike the battle's window it
// does not stop game time, so the map's fades and delayed calls run on behind it.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace platform {
class Text;
}

class NotificationWindow : public platform::Component {
public:
    static void Register();

    // The scene's window, set when it starts.
    static inline platform::Ref<NotificationWindow> Instance;

    void Start() override;

    void ShowNotification(const std::string& text);
    // Bound to the window's OK button.
    void OnButtonOk();
    bool IsShown() const;

private:
    platform::Ref<platform::GameObject> _window;
    platform::Ref<platform::Text> _notificationText;
};
