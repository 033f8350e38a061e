#pragma once
// Our own full-screen interstitial: the local ad services open it when they show an ad. It is
// the template "Services/Interstitial" (a picture, a countdown and a close button). While it
// shows the game stands still (time scale 0); the close button appears once the countdown,
// in real time, has run out, and closing gives the game its time scale back.
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace platform {

class Text;

class InterstitialOverlay : public Component {
public:
    static constexpr const char* kTemplate = "Services/Interstitial";
    static void Register();

    // The overlay that shows now, or none.
    static inline Ref<InterstitialOverlay> Current;

    // Opens the overlay unless one shows already. A missing or broken template is logged and
    // shows nothing.
    static void Open();
    static bool IsShowing() { return Current.Get() != nullptr; }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    // Bound to the close button; does nothing until the countdown has run out.
    void Close();
    bool CanClose() const { return _elapsed >= _closeAfter; }

private:
    float _closeAfter = 3.0f;  // real seconds before the player may close it
    Ref<Text> _countdownText;
    Ref<GameObject> _closeButton;
    void ShowCountdown();
    float _elapsed = 0;
    float _timeScaleBefore = 1;
    bool _closed = false;
};

}  // namespace platform
