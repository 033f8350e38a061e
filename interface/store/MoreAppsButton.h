#pragma once
// A button that opens the game's store page. It stays hidden for the first three scenes that
// carry it in every launch, and for beginners (stored level 3 or lower).
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace platform {
class Image;
}

class MoreAppsButton : public platform::Component {
public:
    static void Register();

    // The last started button.
    static inline platform::Ref<MoreAppsButton> Instance;

    void Start() override;
    void OnPressMoreApps();
    void SetButtonActive(bool active);

    static int LevelLoadCounter() { return _levelLoadCounter; }
    // A fresh launch (tests).
    static void ResetLaunch() { _levelLoadCounter = 0; }

private:
    platform::Ref<platform::GameObject> _buttonGO;
    platform::Ref<platform::Image> _image;
    std::vector<std::string> _sprites;
    static inline int _levelLoadCounter = 0;
};
