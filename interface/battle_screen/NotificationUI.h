#pragma once
// The battle scene's pausing message window: a text and an OK button. While it is open game
// time stands still and the deploy grid ignores taps; OK lets it run as it did before.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace platform {
class Text;
}

class NotificationUI : public platform::Component {
public:
    static void Register();

    // The scene's window, set when the component starts.
    static inline platform::Ref<NotificationUI> Instance;
    // Seconds since the scene was loaded at the last OK.
    static inline float LastNotificationTime = 0.0f;

    void Start() override;

    void ShowNotification(const std::string& text);
    // Bound to the window's OK button.
    void OnButtonOk();
    // The window object itself is switched on.
    bool IsUIActive() const;

private:
    platform::Ref<platform::GameObject> _window;
    platform::Ref<platform::Text> _text;
    // The time scale when the window opened, given back by OK.
    float _timeScaleBefore = 1;
};
