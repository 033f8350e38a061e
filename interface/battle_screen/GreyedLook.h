#pragma once
// The look of an interface button the player's level has not reached yet: the button's own
// picture stays as it is and everything drawn inside it fades to a pale, see-through white.
#include "platform/core/Math.h"

namespace platform {
class GameObject;
}

inline constexpr platform::Color kGreyedOut{1, 1, 1, 0.3f};

// Every image among the object's children other than its own, and every text on it or among
// its children (hidden ones too, so they are greyed when they show), gets kGreyedOut.
void GreyOutContents(platform::GameObject& object);
