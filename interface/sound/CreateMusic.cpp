#include "interface/sound/CreateMusic.h"

#include <string>

#include "battle/ResourceSpawner.h"
#include "interface/sound/GameMusic.h"
#include "platform/audio/Audio.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Math.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/World.h"

using namespace platform;

void CreateMusic::Register() {
    TypeRegistry::Register<CreateMusic>("CreateMusic").Field("_clip", &CreateMusic::_clip);
}

void CreateMusic::Start() {
    GameObject* music = World::Find(kMusicName);
    Log::Info(std::string("music == null = ") + (music ? "False" : "True"));
    if (!music) {
        music = ResourceSpawner::Spawn(kMusicTemplate, transform().Position());
        music->name = kMusicName;
    }
    music->SetParent(gameObject());
    music->transform().SetLocalPosition(Vec3::Zero());
    PlayThisScenesPiece(*music);
}

// The same piece plays on where it is; another one gives way to this scene's from its start,
// at full volume (a battle won just before may have lowered it).
void CreateMusic::PlayThisScenesPiece(GameObject& music) const {
    if (_clip.empty()) return;
    AudioSource* audio = music.GetComponent<AudioSource>();
    if (!audio) {
        Log::Error("CreateMusic on '" + name() + "': the music object has no AudioSource");
        return;
    }
    if (audio->clip == _clip) return;
    audio->SetClip(_clip);
    audio->Play();
    if (GameMusic* fader = music.GetComponent<GameMusic>()) fader->RestoreVolume();
}
