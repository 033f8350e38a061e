#include "interface/sound/SetRandomAudioAndOffset.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/TypeRegistry.h"

using namespace platform;

void SetRandomAudioAndOffset::Register() {
    using S = SetRandomAudioAndOffset;
    TypeRegistry::Register<SetRandomAudioAndOffset>("SetRandomAudioAndOffset")
        .Field("_audioClips", &S::_audioClips)
        .Field("_audioSource", &S::_audioSource);
}

// The clip is drawn first, then the start point within that clip's length.
void SetRandomAudioAndOffset::Start() {
    AudioSource* source = _audioSource.Get();
    if (!source) return Report("_audioSource is not set");
    if (_audioClips.empty()) return Report("_audioClips is empty");
    // Playing already means the scene set the source to play (on awake); a new clip would
    // silence it, so it plays on with the new one instead.
    const bool playing = source->IsPlaying();
    const int k = Random::Range(0, static_cast<int>(_audioClips.size()));
    source->SetClip(_audioClips[static_cast<std::size_t>(k)]);
    const AudioClipPtr clip = source->Clip();
    if (!clip) return;  // a broken recipe: the audio has logged it, and the source stays silent
    const float startPoint = Random::Range(0.0f, clip->Length());
    if (playing && !source->IsPlaying()) source->Play();
    source->SetTime(startPoint);
}

void SetRandomAudioAndOffset::Report(const char* problem) const {
    Log::Error("SetRandomAudioAndOffset on '" + gameObject()->name + "': " + problem);
}
