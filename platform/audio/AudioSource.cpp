/*
 * Turns a scene component's clip, volume, pitch and position into voices in the shared mixer. Play
 * and both PlayOneShot calls end in StartVoice, which fills in one request. The voice made by Play
 * is kept in _main, and Time, SetTime and SetClip act on that voice alone, while Stop, Pause and
 * UnPause act on everything the source owns. LateUpdate passes on changes until the mixer reports
 * that nothing of this source is sounding.
 */
#include "platform/audio/Audio.h"
#include "platform/audio/AudioMixer.h"

namespace platform {

using audio::Mixer;

AudioClipPtr AudioSource::Clip() {
    // `clip` is scene data and may be edited at any time; follow it.
    if (clip != _loadedName) {
        // The name is recorded even when loading gives null, so a clip that did not load is not
        // requested again until `clip` changes.
        _loadedName = clip;
        _clip = clip.empty() ? nullptr : audio::LoadClipOrNull(clip);
    }
    return _clip;
}

void AudioSource::SetClip(std::string_view name) {
    if (name != clip) {
        // Naming the current clip again leaves it playing. Another name stops the main voice only;
        // one-shots play on.
        Mixer::Get().Stop({_main.channel, _main.serial});
        clip = std::string(name);
    }
    Clip();
}

void AudioSource::SetClip(const AudioClipPtr& newClip) {
    if (newClip != _clip) Mixer::Get().Stop({_main.channel, _main.serial});
    _clip = newClip;
    clip = newClip ? newClip->Name() : std::string();
    // Marks the name as loaded, so Clip() returns this very object and does not load one by its
    // name.
    _loadedName = clip;
}

SpatialMix AudioSource::Placement() const {
    const AudioListener* listener = AudioListener::Current();
    if (!listener || spatialBlend <= 0) return {};
    return Audio::Spatialize(transform().Position(), listener->transform().Position(),
                             listener->transform().Rotation(), spatialBlend, minDistance,
                             maxDistance);
}

void AudioSource::StartVoice(const AudioClipPtr& sound, float volumeScale, bool looping,
                             bool oneShot) {
    audio::PlayRequest request;
    request.clip = sound;
    request.owner = this;
    request.volume = volume;
    request.scale = volumeScale;
    request.pitch = pitch;
    request.loop = looping;
    request.oneShot = oneShot;
    request.position = transform().Position();
    request.placement = Placement();
    const audio::VoiceId voice = Mixer::Get().Play(request);
    if (!oneShot) _main = {voice.channel, voice.serial};
    _hasVoices = true;
    _heardVolume = volume;
    _heardPitch = pitch;
}

// A disabled source is silent, as after OnDisable; it plays once enabled again.
void AudioSource::Play() {
    if (!IsActiveAndEnabled()) return;
    Mixer::Get().Stop({_main.channel, _main.serial});
    // Cleared here because no new voice replaces it when there is no clip.
    _main = {};
    if (AudioClipPtr sound = Clip()) StartVoice(sound, 1, loop, false);
}

void AudioSource::PlayOneShot(const AudioClipPtr& sound, float volumeScale) {
    if (!sound || !IsActiveAndEnabled()) return;
    StartVoice(sound, volumeScale, false, true);
}

void AudioSource::PlayOneShot(std::string_view clipName, float volumeScale) {
    // Checked before loading, so an inactive source does not load a clip it will not play.
    if (clipName.empty() || !IsActiveAndEnabled()) return;
    PlayOneShot(audio::LoadClipOrNull(clipName), volumeScale);
}

void AudioSource::Stop() {
    Mixer::Get().StopOwner(*this);
    _main = {};
}

void AudioSource::Pause() { Mixer::Get().PauseOwner(*this, true); }
void AudioSource::UnPause() { Mixer::Get().PauseOwner(*this, false); }

bool AudioSource::IsPlaying() const { return Mixer::Get().OwnerPlaying(*this); }

float AudioSource::Time() const {
    return static_cast<float>(Mixer::Get().Position({_main.channel, _main.serial}));
}

void AudioSource::SetTime(float seconds) {
    Mixer::Get().Seek({_main.channel, _main.serial}, seconds);
}

void AudioSource::OnEnable() {
    if (playOnAwake) Play();
}

void AudioSource::OnDisable() { Stop(); }

// Sounds follow the source and the listener, and edits of volume and pitch, while they play.
void AudioSource::LateUpdate() {
    if (!_hasVoices) return;
    Mixer& mixer = Mixer::Get();
    if (!mixer.OwnerSounding(*this)) {
        _hasVoices = false;
        return;
    }
    // With spatialBlend above 0 the update is sent each frame, since the source or the listener
    // may have moved. Otherwise only a new volume or pitch is worth sending.
    if (spatialBlend <= 0 && volume == _heardVolume && pitch == _heardPitch) return;
    _heardVolume = volume;
    _heardPitch = pitch;
    mixer.UpdateOwner(*this, volume, pitch, transform().Position(), Placement());
}

}  // namespace platform
