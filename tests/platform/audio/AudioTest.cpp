/*
 * Renders JSON sound recipes to 16-bit samples and measures them, then plays clips through sources
 * and checks what the output was told. Recipe() writes a file, AudioClip::Load renders and caches
 * it by name, a source plays it on one of a fixed number of channels, and Audio::Recorded()
 * returns the logged events. Wait() moves the recording output's clock by stepping the world. The
 * event log, master volume and clip cache are shared by the whole process, so the fixture resets
 * them around a test, and a test that rewrites a recipe under the same name has to clear the cache
 * first. The last tests turn to the choice of output and to a real device.
 */
#include "platform/audio/Audio.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/data/Resources.h"
#include "support/AssetsFixture.h"

using namespace platform;

namespace {

// Kept as a float so that seconds times rate stays in floating point until the cast to an index.
// The sequence tests below expect 88200 samples for two seconds, which is 44100 a second.
constexpr float kRate = AudioClip::kSampleRate;

// A clip of exactly `seconds` of a steady level, so timing checks need no recipe.
AudioClipPtr SteadyClip(const std::string& name, float seconds) {
    // The cast drops any fraction of a sample, so 0.5 s gives 22050 samples. The clip is built
    // directly, without a recipe file or the cache.
    return std::make_shared<AudioClip>(
        name, std::vector<std::int16_t>(static_cast<std::size_t>(seconds * kRate), 1000));
}

// Dividing by 32768 maps the lowest sample, -32768, to exactly 1, while the highest, 32767, lands
// just below it.
float FullScale(std::int16_t s) { return std::fabs(static_cast<float>(s) / 32768.0f); }

// The window is in seconds and its end is cut to the clip, so the huge default for `to` means up
// to the last sample. A window with no samples in it gives 0 and so reads as silence.
float Peak(const std::vector<std::int16_t>& samples, float from = 0, float to = 1e9f) {
    const auto first = static_cast<std::size_t>(from * kRate);
    const auto last = std::min(samples.size(), static_cast<std::size_t>(to * kRate));
    float peak = 0;
    for (std::size_t i = first; i < last; ++i) peak = std::max(peak, FullScale(samples[i]));
    return peak;
}

// The window must hold at least one sample, because the sample count is the divisor. The sum is a
// double so that adding tens of thousands of small squares loses little precision.
float Rms(const std::vector<std::int16_t>& samples, float from, float to) {
    const auto first = static_cast<std::size_t>(from * kRate);
    const auto last = std::min(samples.size(), static_cast<std::size_t>(to * kRate));
    double sum = 0;
    for (std::size_t i = first; i < last; ++i) sum += FullScale(samples[i]) * FullScale(samples[i]);
    return static_cast<float>(std::sqrt(sum / static_cast<double>(last - first)));
}

// Counts changes of sign between neighbours, with zero taken as positive. The loop starts one past
// the first sample because it looks back by one. A pure tone crosses twice a cycle, so 441 Hz over
// 0.8 s gives about 706.
int ZeroCrossings(const std::vector<std::int16_t>& samples, float from, float to) {
    const auto first = static_cast<std::size_t>(from * kRate);
    const auto last = std::min(samples.size(), static_cast<std::size_t>(to * kRate));
    int crossings = 0;
    for (std::size_t i = first + 1; i < last; ++i) {
        if ((samples[i - 1] < 0) != (samples[i] < 0)) ++crossings;
    }
    return crossings;
}

// The time (seconds) of the loudest sample.
float PeakTime(const std::vector<std::int16_t>& samples) {
    // Compares by magnitude, so a deep trough counts as much as a high crest. Among equal peaks
    // the earliest wins, since max_element returns the first.
    auto it = std::max_element(samples.begin(), samples.end(), [](std::int16_t a, std::int16_t b) {
        return FullScale(a) < FullScale(b);
    });
    return static_cast<float>(it - samples.begin()) / kRate;
}

// Returns copies in the order they were logged, covering what has been recorded since the last
// ClearRecorded().
std::vector<AudioEvent> EventsOf(AudioEventKind kind) {
    std::vector<AudioEvent> out;
    for (const AudioEvent& e : Audio::Recorded()) {
        if (e.kind == kind) out.push_back(e);
    }
    return out;
}

// Recipes and sources on the recording output, in a private assets folder.
class AudioFixture : public AssetsFixture {
protected:
    // The output and the master volume outlive a single test, so they are put into a known state
    // here rather than trusted to be as the last test left them.
    void SetUp() override {
        AssetsFixture::SetUp();
        Audio::Start(AudioBackend::Recording);
        Audio::ClearRecorded();
        AudioListener::SetVolume(1);
    }

    // The log is cleared after StopAll, so that stops logged while cleaning up do not reach the
    // next test. The cache goes too, because clips are found by name and another test may write a
    // different recipe under the same one.
    void TearDown() override {
        AssetsFixture::TearDown();
        Audio::StopAll();
        Audio::ClearRecorded();
        AudioListener::SetVolume(1);
        AudioClip::ClearCache();
    }

    void Recipe(const std::string& name, const std::string& text) const {
        Write("sounds/" + name + ".json", text);
    }

    // Has to spell the path exactly as the loader does, because the error tests compare it with
    // the start of the LoadError message.
    std::string RecipePath(const std::string& name) const {
        return Resources::AssetsRoot() + "/sounds/" + name + ".json";
    }

    // The component wakes before it has a clip, so nothing sounds until a test calls Play(), and
    // the event counts start from zero. A null clip is allowed, for tests that name one later or
    // play one-shots alone.
    static AudioSource* Source(const AudioClipPtr& clip, Vec3 position = {}) {
        GameObject* object = World::CreateObject("Speaker");
        object->transform().SetPosition(position);
        auto* source = object->AddComponent<AudioSource>();
        source->SetClip(clip);
        return source;
    }

    static AudioListener* Listener(Vec3 position, Quat rotation = Quat::Identity()) {
        GameObject* object = World::CreateObject("Camera");
        object->transform().SetPosition(position);
        object->transform().SetRotation(rotation);
        return object->AddComponent<AudioListener>();
    }

    // Real time passes in one frame (the audio clock follows real time).
    static void Wait(float seconds) { World::Step(seconds); }
};

// An exp envelope sets the length itself, so this tone lasts its attack plus its decay, 0.51 s.
constexpr const char* kTone = R"({"layers": [
    {"type": "tone", "freq": 441, "gain": 0.5,
     "envelope": {"type": "exp", "attack": 0.01, "decay": 0.5}}]})";

// ---- Rendering -------------------------------------------------------------------------

