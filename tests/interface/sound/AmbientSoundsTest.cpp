#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "battle/BattleTypes.h"
#include "battle/RegisteredField.h"
#include "interface/sound/GameSounds.h"
#include "interface/sound/PlaySoundsAtInterval.h"
#include "interface/sound/SetRandomAudioAndOffset.h"
#include "interface/sound/SoundTypes.h"
#include "interface/sound/SoundsGroup.h"
#include "interface/sound/SoundsWhenParticlesEmitting.h"
#include "platform/animation/Particles.h"
#include "platform/audio/Audio.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/data/Resources.h"
#include "support/AssetsFixture.h"

using namespace platform;

namespace {

// A quarter of a second adds up exactly in floats, so "strictly more than 1 s" is the fifth
// frame and not a rounding accident.
constexpr float kQuarter = 0.25f;

std::string ToneRecipe(float seconds) {
    return R"({ "layers": [ { "type": "tone", "freq": 440, "duration": )" +
           std::to_string(seconds) +
           R"(, "envelope": { "type": "adsr", "attack": 0.01, "sustain": 1, "release": 0.01 } } ],
               "peak": 0.5 })";
}

int Plays(const std::string& clip) {
    int count = 0;
    for (const AudioEvent& e : Audio::Recorded()) {
        count += e.kind == AudioEventKind::Play && e.ClipName() == clip;
    }
    return count;
}

int Plays() {
    int count = 0;
    for (const AudioEvent& e : Audio::Recorded()) count += e.kind == AudioEventKind::Play;
    return count;
}

// Recipes in a private assets folder, the recording audio output, and every draw of the shared
// generator recorded, so a test can read which draws were made in which order.
class AmbientFixture : public AssetsFixture {
protected:
    void SetUp() override {
        AssetsFixture::SetUp();
        RegisterBattleTypes();
        RegisterSoundTypes();
        Audio::Start(AudioBackend::Recording);
        AudioClip::ClearCache();
        Audio::ClearRecorded();
        Random::EndScript();
        Random::ClearDraws();
        Random::SetRecording(true);
    }
    void TearDown() override {
        Random::EndScript();
        Random::SetRecording(false);
        Random::ClearDraws();
        AssetsFixture::TearDown();
        Audio::StopAll();
        AudioClip::ClearCache();
    }

    void Recipe(const std::string& clip, float seconds = 1) const {
        Write("sounds/" + clip + ".json", ToneRecipe(seconds));
    }

    static void ExpectDraw(std::size_t index, Random::DrawKind kind, double min, double max) {
        SCOPED_TRACE("draw " + std::to_string(index));
        const auto& draws = Random::Draws();
        ASSERT_LT(index, draws.size());
        EXPECT_EQ(draws[index].kind, kind);
        EXPECT_DOUBLE_EQ(draws[index].min, min);
        EXPECT_DOUBLE_EQ(draws[index].max, max);
    }
};

// ---- PlaySoundsAtInterval ------------------------------------------------------------------

// A board whose attack group 0 plays "attack" on four idle sources.
class IntervalTest : public AmbientFixture {
protected:
    void Board() {
        Recipe("attack");
        GameObject* groupObject = World::CreateObject("Attack 0");
        auto* group = groupObject->AddComponent<SoundsGroup>();
        std::vector<Ref<AudioSource>> pool;
        for (int i = 0; i < 4; ++i) {
            GameObject* s = World::CreateObject("Attack source " + std::to_string(i));
            auto* source = s->AddComponent<AudioSource>();
            source->playOnAwake = false;
            pool.push_back(source);
        }
        RegisteredField<std::vector<std::string>>(*group, "_soundClips") = {"attack"};
        RegisteredField<std::vector<Ref<AudioSource>>>(*group, "_audioSource") = pool;
        auto* board = World::CreateObject("Board")->AddComponent<GameSounds>();
        RegisteredField<std::vector<Ref<SoundsGroup>>>(*board, "_attackSounds") = {group};
    }

