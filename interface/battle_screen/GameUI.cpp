/*
 * Switches the battle scene between its panels and keeps the gold and level labels. Start fills
 * the references the scene left empty, publishes Instance and puts plain functions into the
 * BattleServices hooks, so the battle changes the display without knowing this class. Each mode
 * first hides the deploy, battle and pause panels, then shows its own. Update does one job, fading
 * the black flash that SetBlackLoadingTemp starts.
 */
#include "interface/battle_screen/GameUI.h"

#include <string_view>
#include <type_traits>

#include "battle/BattleServices.h"
#include "battle/GameModel.h"
#include "interface/sound/GameSounds.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/World.h"
#include "platform/ui/UI.h"

using namespace platform;

namespace {

// Any object of the scene by name: most panels are hidden when the scene starts, and the
// world's own lookup sees only active objects.
GameObject* FindNamed(std::string_view name) {
    // An active object wins over a hidden one of the same name. Only then are the roots searched,
    // each root itself before its descendants.
    if (GameObject* active = World::Find(name)) return active;
    for (GameObject* root : World::Roots()) {
        if (root->name == name) return root;
        if (GameObject* found = root->FindDescendant(name)) return found;
    }
    return nullptr;
}

void SetShown(const Ref<GameObject>& object, bool shown) {
    // An empty reference is skipped, so callers need no check for a panel the scene lacks.
    if (GameObject* o = object.Get()) o->SetActive(shown);
}

// The hooks go through Instance, so a battle scene without an interface (or one whose
// interface is gone) simply shows nothing.
template <void (GameUI::*Mode)()>
void CallInstance() {
    if (GameUI* ui = GameUI::Instance.Get()) (ui->*Mode)();
}

}  // namespace

void GameUI::Register() {
    TypeRegistry::Register<GameUI>("GameUI")
        .Field("_gameUI", &GameUI::_gameUI)
        .Field("_battleUI", &GameUI::_battleUI)
        .Field("_pauseUI", &GameUI::_pauseUI)
        .Field("_victoryUI", &GameUI::_victoryUI)
        .Field("_youLostUI", &GameUI::_youLostUI)
        .Field("_goldText", &GameUI::_goldText)
        .Field("_levelText", &GameUI::_levelText)
        .Field("_blackLoadingOverlay", &GameUI::_blackLoadingOverlay)
        .Field("_blackLoadingTemp", &GameUI::_blackLoadingTemp)
        .Field("NewFeaturesImg", &GameUI::NewFeaturesImg)
        .Field("_blackFlashSeconds", &GameUI::_blackFlashSeconds)
        .Method("SetBattleUI", &GameUI::SetBattleUI)
        .Method("SetPausedUI", &GameUI::SetPausedUI)
        .Method("SetVictoryUI", &GameUI::SetVictoryUI)
        .Method("SetYouLostUI", &GameUI::SetYouLostUI)
        .Method("UpdateGold", &GameUI::UpdateGold)
        .Method("SetBlackLoadingTemp", &GameUI::SetBlackLoadingTemp)
        .Method("SetBlackOverlay", &GameUI::SetBlackOverlay);
}

void GameUI::Start() {
    // Must come first: the lines below use the references it fills. This class only ever turns
    // _blackLoadingOverlay on, here and in SetBlackOverlay.
    FindUnsetByName();
    SetShown(_blackLoadingOverlay, true);
    SetShown(_blackLoadingTemp, false);
    Instance = this;
    FillBattleHooks();
    if (Text* level = _levelText.Get()) {
        level->text = kLevelCaption + std::to_string(GameModel::GetLevel());
    }
}

