#pragma once
// The panel switcher of the battle scene: the deploy panel, the battle panel, pause, victory
// and defeat, the gold and level labels, and the black covers of the scene start and of Play.
// The battle flow reaches it through the hooks of BattleServices, which it fills when it
// starts.
//
// Panels and labels may be set as fields; any left unset is found by name in the scene when
// the component starts ("Deploy panel", "Battle panel", "Pause panel", "Victory panel",
// "Game over panel", "gold text", "Level text", "Start panel", "Black flash"), shown or hidden.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace platform {
class Text;
}

class GameUI : public platform::Component {
public:
    static void Register();

    // The scene's interface, set when the component starts.
    static inline platform::Ref<GameUI> Instance;

    // The level caption goes right before the number, without a space.
    static constexpr const char* kLevelCaption = "关卡";

    // Scene data that nothing reads.
    platform::Ref<platform::GameObject> NewFeaturesImg;

    void Start() override;
    // Fades the black flash of Play on real time: the message window that Play may open stops
    // game time, and the flash must not stay over the field behind it.
    void Update() override;

    // Display modes: each hides the deploy, battle and pause panels, then shows its own.
    void SetBattleUI();
    void SetPausedUI();
    void SetVictoryUI();
    void SetYouLostUI();
    // The gold label shows ten times the gold.
    void UpdateGold();
    void SetBlackLoadingTemp();
    void SetBlackOverlay();
    // Victory and defeat stay as they are: once shown they remain until the scene reloads.
    void HideAllPanels();

private:
    void FindUnsetByName();
    static void FillBattleHooks();
    void FadeBlackFlash();

    platform::Ref<platform::GameObject> _gameUI;
    platform::Ref<platform::GameObject> _battleUI;
    platform::Ref<platform::GameObject> _pauseUI;
    platform::Ref<platform::GameObject> _victoryUI;
    platform::Ref<platform::GameObject> _youLostUI;
    platform::Ref<platform::Text> _goldText;
    platform::Ref<platform::Text> _levelText;
    platform::Ref<platform::GameObject> _blackLoadingOverlay;
    platform::Ref<platform::GameObject> _blackLoadingTemp;
    // Real seconds the black flash takes to fade out, and how far it has got.
    float _blackFlashSeconds = 0.25f;
    float _blackFlashElapsed = 0;
};