    static PlaySoundsAtInterval* Interval(float timerMin, float timerMax) {
        auto* c = World::CreateObject("Anvil")->AddComponent<PlaySoundsAtInterval>();
        RegisteredField<int>(*c, "_soundsGroup") = 0;
        RegisteredField<float>(*c, "_timerMin") = timerMin;
        RegisteredField<float>(*c, "_timerMax") = timerMax;
        return c;
    }

    // The frames (counted from the first) in which an attack sound started.
    static std::vector<int> PlayFrames(int frames, float step = kQuarter) {
        std::vector<int> heard;
        for (int frame = 1; frame <= frames; ++frame) {
            const int before = Plays("attack");
            World::Step(step);
            for (int i = before; i < Plays("attack"); ++i) heard.push_back(frame);
        }
        return heard;
    }
};

class FirstIntervalTest : public IntervalTest, public testing::WithParamInterface<int> {};

// The first pause is drawn as a whole number of seconds from 1 to 3, and the sound comes in
// the first frame after it: with quarter-second frames, at 1.25, 2.25 or 3.25 s.
TEST_P(FirstIntervalTest, FirstSoundComesAfterWholeSeconds) {
    const int seconds = GetParam();
    Board();
    Interval(3, 7);
    Random::Script({static_cast<double>(seconds), 0, 5});

    EXPECT_EQ(PlayFrames(20), std::vector<int>{4 * seconds + 1});

    ExpectDraw(0, Random::DrawKind::IntRange, 1, 4);
    ExpectDraw(2, Random::DrawKind::FloatRange, 3, 7);
}

INSTANTIATE_TEST_SUITE_P(Seconds, FirstIntervalTest, testing::Values(1, 2, 3));

// Each sound draws the group's clip first, then the next pause from _timerMin to _timerMax;
// the pause counts from the frame of the sound.
TEST_F(IntervalTest, LaterSoundsComeTheDrawnPauseApart) {
    Board();
    Interval(2, 4);
    Random::Script({1, 0, 2, 0, 4, 0, 3});

    EXPECT_EQ(PlayFrames(40), (std::vector<int>{5, 5 + 9, 5 + 9 + 17}));

    EXPECT_EQ(Random::ScriptRemaining(), 0u);
    for (std::size_t delay : {2u, 4u, 6u}) ExpectDraw(delay, Random::DrawKind::FloatRange, 2, 4);
}

// With the free generator over two minutes: the first sound after 1, 2 or 3 whole seconds,
// every later one between _timerMin and _timerMax after the one before (give or take a frame).
TEST_F(IntervalTest, UnscriptedPausesStayWithinTheirBounds) {
    constexpr float kFrame = 1.0f / 60;
    Random::Seed(20240611);
    Board();
    Interval(2, 4);

    const std::vector<int> frames = PlayFrames(120 * 60, kFrame);

    ASSERT_GE(frames.size(), 30u);
    const float first = static_cast<float>(frames[0]) * kFrame;
    const float whole = static_cast<float>(static_cast<int>(first - 1e-3f));
    EXPECT_TRUE(whole >= 1 && whole <= 3) << first;
    EXPECT_LE(first - whole, kFrame + 1e-3f) << first;
    for (std::size_t i = 1; i < frames.size(); ++i) {
        const float gap = static_cast<float>(frames[i] - frames[i - 1]) * kFrame;
        EXPECT_GT(gap, 2.0f - 1e-3f) << "sound " << i;
        EXPECT_LE(gap, 4.0f + kFrame + 1e-3f) << "sound " << i;
    }
}

// Two pieces of scenery due in the same frame: the board's shot spacing lets one through. The
// swallowed one still waits its own new pause, instead of trying again every frame.
TEST_F(IntervalTest, SwallowedRequestStillStartsTheNextPause) {
    Board();
    Interval(2, 8);
    Interval(2, 8);
    // Both first pauses, the clip and pause of the one heard, then only the pause of the other.
    Random::Script({1, 1, 0, 3, 5, 0, 7, 0, 7});

    EXPECT_EQ(PlayFrames(40), (std::vector<int>{5, 5 + 13, 5 + 21}));
    EXPECT_EQ(Random::ScriptRemaining(), 0u);
}

