/*
 * Keeps a fixed pool of channels that remember what was started, when and at what rate, and works
 * out positions from the output's clock instead of asking the device. Play takes a channel from
 * FreeChannel, fills it in, then hands it to the output and the log; later calls find a sound by
 * channel and serial, or by its owner. A change of rate or pause goes through Rebase first, so
 * that time already played is not counted again at the new rate. With a recording output, starts,
 * stops and pauses leave events in a ring that Recorded reads back, oldest first.
 */
#include "platform/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Routine.h"

namespace platform::audio {
namespace {

// Slower than this a sound would last for ever and fill the pool; faster is no sound at all.
constexpr float kMinPitch = 0.01f;
constexpr float kMaxPitch = 100.0f;

// Scene data may hold anything; the audio thread must not read a clip at a rate of NaN.
float RateOf(float pitch) { return pitch >= kMinPitch ? std::min(pitch, kMaxPitch) : kMinPitch; }
// A NaN fails the comparison and so comes out silent, as a negative volume does; anything above 1
// is held at 1.
float VolumeOf(float volume) { return volume > 0 ? std::min(volume, 1.0f) : 0.0f; }

class RecordingOutput final : public AudioOutput {
public:
    explicit RecordingOutput(double clockStart)
        : _lastRaw(detail::RealTimeNow()), _offset(clockStart - _lastRaw) {}

    AudioBackend Kind() const override { return AudioBackend::Recording; }

    // The engine's real-time clock, which the headless loop steps. It starts again from zero
    // when the world is cleared; the audio clock carries on from where it was instead.
    double Now() override {
        const double raw = detail::RealTimeNow();
        // Example: raw 10 with offset 0 reads 10; after a reset to 0 the offset grows by 10, so
        // the clock still reads 10 and no channel's anchor lies in the future.
        if (raw < _lastRaw) _offset += _lastRaw - raw;
        _lastRaw = raw;
        return raw + _offset;
    }