// Only the covers may be missing: the code shows them when they are there.
void GameUI::FindUnsetByName() {
    const auto find = [this](auto& field, const char* objectName, bool required = true) {
        // A reference set in the scene data wins over the name lookup.
        if (!field.IsEmpty()) return;
        GameObject* object = FindNamed(objectName);
        if (!object) {
            if (required) {
                Log::Error("GameUI on '" + name() + "': the scene has no object named '" +
                           objectName + "'");
            }
            return;
        }
        using Target = std::remove_pointer_t<decltype(field.Get())>;
        // The field's own type decides what is stored: the found object itself for a GameObject
        // reference, otherwise its component of that type. The choice is made at compile time
        // because each assignment compiles for one kind of field only.
        if constexpr (std::is_same_v<Target, GameObject>) {
            field = object;
        } else {
            field = object->template GetComponent<Target>();
            if (field.IsEmpty()) {
                Log::Error("GameUI on '" + name() + "': '" + objectName + "' has no Text");
            }
        }
    };
    find(_gameUI, "Deploy panel");
    find(_battleUI, "Battle panel");
    find(_pauseUI, "Pause panel");
    find(_victoryUI, "Victory panel");
    find(_youLostUI, "Game over panel");
    find(_goldText, "gold text");
    find(_levelText, "Level text");
    find(_blackLoadingOverlay, "Start panel", false);
    find(_blackLoadingTemp, "Black flash", false);
}

void GameUI::FillBattleHooks() {
    // These functions hold no pointer to this object. They look up Instance at each call, so they
    // can stay in place after a scene change, and the next GameUI simply stores the same ones
    // again.
    BattleServices::setBattleUI = &CallInstance<&GameUI::SetBattleUI>;
    BattleServices::setPausedUI = &CallInstance<&GameUI::SetPausedUI>;
    BattleServices::setVictoryUI = &CallInstance<&GameUI::SetVictoryUI>;
    BattleServices::setYouLostUI = &CallInstance<&GameUI::SetYouLostUI>;
    BattleServices::updateGold = &CallInstance<&GameUI::UpdateGold>;
    BattleServices::setBlackLoadingTemp = &CallInstance<&GameUI::SetBlackLoadingTemp>;
    BattleServices::setBlackOverlay = &CallInstance<&GameUI::SetBlackOverlay>;
}

// ---- Display modes ------------------------------------------------------------------------

void GameUI::HideAllPanels() {
    // The victory and defeat panels are not among these, so a later mode change leaves them as
    // they are.
    SetShown(_gameUI, false);
    SetShown(_battleUI, false);
    SetShown(_pauseUI, false);
}

void GameUI::SetBattleUI() {
    HideAllPanels();
    SetShown(_battleUI, true);
}

void GameUI::SetPausedUI() {
    HideAllPanels();
    SetShown(_pauseUI, true);
}

void GameUI::SetVictoryUI() {
    HideAllPanels();
    SetShown(_victoryUI, true);
}

// The defeat shows with its sound, as the victory does with its fanfare.
void GameUI::SetYouLostUI() {
    HideAllPanels();
    SetShown(_youLostUI, true);
    // The panel shows even when the scene has no GameSounds; only the sound is left out.
    if (GameSounds* board = GameSounds::Instance.Get()) board->PlayDefeatSound();
}

void GameUI::UpdateGold() {
    // Uses the same factor of ten as the price labels of the unit buttons, so both can be
    // compared: 25 stored gold reads "250".
    if (Text* gold = _goldText.Get()) gold->text = std::to_string(GameModel::Gold * 10);
}

// Each Play starts the flash afresh at full black.
void GameUI::SetBlackLoadingTemp() {
    // Update hides the flash once the elapsed time reaches its length, so without this reset a
    // second flash would end on its first frame.
    _blackFlashElapsed = 0;
    SetShown(_blackLoadingTemp, true);
    if (GameObject* flash = _blackLoadingTemp.Get()) {
        if (Image* image = flash->GetComponent<Image>()) image->color.a = 1;
    }
}

void GameUI::Update() { FadeBlackFlash(); }

void GameUI::FadeBlackFlash() {
    GameObject* flash = _blackLoadingTemp.Get();
    // The flash's own active state tells whether a fade is running; no other flag is kept.
    if (!flash || !flash->ActiveSelf()) return;
    // Unscaled time lets the fade go on while the game's time is slowed or stopped.
    _blackFlashElapsed += Time::UnscaledDeltaTime();
    // Tested before the division below, so a length of 0 ends the flash at once instead of
    // dividing by zero, and alpha stays above 0. With a length of 2, alpha is 0.75 after half a
    // second.
    if (_blackFlashElapsed >= _blackFlashSeconds) {
        flash->SetActive(false);
        return;
    }
    if (Image* image = flash->GetComponent<Image>()) {
        image->color.a = 1 - _blackFlashElapsed / _blackFlashSeconds;
    }
}

void GameUI::SetBlackOverlay() { SetShown(_blackLoadingOverlay, true); }
