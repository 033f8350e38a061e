/*
 * Gives game code a static front to the one shared Mixer, and holds the distance and pan
 * arithmetic, the master volume and the list of enabled listeners. Start and Shutdown swap the
 * mixer's output, handing the current clock time to the new one. Listeners add and remove
 * themselves as they are enabled and disabled, and Current picks from that list. The volume and
 * the list are function-local statics, made on first use.
 */
#include "platform/audio/Audio.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioMixer.h"
#include "platform/core/TypeRegistry.h"

namespace platform {

using audio::Mixer;

const std::string& AudioEvent::ClipName() const {
    // The result is a reference, so the empty name needs storage that outlives the call.
    static const std::string none;
    return clip ? clip->Name() : none;
}

// ---- Output ------------------------------------------------------------------------------

AudioBackend Audio::Start(AudioBackend backend) {
    Mixer& mixer = Mixer::Get();
    // The device in use closes before another opens: SDL2_mixer has one device per process.
    mixer.SetOutput(audio::MakeRecordingOutput(mixer.Now()));
    // The recording output is already in place, so a device that fails to open needs no further
    // handling. Only an explicit Device request accepts SDL's dummy and disk drivers.
    if (backend != AudioBackend::Recording) {
        auto device = audio::OpenDeviceOutput(backend == AudioBackend::Device, mixer.Now());
        if (device) mixer.SetOutput(std::move(device));
    }
    return mixer.Backend();
}

void Audio::Shutdown() {
    Mixer& mixer = Mixer::Get();
    if (mixer.Backend() != AudioBackend::Recording) {
        mixer.SetOutput(audio::MakeRecordingOutput(mixer.Now()));
    }
}

AudioBackend Audio::Backend() { return Mixer::Get().Backend(); }
double Audio::Now() { return Mixer::Get().Now(); }
void Audio::StopAll() { Mixer::Get().StopAll(); }
int Audio::BusyChannels() { return Mixer::Get().BusyChannels(); }
std::int64_t Audio::MixedFrames() { return Mixer::Get().MixedFrames(); }
std::vector<AudioEvent> Audio::Recorded() { return Mixer::Get().Recorded(); }
void Audio::ClearRecorded() { Mixer::Get().ClearRecorded(); }

// ---- Placement ---------------------------------------------------------------------------

SpatialMix Audio::Spatialize(Vec3 source, Vec3 listener, Quat listenerRotation,
                             float spatialBlend, float minDistance, float maxDistance) {
    const float blend = Mathf::Clamp01(spatialBlend);
    // Keeps the divisions below away from zero. When both distances come out equal, the middle
    // branch cannot be reached, so 1 - floor is not zero there.
    const float nearest = std::max(minDistance, 1e-3f);
    const float farthest = std::max(maxDistance, nearest);
    const Vec3 offset = listenerRotation.Inverse() * (source - listener);
    const float distance = offset.Length();

    float attenuation = 0;
    if (distance <= nearest) {
        attenuation = 1;
    } else if (distance < farthest) {
        // With distances 1 and 500, a sound 10 away gets (0.1 - 0.002) / 0.998, about 0.098.
        // Subtracting the floor makes the curve end at exactly 0 instead of stepping down from
        // 0.002.
        const float floor = nearest / farthest;
        attenuation = (nearest / distance - floor) / (1 - floor);
    }
    // A sound at the listener's own position has no direction, so it stays in the middle.
    const float pan = distance > 1e-4f ? Mathf::Clamp(offset.x / distance, -1, 1) : 0.0f;
    return {1 + (attenuation - 1) * blend, pan * blend};
}

// A pan of 0.5 gives half the gain on the left and the full gain on the right; at 0 both sides get
// the full gain.
StereoGains Audio::Stereo(float gain, float pan) {
    const float p = Mathf::Clamp(pan, -1, 1);
    return {gain * std::min(1.0f, 1 - p), gain * std::min(1.0f, 1 + p)};
}

// ---- Listener ----------------------------------------------------------------------------

namespace {

float& MasterVolume() {
    static float volume = 1;
    return volume;
}

std::vector<Ref<AudioListener>>& EnabledListeners() {
    static std::vector<Ref<AudioListener>> listeners;
    return listeners;
}

}  // namespace

void AudioListener::SetVolume(float volume) {
    MasterVolume() = volume >= 0 ? std::min(volume, 1.0f) : 0.0f;  // NaN reads as silence
    // Comes after the store, because the gains include the master volume.
    Mixer::Get().RefreshGains();
}

float AudioListener::Volume() { return MasterVolume(); }

// The list runs from the earliest enabled to the latest, so the walk from the back finds the
// newest first. It skips references whose listener is gone as well as listeners that are not
// active.
AudioListener* AudioListener::Current() {
    auto& listeners = EnabledListeners();
    for (auto it = listeners.rbegin(); it != listeners.rend(); ++it) {
        AudioListener* listener = it->Get();
        if (listener && listener->IsActiveAndEnabled()) return listener;
    }
    return nullptr;
}

void AudioListener::OnEnable() {
    auto& listeners = EnabledListeners();
    // Entries whose listener has gone are dropped here, so they do not pile up.
    std::erase_if(listeners, [](const Ref<AudioListener>& r) { return !r; });
    listeners.push_back(Ref<AudioListener>(this));
}

void AudioListener::OnDisable() {
    const Ref<AudioListener> self(this);
    std::erase_if(EnabledListeners(), [&](const Ref<AudioListener>& r) { return r == self; });
}

// ---- Registration ------------------------------------------------------------------------

void RegisterAudioTypes() {
    TypeRegistry::Register<AudioSource>("AudioSource")
        .Field("clip", &AudioSource::clip)
        .Field("volume", &AudioSource::volume)
        .Field("pitch", &AudioSource::pitch)
        .Field("loop", &AudioSource::loop)
        .Field("playOnAwake", &AudioSource::playOnAwake)
        .Field("spatialBlend", &AudioSource::spatialBlend)
        .Field("minDistance", &AudioSource::minDistance)
        .Field("maxDistance", &AudioSource::maxDistance)
        .Method("Play", &AudioSource::Play)
        .Method("Stop", &AudioSource::Stop)
        .Method("Pause", &AudioSource::Pause)
        .Method("UnPause", &AudioSource::UnPause);
    TypeRegistry::Register<AudioListener>("AudioListener");
}

}  // namespace platform
