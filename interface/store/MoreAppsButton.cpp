/*
 * Counts scene starts in a static that outlives the single button and hides the button's object
 * while the count or the stored level is too low.
 */
#include "interface/store/MoreAppsButton.h"

#include "battle/GameModel.h"
#include "platform/core/TypeRegistry.h"
#include "platform/services/Links.h"
#include "platform/ui/UI.h"

using namespace platform;

namespace {
constexpr int kHiddenSceneStarts = 3;
constexpr int kBeginnerLevel = 3;
}  // namespace

void MoreAppsButton::Register() {
    TypeRegistry::Register<MoreAppsButton>("MoreAppsButton")
        .Field("_buttonGO", &MoreAppsButton::_buttonGO)
        .Field("_image", &MoreAppsButton::_image)
        .Field("_sprites", &MoreAppsButton::_sprites)
        .Method("OnPressMoreApps", &MoreAppsButton::OnPressMoreApps)
        .Method("SetButtonActive", &MoreAppsButton::SetButtonActive);
}

void MoreAppsButton::Start() {
    ++_levelLoadCounter;
    // The counter has already been raised, so starts 1, 2 and 3 hide the button; the fourth shows
    // it only from level 4 on.
    if (_levelLoadCounter <= kHiddenSceneStarts || GameModel::GetLevel() <= kBeginnerLevel) {
        gameObject()->SetActive(false);
    }
    // Set for a hidden button too, so it can still be reached through Instance.
    Instance = this;
}

// The store page is a link of the game's settings (there is no store app to hand over to).
void MoreAppsButton::OnPressMoreApps() { Links::Open("storePage"); }

void MoreAppsButton::SetButtonActive(bool active) {
    if (GameObject* button = _buttonGO.Get()) button->SetActive(active);
}