TEST_F(AudioFixture, SameRecipeRendersTheSameSamples) {
    // The recipe combines seeded noise, a sweeping filter, a gliding tone, both envelope types and
    // the effects, so a render that depended on leftover state in one of them would show up as
    // different samples.
    const std::string text = R"({"seed": 7, "layers": [
        {"type": "noise", "color": "pink",
         "filter": {"type": "bandpass", "freq": 900, "freqEnd": 3000},
         "envelope": {"type": "exp", "decay": 0.2}},
        {"type": "tone", "wave": "saw", "freq": 220, "freqEnd": 110, "start": 0.05,
         "envelope": {"type": "adsr", "attack": 0.01, "decay": 0.05, "sustain": 0.5,
                      "release": 0.1}}],
        "distortion": {"drive": 3}, "echo": {"delay": 0.05}, "reverb": {"time": 0.3},
        "peak": 0.7})";
    Recipe("a", text);
    Recipe("b", text);
    const AudioClipPtr first = AudioClip::Load("a");
    EXPECT_EQ(AudioClip::Load("a"), first) << "cached";
    // Without this the next Load would return the cached clip and the sample comparison would
    // compare a vector with itself. `first` keeps the old clip alive, so the new one cannot land
    // on the same address and the pointer check means something.
    AudioClip::ClearCache();
    const AudioClipPtr again = AudioClip::Load("a");
    EXPECT_NE(again, first);
    EXPECT_EQ(again->Samples(), first->Samples());
    EXPECT_EQ(AudioClip::Load("b")->Samples(), first->Samples());

    std::string reseeded = text;
    // The 9 is the length of the text being replaced, quotes, colon, space and digit included.
    reseeded.replace(reseeded.find("\"seed\": 7"), 9, "\"seed\": 8");
    Recipe("c", reseeded);
    EXPECT_NE(AudioClip::Load("c")->Samples(), first->Samples()) << "the seed picks the noise";
}

struct EnvelopeCase {
    const char* name;
    const char* layer;
    float length;     // seconds
    float peak;       // of full scale
    float peakFrom;   // where the loudest sample must be
    float peakTo;
};

TEST_F(AudioFixture, EnvelopesRiseToTheirPeakAndFadeToSilence) {
    // The lengths follow from the recipes. An exp layer lasts attack plus decay: 0.01 + 0.5 =
    // 0.51. An adsr layer lasts duration plus release: 0.3 + 0.1 = 0.4. A start time is added in
    // front: 0.1 + 0.002 + 0.2 = 0.302.
    const EnvelopeCase cases[] = {
        {"exp tone", R"({"type": "tone", "freq": 441, "gain": 0.5,
            "envelope": {"type": "exp", "attack": 0.01, "decay": 0.5}})",
         0.51f, 0.5f, 0.005f, 0.02f},
        {"adsr tone", R"({"type": "tone", "wave": "triangle", "freq": 300, "gain": 0.8,
            "duration": 0.3, "envelope": {"type": "adsr", "attack": 0.05, "decay": 0.05,
            "sustain": 0.5, "release": 0.1}})",
         0.4f, 0.8f, 0.04f, 0.06f},
        {"delayed noise", R"({"type": "noise", "start": 0.1, "gain": 0.5,
            "filter": {"type": "lowpass", "freq": 3000},
            "envelope": {"type": "exp", "attack": 0.002, "decay": 0.2}})",
         0.302f, 0.25f, 0.1f, 0.13f},
    };
    for (const EnvelopeCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one recipe name, so the cached clip of the case before has to go or it
        // would be measured again.
        AudioClip::ClearCache();
        Recipe("shape", std::string(R"({"layers": [)") + c.layer + "]}");
        // This reference points into the clip and the returned pointer is not kept, so the clip
        // has to stay cached until the last read of `samples`.
        const auto& samples = AudioClip::Load("shape")->Samples();
        EXPECT_NEAR(AudioClip::Load("shape")->Length(), c.length, 0.001f);
        const float peak = Peak(samples);
        EXPECT_LT(peak, 1.0f);
        // The band is wide because a peak depends on how samples fall on the wave and on what a
        // filter lets through. For the first case it runs from 0.3 to 0.55.
        EXPECT_GT(peak, c.peak * 0.6f);
        EXPECT_LT(peak, c.peak * 1.1f);
        EXPECT_GE(PeakTime(samples), c.peakFrom);
        EXPECT_LE(PeakTime(samples), c.peakTo);
        // Looks at the last millisecond, about 44 samples, which must be under a hundredth of the
        // expected peak. A clip cut off while still loud would fail here.
        EXPECT_LT(Peak(samples, c.length - 0.001f), 0.01f * c.peak) << "ends near silence";
    }
}

TEST_F(AudioFixture, AdsrHoldsItsSustainLevelUntilTheRelease) {
    Recipe("held", R"({"layers": [{"type": "tone", "freq": 441, "gain": 0.8, "duration": 0.3,
        "envelope": {"type": "adsr", "attack": 0.05, "decay": 0.05, "sustain": 0.5,
                     "release": 0.1}}]})");
    // Attack and decay are over at 0.1 s and the release starts at 0.3 s, so the window from 0.15
    // to 0.28 s holds the sustain alone. The level there is 0.8 * 0.5 = 0.4, an RMS of about
    // 0.283.
    const auto& samples = AudioClip::Load("held")->Samples();
    // A sine at level L has an RMS of L / sqrt(2).
    EXPECT_NEAR(Rms(samples, 0.15f, 0.28f), 0.8f * 0.5f / std::sqrt(2.0f), 0.01f);
    // The two windows are the first and second half of the release, so the later one must be
    // quieter.
    EXPECT_LT(Rms(samples, 0.35f, 0.4f), Rms(samples, 0.3f, 0.35f)) << "released";
}

TEST_F(AudioFixture, TonesPlayTheirFrequencyAndGlide) {
    // The crossings are counted from 0.1 to 0.9 s, clear of the 10 ms fades at both ends: 2 * 441
    // * 0.8 is about 706.
    Recipe("steady", R"({"layers": [{"type": "tone", "freq": 441, "duration": 1,
        "envelope": {"type": "adsr", "attack": 0.01, "release": 0.01}}]})");
    Recipe("glide", R"({"layers": [{"type": "tone", "freq": 200, "freqEnd": 800, "duration": 1,
        "envelope": {"type": "adsr", "attack": 0.01, "release": 0.01}}]})");
    // Two zero crossings per cycle.
    EXPECT_NEAR(ZeroCrossings(AudioClip::Load("steady")->Samples(), 0.1f, 0.9f), 2 * 441 * 0.8, 4);
    // Each window averages a tenth of a second of the glide, so the ratio falls short of the full
    // 800 / 200 = 4. If the pitch rises by equal ratios, windows 0.9 s apart differ by 4 to the
    // power 0.9, about 3.48, which is the 4 * 0.87 expected below. The tolerance leaves room for
    // early and late counts being whole numbers.
    const auto& glide = AudioClip::Load("glide")->Samples();
    const int early = ZeroCrossings(glide, 0.0f, 0.1f);
    const int late = ZeroCrossings(glide, 0.9f, 1.0f);
    EXPECT_NEAR(static_cast<float>(late) / static_cast<float>(early), 4.0f * 0.87f, 0.5f);
}

