#include "interface/sound/GameSounds.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "battle/BattleServices.h"
#include "battle/BattleTypes.h"
#include "battle/GameModel.h"
#include "battle/RegisteredField.h"
#include "interface/sound/CreateMusic.h"
#include "interface/sound/GameMusic.h"
#include "interface/sound/SoundTypes.h"
#include "interface/sound/SoundsGroup.h"
#include "platform/audio/Audio.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/data/Resources.h"
#include "platform/data/SceneManager.h"
#include "support/AssetsFixture.h"

using namespace platform;

namespace {

// Every source of the fixtures starts with this pitch, so a form that must leave the pitch
// alone shows it.
constexpr float kStartPitch = 1.3f;

// One second long: a started source stays busy for a second of the audio clock.
const char* const kToneRecipe = R"({ "layers": [ { "type": "tone", "freq": 440, "duration": 1,
    "envelope": { "type": "adsr", "attack": 0.01, "sustain": 1, "release": 0.01 } } ],
    "peak": 0.5 })";

int Plays(const std::string& clip) {
    int count = 0;
    for (const AudioEvent& e : Audio::Recorded()) {
        if (e.kind == AudioEventKind::Play && e.ClipName() == clip) ++count;
    }
    return count;
}

// Recipes in a private assets folder, the recording audio output, a scripted or free random
// generator, and small groups and boards built the way scene data wires them.
class SoundFixture : public AssetsFixture {
protected:
    void SetUp() override {
        AssetsFixture::SetUp();
        RegisterBattleTypes();
        RegisterSoundTypes();
        Audio::Start(AudioBackend::Recording);
        AudioClip::ClearCache();
        Audio::ClearRecorded();
        Random::EndScript();
    }
    void TearDown() override {
        Random::EndScript();
        Time::SetTimeScale(1);
        AssetsFixture::TearDown();
        Audio::StopAll();
    }

    void Recipe(const std::string& clip) const { Write("sounds/" + clip + ".json", kToneRecipe); }

    SoundsGroup* Group(const std::string& name, const std::vector<std::string>& clips,
                       int sourceCount) const {
        for (const std::string& clip : clips) Recipe(clip);
        GameObject* object = World::CreateObject(name);
        auto* group = object->AddComponent<SoundsGroup>();
        std::vector<Ref<AudioSource>> pool;
        for (int i = 0; i < sourceCount; ++i) {
            GameObject* s = World::CreateObject(name + " source " + std::to_string(i + 1));
            s->SetParent(object);
            auto* source = s->AddComponent<AudioSource>();
            source->playOnAwake = false;
            source->pitch = kStartPitch;
            pool.push_back(source);
        }
        RegisteredField<std::vector<std::string>>(*group, "_soundClips") = clips;
        RegisteredField<std::vector<Ref<AudioSource>>>(*group, "_audioSource") = pool;
        return group;
    }

    static std::vector<AudioSource*> Pool(SoundsGroup& group) {
        std::vector<AudioSource*> sources;
        const auto& pool = RegisteredField<std::vector<Ref<AudioSource>>>(group, "_audioSource");
        for (const auto& s : pool) sources.push_back(s.Get());
        return sources;
    }

    static void Wire(GameSounds& board, const char* field, SoundsGroup* group) {
        RegisteredField<Ref<SoundsGroup>>(board, field) = group;
    }