// A scene without a board keeps its scenery quiet and running.
TEST_F(IntervalTest, WithoutABoardNothingSoundsAndNothingFails) {
    Interval(2, 4);
    LogCapture log;
    Random::Script({1, 2, 2, 2, 2});

    World::Run(8.5f);

    EXPECT_EQ(Plays(), 0);
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(Random::ScriptRemaining(), 0u);
}

// ---- SoundsWhenParticlesEmitting -----------------------------------------------------------

class EmitterLoopTest : public AmbientFixture {
protected:
    using Loop = SoundsWhenParticlesEmitting;

    // A torch: an emitter on a child, and a loop that the scene set playing at volume 0.8.
    void Torch(float maxVolume) {
        Recipe("fire");
        GameObject* torch = World::CreateObject("Torch");
        GameObject* flames = World::CreateObject("Flames");
        flames->SetParent(torch);
        emitter = flames->AddComponent<ParticleSystem>();
        emitter->emissionEnabled = false;
        source = torch->AddComponent<AudioSource>();
        source->clip = "fire";
        source->loop = true;
        source->volume = 0.8f;
        source->Play();
        loop = torch->AddComponent<Loop>();
        RegisteredField<Ref<ParticleSystem>>(*loop, "_particleSystem") = emitter;
        RegisteredField<Ref<AudioSource>>(*loop, "_audioSource") = source;
        RegisteredField<float>(*loop, "_maxVolume") = maxVolume;
    }

    ParticleSystem* emitter = nullptr;
    AudioSource* source = nullptr;
    Loop* loop = nullptr;
};

struct FadeFrame {
    bool emitting;  // the emission flag during the frame
    float volume;   // after the frame
    bool playingState;
};

// Frame by frame, quarter seconds: the state switches in the frame that sees the flag, and
// the volume moves from the next frame on, one unit per second, up to _maxVolume and down to 0.
TEST_F(EmitterLoopTest, FadesInAndOutWithTheEmissionFlag) {
    Torch(0.6f);
    const FadeFrame frames[] = {
        {false, 0, false},   // starts unheard, whatever the scene's volume
        {true, 0, true},     {true, 0.25f, true},   {true, 0.5f, true},
        {true, 0.6f, true},  // and no further
        {true, 0.6f, true},  {false, 0.6f, false},  {false, 0.35f, false},
        {false, 0.1f, false}, {false, 0, false},    // and no lower
        {false, 0, false},   {true, 0, true},       {true, 0.25f, true},
    };
    for (std::size_t i = 0; i < std::size(frames); ++i) {
        SCOPED_TRACE("frame " + std::to_string(i + 1));
        emitter->SetEmissionEnabled(frames[i].emitting);
        World::Step(kQuarter);
        EXPECT_NEAR(source->volume, frames[i].volume, 1e-5f);
        const Loop::Action step = frames[i].playingState ? &Loop::PlayingStep : &Loop::SilentStep;
        EXPECT_TRUE(loop->CurrentAction() == step);
    }
    // Only the volume follows the emitter: the loop was never stopped or started again.
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_EQ(Plays("fire"), 1);
    for (const AudioEvent& e : Audio::Recorded()) EXPECT_EQ(e.kind, AudioEventKind::Play);
}

// A burst of half a second brings the loop up to about half volume, and it is silent again
// about half a second after the burst.
TEST_F(EmitterLoopTest, ShortBurstRisesToHalfVolumeAndFallsBack) {
    Torch(1);
    World::Step(0.1f);
    emitter->SetEmissionEnabled(true);
    World::Run(0.5f);
    EXPECT_NEAR(source->volume, 0.5f, 0.02f);

    // The frame that sees the emitter stop still belongs to the playing state.
    emitter->SetEmissionEnabled(false);
    World::Step(Time::kFixedDelta);
    EXPECT_NEAR(source->volume, 0.5f, 0.02f);
    float last = source->volume;
    for (int frame = 0; frame < 20; ++frame) {
        World::Step(Time::kFixedDelta);
        EXPECT_LE(source->volume, last);
        last = source->volume;
    }
    EXPECT_GT(source->volume, 0);
    World::Run(0.25f);
    EXPECT_FLOAT_EQ(source->volume, 0);
}