TEST_F(AudioFixture, FiltersShapeTheNoise) {
    // Returns a copy of the samples, since the next call clears the cache and renders another
    // filter under the same name.
    const auto noise = [&](const std::string& filter) {
        AudioClip::ClearCache();
        Recipe("filtered", R"({"layers": [{"type": "noise", "duration": 0.5, "filter": )" + filter +
                               R"(, "envelope": {"type": "adsr"}}]})");
        return AudioClip::Load("filtered")->Samples();
    };
    // Low-passed noise crosses zero rarely, high-passed noise often.
    const int low = ZeroCrossings(noise(R"({"type": "lowpass", "freq": 300})"), 0.05f, 0.45f);
    const int high = ZeroCrossings(noise(R"({"type": "highpass", "freq": 8000})"), 0.05f, 0.45f);
    // A factor of five is far less than the gap between the two cutoffs, so the check does not
    // hang on the exact noise or filter slope.
    EXPECT_LT(low * 5, high);
}

TEST_F(AudioFixture, EchoRepeatsTheSoundAfterItsDelay) {
    // The tone is over after 0.001 + 0.02 = 0.021 s, well before the echo at 0.2 s, so the two can
    // be measured apart. With feedback at 0 there is a single repeat, at 0.5 * 0.5 = 0.25 of full
    // scale.
    Recipe("echo", R"({"layers": [{"type": "tone", "freq": 1000, "gain": 0.5,
        "envelope": {"type": "exp", "attack": 0.001, "decay": 0.02}}],
        "echo": {"delay": 0.2, "feedback": 0, "mix": 0.5}})");
    const auto& samples = AudioClip::Load("echo")->Samples();
    EXPECT_LT(Peak(samples, 0.05f, 0.19f), 0.005f);
    EXPECT_NEAR(Peak(samples, 0.19f, 0.23f), 0.25f, 0.03f);
}

// ---- Sequences -------------------------------------------------------------------------

constexpr const char* kBlip = R"("blip": [{"type": "tone", "gain": 0.5,
    "envelope": {"type": "exp", "attack": 0.002, "decay": 0.1}}])";

// The blip layer sets no frequency of its own and plays the pitch of the note. The pattern has
// four steps of one beat: a note, a rest, a two-note chord at 1 s and another rest, 2 s in all.
TEST_F(AudioFixture, SequencePlacesNotesOnTheBeat) {
    // 120 beats a minute: half a second a beat.
    Recipe("seq", std::string(R"({"type": "sequence", "tempo": 120, "loop": true,
        "instruments": {)") + kBlip + R"(},
        "tracks": [{"instrument": "blip", "pattern": "A4 . E5+A5 ."}]})");
    const AudioClipPtr clip = AudioClip::Load("seq");
    EXPECT_EQ(clip->Samples().size(), 88200u) << "a loop lasts exactly its beats";
    // A blip dies out after 0.102 s, so the rest of its beat and the whole beat after it must be
    // silent. That is what the windows starting at 0.5 and 1.5 s check.
    const auto& samples = clip->Samples();
    EXPECT_GT(Peak(samples, 0.0f, 0.05f), 0.3f);
    EXPECT_LT(Peak(samples, 0.5f, 0.95f), 0.001f);
    EXPECT_GT(Peak(samples, 1.0f, 1.05f), 0.3f);
    EXPECT_LT(Peak(samples, 1.5f, 2.0f), 0.001f);
    // A4 is 440 Hz.
    EXPECT_NEAR(ZeroCrossings(samples, 0.005f, 0.045f), 2 * 440 * 0.04, 3);
}

TEST_F(AudioFixture, LoopTailsWrapAroundToTheStart) {
    Recipe("wrap", R"({"type": "sequence", "tempo": 120, "loop": true,
        "instruments": {"pad": [{"type": "tone", "gain": 0.5,
            "envelope": {"type": "adsr", "attack": 0.01, "release": 0.3}}]},
        "tracks": [{"instrument": "pad", "pattern": ". . . A4"}]})");
    // The note starts on the fourth beat, at 1.5 s, and its 0.3 s release begins where the loop
    // ends, at 2 s. The clip stays 2 s long and the release is mixed into its first 0.3 s, which
    // leaves silence from 0.35 s up to the note.
    const auto& samples = AudioClip::Load("wrap")->Samples();
    EXPECT_EQ(samples.size(), 88200u);
    EXPECT_GT(Peak(samples, 0.0f, 0.1f), 0.2f) << "the last note's release sounds over the start";
    EXPECT_LT(Peak(samples, 0.35f, 1.5f), 0.001f);
}

TEST_F(AudioFixture, ShortTracksRepeatAndHoldsLengthenNotes) {
    // The bar line in the drone's pattern separates steps without being one. That leaves eight
    // steps of half a beat, so four beats or 2 s, and the one-step blip track is repeated to fill
    // them.
    Recipe("repeat", std::string(R"({"type": "sequence", "tempo": 120,
        "instruments": {)") + kBlip + R"(, "drone": [{"type": "tone", "gain": 0.3,
            "envelope": {"type": "adsr", "attack": 0.01, "release": 0.01}}]},
        "tracks": [{"instrument": "drone", "step": 0.5, "pattern": "C4 - - | . . . . ."},
                   {"instrument": "blip", "step": 2, "pattern": "C5"}]})");
    // The window checked next starts at 0.5 s, when the first blip has long faded, so its level
    // comes from the held drone: 0.3 / sqrt(2) is about 0.21, above the limit of 0.15.
    const auto& samples = AudioClip::Load("repeat")->Samples();
    // Drone: held three half-beats (0.75 s), then rests; the sequence is 4 beats long.
    EXPECT_GT(Rms(samples, 0.5f, 0.7f), 0.15f);
    // The drone ends at 0.75 s plus its 0.01 s release, and the second blip starts at 1 s, so the
    // gap between them is silent.
    EXPECT_LT(Peak(samples, 0.8f, 0.99f), 0.001f);
    // The one-note track repeats every 2 beats: a blip at 0 and at 1 s, where the clip ends
    // with the blip's decay (what is not a loop ends with its last sound).
    EXPECT_GT(Peak(samples, 1.0f, 1.05f), 0.3f);
    EXPECT_NEAR(AudioClip::Load("repeat")->Length(), 1.0f + 0.102f, 0.001f);
}

// ---- Broken recipes --------------------------------------------------------------------

struct BrokenRecipe {
    // An owned string, because several recipes are joined at run time from shared pieces.
    std::string text;
    const char* error;  // after "<file>: "
};

