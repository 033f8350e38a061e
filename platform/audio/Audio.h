#pragma once
// Sound: clips synthesised at load from small recipes in assets/sounds/, sources on scene
// objects that play them, the listener they are heard from, and the output behind them.
//
// Clips are mono, 16-bit, 44100 Hz, rendered once from assets/sounds/<name>.json (the format
// is described in assets/sounds/README.md) and cached. Rendering is deterministic: the same
// recipe gives the same samples on every run.
//
// Playback runs on the audio clock, which follows real time: a paused game (time scale 0)
// does not pause sounds unless the code pauses them. Sounds share a pool of kChannels mixing
// channels; when all are busy, the oldest sound that does not loop gives its channel up.
//
// Outputs: the recording stand-in (the default, used headless and in tests) hears nothing,
// records every play, stop, pause and resume for tests to read, and tells from the clip's
// length and the pitch when a sound has ended. The device output mixes the channels into the
// sound card through SDL2_mixer. Audio::Start chooses between them.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace platform {

class AudioClip {
public:
    static constexpr int kSampleRate = 44100;

    // The clip of assets/sounds/<name>.json, rendered on first use and cached. Throws
    // LoadError naming the file (and the field) when the recipe is missing or broken.
    static std::shared_ptr<const AudioClip> Load(std::string_view name);
    // Forgets every rendered clip; sounds that are playing keep theirs.
    static void ClearCache();

    AudioClip(std::string name, std::vector<std::int16_t> samples);

    const std::string& Name() const { return _name; }
    // Seconds at normal pitch.
    float Length() const { return static_cast<float>(_samples.size()) / kSampleRate; }
    const std::vector<std::int16_t>& Samples() const { return _samples; }

private:
    std::string _name;
    std::vector<std::int16_t> _samples;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

enum class AudioBackend { Auto, Device, Recording };

enum class AudioEventKind { Play, Stop, Pause, UnPause };

// One thing the recording output heard about. A sound that gives its channel up to a newer
// one is recorded as stopped.
struct AudioEvent {
    AudioEventKind kind = AudioEventKind::Play;
    AudioClipPtr clip;
    int channel = -1;
    float volume = 1;  // the source's volume times the one-shot's scale
    float pitch = 1;
    bool loop = false;
    bool oneShot = false;
    Vec3 position;     // where the source was
    float gain = 1;    // what is heard: volume x master volume x distance attenuation
    float pan = 0;     // -1 left .. 1 right
    double time = 0;   // audio clock seconds

    const std::string& ClipName() const;
};

// How a sound at some place is heard from the listener.
struct SpatialMix {
    float gain = 1;  // 0..1 from the distance
    float pan = 0;   // -1 left .. 1 right
};

struct StereoGains {
    float left = 1;
    float right = 1;
};

class Audio {
public:
    static constexpr int kChannels = 32;

    // Chooses the output and returns the one in use. Auto and Device open the sound device
    // through SDL2_mixer; Auto does not take SDL's dummy or disk drivers (SDL_AUDIODRIVER) as a
    // device. Where no device opens, the recording output is used. Sounds playing are stopped.
    static AudioBackend Start(AudioBackend backend = AudioBackend::Auto);
    // Closes the device, if one is open, and goes back to the recording output.
    static void Shutdown();
    static AudioBackend Backend();

    // Seconds on the audio clock (real time; never goes back).
    static double Now();
    static void StopAll();
    // Channels that are sounding now (paused ones included).
    static int BusyChannels();
    // Frames the device has drawn from the mixer since it opened (0 when recording).
    static std::int64_t MixedFrames();

    // What the recording output heard, oldest first (the latest few thousand events).
    static std::vector<AudioEvent> Recorded();
    static void ClearRecorded();

    // Distance attenuation and pan of a sound at `source` heard by a listener at
    // `listener` facing `listenerRotation`. The gain is 1 up to minDistance, falls as
    // minDistance / distance, shifted to reach 0 at maxDistance, and is 0 beyond. The pan is
    // the sideways part of the direction to the sound in the listener's frame. spatialBlend
    // mixes between no attenuation and no pan (0) and the full effect (1).
    static SpatialMix Spatialize(Vec3 source, Vec3 listener, Quat listenerRotation,
                                 float spatialBlend, float minDistance, float maxDistance);
    // Balance law: the far side fades out, the near side stays at `gain`.
    static StereoGains Stereo(float gain, float pan);
};

// Plays clips from a scene object.
class AudioSource : public Component {
public:
    // Tuning (scene data).
    std::string clip;           // recipe name in assets/sounds
    float volume = 1;           // 0..1 (with a one-shot's scale, what is played is kept in 0..1)
    float pitch = 1;            // playback rate: 2 plays twice as fast, an octave up (0.01..100)
    bool loop = false;
    bool playOnAwake = true;    // plays whenever the source is enabled
    float spatialBlend = 0;     // 0: heard the same everywhere, 1: placed in the world
    float minDistance = 1;
    float maxDistance = 500;

    // Sets the clip by recipe name (loaded now); stops the clip playing if it changes.
    void SetClip(std::string_view name);
    void SetClip(const AudioClipPtr& clip);
    // The loaded clip, or null when none is set or its recipe is broken (logged once).
    AudioClipPtr Clip();

    // Plays the clip from the start (again, if it is playing).
    void Play();
    // Plays another clip over whatever this source plays, once, at volume x volumeScale.
    void PlayOneShot(const AudioClipPtr& clip, float volumeScale = 1);
    void PlayOneShot(std::string_view clipName, float volumeScale = 1);
    // Stops the clip and the one-shots of this source.
    void Stop();
    // Holds the clip and the one-shots where they are; UnPause goes on from there.
    void Pause();
    void UnPause();
    // The clip or a one-shot of this source is sounding (a paused one is not).
    bool IsPlaying() const;
    // Playback position of the clip in seconds of the clip (0 when it is not playing).
    float Time() const;
    // Moves the clip that plays (or is paused) to `seconds` of it: wrapped into a looping
    // clip, kept within a clip that ends. A source whose clip does not sound is left alone.
    void SetTime(float seconds);

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    struct Voice {
        int channel = -1;
        std::uint64_t serial = 0;
    };

    void StartVoice(const AudioClipPtr& clip, float volumeScale, bool loop, bool oneShot);
    SpatialMix Placement() const;

    AudioClipPtr _clip;
    std::string _loadedName;  // the name _clip was loaded for, to follow edits of `clip`
    Voice _main;
    bool _hasVoices = false;  // something was started and may still sound
    float _heardVolume = 1;   // volume and pitch the voices were last told
    float _heardPitch = 1;
};

// Where sounds are heard from; put one on the camera.
class AudioListener : public Component {
public:
    // Master volume of every sound, 0..1 (clamped).
    static void SetVolume(float volume);
    static float Volume();
    // The listener enabled last that is still enabled, or null. Without one, sounds are heard
    // without distance attenuation and pan.
    static AudioListener* Current();

    void OnEnable() override;
    void OnDisable() override;
};

// Registers the audio sources and the listener.
void RegisterAudioTypes();

}  // namespace platform
