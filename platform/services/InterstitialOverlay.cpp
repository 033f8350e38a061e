#include "platform/services/InterstitialOverlay.h"

#include <cmath>
#include <exception>
#include <string>

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/World.h"
#include "platform/data/Resources.h"
#include "platform/ui/UI.h"

namespace platform {

void InterstitialOverlay::Register() {
    TypeRegistry::Register<InterstitialOverlay>("InterstitialOverlay")
        .Field("_closeAfter", &InterstitialOverlay::_closeAfter)
        .Field("_countdownText", &InterstitialOverlay::_countdownText)
        .Field("_closeButton", &InterstitialOverlay::_closeButton)
        .Method("Close", &InterstitialOverlay::Close);
}

void InterstitialOverlay::Open() {
    if (IsShowing()) return;
    try {
        TemplatePtr overlay = Resources::Load(kTemplate);
        if (!overlay) {
            Log::Error(std::string("ADS no interstitial template '") + kTemplate + "'");
            return;
        }
        Instantiate(overlay);
    } catch (const std::exception& e) {
        Log::Error(std::string("ADS interstitial not shown: ") + e.what());
    }
}

void InterstitialOverlay::Awake() {
    Current = this;
    _timeScaleBefore = Time::TimeScale();
    Time::SetTimeScale(0);
    ShowCountdown();
}

// Real time: the game's own clock stands still while the overlay shows. A scene that set its
// time going under the overlay (its start ran after the ad opened) is held again, and gets
// that time scale back at the close.
void InterstitialOverlay::Update() {
    if (_closed) return;
    if (Time::TimeScale() != 0) {
        _timeScaleBefore = Time::TimeScale();
        Time::SetTimeScale(0);
    }
    _elapsed += Time::UnscaledDeltaTime();
    ShowCountdown();
}

void InterstitialOverlay::ShowCountdown() {
    const bool canClose = CanClose();
    if (GameObject* button = _closeButton.Get()) button->SetActive(canClose);
    if (Text* text = _countdownText.Get()) {
        text->gameObject()->SetActive(!canClose);
        const int seconds = static_cast<int>(std::ceil(_closeAfter - _elapsed));
        text->text = std::to_string(seconds < 1 ? 1 : seconds);
    }
}

void InterstitialOverlay::Close() {
    if (_closed || !CanClose()) return;
    _closed = true;
    Time::SetTimeScale(_timeScaleBefore);
    World::Destroy(gameObject());
}

// A scene load that takes the overlay away still gives the game its time back.
void InterstitialOverlay::OnDestroy() {
    if (!_closed) Time::SetTimeScale(_timeScaleBefore);
    _closed = true;
}

}  // namespace platform