    // A board with every group the game plays. Attack group 0 has a single source, group 1
    // has plenty; every other group has four. Clip names tell the groups apart.
    GameSounds* Board() {
        GameSounds* board = World::CreateObject("Board")->AddComponent<GameSounds>();
        Recipe("button");
        GameObject* button = World::CreateObject("Button");
        auto* buttonSource = button->AddComponent<AudioSource>();
        buttonSource->playOnAwake = false;
        buttonSource->pitch = kStartPitch;
        buttonSource->clip = "button";
        RegisteredField<Ref<AudioSource>>(*board, "_buttonSound") = buttonSource;
        Wire(*board, "_soldierReadySound", Group("Soldier", {"soldier"}, 4));
        Wire(*board, "_cyberReadySound", Group("Cyber", {"cyber"}, 4));
        Wire(*board, "_winSounds", Group("Win", {"win"}, 4));
        Wire(*board, "_swordSounds", Group("Sword", {"sword_a", "sword_b", "sword_c"}, 4));
        Wire(*board, "_splatSounds", Group("Splat", {"splat"}, 4));
        Wire(*board, "_battleStartSound", Group("Start", {"start"}, 4));
        Wire(*board, "_lazerRifleounds", Group("Laser", {"laser"}, 4));
        Wire(*board, "_grenadeSounds", Group("Bounce", {"bounce"}, 4));
        RegisteredField<std::vector<Ref<SoundsGroup>>>(*board, "_attackSounds") = {
            Group("Attack A", {"attack_a"}, 1), Group("Attack B", {"attack_b"}, 16)};
        for (int w = 0; w < static_cast<int>(kWeaponFields.size()); ++w) {
            Wire(*board, kWeaponFields[static_cast<std::size_t>(w)],
                 Group("Weapon " + std::to_string(w), {"w" + std::to_string(w)}, 4));
        }
        return board;
    }

    // The shot group fields in WeaponType order.
    static constexpr std::array<const char*, 11> kWeaponFields = {
        "_pistolASounds", "_pistolBSounds", "_AK47Sounds", "_AKSUSounds",
        "_M249Sounds", "_MAC10Sounds", "_MP5KSounds", "_ShotgunASounds",
        "_ShotgunBSounds", "_SVDSounds", "_M4Sounds"};
};

// ---- SoundsGroup ---------------------------------------------------------------------------

enum class Form { Plain, Position, Pitch };

struct FormCase {
    const char* name;
    Form form;
    bool movesSource;
    std::optional<float> pitch;  // none: the source keeps its pitch
};

void PrintTo(const FormCase& c, std::ostream* os) { *os << c.name; }

class SoundsGroupFormTest : public SoundFixture, public testing::WithParamInterface<FormCase> {
protected:
    static void Request(SoundsGroup& group, Form form) {
        switch (form) {
        case Form::Plain: return group.PlayRandomSound();
        case Form::Position: return group.PlayRandomSound(Vec3{5, 0, -7});
        case Form::Pitch: return group.PlayRandomSound(0.85f);
        }
    }
};

// The clip is drawn once per request, the first idle source plays it, and only the form's own
// change touches that one source.
TEST_P(SoundsGroupFormTest, PlaysTheDrawnClipOnTheFirstIdleSource) {
    const FormCase& c = GetParam();
    SoundsGroup* group = Group("Group", {"clip_a", "clip_b", "clip_c"}, 3);
    World::Step(0.1f);
    std::vector<AudioSource*> pool = Pool(*group);
    pool[0]->SetClip("clip_a");
    pool[0]->Play();  // busy: the request must pass over it

    Random::Script({2});
    Request(*group, c.form);

    EXPECT_EQ(Random::ScriptRemaining(), 0u);
    EXPECT_EQ(Plays("clip_c"), 1);
    ASSERT_TRUE(pool[1]->IsPlaying());
    EXPECT_EQ(pool[1]->clip, "clip_c");
    EXPECT_FLOAT_EQ(pool[1]->pitch, c.pitch.value_or(kStartPitch));
    const Vec3 expected = c.movesSource ? Vec3{5, 0, -7} : Vec3::Zero();
    EXPECT_EQ(pool[1]->transform().Position(), expected);
    EXPECT_FALSE(pool[2]->IsPlaying());
    EXPECT_FLOAT_EQ(pool[0]->pitch, kStartPitch);
    EXPECT_FLOAT_EQ(pool[2]->pitch, kStartPitch);
}

