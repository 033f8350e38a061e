/*
 * Asks for the explosion sound at its own position, through the BattleServices hook, whenever it
 * is enabled.
 */
#include "battle/ExplosionSound.h"

#include "battle/BattleServices.h"
#include "platform/core/TypeRegistry.h"

using namespace platform;

void ExplosionSound::Register() { TypeRegistry::Register<ExplosionSound>("ExplosionSound"); }

void ExplosionSound::OnEnable() {
    BattleServices::Call(BattleServices::playExplosionSound, transform().Position());
}
