#include "interface/sound/SoundsGroup.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/TypeRegistry.h"

using namespace platform;

void SoundsGroup::Register() {
    TypeRegistry::Register<SoundsGroup>("SoundsGroup")
        .Field("_soundClips", &SoundsGroup::_soundClips)
        .Field("_audioSource", &SoundsGroup::_audioSource)
        .Method("PlayRandomSound", static_cast<void (SoundsGroup::*)()>(
                                       &SoundsGroup::PlayRandomSound));
}

// A group without clips is broken scene data; it stays silent, and says so once.
void SoundsGroup::Start() {
    if (_soundClips.empty()) {
        Log::Error("SoundsGroup on '" + gameObject()->name + "': _soundClips is empty");
    }
}

void SoundsGroup::PlayRandomSound() { StartRandomClip(); }

void SoundsGroup::PlayRandomSound(Vec3 position) {
    if (AudioSource* source = StartRandomClip()) source->transform().SetPosition(position);
}

void SoundsGroup::PlayRandomSound(float pitch) {
    if (AudioSource* source = StartRandomClip()) source->pitch = pitch;
}

// The clip is drawn before the pool is looked at, so a dropped request still uses one draw
// of the shared generator. A pool slot whose source is gone is passed over.
AudioSource* SoundsGroup::StartRandomClip() {
    if (_soundClips.empty()) return nullptr;
    const int k = Random::Range(0, static_cast<int>(_soundClips.size()));
    for (const Ref<AudioSource>& slot : _audioSource) {
        AudioSource* source = slot.Get();
        if (!source || source->IsPlaying()) continue;
        source->SetClip(_soundClips[static_cast<std::size_t>(k)]);
        source->Play();
        return source;
    }
    return nullptr;
}