TEST_F(AudioFixture, BrokenRecipesNameTheFileAndTheField) {
    const std::string tone =
        R"({"type": "tone", "freq": 440, "envelope": {"type": "exp", "decay": 0.1}})";
    // Where a recipe breaks more than one rule, the expected text also fixes which check comes
    // first: the "buzz" layer has no envelope either, yet its type is what must be reported.
    // Layers and tracks are counted from 0 in the path, but pattern steps from 1, so the second
    // step of "C4 H4" is step 2. The length limit applies to the sum: a start at 100 s plus a
    // decay of 30 s is reported as 130.
    const BrokenRecipe cases[] = {
        {"{", "malformed JSON"},
        {"[]", "expected an object"},
        {"{}", "layers: missing"},
        {R"({"layers": []})", "layers: expected a list of layers"},
        {R"({"layers": [{"type": "tone", "freq": 440}]})", "layers[0].envelope: missing"},
        {R"({"layers": [{"type": "buzz"}]})", "layers[0].type: \"buzz\" is not one of"},
        {R"({"layers": [{"type": "tone", "freq": 0, "envelope": {"type": "exp", "decay": 1}}]})",
         "layers[0].freq: expected a number from 20 to 20000, not 0"},
        {R"({"layers": [{"type": "tone", "freq": "high"}]})", "layers[0].freq: expected a number"},
        {R"({"layers": [{"type": "tone", "freq": 440, "envelope": {"type": "exp"}}]})",
         "layers[0].envelope.decay: missing"},
        {R"({"layers": [{"type": "tone", "freq": 440,
            "envelope": {"type": "adsr", "sustain": 2}}]})",
         "layers[0].envelope.sustain: expected a number from 0 to 1"},
        {R"({"layers": [{"type": "tone", "freq": 440, "envelope": {"type": "adsr", "hold": 1}}]})",
         "layers[0].envelope.hold: unknown key"},
        {R"({"layers": [{"type": "noise", "wave": "saw",
            "envelope": {"type": "exp", "decay": 1}}]})",
         "layers[0].wave: unknown key"},
        {R"({"layers": [{"type": "tone", "freq": 440, "volume": 1}]})",
         "layers[0].volume: unknown key"},
        {R"({"layers": [{"type": "noise", "filter": {"type": "notch", "freq": 100},
            "envelope": {"type": "exp", "decay": 1}}]})",
         "layers[0].filter.type: \"notch\" is not one of"},
        {R"({"layers": [{"type": "tone", "freq": 440, "duration": 1,
            "envelope": {"type": "exp", "decay": 1}}]})",
         "layers[0].duration: an exp envelope sets its own length"},
        {R"({"layers": [{"type": "tone", "freq": 440, "freqEnd": 9,
            "envelope": {"type": "exp", "decay": 1}}]})",
         "layers[0].freqEnd: expected a number from 20 to 20000"},
        {R"({"echo": {"delay": 0.1, "feedback": 1.5}, "layers": [)" + tone + "]}",
         "echo.feedback: expected a number from 0 to 0.9"},
        {R"({"gain": 0.5, "peak": 0.5, "layers": [)" + tone + "]}",
         "peak: set either gain or peak, not both"},
        {R"({"seed": -1, "layers": [)" + tone + "]}", "seed: expected a whole number"},
        {R"({"volume": 1, "layers": [)" + tone + "]}", "volume: unknown key"},
        {R"({"layers": [{"type": "tone", "freq": 440, "start": 100,
            "envelope": {"type": "exp", "decay": 30}}]})",
         "the sound would last 130"},
        {R"({"type": "sequence", "instruments": {}, "tracks": []})", "tempo: missing"},
        {R"({"type": "sequence", "tempo": 120, "layers": []})", "layers: unknown key"},
        {std::string(R"({"type": "sequence", "tempo": 120, "instruments": {)") + kBlip +
          R"(}, "tracks": [{"instrument": "drum", "pattern": "x"}]})",
         "tracks[0].instrument: no instrument named \"drum\""},
        {std::string(R"({"type": "sequence", "tempo": 120, "instruments": {)") + kBlip +
          R"(}, "tracks": [{"instrument": "blip", "pattern": "C4 H4"}]})",
         "tracks[0].pattern: step 2 (\"H4\"): \"H4\" is not a note"},
        {std::string(R"({"type": "sequence", "tempo": 120, "instruments": {)") + kBlip +
          R"(}, "tracks": [{"instrument": "blip", "pattern": "- C4"}]})",
         "tracks[0].pattern: step 1 (\"-\"): nothing sounds to hold"},
        {std::string(R"({"type": "sequence", "tempo": 120, "instruments": {)") + kBlip +
          R"(}, "tracks": [{"instrument": "blip", "pattern": "x"}]})",
         "tracks[0].pattern: step 1 (\"x\"): instrument \"blip\" plays the pitch of a note"},
        {std::string(R"({"type": "sequence", "tempo": 120, "instruments": {)") + kBlip +
          R"(}, "tracks": [{"instrument": "blip", "pattern": " | "}]})",
         "tracks[0].pattern: expected at least one step"},
        {R"({"type": "sequence", "tempo": 120, "instruments": {"lead": [{"type": "tone",
            "freq": 440, "ratio": 2, "envelope": {"type": "exp", "decay": 1}}]}, "tracks": []})",
         "instruments.lead[0].ratio: a layer has its own freq or plays a ratio of the note"},
    };
    int index = 0;
    for (const BrokenRecipe& c : cases) {
        // A new name per case keeps one case's file or cached result from answering for another.
        const std::string name = "broken" + std::to_string(++index);
        SCOPED_TRACE(c.text);
        Recipe(name, c.text);
        try {
            AudioClip::Load(name);
            // Reached when Load does not throw. The failure is not fatal, so the remaining cases
            // still run.
            ADD_FAILURE() << "loaded";
        } catch (const LoadError& e) {
            const std::string message = e.what();
            // Searching backwards from position 0 can match nowhere but at the start, so this
            // checks that the message begins with the file's path.
            EXPECT_EQ(message.rfind(RecipePath(name) + ": ", 0), 0u) << message;
            // The expected text need not be the whole message, which lets cases leave out details
            // such as the list of accepted types.
            EXPECT_NE(message.find(c.error), std::string::npos) << message;
        }
    }
}

TEST_F(AudioFixture, MissingRecipesAndNamesOutsideTheFolderFail) {
    try {
        AudioClip::Load("nothing");
        ADD_FAILURE() << "loaded";
    } catch (const LoadError& e) {
        EXPECT_EQ(std::string(e.what()), RecipePath("nothing") + ": no such sound recipe");
    }
    // A name that climbs out of the sounds folder and an empty name are refused with the same
    // exception type as a missing recipe.
    EXPECT_THROW(AudioClip::Load("../resources/x"), LoadError);
    EXPECT_THROW(AudioClip::Load(""), LoadError);
}