// With every source busy a request plays nothing and changes no source; it still draws its
// clip first.
TEST_P(SoundsGroupFormTest, BusyPoolDropsTheRequest) {
    const FormCase& c = GetParam();
    SoundsGroup* group = Group("Group", {"clip_a"}, 3);
    World::Step(0.1f);
    for (int i = 0; i < 3; ++i) group->PlayRandomSound();
    ASSERT_EQ(Plays("clip_a"), 3);

    Random::Script({0});
    Request(*group, c.form);

    EXPECT_EQ(Random::ScriptRemaining(), 0u);
    Random::EndScript();
    EXPECT_EQ(Plays("clip_a"), 3);
    for (AudioSource* source : Pool(*group)) {
        EXPECT_FLOAT_EQ(source->pitch, kStartPitch);
        EXPECT_EQ(source->transform().Position(), Vec3::Zero());
    }

    // Once the clips have ended the pool takes requests again, from its first source.
    World::Run(1.1f);
    Request(*group, c.form);
    EXPECT_EQ(Plays("clip_a"), 4);
    EXPECT_TRUE(Pool(*group)[0]->IsPlaying());
}

// A pool slot whose source was destroyed is passed over instead of failing the request.
TEST_P(SoundsGroupFormTest, PassesOverASourceThatIsGone) {
    SoundsGroup* group = Group("Group", {"clip_a"}, 2);
    World::Step(0.1f);
    World::Destroy(Pool(*group)[0]->gameObject());
    World::Step(0.1f);

    Request(*group, GetParam().form);

    EXPECT_EQ(Plays("clip_a"), 1);
    EXPECT_TRUE(Pool(*group)[1]->IsPlaying());
}

INSTANTIATE_TEST_SUITE_P(Forms, SoundsGroupFormTest,
                         testing::Values(FormCase{"Plain", Form::Plain, false, std::nullopt},
                                         FormCase{"Position", Form::Position, true,
                                                  std::nullopt},
                                         FormCase{"Pitch", Form::Pitch, false, 0.85f}),
                         [](const auto& info) { return std::string(info.param.name); });

using SoundsGroupTest = SoundFixture;

TEST_F(SoundsGroupTest, GroupWithoutClipsSaysSoOnceAndStaysSilent) {
    LogCapture log;
    SoundsGroup* group = Group("Empty group", {}, 2);
    World::Step(0.1f);
    group->PlayRandomSound();
    group->PlayRandomSound(1.0f);
    EXPECT_TRUE(log.Contains("'Empty group': _soundClips is empty"));
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(Audio::Recorded().empty());
}

// ---- Spacing of attack, rifle, laser and grenade sounds ------------------------------------

enum class Ask { Attack, AttackSingleSource, NoAttackSound, Rifle, Laser, Bounce };

struct Request {
    float advance;  // seconds of one frame run before the request; 0 keeps the same frame
    Ask ask;
    bool plays;
};

struct SpacingCase {
    const char* name;
    std::vector<Request> requests;
};

void PrintTo(const SpacingCase& c, std::ostream* os) { *os << c.name; }

class SpacingTest : public SoundFixture, public testing::WithParamInterface<SpacingCase> {
protected:
    static int Heard() {
        int count = 0;
        for (const AudioEvent& e : Audio::Recorded()) count += e.kind == AudioEventKind::Play;
        return count;
    }
    static void Send(GameSounds& board, Ask ask) {
        switch (ask) {
        case Ask::Attack: return board.PlayAttackSound(1, 1);
        case Ask::AttackSingleSource: return board.PlayAttackSound(0, 1);
        case Ask::NoAttackSound: return board.PlayAttackSound(-1, 1);
        case Ask::Rifle: return board.PlayRifleSound(WeaponType::AK47);
        case Ask::Laser: return board.PlayLazerRifleSound();
        case Ask::Bounce: return board.PlayGrenadeBounce();
        }
    }
};

