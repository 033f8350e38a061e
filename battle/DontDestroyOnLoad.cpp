#include "battle/DontDestroyOnLoad.h"

#include "platform/TypeRegistry.h"
#include "platform/World.h"

void DontDestroyOnLoad::Register() {
    platform::TypeRegistry::Register<DontDestroyOnLoad>("DontDestroyOnLoad");
}

void DontDestroyOnLoad::Awake() { platform::World::DontDestroyOnLoad(gameObject()); }
