/*
 * Registers the name alone; there are no fields to fill.
 */
#include "interface/decorations/SetFogNBackground.h"

#include "platform/core/TypeRegistry.h"

void SetFogNBackground::Register() { platform::TypeRegistry::Register<SetFogNBackground>("SetFogNBackground"); }