// Level time starts at 0 with the board's scene; every case begins with the board's first frame.
TEST_P(SpacingTest, PlaysOnlyWhatTheSpacingAllows) {
    GameSounds* board = Board();
    for (std::size_t i = 0; i < GetParam().requests.size(); ++i) {
        const Request& r = GetParam().requests[i];
        SCOPED_TRACE("request " + std::to_string(i));
        if (r.advance > 0) World::Step(r.advance);
        const int before = Heard();
        Send(*board, r.ask);
        EXPECT_EQ(Heard() - before, r.plays ? 1 : 0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SpacingTest,
    testing::Values(
        SpacingCase{"NoAttackInTheFirstShotSpacingOfTheScene",
                    {{0.03f, Ask::Attack, false}, {0.005f, Ask::Attack, true}}},
        SpacingCase{"SecondAttackOfTheSameFrameIsDropped",
                    {{0.1f, Ask::Attack, true}, {0, Ask::Attack, false}}},
        SpacingCase{"AttackExactlyTheSpacingAfterTheStampIsDropped",
                    {{0.06f, Ask::Attack, true}, {0.03f, Ask::Attack, false},
                     {0.005f, Ask::Attack, true}}},
        // The rifle shot comes too soon to move the stamp, so the attack 0.035 s after the
        // first one plays.
        SpacingCase{"RifleShotRightAfterAnAttackPlaysAndLeavesTheStamp",
                    {{0.1f, Ask::Attack, true}, {0.01f, Ask::Rifle, true},
                     {0.025f, Ask::Attack, true}}},
        SpacingCase{"RifleShotThatMovesTheStampHoldsAttacksBack",
                    {{0.1f, Ask::Attack, true}, {0.05f, Ask::Rifle, true},
                     {0.02f, Ask::Attack, false}, {0.015f, Ask::Attack, true}}},
        SpacingCase{"RifleShotsAreNeverGated",
                    {{0.1f, Ask::Rifle, true}, {0, Ask::Rifle, true}, {0, Ask::Rifle, true}}},
        SpacingCase{"LaserShotsNeitherGateNorAreGated",
                    {{0.1f, Ask::Laser, true}, {0, Ask::Attack, true}, {0, Ask::Laser, true}}},
        SpacingCase{"NoAttackSoundPlaysNothingAndLeavesTheStamp",
                    {{0.1f, Ask::NoAttackSound, false}, {0, Ask::Attack, true}}},
        // The busy single source drops the second attack, which still moves the stamp and so
        // holds back the attack of another group.
        SpacingCase{"DroppedAttackStillMovesTheStamp",
                    {{0.1f, Ask::AttackSingleSource, true}, {0.05f, Ask::AttackSingleSource, false},
                     {0.02f, Ask::Attack, false}, {0.015f, Ask::Attack, true}}},
        SpacingCase{"GrenadeBouncesAreSpacedApart",
                    {{0.23f, Ask::Bounce, false}, {0.01f, Ask::Bounce, true},
                     {0.2f, Ask::Bounce, false}, {0.04f, Ask::Bounce, true}}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Pitch and placement of every operation ------------------------------------------------

struct PitchCase {
    const char* name;
    std::function<void(GameSounds&)> play;
    std::vector<double> script;  // the random draws the operation must make, in order
    const char* clip;
    const char* group;           // object of the group that plays, or of the single source
    std::optional<float> pitch;  // none: the source keeps its own
    bool placed;                 // the source moves to kWhere
};

constexpr Vec3 kWhere{5, 0, -7};

void PrintTo(const PitchCase& c, std::ostream* os) { *os << c.name; }

class PitchTest : public SoundFixture, public testing::WithParamInterface<PitchCase> {};

TEST_P(PitchTest, PlaysItsGroupWithItsPitch) {
    const PitchCase& c = GetParam();
    GameSounds* board = Board();
    World::Step(0.5f);

    Random::Script(c.script);
    c.play(*board);

    EXPECT_EQ(Random::ScriptRemaining(), 0u);
    EXPECT_EQ(Plays(c.clip), 1);
    GameObject* group = World::Find(c.group);
    ASSERT_NE(group, nullptr);
    AudioSource* played = group->GetComponent<AudioSource>();
    if (!played) played = group->Children().front()->GetComponent<AudioSource>();
    EXPECT_TRUE(played->IsPlaying());
    EXPECT_FLOAT_EQ(played->pitch, c.pitch.value_or(kStartPitch));
    EXPECT_EQ(played->transform().Position(), c.placed ? kWhere : Vec3::Zero());
}

INSTANTIATE_TEST_SUITE_P(
    Operations, PitchTest,
    testing::Values(
        PitchCase{"Button", [](GameSounds& b) { b.PlayButtonSound(); }, {}, "button", "Button",
                  std::nullopt, false},
        PitchCase{"SoldierReady", [](GameSounds& b) { b.PlaySoldierReadySound(0.8f); }, {0},
                  "soldier", "Soldier", 0.8f, false},
        PitchCase{"CyberReady", [](GameSounds& b) { b.PlayCyberReadySound(1.1f); }, {0},
                  "cyber", "Cyber", 1.1f, false},
        PitchCase{"BattleStart", [](GameSounds& b) { b.BattleStartSound(1); }, {0}, "start",
                  "Start", 1.0f, false},
        PitchCase{"Victory", [](GameSounds& b) { b.PlayVictorySound(); }, {0}, "win", "Win",
                  std::nullopt, false},
        PitchCase{"Sword", [](GameSounds& b) { b.PlaySwordSounds(kWhere); }, {2}, "sword_c",
                  "Sword", std::nullopt, true},
        PitchCase{"Splat", [](GameSounds& b) { b.PlaySplatSounds(kWhere); }, {0}, "splat",
                  "Splat", std::nullopt, true},
        PitchCase{"Attack", [](GameSounds& b) { b.PlayAttackSound(1, 1.4f); }, {0}, "attack_b",
                  "Attack B", 1.4f, false},
        PitchCase{"GrenadeBounce", [](GameSounds& b) { b.PlayGrenadeBounce(); }, {0}, "bounce",
                  "Bounce", std::nullopt, false},
        // The shot pitch is 0.7 + 0.5 x a value of 0..1, drawn before the clip.
        PitchCase{"RifleLowest", [](GameSounds& b) { b.PlayRifleSound(WeaponType::PistolA); },
                  {0.0, 0}, "w0", "Weapon 0", 0.7f, false},
        PitchCase{"RifleHighest", [](GameSounds& b) { b.PlayRifleSound(WeaponType::PistolA); },
                  {1.0, 0}, "w0", "Weapon 0", 1.2f, false},
        PitchCase{"Laser", [](GameSounds& b) { b.PlayLazerRifleSound(); }, {0.5, 0}, "laser",
                  "Laser", 0.95f, false}),
    [](const auto& info) { return std::string(info.param.name); });

using GameSoundsTest = SoundFixture;

// Each firearm kind sounds its own group; a value outside the kinds plays nothing.
TEST_F(GameSoundsTest, RifleSoundPicksTheGroupOfTheWeapon) {
    GameSounds* board = Board();
    World::Step(0.5f);
    for (int w = 0; w < static_cast<int>(kWeaponFields.size()); ++w) {
        SCOPED_TRACE(kWeaponFields[static_cast<std::size_t>(w)]);
        board->PlayRifleSound(static_cast<WeaponType>(w));
        EXPECT_EQ(Plays("w" + std::to_string(w)), 1);
    }
    const std::size_t heard = Audio::Recorded().size();
    board->PlayRifleSound(static_cast<WeaponType>(11));
    board->PlayRifleSound(static_cast<WeaponType>(-1));
    EXPECT_EQ(Audio::Recorded().size(), heard);
}

TEST_F(GameSoundsTest, BadAttackGroupIsReportedOnceAndPlaysNothing) {
    GameSounds* board = Board();
    World::Step(0.5f);
    LogCapture log;
    board->PlayAttackSound(7, 1);
    World::Step(0.1f);
    board->PlayAttackSound(7, 1);
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(log.Contains("attack sound group 7 does not exist (the board has 2"));
    EXPECT_TRUE(Audio::Recorded().empty());
}

// The battle reaches the board only through its hooks; a scene without a board stays silent.
TEST_F(GameSoundsTest, BattleHooksPlayOnTheSceneBoard) {
    GameSounds* board = Board();
    World::Step(0.5f);
    ASSERT_EQ(GameSounds::Instance.Get(), board);

    BattleServices::Call(BattleServices::playAttackSound, 1, 1.0f);
    BattleServices::Call(BattleServices::playSplatSounds, kWhere);
    BattleServices::Call(BattleServices::playSwordSounds, kWhere);
    BattleServices::Call(BattleServices::playGrenadeBounce);
    BattleServices::Call(BattleServices::playVictorySound);
    BattleServices::Call(BattleServices::battleStartSound, 1.0f);
    BattleServices::Call(BattleServices::playSoldierReadySound, 1.0f);
    BattleServices::Call(BattleServices::playCyberReadySound, 1.0f);
    BattleServices::Call(BattleServices::playButtonSound);
    for (const char* clip : {"attack_b", "splat", "bounce", "win", "start", "soldier", "cyber",
                             "button"}) {
        EXPECT_EQ(Plays(clip), 1) << clip;
    }
    EXPECT_EQ(Plays("sword_a") + Plays("sword_b") + Plays("sword_c"), 1);

    World::Destroy(board->gameObject());
    World::Step(0.1f);
    const std::size_t heard = Audio::Recorded().size();
    BattleServices::Call(BattleServices::playVictorySound);
    EXPECT_EQ(Audio::Recorded().size(), heard);
}

// A unit's own group (the miner's mining sounds) plays through the plain form; another kind
// of component is a data error that names the object.
TEST_F(GameSoundsTest, UnitGroupHookPlaysTheGroup) {
    SoundsGroup* mining = Group("Mining", {"mine"}, 2);
    World::Step(0.1f);
    BattleServices::Call(BattleServices::playRandomSound, *mining);
    EXPECT_EQ(Plays("mine"), 1);

    LogCapture log;
    AudioSource* notAGroup = World::CreateObject("Miner")->AddComponent<AudioSource>();
    BattleServices::Call(BattleServices::playRandomSound, *notAGroup);
    EXPECT_TRUE(log.Contains("the component on 'Miner' (AudioSource) is not a SoundsGroup"));
}

// ---- The shipped board ---------------------------------------------------------------------

// The template the battle scene uses, from the game's own assets: every group is wired, every
// clip renders, and the attack groups follow the numbering of the unit templates.
TEST(SoundBoardTemplate, WiresEveryGroupWithClipsThatRender) {
    World::Clear();
    RegisterBattleTypes();
    RegisterSoundTypes();
    Audio::ClearRecorded();
    LogCapture log;
    GameObject* root = Instantiate(Resources::Load("Game/SoundBoard"));
    World::Step(0.5f);
    auto* board = root->GetComponent<GameSounds>();
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(GameSounds::Instance.Get(), board);

    for (SoundsGroup* group : root->GetComponentsInChildren<SoundsGroup>()) {
        SCOPED_TRACE(group->gameObject()->name);
        const auto& clips = RegisteredField<std::vector<std::string>>(*group, "_soundClips");
        EXPECT_FALSE(clips.empty());
        for (const std::string& clip : clips) EXPECT_NO_THROW(AudioClip::Load(clip)) << clip;
        for (const auto& source : RegisteredField<std::vector<Ref<AudioSource>>>(*group,
                                                                                 "_audioSource")) {
            ASSERT_TRUE(source);
            EXPECT_FALSE(source->playOnAwake);
        }
    }
    const auto& attacks = RegisteredField<std::vector<Ref<SoundsGroup>>>(*board, "_attackSounds");
    const std::vector<std::string> kinds = {"blade", "bow", "pistol", "rifle", "machine gun",
                                            "shotgun", "sniper"};
    ASSERT_EQ(attacks.size(), kinds.size());
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        ASSERT_TRUE(attacks[i]);
        EXPECT_NE(attacks[i]->gameObject()->name.find(kinds[i]), std::string::npos);
    }
    for (const char* field : {"_buttonSound", "_robotReadySound", "_goblinReadySound",
                              "_wizardReadySound"}) {
        EXPECT_TRUE(RegisteredField<Ref<AudioSource>>(*board, field)) << field;
    }
    // The board also brings the music into the scene.
    GameObject* music = World::Find(CreateMusic::kMusicName);
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(music->Parent(), root);
    for (const auto& line : log.Lines()) {
        EXPECT_EQ(line.find("Error"), std::string::npos) << line;
        EXPECT_EQ(line.find("not set"), std::string::npos) << line;
    }
    World::Clear();
    Audio::StopAll();
}

// ---- Music ---------------------------------------------------------------------------------

class MusicTest : public SoundFixture {
protected:
    AudioSource* Music() {
        Write("sounds/music.json", kToneRecipe);
        GameObject* object = World::CreateObject("Music");
        source = object->AddComponent<AudioSource>();
        source->clip = "music";
        source->loop = true;
        source->Play();
        music = object->AddComponent<GameMusic>();
        RegisteredField<Ref<AudioSource>>(*music, "_audio") = source;
        return source;
    }
    AudioSource* source = nullptr;
    GameMusic* music = nullptr;
};

// The volume moves 0.5 per second of game time: 0.9 of way takes 1.8 s, and stops there.
TEST_F(MusicTest, VictoryDucksTheMusicAndTheNextBattleRestoresIt) {
    Music();
    World::Step(0.1f);
    GameModel::RaiseVictory();
    Frames(105);  // 1.75 s
    EXPECT_NEAR(source->volume, 0.125f, 1e-4f);
    Frames(6);
    EXPECT_FLOAT_EQ(source->volume, 0.1f);

    Time::SetTimeScale(0);
    GameModel::RaiseLevelStarted();
    Frames(60);
    EXPECT_FLOAT_EQ(source->volume, 0.1f);  // no fading while the game is paused

    Time::SetTimeScale(1);
    Frames(105);
    EXPECT_LT(source->volume, 1.0f);
    Frames(6);
    EXPECT_FLOAT_EQ(source->volume, 1.0f);
}

// A disabled or destroyed music component no longer listens to the game state's events.
TEST_F(MusicTest, ListensOnlyWhileEnabled) {
    Music();
    World::Step(0.1f);
    music->SetEnabled(false);
    GameModel::RaiseVictory();
    music->SetEnabled(true);
    Frames(120);
    EXPECT_FLOAT_EQ(source->volume, 1.0f);

    World::Destroy(music->gameObject());
    World::Step(0.1f);
    GameModel::RaiseVictory();  // would reach a freed component if it were still subscribed
    GameModel::RaiseLevelStarted();
}

// The battle scene as a file, with the music creator, and the game's own music template: the
// first load creates the music, a reload (through the battle flow's detaching step) finds it
// again and the music plays on without starting over.
class MusicAcrossLoadsTest : public SoundFixture {
protected:
    void SetUp() override {
        const std::filesystem::path game = Resources::AssetsRoot();
        SoundFixture::SetUp();
        for (const char* file : {"resources/Music/Music.json", "sounds/music_battle.json",
                                 "sounds/music_map.json"}) {
            std::ifstream in(game / file, std::ios::binary);
            std::string text((std::istreambuf_iterator<char>(in)), {});
            ASSERT_FALSE(text.empty()) << file;
            Write(file, text);
        }
        Write("scenes/Battle.json",
              R"({ "objects": [ { "name": "Sound board", "position": [3, 0, 4],
                                  "components": { "CreateMusic": {} } } ] })");
        Write("scenes/Field.json",
              R"({ "objects": [ { "name": "Sound board",
                                  "components": { "CreateMusic": {"_clip": "music_battle"} } } ] })");
        Write("scenes/Map.json",
              R"({ "objects": [ { "name": "Map music",
                                  "components": { "CreateMusic": {"_clip": "music_map"} } } ] })");
    }

    static int MusicObjects() {
        int count = 0;
        for (GameObject* root : World::Roots()) {
            if (root->name == CreateMusic::kMusicName) ++count;
            for (const auto& child : root->Children()) {
                count += child && child->name == CreateMusic::kMusicName;
            }
        }
        return count;
    }
};

