/*
 * Registers the list of castle parts by name, for data to fill.
 */
#include "battle/CastleVisuals.h"

#include "platform/core/TypeRegistry.h"

void CastleVisuals::Register() {
    platform::TypeRegistry::Register<CastleVisuals>("CastleVisuals")
        .Field("CastleDestructionOrder", &CastleVisuals::CastleDestructionOrder);
}
