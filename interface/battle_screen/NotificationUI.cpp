#include "interface/battle_screen/NotificationUI.h"

#include <stdexcept>

#include "platform/core/Time.h"
#include "platform/core/TypeRegistry.h"
#include "platform/ui/UI.h"

using namespace platform;

void NotificationUI::Register() {
    TypeRegistry::Register<NotificationUI>("NotificationUI")
        .Field("_window", &NotificationUI::_window)
        .Field("_text", &NotificationUI::_text)
        .Method("OnButtonOk", &NotificationUI::OnButtonOk);
}

void NotificationUI::Start() {
    Instance = this;
    if (GameObject* window = _window.Get()) window->SetActive(false);
}

void NotificationUI::ShowNotification(const std::string& text) {
    GameObject* window = _window.Get();
    if (!window) throw std::runtime_error("NotificationUI on '" + name() + "': no _window set");
    if (Text* label = _text.Get()) label->text = text;
    Time::SetTimeScale(0);
    window->SetActive(true);
}

// Game time runs at full speed again, whatever it was before the window opened.
void NotificationUI::OnButtonOk() {
    Time::SetTimeScale(1);
    if (GameObject* window = _window.Get()) window->SetActive(false);
    LastNotificationTime = Time::TimeSinceLevelLoad();
}

bool NotificationUI::IsUIActive() const {
    const GameObject* window = _window.Get();
    return window && window->ActiveSelf();
}