TEST_F(MusicAcrossLoadsTest, MusicSurvivesTheReloadAndDoesNotRestart) {
    LogCapture log;
    SceneManager::LoadSceneNow("Battle");
    World::Step(0.1f);
    GameObject* music = World::Find(CreateMusic::kMusicName);
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(log.Count("music == null = True"), 1);
    EXPECT_EQ(music->Parent(), World::Find("Sound board"));
    EXPECT_EQ(music->transform().LocalPosition(), Vec3::Zero());
    auto* audio = music->GetComponent<AudioSource>();
    ASSERT_NE(audio, nullptr);
    EXPECT_TRUE(audio->IsPlaying());
    EXPECT_EQ(Plays("music_battle"), 1);
    const Ref<GameObject> kept = music;

    World::Run(2.0f);
    const float position = audio->Time();
    music->SetParent(nullptr, true);  // what the battle flow does before it reloads
    SceneManager::LoadScene("Battle");
    World::Step(0.1f);  // the load happens at the end of this frame
    World::Step(0.1f);  // the new scene starts

    ASSERT_TRUE(kept);
    EXPECT_EQ(log.Count("music == null = False"), 1);
    EXPECT_EQ(MusicObjects(), 1);
    EXPECT_EQ(kept->Parent(), World::Find("Sound board"));
    EXPECT_EQ(Plays("music_battle"), 1);
    EXPECT_TRUE(audio->IsPlaying());
    EXPECT_GT(audio->Time(), position);
}

