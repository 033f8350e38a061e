#pragma once
// One unit button of the unit panel. A press selects its troop entry on the army manager; the
// button shows its selection square (and turns its weapon preview) while the manager's
// selection is its entry, and its price label shows ten times the troop's price. Below its
// level the button is greyed and ignores presses.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace platform {
class Graphic;
class Image;
class Text;
}  // namespace platform

class WeaponContainerUI;

class ButtonSelectCharacter : public platform::Component {
public:
    static void Register();

    static constexpr float kInitDelay = 0.01f;
    static constexpr float kSubscribeDelay = 0.1f;
    static constexpr platform::Color kUnitImageColor{0, 1, 0, 1};

    // Index of the troop entry in CharacterManager::troops.
    int index = 0;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    // Bound to the button.
    void OnPress();
    // Called by name shortly after the start, once the army manager has its entries.
    void Init();
    // The unit panel hides the price of a locked button.
    void DisablePrice();
    void SetSelected(bool selected);
    // Follows the army manager's selection; the handler of its UnitSelectAction.
    void RefreshSelected();
    // Called by name shortly after each enabling.
    void SubscribeUnitSelect();

private:
    void GreyOut();
    void ShowUnitLook();

    platform::Ref<platform::Text> _priceText;
    int _neededLevel = 0;
    platform::Ref<platform::Image> _unitSelectSquare;
    platform::Ref<WeaponContainerUI> _weaponContainerUI;
    platform::Ref<platform::Graphic> _gunRenderer;
    platform::Color _materialGrey{0.5f, 0.5f, 0.5f, 1};
    platform::Ref<platform::Image> _unitImage;
    std::string _squareNormal;
    std::string _squareSelected;
};
