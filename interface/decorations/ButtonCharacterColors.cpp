/*
 * Registers the component by name alone, with no fields exposed.
 */
#include "interface/decorations/ButtonCharacterColors.h"

#include "platform/core/TypeRegistry.h"

void ButtonCharacterColors::Register() { platform::TypeRegistry::Register<ButtonCharacterColors>("ButtonCharacterColors"); }
