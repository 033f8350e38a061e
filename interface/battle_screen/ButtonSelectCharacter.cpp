/*
 * Ties a unit button to one troop entry of the CharacterManager. Start and OnEnable do not touch
 * the manager themselves: they schedule Init (price and picture) and SubscribeUnitSelect by name,
 * so the manager has time to get ready. From then on the manager's UnitSelectAction drives
 * RefreshSelected, and each button compares the selected entry with its own index. OnDisable ends
 * the subscription, and the next enabling makes a new one.
 */
#include "interface/battle_screen/ButtonSelectCharacter.h"

#include <stdexcept>

#include "battle/CharacterManager.h"
#include "battle/GameModel.h"
#include "interface/battle_screen/GreyedLook.h"
#include "interface/battle_screen/WeaponContainerUI.h"
#include "platform/core/Log.h"
#include "platform/core/TypeRegistry.h"
#include "platform/ui/FigureImage.h"
#include "platform/ui/UI.h"

using namespace platform;

namespace {

// For calls that cannot work without the manager: the error names the button's object instead of
// leaving a null access.
CharacterManager& Army(const Component& asker) {
    CharacterManager* army = CharacterManager::Instance.Get();
    if (!army) {
        throw std::runtime_error("ButtonSelectCharacter on '" + asker.name() +
                                 "': the scene has no CharacterManager");
    }
    return *army;
}

}  // namespace

void ButtonSelectCharacter::Register() {
    using B = ButtonSelectCharacter;
    TypeRegistry::Register<ButtonSelectCharacter>("ButtonSelectCharacter")
        .Field("index", &B::index)
        .Field("_priceText", &B::_priceText)
        .Field("_neededLevel", &B::_neededLevel)
        .Field("_unitSelectSquare", &B::_unitSelectSquare)
        .Field("_weaponContainerUI", &B::_weaponContainerUI)
        .Field("_gunRenderer", &B::_gunRenderer)
        .Field("_materialGrey", &B::_materialGrey)
        .Field("_unitImage", &B::_unitImage)
        .Field("_squareNormal", &B::_squareNormal)
        .Field("_squareSelected", &B::_squareSelected)
        .Method("OnPress", &B::OnPress)
        .Method("Init", &B::Init)
        .Method("DisablePrice", &B::DisablePrice)
        .Method("RefreshSelected", &B::RefreshSelected)
        .Method("SubscribeUnitSelect", &B::SubscribeUnitSelect);
}

void ButtonSelectCharacter::Start() { Invoke("Init", kInitDelay); }

// _unitImage is required, which lets GreyOut use it unchecked. The normal colour is set first
// because GreyOut must be able to replace it. The needed level itself unlocks the button: with
// _neededLevel 5, level 5 keeps it usable and level 4 greys it.
void ButtonSelectCharacter::OnEnable() {
    Image* unitImage = _unitImage.Get();
    if (!unitImage) {
        throw std::runtime_error("ButtonSelectCharacter on '" + name() + "': no _unitImage set");
    }
    unitImage->color = kUnitImageColor;
    if (GameModel::GetLevel() < _neededLevel) GreyOut();
    Invoke("SubscribeUnitSelect", kSubscribeDelay);
}

void ButtonSelectCharacter::GreyOut() {
    if (Button* button = gameObject()->GetComponent<Button>()) button->interactable = false;
    GreyOutContents(*gameObject());
    // These two colours come after GreyOutContents, so they stand whatever it did to the same
    // graphics.
    if (Graphic* gun = _gunRenderer.Get()) gun->color = _materialGrey;
    _unitImage->color = kGreyedOut;
}

void ButtonSelectCharacter::OnDisable() {
    // Unlike Army, this accepts a missing manager, since the manager may already be gone when a
    // scene closes.
    if (CharacterManager* army = CharacterManager::Instance.Get()) {
        army->UnitSelectAction.Unsubscribe(
            CharacterManager::UnitSelectHandler::Of(this, &ButtonSelectCharacter::RefreshSelected));
    }
}

void ButtonSelectCharacter::OnPress() {
    Log::Info("index = " + std::to_string(index));
    // Lights this square at once, even before SubscribeUnitSelect has run. The other buttons clear
    // theirs through their own RefreshSelected.
    SetSelected(true);
    Army(*this).OnSelectUnit(index);
}

void ButtonSelectCharacter::Init() {
    Log::Info("getUnitPrice " + std::to_string(index));
    const int price = Army(*this).GetUnitPrice(index);
    // The label shows ten times the stored price, so a price of 12 reads "120". It is written here
    // only; a later price change needs another Init.
    if (Text* label = _priceText.Get()) label->text = std::to_string(price * 10);
    ShowUnitLook();
    RefreshSelected();
}

// The picture is the unit as its template dresses it, so a troop added in the scene data
// brings its own picture.
void ButtonSelectCharacter::ShowUnitLook() {
    // An empty reference or an Image that is not a FigureImage gives null here, and the picture
    // stays as the scene set it.
    auto* figure = dynamic_cast<FigureImage*>(_unitImage.Get());
    if (!figure) return;
    const Troop& troop = Army(*this).TroopAt(index);
    figure->look = FigureImage::LookOf(troop.deployableTroops.asset);
    if (figure->look.empty()) {
        Log::Warning("ButtonSelectCharacter on '" + name() + "': the unit template '" +
                     troop.deployableTroops.path + "' has no StickFigure look to show");
    }
}

void ButtonSelectCharacter::DisablePrice() {
    if (Text* label = _priceText.Get()) label->gameObject()->SetActive(false);
}

void ButtonSelectCharacter::SetSelected(bool selected) {
    Image* square = _unitSelectSquare.Get();
    // Without a square the weapon preview is left alone too.
    if (!square) return;
    square->gameObject()->SetActive(selected);
    if (WeaponContainerUI* weapon = _weaponContainerUI.Get()) {
        if (selected) {
            weapon->StartActionRotate();
        } else {
            weapon->StartActionStill();
        }
    }
}

void ButtonSelectCharacter::RefreshSelected() {
    SetSelected(Army(*this).SelectedUnit() == index);
}

void ButtonSelectCharacter::SubscribeUnitSelect() {
    Army(*this).UnitSelectAction.Subscribe(
        CharacterManager::UnitSelectHandler::Of(this, &ButtonSelectCharacter::RefreshSelected));
    // Catches up with a selection made before the subscription, which the handler was not there to
    // hear.
    RefreshSelected();
}
