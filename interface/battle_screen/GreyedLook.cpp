/*
 * Fades a button's contents by overwriting the colour of the Image and Text components found under
 * it, sparing the button's own Image.
 */
#include "interface/battle_screen/GreyedLook.h"

#include "platform/core/GameObject.h"
#include "platform/ui/UI.h"

using namespace platform;

void GreyOutContents(GameObject& object) {
    const Image* own = object.GetComponent<Image>();
    for (Image* image : object.GetComponentsInChildren<Image>(true)) {
        if (image != own) image->color = kGreyedOut;
    }
    for (Text* text : object.GetComponentsInChildren<Text>(true)) text->color = kGreyedOut;
}