// The emitter's object may go before the sound's (a burnt-out trail): that is the end of the
// emission, and the loop fades out.
TEST_F(EmitterLoopTest, EmitterThatIsGoneFadesTheLoopOut) {
    Torch(1);
    emitter->SetEmissionEnabled(true);
    World::Run(1.5f);
    ASSERT_FLOAT_EQ(source->volume, 1);

    World::Destroy(emitter->gameObject());
    World::Run(1.1f);

    EXPECT_FLOAT_EQ(source->volume, 0);
    EXPECT_TRUE(loop->CurrentAction() == &Loop::SilentStep);
}

TEST_F(EmitterLoopTest, MissingReferencesAreNamed) {
    for (const char* field : {"_particleSystem", "_audioSource"}) {
        SCOPED_TRACE(field);
        World::Clear();
        Torch(1);
        if (std::string(field) == "_particleSystem") {
            RegisteredField<Ref<ParticleSystem>>(*loop, field) = {};
        } else {
            RegisteredField<Ref<AudioSource>>(*loop, field) = {};
        }
        LogCapture log;
        emitter->SetEmissionEnabled(true);
        World::Run(0.5f);
        EXPECT_TRUE(log.Contains("SoundsWhenParticlesEmitting on 'Torch': " +
                                 std::string(field) + " is not set"));
        EXPECT_EQ(log.Lines().size(), 1u);
    }
}

// ---- SetRandomAudioAndOffset ---------------------------------------------------------------

// An ambient loop made the way the scene loader makes it: its source is created (and plays on
// awake, when the data says so) before the component's start picks the clip.
class RandomStartTest : public AmbientFixture {
protected:
    void SetUp() override {
        AmbientFixture::SetUp();
        Recipe("wind_a", 1);
        Recipe("wind_b", 2);
        Recipe("wind_c", 0.5f);
    }

    AudioSource* Ambience(bool playOnAwake, const std::string& clips) {
        Template("Ambience", R"({ "name": "Ambience", "components": {
            "AudioSource": { "clip": "wind_a", "loop": true, "playOnAwake": )" +
                                 std::string(playOnAwake ? "true" : "false") + R"( },
            "SetRandomAudioAndOffset": { "_audioSource": ".", "_audioClips": )" +
                                 clips + " } } }");
        GameObject* object = Instantiate(Resources::Load("Ambience"));
        return object->GetComponent<AudioSource>();
    }
};

struct PickCase {
    const char* name;
    bool playOnAwake;
    double pick;        // index of the clip drawn
    const char* clip;   // the clip the source ends with
    int playsOfA;       // starts of the scene's own clip
    int playsOfPicked;  // starts of the drawn clip (when it is another one)
};

void PrintTo(const PickCase& c, std::ostream* os) { *os << c.name; }

class RandomPickTest : public RandomStartTest, public testing::WithParamInterface<PickCase> {};

