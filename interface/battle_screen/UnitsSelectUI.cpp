#include "interface/battle_screen/UnitsSelectUI.h"

#include <algorithm>
#include <stdexcept>

#include "battle/GameModel.h"
#include "battle/LocationInfo.h"
#include "interface/battle_screen/ButtonSelectCharacter.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/World.h"
#include "platform/ui/UI.h"

using namespace platform;

void UnitsSelectUI::Register() {
    TypeRegistry::Register<UnitsSelectUI>("UnitsSelectUI")
        .Field("_unitsButtons", &UnitsSelectUI::_unitsButtons)
        .Field("_unitUnlockLevel", &UnitsSelectUI::_unitUnlockLevel)
        .Field("_lockedSprite", &UnitsSelectUI::_lockedSprite)
        .Field("_unitsSelect", &UnitsSelectUI::_unitsSelect)
        .Method("DisableAllSelectUI", &UnitsSelectUI::DisableAllSelectUI);
}

void UnitsSelectUI::Start() {
    Instance = this;
    CheckSceneData();
    const int level = GameModel::GetLevel();
    const std::size_t offered = OfferedUnitCount();
    for (std::size_t i = 0; i < _unitsButtons.size(); ++i) {
        GameObject* button = _unitsButtons[i].Get();
        if (!button) continue;
        if (level < _unitUnlockLevel[i] || i >= offered) {
            Lock(*button);
        } else {
            button->SetActive(true);
        }
    }
    if (level <= kLateUnitsHiddenUpToLevel) {
        for (int late : {kFirstLateUnit, kSecondLateUnit}) {
            if (GameObject* button = _unitsButtons[late].Get()) button->SetActive(false);
        }
    }
}

// The mission decides how many troop kinds the player may use, counted from the first entry;
// a battle without a location (a test scene, a tool) offers them all.
std::size_t UnitsSelectUI::OfferedUnitCount() const {
    if (!GameModel::LocationInfo) return _unitsButtons.size();
    return static_cast<std::size_t>(std::max(GameModel::LocationInfo->AvailableUnitCount, 0));
}

// Checked before anything changes, so a broken panel shows as the scene made it rather than
// half locked.
void UnitsSelectUI::CheckSceneData() const {
    const std::string where = "UnitsSelectUI on '" + name() + "': ";
    if (_unitsButtons.size() <= static_cast<std::size_t>(kSecondLateUnit)) {
        throw std::invalid_argument(where + "_unitsButtons lists " +
                                    std::to_string(_unitsButtons.size()) +
                                    " buttons; the panel needs at least " +
                                    std::to_string(kSecondLateUnit + 1));
    }
    if (_unitUnlockLevel.size() < _unitsButtons.size()) {
        throw std::invalid_argument(where + "_unitUnlockLevel lists " +
                                    std::to_string(_unitUnlockLevel.size()) + " levels for " +
                                    std::to_string(_unitsButtons.size()) + " _unitsButtons");
    }
}

// The button component goes away rather than being switched off: nothing (a greying pass, a
// scene binding) can make a locked button pressable again in this battle.
void UnitsSelectUI::Lock(GameObject& button) const {
    if (Button* press = button.GetComponent<Button>()) World::Destroy(press);
    if (Image* image = button.GetComponent<Image>()) {
        image->sprite = _lockedSprite;
        image->color = kLockedColor;
    }
    if (auto* unit = button.GetComponent<ButtonSelectCharacter>()) unit->DisablePrice();
}

void UnitsSelectUI::DisableAllSelectUI() {
    for (const Ref<GameObject>& object : _unitsSelect) {
        if (GameObject* o = object.Get()) o->SetActive(false);
    }
}
