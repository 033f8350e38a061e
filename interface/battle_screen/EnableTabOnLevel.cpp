#include "interface/EnableTabOnLevel.h"

#include "battle/GameModel.h"
#include "interface/GreyedLook.h"
#include "platform/TypeRegistry.h"
#include "platform/UI.h"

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