// The map and the battle each play their own piece and never both: whether the music object
// comes along through a load (detached, as the battle flow does) or goes with its scene, the
// next scene's piece is what sounds, from its start, at full volume even after a won battle.
TEST_F(MusicAcrossLoadsTest, MapAndBattleEachPlayTheirOwnPiece) {
    auto sounding = [] {
        std::vector<std::string> clips;
        for (GameObject* root : World::Roots()) {
            for (AudioSource* source : root->GetComponentsInChildren<AudioSource>()) {
                if (source->IsPlaying()) clips.push_back(source->clip);
            }
        }
        return clips;
    };
    const struct {
        const char* scene;
        bool detach;  // the music is taken out of the old scene before the load
        const char* piece;
    } steps[] = {{"Map", false, "music_map"},   {"Field", false, "music_battle"},
                 {"Field", true, "music_battle"}, {"Map", true, "music_map"},
                 {"Field", true, "music_battle"}};
    std::string playing;
    for (const auto& step : steps) {
        SCOPED_TRACE(std::string(step.scene) + (step.detach ? " (detached)" : ""));
        if (GameObject* music = World::Find(CreateMusic::kMusicName)) {
            if (step.detach) music->SetParent(nullptr, true);
            // The same piece plays on as it was; the battle's own start restores it.
            auto* fader = music->GetComponent<GameMusic>();
            if (fader && playing != step.piece) fader->DuckVolume();
        }
        playing = step.piece;
        SceneManager::LoadScene(step.scene);
        World::Step(0.1f);
        World::Step(0.1f);
        Frames(120);  // two seconds: long enough to glide back to full volume
        EXPECT_EQ(MusicObjects(), 1);
        EXPECT_EQ(sounding(), std::vector<std::string>{step.piece});
        GameObject* music = World::Find(CreateMusic::kMusicName);
        ASSERT_NE(music, nullptr);
        EXPECT_FLOAT_EQ(music->GetComponent<AudioSource>()->volume, GameMusic::kFullVolume);
    }
}

}  // namespace
