#include "interface/battle_screen/Notifications.h"

#include "interface/battle_screen/NotificationUI.h"
#include "platform/core/Log.h"

void Notifications::Show(const std::string& title, const std::string& text,
                         const std::string& /*label*/) {
    platform::Log::Info("SHOW NOTIFICATION " + title + " |" + text);
    NotificationUI* window = NotificationUI::Instance.Get();
    if (!window) {
        // Without a window nobody could press OK: game time must not stop.
        platform::Log::Error("Notifications: no message window in the scene for '" + text + "'");
        return;
    }
    window->ShowNotification(text);
}