// ---- Sources on the recording output ---------------------------------------------------

struct PitchCase {
    float pitch;
    float stillPlaying;  // real seconds after Play
    float ended;
};

TEST_F(AudioFixture, PitchSetsHowLongAOnceSoundPlays) {
    // A clip of one second lasts 1 / pitch real seconds: 0.5 s at pitch 2 and 2 s at pitch 0.5.
    // The two times in a row lie just before and just after that end.
    const PitchCase cases[] = {{1.0f, 0.95f, 1.05f}, {2.0f, 0.45f, 0.55f}, {0.5f, 1.9f, 2.1f}};
    const AudioClipPtr clip = SteadyClip("second", 1.0f);
    for (const PitchCase& c : cases) {
        SCOPED_TRACE(c.pitch);
        // The log would otherwise still hold the Play event of the case before and spoil the count
        // of one.
        Audio::ClearRecorded();
        AudioSource* source = Source(clip);
        source->pitch = c.pitch;
        source->Play();
        EXPECT_TRUE(source->IsPlaying());
        Wait(c.stillPlaying);
        EXPECT_TRUE(source->IsPlaying());
        // Time() is the position within the clip, not the time since Play: after 0.45 s at pitch 2
        // it reads 0.9.
        EXPECT_NEAR(source->Time(), c.stillPlaying * c.pitch, 1e-3f);
        // The clock has already moved by stillPlaying, so only the difference is added to arrive
        // at `ended`.
        Wait(c.ended - c.stillPlaying);
        EXPECT_FALSE(source->IsPlaying());
        EXPECT_EQ(source->Time(), 0.0f);

        const auto plays = EventsOf(AudioEventKind::Play);
        ASSERT_EQ(plays.size(), 1u);
        EXPECT_EQ(plays[0].ClipName(), "second");
        EXPECT_EQ(plays[0].pitch, c.pitch);
        EXPECT_TRUE(EventsOf(AudioEventKind::Stop).empty()) << "ending by itself is no stop";
    }
}

TEST_F(AudioFixture, SoundsKeepPlayingWhileTheGameIsPaused) {
    AudioSource* source = Source(SteadyClip("second", 1.0f));
    source->Play();
    Time::SetTimeScale(0);
    // The step's real length still reaches the audio clock although game time stands still. The
    // two waits add up to 1.2 s, past the end of the clip.
    Wait(0.6f);
    EXPECT_NEAR(source->Time(), 0.6f, 1e-3f);
    Wait(0.6f);
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioFixture, LoopsPlayUntilStopped) {
    AudioSource* source = Source(SteadyClip("second", 1.0f), {1, 2, 3});
    source->loop = true;
    source->volume = 0.7f;
    source->Play();
    // Two full rounds and a quarter, so the position reads 0.25 s.
    Wait(2.25f);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_NEAR(source->Time(), 0.25f, 1e-3f);
    source->Stop();
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(source->Time(), 0.0f);

    const auto events = Audio::Recorded();
    // Exactly one Play and one Stop: going round the loop is not logged.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].kind, AudioEventKind::Play);
    EXPECT_TRUE(events[0].loop);
    EXPECT_EQ(events[0].volume, 0.7f);
    EXPECT_EQ(events[0].position, Vec3(1, 2, 3));
    EXPECT_EQ(events[1].kind, AudioEventKind::Stop);
    EXPECT_EQ(events[1].ClipName(), "second");
    EXPECT_NEAR(events[1].time - events[0].time, 2.25, 1e-4);
}

TEST_F(AudioFixture, PauseHoldsThePlaybackPosition) {
    AudioSource* source = Source(SteadyClip("second", 1.0f));
    source->Play();
    Wait(0.3f);
    source->Pause();
    EXPECT_FALSE(source->IsPlaying());
    // Much longer than the clip itself, so a position that kept running while paused could not go
    // unnoticed.
    Wait(5.0f);
    EXPECT_NEAR(source->Time(), 0.3f, 1e-3f);
    source->UnPause();
    EXPECT_TRUE(source->IsPlaying());
    Wait(0.5f);
    EXPECT_NEAR(source->Time(), 0.8f, 1e-3f);
    // From 0.8 s this passes the end at 1 s. The list of kinds below shows that running out adds
    // no event of its own.
    Wait(0.3f);
    EXPECT_FALSE(source->IsPlaying());

    std::vector<AudioEventKind> kinds;
    for (const AudioEvent& e : Audio::Recorded()) kinds.push_back(e.kind);
    EXPECT_EQ(kinds, (std::vector<AudioEventKind>{AudioEventKind::Play, AudioEventKind::Pause,
                                                  AudioEventKind::UnPause}));
}

struct SeekCase {
    const char* name;
    bool loop;
    bool paused;
    float to;
    float at;          // the position right after the seek
    float afterWait;   // the position 0.2 s later
    bool stillPlaying;
};

// GoogleTest finds this through the namespace of SeekCase, so it has to stay beside the struct.
// Without it a failing case would be printed as raw bytes instead of its name.
void PrintTo(const SeekCase& c, std::ostream* os) { *os << c.name; }

// AudioFixture already has the GoogleTest base class, so the parameter is mixed in through
// WithParamInterface. TestWithParam would bring in that base a second time.
class SeekTest : public AudioFixture, public testing::WithParamInterface<SeekCase> {};

// A one-second clip, 0.3 s in, moved to another point.
TEST_P(SeekTest, SetTimeMovesThePlayingClip) {
    const SeekCase& c = GetParam();
    AudioSource* source = Source(SteadyClip("second", 1.0f));
    source->loop = c.loop;
    source->Play();
    Wait(0.3f);
    // Pausing comes before the seek, so the paused case tests moving a sound that is being held.
    if (c.paused) source->Pause();

    source->SetTime(c.to);

    EXPECT_NEAR(source->Time(), c.at, 1e-3f);
    Wait(0.2f);
    EXPECT_NEAR(source->Time(), c.afterWait, 1e-3f);
    EXPECT_EQ(source->IsPlaying(), c.stillPlaying);
    EXPECT_EQ(EventsOf(AudioEventKind::Play).size(), 1u) << "a seek is not a new play";
}

// A looping clip takes the target modulo its length, so 2.5 s in a one-second clip becomes 0.5. A
// clip played once ends instead and reads 0. The last argument turns the names into test names, so
// they must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, SeekTest,
    testing::Values(SeekCase{"Forward", false, false, 0.7f, 0.7f, 0.9f, true},
                    SeekCase{"Back", false, false, 0.1f, 0.1f, 0.3f, true},
                    SeekCase{"PastTheEndOfALoopWraps", true, false, 2.5f, 0.5f, 0.7f, true},
                    SeekCase{"PastTheEndOfAClipEndsIt", false, false, 5.0f, 0, 0, false},
                    SeekCase{"PausedStaysPausedAtTheNewPoint", false, true, 0.6f, 0.6f, 0.6f,
                             false}),
    [](const auto& info) { return std::string(info.param.name); });

