#include "interface/CreateMusic.h"

#include <string>

#include "battle/ResourceSpawner.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Math.h"
#include "platform/TypeRegistry.h"
#include "platform/World.h"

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
