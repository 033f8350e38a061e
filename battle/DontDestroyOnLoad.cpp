/*
 * Marks its object as persistent when it awakes; the component keeps no state of its own.
 */
#include "battle/DontDestroyOnLoad.h"

#include "platform/core/TypeRegistry.h"
#include "platform/core/World.h"

void DontDestroyOnLoad::Register() {
    platform::TypeRegistry::Register<DontDestroyOnLoad>("DontDestroyOnLoad");
}

void DontDestroyOnLoad::Awake() { platform::World::DontDestroyOnLoad(gameObject()); }