// A source whose clip does not sound has nothing to move: its next play starts at 0.
TEST_F(AudioFixture, SetTimeOnASilentSourceDoesNothing) {
    AudioSource* source = Source(SteadyClip("second", 1.0f));
    // The seek is not kept for later, so the Play() below starts from the beginning and not from
    // 0.5 s.
    source->SetTime(0.5f);
    EXPECT_EQ(source->Time(), 0.0f);
    source->Play();
    EXPECT_NEAR(source->Time(), 0.0f, 1e-3f);
}

TEST_F(AudioFixture, PitchEditsWhilePlayingChangeTheRate) {
    AudioSource* source = Source(SteadyClip("second", 1.0f));
    source->Play();
    Wait(0.25f);
    // Writing the field does not reach the running sound at once. The next wait still plays at
    // pitch 1 and gets to 0.5 s, and the last 0.1 s runs at double speed, which adds 0.2.
    source->pitch = 2;
    Wait(0.25f);  // this frame's LateUpdate tells the sound the new pitch
    Wait(0.1f);
    EXPECT_NEAR(source->Time(), 0.5f + 0.2f, 1e-3f);
}

TEST_F(AudioFixture, OneShotsPlayOverTheClipAtAScaledVolume) {
    AudioSource* source = Source(SteadyClip("music", 1.0f));
    source->loop = true;
    source->volume = 0.8f;
    source->Play();
    Wait(0.2f);
    // The second argument scales the source's own volume: 0.8 * 0.5 = 0.4. The one-shot takes
    // another channel, which is why two are busy.
    source->PlayOneShot(SteadyClip("hit", 0.5f), 0.5f);
    EXPECT_EQ(Audio::BusyChannels(), 2);
    EXPECT_NEAR(source->Time(), 0.2f, 1e-3f) << "the clip goes on";

    const auto plays = EventsOf(AudioEventKind::Play);
    ASSERT_EQ(plays.size(), 2u);
    EXPECT_EQ(plays[1].ClipName(), "hit");
    EXPECT_TRUE(plays[1].oneShot);
    // The source's loop flag applies to its own clip and is not passed on to a one-shot.
    EXPECT_FALSE(plays[1].loop);
    EXPECT_FLOAT_EQ(plays[1].volume, 0.4f);

    // Outlasts the half-second one-shot, while the looping clip keeps its channel.
    Wait(0.6f);
    EXPECT_EQ(Audio::BusyChannels(), 1) << "the one-shot has ended";
    source->PlayOneShot(SteadyClip("hit", 0.5f));
    source->Stop();
    EXPECT_EQ(Audio::BusyChannels(), 0) << "Stop ends the one-shots too";
}

TEST_F(AudioFixture, AOneShotAloneMakesTheSourcePlay) {
    // With no clip of its own, the source shows that IsPlaying() counts one-shots while Time()
    // follows just the source's clip.
    AudioSource* source = Source(nullptr);
    source->PlayOneShot(SteadyClip("hit", 0.5f));
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_EQ(source->Time(), 0.0f) << "no clip of its own";
    Wait(0.6f);
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioFixture, MasterVolumeScalesWhatIsHeardAndIsClamped) {
    AudioSource* source = Source(SteadyClip("second", 1.0f));
    source->volume = 0.8f;
    // The event keeps both numbers: volume is the source's own setting, and gain is what is heard
    // after the master volume, 0.8 * 0.5 = 0.4.
    AudioListener::SetVolume(0.5f);
    source->Play();
    ASSERT_EQ(Audio::Recorded().size(), 1u);
    EXPECT_FLOAT_EQ(Audio::Recorded()[0].volume, 0.8f);
    EXPECT_FLOAT_EQ(Audio::Recorded()[0].gain, 0.4f);

    // NaN needs a row of its own because comparisons with it are false, so an ordinary clamp would
    // hand it back. It has to read as silence instead.
    const std::pair<float, float> clamps[] = {{2.0f, 1.0f}, {-1.0f, 0.0f}, {0.3f, 0.3f},
                                              {std::nanf(""), 0.0f}};
    for (auto [set, read] : clamps) {
        AudioListener::SetVolume(set);
        EXPECT_EQ(AudioListener::Volume(), read) << set;
    }
}

TEST_F(AudioFixture, DisablingOrDestroyingASourceStopsIt) {
    AudioSource* source = Source(SteadyClip("second", 1.0f));
    source->loop = true;
    source->Play();
    source->SetEnabled(false);
    EXPECT_FALSE(source->IsPlaying());
    // Neither starts a sound nor adds to the log, as the counts at the end of the test confirm.
    source->Play();
    EXPECT_FALSE(source->IsPlaying()) << "a disabled source stays silent";
    source->SetEnabled(true);  // plays on being enabled
    EXPECT_TRUE(source->IsPlaying());
    World::Destroy(source->gameObject());
    Wait(0.01f);
    EXPECT_EQ(Audio::BusyChannels(), 0);
    // One stop comes from disabling and one from destroying the source.
    EXPECT_EQ(EventsOf(AudioEventKind::Stop).size(), 2u);
}

TEST_F(AudioFixture, SourcesFromDataPlayOnAwake) {
    Recipe("hum", kTone);
    Template("Speaker", R"({"components": {"AudioSource": {"clip": "hum", "volume": 0.5,
        "loop": true, "spatialBlend": 1, "minDistance": 3, "maxDistance": 40}}})");
    // The test makes no Play() call. The event carries the position given here, so the object has
    // to be placed before its source wakes and starts to play.
    Instantiate(Resources::Load("Speaker"), {2, 0, 0}, Quat::Identity());
    const auto plays = EventsOf(AudioEventKind::Play);
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(plays[0].ClipName(), "hum");
    EXPECT_EQ(plays[0].volume, 0.5f);
    EXPECT_TRUE(plays[0].loop);
    EXPECT_EQ(plays[0].position, Vec3(2, 0, 0));
}

TEST_F(AudioFixture, ABrokenClipIsLoggedOnceAndStaysSilent) {
    Recipe("broken", R"({"layers": []})");
    AudioSource* source = Source(nullptr);
    // Sets the clip by name, so the recipe is loaded, and fails, when the source is asked to play.
    source->clip = "broken";
    // Has to be in place before the first attempt, because the repeated ones write no further line
    // for the same recipe.
    LogCapture log;
    source->Play();
    source->Play();
    source->PlayOneShot("missing");
    source->PlayOneShot("missing");
    EXPECT_EQ(std::count_if(log.Lines().begin(), log.Lines().end(),
                            [&](const std::string& l) {
                                return l.find(RecipePath("broken")) != std::string::npos;
                            }),
              1);
    EXPECT_EQ(std::count_if(log.Lines().begin(), log.Lines().end(),
                            [&](const std::string& l) {
                                return l.find(RecipePath("missing")) != std::string::npos;
                            }),
              1);
    EXPECT_TRUE(Audio::Recorded().empty());
}

