/*
 * Shows one message at a time by switching a window object on and off; IsShown reads that object's
 * own flag, so no separate open state is kept. Messages do not queue: a second one replaces the
 * text.
 */
#include "interface/map/NotificationWindow.h"

#include "platform/core/Log.h"
#include "platform/core/TypeRegistry.h"
#include "platform/ui/UI.h"

using namespace platform;

void NotificationWindow::Register() {
    TypeRegistry::Register<NotificationWindow>("NotificationWindow")
        .Field("_window", &NotificationWindow::_window)
        .Field("_notificationText", &NotificationWindow::_notificationText)
        .Method("OnButtonOk", &NotificationWindow::OnButtonOk);
}

void NotificationWindow::Start() {
    Instance = this;
    // A notification shown before this Start has run is hidden again here.
    if (GameObject* window = _window.Get()) window->SetActive(false);
}

void NotificationWindow::ShowNotification(const std::string& text) {
    GameObject* window = _window.Get();
    if (!window) {
        Log::Error("NotificationWindow on '" + name() + "': no _window set for '" + text + "'");
        return;
    }
    // An unset label still lets the window open, only without the new text.
    window->SetActive(true);
    if (Text* label = _notificationText.Get()) label->text = text;
}

void NotificationWindow::OnButtonOk() {
    if (GameObject* window = _window.Get()) window->SetActive(false);
}

bool NotificationWindow::IsShown() const {
    const GameObject* window = _window.Get();
    return window && window->ActiveSelf();
}