    void Play(int, const AudioClip&, double, float, StereoGains, bool) override {}
    void Stop(int) override {}
    void SetPaused(int, bool) override {}
    void SetRateAndGains(int, float, StereoGains) override {}

private:
    // Must stay declared before _offset: members are initialised in this order, and the
    // constructor computes _offset from it.
    double _lastRaw;
    double _offset;
};

}  // namespace

std::unique_ptr<AudioOutput> MakeRecordingOutput(double clockStart) {
    return std::make_unique<RecordingOutput>(clockStart);
}

Mixer& Mixer::Get() {
    static Mixer mixer;
    return mixer;
}

Mixer::Mixer() : _output(MakeRecordingOutput()), _record(kRecordCapacity) {}

// ---- Channel state -----------------------------------------------------------------------

double Mixer::PositionOf(const Channel& c, double now) const {
    // Anchored at 1 s three seconds ago, with rate 0.5, gives 2.5 s. For a loop the result grows
    // past the clip's length, and Position wraps it.
    return c.anchorPosition + (c.paused ? 0.0 : (now - c.anchorClock) * c.rate);
}

bool Mixer::Sounding(Channel& c, double now) const {
    if (!c.active) return false;
    // A paused voice counts as sounding wherever it stands, and a loop never ends by itself. An
    // active channel has a clip, since Play sets both and Silence clears both.
    return c.paused || c.loop || PositionOf(c, now) < c.clip->Length();
}

// Moves the anchor to now without changing the position, so rate and paused may change after it.
// With 2 s played at rate 1, a switch to rate 2 goes on from 2 s; without the new anchor those 2 s
// would count as 4.
void Mixer::Rebase(Channel& c, double now) const {
    c.anchorPosition = PositionOf(c, now);
    c.anchorClock = now;
}

StereoGains Mixer::GainsOf(const Channel& c) const {
    return Audio::Stereo(c.volume * AudioListener::Volume() * c.placement.gain, c.placement.pan);
}

// A channel whose sound ended by itself keeps its clip until it is reused: the device may
// still be draining the last few milliseconds of it.
void Mixer::Silence(int index, bool record) {
    Channel& c = _channels[index];
    // Logged before the clip is dropped, because Record copies it. A sound that has already run
    // out gets no Stop event.
    if (record && Sounding(c, Now())) Record(AudioEventKind::Stop, index);
    _output->Stop(index);
    c.active = false;
    c.clip.reset();
}

int Mixer::FreeChannel() {
    const double now = Now();
    int oldest = -1;
    for (int i = 0; i < Audio::kChannels; ++i) {
        Channel& c = _channels[i];
        // A source destroyed without stopping (its object cleared at once) leaves its sound.
        if (c.active && !c.owner.IsEmpty() && !c.owner) Silence(i, false);
        if (!Sounding(c, now)) return i;
        // Loops are never taken over, but a paused sound that does not loop can be; the smallest
        // serial is the oldest start.
        if (!c.loop && (oldest < 0 || c.serial < _channels[oldest].serial)) oldest = i;
    }
    if (oldest >= 0) Silence(oldest, true);
    return oldest;
}

// ---- Commands ----------------------------------------------------------------------------

VoiceId Mixer::Play(const PlayRequest& request) {
    if (!request.clip) return {};
    const int index = FreeChannel();
    if (index < 0) return {};
    Channel& c = _channels[index];
    const AudioClipPtr previous = std::move(c.clip);  // released after the output lets go
    c.clip = request.clip;
    c.owner = Ref<AudioSource>(request.owner);
    // A new serial makes ids of the channel's earlier sounds stale, so a late Stop or Seek through
    // one cannot touch this sound.
    c.serial = _nextSerial++;
    c.anchorClock = Now();
    c.anchorPosition = 0;
    c.rate = RateOf(request.pitch);
    c.scale = request.scale;
    // The product is limited, not each factor: volume 0.5 with scale 1.5 gives 0.75. The scale is
    // kept apart so that UpdateOwner can apply it to a new volume.
    c.volume = VolumeOf(request.volume * request.scale);
    c.placement = request.placement;
    c.position = request.position;
    c.loop = request.loop;
    c.oneShot = request.oneShot;
    c.paused = false;
    c.active = true;
    _output->Play(index, *c.clip, 0.0, c.rate, GainsOf(c), c.loop);
    Record(AudioEventKind::Play, index);
    return {index, c.serial};
}

void Mixer::Stop(VoiceId voice) {
    if (voice.channel < 0 || _channels[voice.channel].serial != voice.serial) return;
    if (_channels[voice.channel].active) Silence(voice.channel, true);
}

void Mixer::StopOwner(const AudioSource& owner) {
    const Ref<AudioSource> ref(owner);
    for (int i = 0; i < Audio::kChannels; ++i) {
        if (_channels[i].active && _channels[i].owner == ref) Silence(i, true);
    }
}

void Mixer::PauseOwner(const AudioSource& owner, bool paused) {
    const Ref<AudioSource> ref(owner);
    const double now = Now();
    for (int i = 0; i < Audio::kChannels; ++i) {
        Channel& c = _channels[i];
        if (c.owner != ref || c.paused == paused || !Sounding(c, now)) continue;
        // Done while c.paused still has its old value: Rebase counts the time up to now for a
        // running sound and none for a paused one.
        Rebase(c, now);
        c.paused = paused;
        _output->SetPaused(i, paused);
        Record(paused ? AudioEventKind::Pause : AudioEventKind::UnPause, i);
    }
}

void Mixer::UpdateOwner(const AudioSource& owner, float volume, float pitch, Vec3 position,
                        SpatialMix placement) {
    const Ref<AudioSource> ref(owner);
    const double now = Now();
    for (int i = 0; i < Audio::kChannels; ++i) {
        Channel& c = _channels[i];
        if (c.owner != ref || !Sounding(c, now)) continue;
        Rebase(c, now);
        c.rate = RateOf(pitch);
        c.volume = VolumeOf(volume * c.scale);
        c.position = position;
        c.placement = placement;
        _output->SetRateAndGains(i, c.rate, GainsOf(c));
    }
}

void Mixer::StopAll() {
    for (int i = 0; i < Audio::kChannels; ++i) {
        if (_channels[i].active) Silence(i, true);
    }
}

void Mixer::RefreshGains() {
    for (int i = 0; i < Audio::kChannels; ++i) {
        if (_channels[i].active) _output->SetRateAndGains(i, _channels[i].rate,
                                                          GainsOf(_channels[i]));
    }
}

void Mixer::SetOutput(std::unique_ptr<AudioOutput> output) {
    // The old output gets the stops while it still exists, and no channel stays active with an
    // anchor taken from its clock.
    StopAll();
    _output = std::move(output);
}

// ---- Queries -----------------------------------------------------------------------------

bool Mixer::IsSounding(VoiceId voice) {
    if (voice.channel < 0) return false;
    Channel& c = _channels[voice.channel];
    return c.serial == voice.serial && Sounding(c, Now());
}

bool Mixer::IsPlaying(VoiceId voice) {
    return IsSounding(voice) && !_channels[voice.channel].paused;
}

// The output starts the clip again from the new point; a paused voice stays paused there.
void Mixer::Seek(VoiceId voice, double seconds) {
    if (!IsSounding(voice)) return;
    Channel& c = _channels[voice.channel];
    const double length = c.clip->Length();
    double position = std::isfinite(seconds) ? std::max(0.0, seconds) : 0.0;
    // A loop wraps: 5 s into a 2 s clip is 1 s. Otherwise the point is held at the length, where a
    // voice that is not paused has ended.
    position = c.loop && length > 0 ? std::fmod(position, length) : std::min(position, length);
    c.anchorClock = Now();
    c.anchorPosition = position;
    _output->Play(voice.channel, *c.clip, position, c.rate, GainsOf(c), c.loop);
    if (c.paused) _output->SetPaused(voice.channel, true);
}

bool Mixer::OwnerPlaying(const AudioSource& owner) {
    const Ref<AudioSource> ref(owner);
    const double now = Now();
    for (Channel& c : _channels) {
        if (c.owner == ref && !c.paused && Sounding(c, now)) return true;
    }
    return false;
}

bool Mixer::OwnerSounding(const AudioSource& owner) {
    const Ref<AudioSource> ref(owner);
    const double now = Now();
    for (Channel& c : _channels) {
        if (c.owner == ref && Sounding(c, now)) return true;
    }
    return false;
}

double Mixer::Position(VoiceId voice) {
    if (!IsSounding(voice)) return 0;
    const Channel& c = _channels[voice.channel];
    const double position = PositionOf(c, Now());
    const double length = c.clip->Length();
    return c.loop && length > 0 ? std::fmod(position, length) : position;
}

int Mixer::BusyChannels() {
    const double now = Now();
    int busy = 0;
    for (Channel& c : _channels) busy += Sounding(c, now) ? 1 : 0;
    return busy;
}

// ---- Recording ---------------------------------------------------------------------------

void Mixer::Record(AudioEventKind kind, int index) {
    if (_output->Kind() != AudioBackend::Recording) return;
    const Channel& c = _channels[index];
    AudioEvent& e = _record[_recordNext];
    e.kind = kind;
    e.clip = c.clip;
    e.channel = index;
    e.volume = c.volume;
    e.pitch = c.rate;
    e.loop = c.loop;
    e.oneShot = c.oneShot;
    e.position = c.position;
    e.gain = c.volume * AudioListener::Volume() * c.placement.gain;
    e.pan = c.placement.pan;
    e.time = Now();
    _recordNext = (_recordNext + 1) % kRecordCapacity;
    _recordCount = std::min(_recordCount + 1, kRecordCapacity);
}

std::vector<AudioEvent> Mixer::Recorded() const {
    std::vector<AudioEvent> events;
    events.reserve(_recordCount);
    // The next slot less the count is the oldest entry. After 3 events that is slot 0; after 5000,
    // next is 904 and the count stays 4096, so reading starts at 904 and wraps.
    const std::size_t first = (_recordNext + kRecordCapacity - _recordCount) % kRecordCapacity;
    for (std::size_t i = 0; i < _recordCount; ++i) {
        events.push_back(_record[(first + i) % kRecordCapacity]);
    }
    return events;
}

void Mixer::ClearRecorded() {
    // Slots hold their clips until overwritten, so resetting the counters alone would keep up to
    // 4096 references.
    for (AudioEvent& e : _record) e.clip.reset();
    _recordNext = 0;
    _recordCount = 0;
}

}  // namespace platform::audio
