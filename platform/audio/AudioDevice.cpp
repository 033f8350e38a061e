// The sound card output. SDL2_mixer opens the device and converts to whatever it wants; the
// pool's channels are mixed here, in the audio thread, through the mixer's music hook, because
// the mixer's own channels cannot change a sound's playback rate (pitch).
#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

#include "platform/audio/AudioMixer.h"
#include "platform/core/Log.h"

namespace platform::audio {
namespace {

constexpr int kOutputChannels = 2;
constexpr int kBufferFrames = 1024;  // about 23 ms: short enough for a sword hit to feel on time
// Mixing goes in small blocks so the float buffer has a fixed size on the stack; a 1024-frame
// request takes four.
constexpr int kBlockFrames = 256;

// A null name, as from an unset environment variable, does not count as a null driver.
bool IsNullDriver(const char* driver) {
    return driver && (std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "disk") == 0);
}

// Control calls change the voices while SDL's audio thread mixes them, so both sides take _lock.
// The clock runs on steady_clock from the value handed in, apart from how many frames the card has
// drawn.
class DeviceOutput final : public AudioOutput {
public:
    explicit DeviceOutput(double clockStart)
        : _clockStart(clockStart), _opened(std::chrono::steady_clock::now()) {}

    ~DeviceOutput() override {
        // The hook goes first because it holds a pointer to this object. The device and the
        // subsystem then close in the reverse of the order OpenDeviceOutput opened them.
        Mix_HookMusic(nullptr, nullptr);
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    static void Callback(void* self, Uint8* stream, int bytes) {
        // A stereo frame is 4 bytes, so 4096 bytes make 1024 frames.
        const int frames = bytes / static_cast<int>(sizeof(std::int16_t) * kOutputChannels);
        static_cast<DeviceOutput*>(self)->Mix(reinterpret_cast<std::int16_t*>(stream), frames);
    }

    AudioBackend Kind() const override { return AudioBackend::Device; }

    double Now() override {
        const std::chrono::duration<double> since = std::chrono::steady_clock::now() - _opened;
        return _clockStart + since.count();
    }

    void Play(int channel, const AudioClip& clip, double fromSeconds, float rate,
              StereoGains gains, bool loop) override {
        std::lock_guard lock(_lock);
        Voice& v = _voices[channel];
        // Only a pointer is kept, so the caller must keep the clip alive while the voice can
        // sound. The start must lie within the clip, since AddVoice reads a sample before it tests
        // for the end.
        v.samples = clip.Samples().data();
        v.count = clip.Samples().size();
        v.position = fromSeconds * AudioClip::kSampleRate;
        v.step = rate;
        v.gains = gains;
        v.loop = loop;
        v.paused = false;
        // An empty clip never becomes active, which keeps AddVoice from reading samples that do
        // not exist.
        v.active = v.count > 0;
    }

    // Mix holds the lock for a whole buffer, so once this returns the audio thread no longer reads
    // the voice's samples.
    void Stop(int channel) override {
        std::lock_guard lock(_lock);
        _voices[channel].active = false;
    }

    void SetPaused(int channel, bool paused) override {
        std::lock_guard lock(_lock);
        _voices[channel].paused = paused;
    }

    // The position is left alone, so a pitch change goes on from the same place in the clip.
    void SetRateAndGains(int channel, float rate, StereoGains gains) override {
        std::lock_guard lock(_lock);
        _voices[channel].step = rate;
        _voices[channel].gains = gains;
    }

    std::int64_t MixedFrames() const override { return _mixedFrames.load(); }

private:
    struct Voice {
        const std::int16_t* samples = nullptr;
        std::size_t count = 0;
        double position = 0;  // in clip samples
        double step = 1;      // clip samples per output frame (device and clips share a rate)
        StereoGains gains;
        bool loop = false;
        bool paused = false;
        bool active = false;
    };

    void Mix(std::int16_t* out, int frames) {
        std::lock_guard lock(_lock);
        for (int done = 0; done < frames; done += kBlockFrames) {
            const int n = std::min(kBlockFrames, frames - done);
            std::array<float, kBlockFrames * kOutputChannels> block{};
            for (Voice& v : _voices) {
                if (v.active && !v.paused) AddVoice(v, block.data(), n);
            }
            for (int i = 0; i < n * kOutputChannels; ++i) {
                // Voices are summed as floats and limited once at the end: two at 0.8 make 1.6,
                // which is cut to 1 and written as 32767.
                const float s = std::clamp(block[i], -1.0f, 1.0f) * 32767.0f;
                out[done * kOutputChannels + i] = static_cast<std::int16_t>(std::lrint(s));
            }
        }
        _mixedFrames += frames;
    }

    // Reads the clip at the voice's rate, between samples by straight-line interpolation.
    static void AddVoice(Voice& v, float* block, int frames) {
        const double count = static_cast<double>(v.count);
        for (int i = 0; i < frames; ++i) {
            const std::size_t at = static_cast<std::size_t>(v.position);
            // The last sample of a loop blends into the first, so the seam has no step; a clip
            // that ends blends its last sample with itself.
            const std::size_t next = at + 1 < v.count ? at + 1 : (v.loop ? 0 : at);
            const float frac = static_cast<float>(v.position - static_cast<double>(at));
            // At position 10.25, samples of 100 and 200 give 125 before scaling to the -1..1
            // range.
            const float s = (v.samples[at] + (v.samples[next] - v.samples[at]) * frac) / 32768.0f;
            block[2 * i] += s * v.gains.left;
            block[2 * i + 1] += s * v.gains.right;
            v.position += v.step;
            if (v.position < count) continue;
            if (!v.loop) {
                v.active = false;
                return;
            }
            // Keeps the overshoot, so the loop stays in time: 1001.5 in a clip of 1000 samples
            // goes on at 1.5. The remainder also copes with a step longer than the whole clip.
            v.position = std::fmod(v.position, count);
        }
    }

    double _clockStart;
    std::chrono::steady_clock::time_point _opened;
    std::mutex _lock;
    std::array<Voice, Audio::kChannels> _voices;
    std::atomic<std::int64_t> _mixedFrames{0};
};

}  // namespace

// Returns null when no device can be used, leaving the caller on its present output. Each failure
// after SDL_InitSubSystem closes the subsystem again; on success that duty passes to the
// DeviceOutput destructor.
std::unique_ptr<AudioOutput> OpenDeviceOutput(bool acceptDummy, double clockStart) {
    if (!acceptDummy && IsNullDriver(std::getenv("SDL_AUDIODRIVER"))) {
        Log::Info("Audio: SDL_AUDIODRIVER names no sound card; sounds are recorded only");
        return nullptr;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning(std::string("Audio: no sound device (") + SDL_GetError() +
                     "); sounds are recorded only");
        return nullptr;
    }
    const char* driver = SDL_GetCurrentAudioDriver();
    // Asked again after the start, because SDL can settle on a silent driver by itself with the
    // variable unset.
    if (!acceptDummy && IsNullDriver(driver)) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        Log::Info("Audio: only SDL's silent driver is here; sounds are recorded only");
        return nullptr;
    }
    // No changes allowed: SDL converts from our format to the card's, so the mixing code
    // always writes 16-bit stereo at the clips' own rate.
    if (Mix_OpenAudioDevice(AudioClip::kSampleRate, AUDIO_S16SYS, kOutputChannels,
                            kBufferFrames, nullptr, 0) != 0) {
        Log::Warning(std::string("Audio: cannot open the sound device (") + Mix_GetError() +
                     "); sounds are recorded only");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    // The mixer's own channels are not used, so none are kept.
    Mix_AllocateChannels(0);
    auto output = std::make_unique<DeviceOutput>(clockStart);
    // Hooked only once the object is complete, as the audio thread may call at once. The raw
    // pointer stays good when the unique_ptr is moved, because the object itself does not move.
    Mix_HookMusic(&DeviceOutput::Callback, output.get());
    Log::Info(std::string("Audio: sound device open (") + (driver ? driver : "?") + ")");
    return output;
}

}  // namespace platform::audio
