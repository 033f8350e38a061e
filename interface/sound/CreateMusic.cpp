#include "interface/sound/CreateMusic.h"

#include <string>

#include "battle/ResourceSpawner.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Math.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/World.h"

using namespace platform;

void CreateMusic::Register() { TypeRegistry::Register<CreateMusic>("CreateMusic"); }

void CreateMusic::Start() {
    GameObject* music = World::Find(kMusicName);
    Log::Info(std::string("music == null = ") + (music ? "False" : "True"));
    if (!music) {
        music = ResourceSpawner::Spawn(kMusicTemplate, transform().Position());
        music->name = kMusicName;
    }
    music->SetParent(gameObject());
    music->transform().SetLocalPosition(Vec3::Zero());
}
