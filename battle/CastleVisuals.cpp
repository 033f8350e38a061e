#include "battle/CastleVisuals.h"

#include "platform/TypeRegistry.h"

void CastleVisuals::Register() {
    platform::TypeRegistry::Register<CastleVisuals>("CastleVisuals")
        .Field("CastleDestructionOrder", &CastleVisuals::CastleDestructionOrder);
}
