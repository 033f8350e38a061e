#pragma once
// Private to the audio: the pool of mixing channels the sources play on, and the outputs
// that hear them (the recording stand-in, the SDL2_mixer device).
//
// The pool keeps the state the game reads (what plays where, since when, at what rate) on the
// audio clock, so the recording output and the device agree on IsPlaying and Time. Playing a
// sound allocates nothing: a channel is reused, the clip is shared, the recording log is a
// fixed ring.
#include <array>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/audio/Audio.h"

namespace platform::audio {

// Where the channels are heard. Every call names a channel of the pool.
class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    virtual AudioBackend Kind() const = 0;
    // Seconds of real time; never goes back.
    virtual double Now() = 0;
    virtual void Play(int channel, const AudioClip& clip, double fromSeconds, float rate,
                      StereoGains gains, bool loop) = 0;
    virtual void Stop(int channel) = 0;
    virtual void SetPaused(int channel, bool paused) = 0;
    virtual void SetRateAndGains(int channel, float rate, StereoGains gains) = 0;
    virtual std::int64_t MixedFrames() const { return 0; }
};

// The stand-in used headless: hears nothing, keeps time by the engine's real-time clock
// (stepped by the headless loop), starting at `clockStart`.
std::unique_ptr<AudioOutput> MakeRecordingOutput(double clockStart = 0);
// The sound card through SDL2_mixer, or null (after a log line) when no device opens.
// `acceptDummy` takes SDL's dummy and disk drivers as devices; its clock starts at
// `clockStart`, so the audio clock never goes back.
std::unique_ptr<AudioOutput> OpenDeviceOutput(bool acceptDummy, double clockStart);

// The clip, or null after logging its load error (once per name until the clip cache is
// cleared): a broken recipe must not stop the game code that asked for the sound.
AudioClipPtr LoadClipOrNull(std::string_view name);

struct VoiceId {
    int channel = -1;
    std::uint64_t serial = 0;
};

// What a source asks to be played.
struct PlayRequest {
    AudioClipPtr clip;
    const AudioSource* owner = nullptr;
    float volume = 1;  // the source's volume
    float scale = 1;   // a one-shot's volume scale
    float pitch = 1;
    bool loop = false;
    bool oneShot = false;
    Vec3 position;
    SpatialMix placement;
};

class Mixer {
public:
    static Mixer& Get();

    // Starts the sound on a free channel, or on the channel of the oldest sound that does not
    // loop. Returns no channel (-1) when every channel holds a loop.
    VoiceId Play(const PlayRequest& request);
    void Stop(VoiceId voice);
    void StopOwner(const AudioSource& owner);
    void PauseOwner(const AudioSource& owner, bool paused);
    // Tells the owner's sounds its current volume, pitch and placement.
    void UpdateOwner(const AudioSource& owner, float volume, float pitch, Vec3 position,
                     SpatialMix placement);
    void StopAll();
    // Moves a voice that still sounds to `seconds` of its clip.
    void Seek(VoiceId voice, double seconds);
    // Master volume changed: every channel is told its new gains.
    void RefreshGains();

    bool IsSounding(VoiceId voice);
    bool IsPlaying(VoiceId voice);  // sounding and not paused
    bool OwnerPlaying(const AudioSource& owner);
    bool OwnerSounding(const AudioSource& owner);
    // Position in clip seconds, or 0 when the voice no longer sounds.
    double Position(VoiceId voice);
    int BusyChannels();

    double Now() { return _output->Now(); }
    AudioBackend Backend() const { return _output->Kind(); }
    std::int64_t MixedFrames() const { return _output->MixedFrames(); }
    // Swaps the output; every sound is stopped first.
    void SetOutput(std::unique_ptr<AudioOutput> output);

    std::vector<AudioEvent> Recorded() const;
    void ClearRecorded();

private:
    struct Channel {
        AudioClipPtr clip;
        Ref<AudioSource> owner;
        std::uint64_t serial = 0;  // which play this is; the oldest has the smallest
        double anchorClock = 0;    // position `anchorPosition` was reached at this clock time
        double anchorPosition = 0;
        float rate = 1;
        float volume = 1;
        float scale = 1;  // the one-shot's share of the source volume
        SpatialMix placement;
        Vec3 position;
        bool loop = false;
        bool oneShot = false;
        bool paused = false;
        bool active = false;
    };

    Mixer();
    int FreeChannel();
    bool Sounding(Channel& c, double now) const;
    double PositionOf(const Channel& c, double now) const;
    void Rebase(Channel& c, double now) const;
    void Silence(int index, bool record);
    StereoGains GainsOf(const Channel& c) const;
    void Record(AudioEventKind kind, int index);

    static constexpr std::size_t kRecordCapacity = 4096;

    std::array<Channel, Audio::kChannels> _channels;
    std::uint64_t _nextSerial = 1;
    std::unique_ptr<AudioOutput> _output;
    std::vector<AudioEvent> _record;  // ring of kRecordCapacity, allocated once
    std::size_t _recordNext = 0;
    std::size_t _recordCount = 0;
};

}  // namespace platform::audio