// ---- Listener --------------------------------------------------------------------------

struct PlacementCase {
    const char* what;
    Vec3 source;
    Quat listenerRotation;
    float blend;
    float gain;
    float pan;
};

TEST(AudioSpatialTest, DistanceAttenuatesAndDirectionPans) {
    // The 0.1 in the formula is minDistance / maxDistance, which makes the gain 1 at 2 and 0 at
    // 20. Pan is the share of the offset that points to the listener's right: {3, 0, 4} has length
    // 5, so pan is 3 / 5 = 0.6 and gain is (0.4 - 0.1) / 0.9, about 0.33. Blending by half moves
    // both halfway from plain sound, to a gain of about 0.67 and a pan of 0.5.
    const Quat none = Quat::Identity();
    const Quat facingRight = Quat::Euler(0, 90, 0);  // listener looks along +X
    // minDistance 2, maxDistance 20: gain = (2/d - 0.1) / 0.9 in between.
    const PlacementCase cases[] = {
        {"on the listener", {0, 0, 0}, none, 1, 1, 0},
        {"inside min distance, ahead", {0, 0, 1.5f}, none, 1, 1, 0},
        {"right", {5, 0, 0}, none, 1, (0.4f - 0.1f) / 0.9f, 1},
        {"left", {-10, 0, 0}, none, 1, (0.2f - 0.1f) / 0.9f, -1},
        {"ahead and right", {3, 0, 4}, none, 1, (0.4f - 0.1f) / 0.9f, 0.6f},
        {"at max distance", {0, 0, 20}, none, 1, 0, 0},
        {"beyond max distance", {0, 0, -50}, none, 1, 0, 0},
        {"half blended", {5, 0, 0}, none, 0.5f, 1 - 0.5f * (1 - 0.3f / 0.9f), 0.5f},
        {"not spatial", {-10, 0, 0}, none, 0, 1, 0},
        {"turned listener: +X is ahead", {5, 0, 0}, facingRight, 1, (0.4f - 0.1f) / 0.9f, 0},
        {"turned listener: -Z is right", {0, 0, -5}, facingRight, 1, (0.4f - 0.1f) / 0.9f, 1},
    };
    for (const PlacementCase& c : cases) {
        SCOPED_TRACE(c.what);
        const SpatialMix mix = Audio::Spatialize(c.source, {0, 0, 0}, c.listenerRotation, c.blend,
                                                 2, 20);
        EXPECT_NEAR(mix.gain, c.gain, 1e-4f);
        EXPECT_NEAR(mix.pan, c.pan, 1e-4f);
    }
    // The listener's own place counts, not only the offset's length.
    EXPECT_NEAR(Audio::Spatialize({15, 0, 0}, {10, 0, 0}, none, 1, 2, 20).pan, 1, 1e-4f);
}

TEST(AudioSpatialTest, BalanceKeepsTheNearSideAndFadesTheFarSide) {
    // The side the sound leans to keeps the full gain and the other is scaled by 1 minus the size
    // of the pan: 0.5 * (1 - 0.5) = 0.25. A pan of 3 is treated as 1, which silences the left
    // side.
    const struct {
        float gain, pan, left, right;
    } cases[] = {{1, 0, 1, 1}, {1, 1, 0, 1}, {0.5f, -0.5f, 0.5f, 0.25f}, {1, 3, 0, 1}};
    for (const auto& c : cases) {
        const StereoGains g = Audio::Stereo(c.gain, c.pan);
        EXPECT_FLOAT_EQ(g.left, c.left) << c.pan;
        EXPECT_FLOAT_EQ(g.right, c.right) << c.pan;
    }
}

TEST_F(AudioFixture, PlacedSourcesAreHeardFromTheListener) {
    const AudioClipPtr clip = SteadyClip("second", 1.0f);
    AudioSource* source = Source(clip, {15, 0, 0});
    source->spatialBlend = 1;
    source->minDistance = 2;
    source->maxDistance = 20;
    source->Play();  // no listener: heard plainly

    AudioListener* first = Listener({10, 0, 0});
    AudioListener* second = Listener({0, 0, 0});
    // Of the enabled listeners the one added last is current. Disabling it hands the role back to
    // the earlier one.
    EXPECT_EQ(AudioListener::Current(), second);
    // Playing again logs a new event with the mix worked out at that moment, so one source can be
    // measured under three listener setups: none, one 15 away and one 5 away.
    source->Play();
    second->SetEnabled(false);
    EXPECT_EQ(AudioListener::Current(), first);
    source->Play();

    const auto plays = EventsOf(AudioEventKind::Play);
    ASSERT_EQ(plays.size(), 3u);
    EXPECT_FLOAT_EQ(plays[0].gain, 1);
    EXPECT_FLOAT_EQ(plays[0].pan, 0);
    EXPECT_NEAR(plays[1].gain, (2.0f / 15 - 0.1f) / 0.9f, 1e-4f);
    EXPECT_NEAR(plays[2].gain, (2.0f / 5 - 0.1f) / 0.9f, 1e-4f);
    EXPECT_NEAR(plays[2].pan, 1, 1e-4f);
}

// ---- Channel pool ----------------------------------------------------------------------

TEST_F(AudioFixture, TheOldestSoundThatDoesNotLoopGivesItsChannelUp) {
    const AudioClipPtr clip = SteadyClip("second", 1.0f);
    std::vector<AudioSource*> sources;
    AudioSource* loop = Source(clip);
    loop->loop = true;
    loop->Play();
    // Starts at 1 because the looping sound already holds a channel.
    for (int i = 1; i < Audio::kChannels; ++i) {
        sources.push_back(Source(clip));
        sources.back()->Play();
        // Gives the sounds different start times, so that it is clear which is the oldest. The
        // waits together must stay under the clip's one second, or the first sounds would end by
        // themselves.
        Wait(0.001f);
    }
    EXPECT_EQ(Audio::BusyChannels(), Audio::kChannels);
    // Entry 0 is the loop, which started even earlier, so entry 1 belongs to sources[0].
    const int oldestChannel = Audio::Recorded()[1].channel;
    Audio::ClearRecorded();

    AudioSource* late = Source(clip);
    late->Play();
    EXPECT_TRUE(late->IsPlaying());
    EXPECT_TRUE(loop->IsPlaying()) << "loops keep their channel";
    EXPECT_FALSE(sources[0]->IsPlaying()) << "the oldest once sound is cut";
    EXPECT_TRUE(sources[1]->IsPlaying());
    EXPECT_EQ(Audio::BusyChannels(), Audio::kChannels);

    const auto events = Audio::Recorded();
    // Taking over a channel logs the Stop of the old sound before the Play of the new one, both on
    // the same channel.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].kind, AudioEventKind::Stop);
    EXPECT_EQ(events[0].channel, oldestChannel);
    EXPECT_EQ(events[1].kind, AudioEventKind::Play);
    EXPECT_EQ(events[1].channel, oldestChannel);
}

