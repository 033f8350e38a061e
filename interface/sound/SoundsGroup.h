#pragma once
// One kind of short sound (sword hits, splats, one gun's shots): a few alternative clips and a
// small pool of sources. A request plays a random clip on the first idle source and is dropped
// when the whole pool is busy, so the pool size caps how many copies of the kind sound at
// once, however many units ask.
#include <string>
#include <vector>

#include "platform/audio/Audio.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

class SoundsGroup : public platform::Component {
public:
    static void Register();

    void Start() override;

    // Plays with the source's own pitch, wherever the source is.
    void PlayRandomSound();
    // Plays, then moves the source's object to `position`.
    void PlayRandomSound(platform::Vec3 position);
    // Plays, then sets the source's pitch.
    void PlayRandomSound(float pitch);

private:
    // The idle source that now plays a random clip, or null when the request is dropped.
    platform::AudioSource* StartRandomClip();

    std::vector<std::string> _soundClips;  // recipe names in assets/sounds
    std::vector<platform::Ref<platform::AudioSource>> _audioSource;
};
