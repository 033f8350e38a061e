/*
 * Locks a tab button below its needed level, checked once in Start: a level equal to _neededLevel
 * leaves the tab untouched, and a later level change has no effect on this component.
 */
#include "interface/battle_screen/EnableTabOnLevel.h"

#include "battle/GameModel.h"
#include "interface/battle_screen/GreyedLook.h"
#include "platform/core/TypeRegistry.h"
#include "platform/ui/UI.h"

using namespace platform;

void EnableTabOnLevel::Register() {
    TypeRegistry::Register<EnableTabOnLevel>("EnableTabOnLevel")
        .Field("_neededLevel", &EnableTabOnLevel::_neededLevel);
}

void EnableTabOnLevel::Start() {
    if (GameModel::GetLevel() >= _neededLevel) return;
    if (Button* button = gameObject()->GetComponent<Button>()) button->interactable = false;
    GreyOutContents(*gameObject());
}
