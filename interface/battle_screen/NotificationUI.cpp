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
    // A second message over the open window keeps the time of the first one's opening.
    if (!window->ActiveSelf()) _timeScaleBefore = Time::TimeScale();
    Time::SetTimeScale(0);
    window->SetActive(true);
}

// Game time runs as it did before the window opened: a battle paused behind it stays paused.
void NotificationUI::OnButtonOk() {
    GameObject* window = _window.Get();
    if (window && window->ActiveSelf()) Time::SetTimeScale(_timeScaleBefore);
    if (window) window->SetActive(false);
    LastNotificationTime = Time::TimeSinceLevelLoad();
}

bool NotificationUI::IsUIActive() const {
    const GameObject* window = _window.Get();
    return window && window->ActiveSelf();
}