// The clip is drawn first, then the start point from 0 to that clip's own length. The source
// plays afterwards only if the scene set it to play.
TEST_P(RandomPickTest, DrawsTheClipThenAStartPointWithinIt) {
    const PickCase& c = GetParam();
    AudioSource* source = Ambience(c.playOnAwake, R"(["wind_a", "wind_b", "wind_c"])");
    Random::Script({c.pick, 0.4});

    World::Step(0.1f);

    EXPECT_EQ(Random::ScriptRemaining(), 0u);
    ASSERT_EQ(Random::Draws().size(), 2u);
    ExpectDraw(0, Random::DrawKind::IntRange, 0, 3);
    ExpectDraw(1, Random::DrawKind::FloatRange, 0, AudioClip::Load(c.clip)->Length());
    EXPECT_EQ(source->clip, c.clip);
    EXPECT_EQ(source->IsPlaying(), c.playOnAwake);
    // Within the frame's own run of the clip after the start point.
    if (c.playOnAwake) {
        EXPECT_NEAR(source->Time(), 0.4f, 0.1f + 1e-3f);
    }
    EXPECT_EQ(Plays("wind_a"), c.playsOfA);
    if (std::string(c.clip) != "wind_a") {
        EXPECT_EQ(Plays(c.clip), c.playsOfPicked);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RandomPickTest,
    testing::Values(PickCase{"PlayingLoopGoesOnWithTheDrawnClip", true, 1, "wind_b", 1, 1},
                    PickCase{"PlayingLoopKeepsItsOwnClipWithoutARestart", true, 0, "wind_a", 1,
                             0},
                    PickCase{"SilentSourceGetsTheClipButIsNotStarted", false, 2, "wind_c", 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

struct BadAmbienceCase {
    const char* name;
    const char* clips;
    bool withSource;
    const char* logged;
    std::size_t draws;
};

void PrintTo(const BadAmbienceCase& c, std::ostream* os) { *os << c.name; }

class BadAmbienceTest : public RandomStartTest,
                        public testing::WithParamInterface<BadAmbienceCase> {};

// Bad data leaves the loop as the scene set it and says what is wrong.
TEST_P(BadAmbienceTest, SaysWhatIsWrong) {
    const BadAmbienceCase& c = GetParam();
    AudioSource* source = Ambience(true, c.clips);
    if (!c.withSource) {
        auto* picker = source->gameObject()->GetComponent<SetRandomAudioAndOffset>();
        RegisteredField<Ref<AudioSource>>(*picker, "_audioSource") = {};
    }
    LogCapture log;

    World::Step(0.1f);

    EXPECT_TRUE(log.Contains(c.logged)) << (log.Lines().empty() ? "" : log.Lines().front());
    EXPECT_EQ(Random::Draws().size(), c.draws);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadAmbienceTest,
    testing::Values(
        BadAmbienceCase{"NoClips", "[]", true,
                        "SetRandomAudioAndOffset on 'Ambience': _audioClips is empty", 0},
        BadAmbienceCase{"NoSource", R"(["wind_a"])", false,
                        "SetRandomAudioAndOffset on 'Ambience': _audioSource is not set", 0},
        // The clip is drawn, but a clip that does not render has no length to start within.
        BadAmbienceCase{"ClipWithoutRecipe", R"(["no_such_wind"])", true, "no_such_wind", 1}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- The shipped templates -----------------------------------------------------------------

// The game's own assets, the way the battle creates them.
class AmbientTemplateTest : public testing::Test {
protected:
    void SetUp() override {
        World::Clear();
        RegisterBattleTypes();
        RegisterSoundTypes();
        Audio::Start(AudioBackend::Recording);
        AudioClip::ClearCache();
        Audio::ClearRecorded();
    }
    void TearDown() override {
        World::Clear();
        Audio::StopAll();
        AudioClip::ClearCache();
    }

    static bool OneOf(const std::string& clip, const std::vector<std::string>& clips) {
        return std::find(clips.begin(), clips.end(), clip) != clips.end();
    }

    static void ExpectNoErrors(const LogCapture& log) {
        for (const auto& line : log.Lines()) {
            EXPECT_EQ(line.find("Error"), std::string::npos) << line;
            EXPECT_EQ(line.find("not set"), std::string::npos) << line;
        }
    }
};

// The battle's ambience: a quiet wind loop that starts on one of its clips.
TEST_F(AmbientTemplateTest, SoundBoardPlaysAnAmbientLoop) {
    LogCapture log;
    GameObject* board = Instantiate(Resources::Load("Game/SoundBoard"));
    World::Step(0.1f);
    GameObject* ambience = board->FindChild("Ambience");
    ASSERT_NE(ambience, nullptr);
    auto* source = ambience->GetComponent<AudioSource>();
    ASSERT_NE(source, nullptr);
    EXPECT_TRUE(source->loop);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_LT(source->volume, 0.5f) << "under the music";
    EXPECT_TRUE(OneOf(source->clip, {"ambient_wind1", "ambient_wind2"})) << source->clip;
    ExpectNoErrors(log);
}

}  // namespace