TEST_F(AudioFixture, ANewSoundIsDroppedWhenEveryChannelLoops) {
    const AudioClipPtr clip = SteadyClip("second", 1.0f);
    std::vector<AudioSource*> loops;
    for (int i = 0; i < Audio::kChannels; ++i) {
        loops.push_back(Source(clip));
        loops.back()->loop = true;
        loops.back()->Play();
    }
    Audio::ClearRecorded();
    AudioSource* late = Source(clip);
    late->Play();
    // Being dropped is silent: no event is logged and the loops already playing are left alone.
    EXPECT_FALSE(late->IsPlaying());
    EXPECT_TRUE(Audio::Recorded().empty());
    EXPECT_TRUE(
        std::all_of(loops.begin(), loops.end(), [](AudioSource* s) { return s->IsPlaying(); }));

    loops[5]->Stop();
    // The dropped sound was not queued, so it has to be played again once a channel is free.
    late->Play();
    EXPECT_TRUE(late->IsPlaying()) << "a stopped channel is free again";
}

TEST_F(AudioFixture, EndedSoundsFreeTheirChannels) {
    const AudioClipPtr clip = SteadyClip("second", 1.0f);
    AudioSource* source = Source(clip);
    // Asks for three times as many sounds as there are channels. None of them loops, so later ones
    // take over the channels of earlier ones and the pool stays exactly full.
    for (int i = 0; i < 3 * Audio::kChannels; ++i) source->PlayOneShot(clip);
    EXPECT_EQ(Audio::BusyChannels(), Audio::kChannels);
    // The sounds started at the same moment, so this one wait ends those that are left together.
    Wait(1.01f);
    EXPECT_EQ(Audio::BusyChannels(), 0);
    EXPECT_FALSE(source->IsPlaying());
}

// ---- The game's sounds -----------------------------------------------------------------

TEST(AudioAssetsTest, EveryShippedRecipeLoadsAndSoundsWithoutClipping) {
    const std::filesystem::path folder = std::filesystem::path(GAME_ASSETS_DIR) / "sounds";
    // This test has no fixture to set up a folder, so it points the loader at the game's own
    // assets, the same place the directory loop reads.
    Resources::SetAssetsRoot(GAME_ASSETS_DIR);
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() != ".json") continue;
        const std::string name = entry.path().stem().string();
        SCOPED_TRACE(name);
        names.insert(name);
        // Declared outside the macro because the statement inside ASSERT_NO_THROW has its own
        // scope, and the clip is needed afterwards.
        AudioClipPtr clip;
        ASSERT_NO_THROW(clip = AudioClip::Load(name));
        EXPECT_GT(clip->Length(), 0.03f);
        EXPECT_LT(clip->Length(), 30.0f);
        const float peak = Peak(clip->Samples());
        EXPECT_GT(peak, 0.1f) << "silent";
        EXPECT_LE(peak, 0.9f) << "too loud";
    }
    const char* needed[] = {"sword1", "sword2", "sword3", "splat1", "splat2", "splat3", "arrow1",
                            "arrow2", "shot_pistol", "shot_rifle", "shot_shotgun", "shot_sniper",
                            "shot_mg", "explosion1", "explosion2", "click", "coin", "victory",
                            "defeat", "music_battle", "music_map", "spawn", "fire_loop1",
                            "fire_loop2"};
    // The folder loop visits the files that exist and cannot notice one that is gone, so the
    // required names are checked separately.
    for (const char* name : needed) EXPECT_TRUE(names.contains(name)) << name;
    // There is no TearDown here, and clips of the game's assets left in the cache could answer for
    // a recipe of the same name in another test.
    AudioClip::ClearCache();
}

// ---- The sound device ------------------------------------------------------------------

// Sets an environment variable for one test.
class ScopedEnv {
public:
    // The old value is copied into a string before the change, because the pointer from getenv may
    // no longer hold it after setenv.
    ScopedEnv(const char* name, const char* value) : _name(name) {
        if (const char* old = std::getenv(name)) _old = old;
        ::setenv(name, value, 1);
    }
    // Keeps "was not set" apart from "was set to an empty string": the first is restored by
    // removing the variable.
    ~ScopedEnv() {
        if (_old) {
            ::setenv(_name, _old->c_str(), 1);
        } else {
            ::unsetenv(_name);
        }
    }
    // A copy would restore the variable a second time, at a moment nobody expects.
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    // Not owned, so the name has to outlive the object. The tests pass string literals.
    const char* _name;
    std::optional<std::string> _old;
};

TEST_F(AudioFixture, AutoTakesNoSilentDriverForADevice) {
    // Set before Start, because SDL reads the variable when it opens its audio. The dummy driver
    // opens but makes no sound, so Auto has to settle for the recording output.
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    EXPECT_EQ(Audio::Start(AudioBackend::Auto), AudioBackend::Recording);
    EXPECT_EQ(Audio::Backend(), AudioBackend::Recording);
}

TEST_F(AudioFixture, TheDeviceOpensMixesAClipAndCloses) {
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    // Asking for the device by name does accept the dummy driver, unlike Auto. Where even that
    // cannot be opened the test is skipped, since there is nothing to measure.
    if (Audio::Start(AudioBackend::Device) != AudioBackend::Device) {
        GTEST_SKIP() << "SDL cannot open its dummy audio driver here";
    }
    Recipe("hum", kTone);
    AudioSource* source = Source(AudioClip::Load("hum"));
    source->pitch = 1.5f;
    source->Play();
    EXPECT_TRUE(source->IsPlaying());
    // The device draws samples in real time, so stepping the world would not help and the test has
    // to poll. The limit of three seconds keeps a device that draws nothing from hanging the run,
    // and a steady clock is not upset by changes to the system time.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (Audio::MixedFrames() == 0 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_GT(Audio::MixedFrames(), 0) << "the device draws from the mixer";
    EXPECT_GT(source->Time(), 0.0f) << "the device clock runs in real time";
    EXPECT_TRUE(Audio::Recorded().empty()) << "only the recording output records";
    source->Stop();
    Audio::Shutdown();
    EXPECT_EQ(Audio::Backend(), AudioBackend::Recording);
    EXPECT_EQ(Audio::MixedFrames(), 0);
}

}  // namespace
