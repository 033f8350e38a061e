// The sound board as the battle scene ships it (assets/resources/Game/SoundBoard.json and the
// recipes in assets/sounds): every group has alternatives, the battle's explosions, castle
// blows and defeats are heard, so are the units that bring their own sounds, and no recipe lies
// unused.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "battle/BattleServices.h"
#include "battle/BattleTypes.h"
#include "battle/Castle.h"
#include "battle/Character.h"
#include "battle/GameModel.h"
#include "interface/InterfaceTypes.h"
#include "interface/sound/GameSounds.h"
#include "interface/sound/SoundsGroup.h"
#include "battle/RegisteredField.h"
#include "platform/audio/Audio.h"
#include "platform/core/World.h"
#include "platform/data/Preferences.h"
#include "platform/data/Resources.h"
#include "platform/data/SceneManager.h"
#include "platform/input/Input.h"
#include "platform/ui/UI.h"
#include "support/WorldFixture.h"

using namespace platform;

namespace {

// Plays recorded since the last clear whose clip is one of `clips`.
int Plays(const std::set<std::string>& clips) {
    int count = 0;
    for (const AudioEvent& e : Audio::Recorded()) {
        if (e.kind == AudioEventKind::Play && clips.count(e.ClipName())) ++count;
    }
    return count;
}

const std::set<std::string> kExplosions = {"explosion1", "explosion2", "explosion3"};
const std::set<std::string> kCastleHits = {"castle_hit1", "castle_hit2", "castle_hit3"};
const std::set<std::string> kDefeat = {"defeat", "defeat2"};

class BattleSoundsTest : public WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        RegisterBattleTypes();
        RegisterInterfaceTypes();
        Preferences::DeleteAll();
        GameModel::LocationInfo = nullptr;
        Input::Reset();
        EventSystem::Reset();
        Input::SetTouchSupported(false);
        Audio::Start(AudioBackend::Recording);
        SceneManager::LoadSceneNow("Game");
        Frames(70);
        Audio::ClearRecorded();
    }
    void TearDown() override {
        Audio::StopAll();
        Input::Reset();
        EventSystem::Reset();
        GameModel::LocationInfo = nullptr;
        Time::SetTimeScale(1);
        WorldFixture::TearDown();
    }
};

// Repeated blows must not all sound the same: every group of the board has at least two
// clips, and every clip renders from its recipe.
TEST_F(BattleSoundsTest, EveryGroupOfTheBoardHasVariations) {
    GameSounds* board = GameSounds::Instance.Get();
    ASSERT_NE(board, nullptr);
    int groups = 0;
    for (const auto& child : board->gameObject()->Children()) {
        SoundsGroup* group = child.Get() ? child->GetComponent<SoundsGroup>() : nullptr;
        if (!group) continue;
        SCOPED_TRACE(child->name);
        ++groups;
        const auto& clips = RegisteredField<std::vector<std::string>>(*group, "_soundClips");
        EXPECT_GE(std::set<std::string>(clips.begin(), clips.end()).size(), 2u);
        for (const std::string& clip : clips) EXPECT_NO_THROW(AudioClip::Load(clip)) << clip;
    }
    EXPECT_GE(groups, 20);
}

// A castle part that takes a blow is heard; when it breaks, its explosion is heard too.
TEST_F(BattleSoundsTest, CastleBlowsAndTheBreakAreHeard) {
    GameObject* part = nullptr;
    for (GameObject* o : World::FindGameObjectsWithTag("Enemy Castle")) {
        if (o->GetComponent<Castle>()) part = o;
    }
    ASSERT_NE(part, nullptr);
    auto* castle = part->GetComponent<Castle>();
    castle->lives -= 1;
    Frames(1);
    EXPECT_EQ(Plays(kCastleHits), 1);
    Frames(5);
    EXPECT_EQ(Plays(kCastleHits), 1) << "no blow, no sound";
    EXPECT_EQ(Plays(kExplosions), 0);
    castle->lives = 0;
    Frames(2);
    EXPECT_EQ(Plays(kExplosions), 1);
}

// Grenades and rockets leave the smaller explosion; it bangs as well.
TEST_F(BattleSoundsTest, EveryExplosionTemplateBangs) {
    for (const char* path : {"Game/Explosion", "Game/Explosion3"}) {
        SCOPED_TRACE(path);
        Audio::ClearRecorded();
        Instantiate(Resources::Load(path), Vec3{0, 1, 0}, Quat::Identity());
        Frames(1);
        EXPECT_EQ(Plays(kExplosions), 1);
    }
}

TEST_F(BattleSoundsTest, TheDefeatIsHeard) {
    ASSERT_TRUE(BattleServices::setYouLostUI);
    BattleServices::setYouLostUI();
    EXPECT_EQ(Plays(kDefeat), 1);
}

// The mission manager ends the battle by itself when the player's castle falls; that defeat is
// heard once too.
TEST_F(BattleSoundsTest, AFallenCastleIsHeardAsADefeat) {
    int parts = 0;
    for (GameObject* o : World::FindGameObjectsWithTag("Player Castle")) {
        if (auto* castle = o->GetComponent<Castle>()) {
            castle->lives = 0;
            ++parts;
        }
    }
    ASSERT_GT(parts, 0);
    Frames(10);
    EXPECT_EQ(Plays(kDefeat), 1);
}

// A miner's pick rings on every blow its clips mark, one of two clinks.
TEST_F(BattleSoundsTest, AGoldMinersBlowIsHeard) {
    for (const char* path : {"Units/GoldMiner", "Units/GoldMinerAlien"}) {
        SCOPED_TRACE(path);
        Audio::ClearRecorded();
        GameObject* miner = Instantiate(Resources::Load(path), Vec3{0, 0, 0}, Quat::Identity());
        Frames(1);
        ASSERT_TRUE(miner->GetComponent<Character>()->SendMessage("OnGoldMinerAttack"));
        EXPECT_EQ(Plays({"coin", "coin2"}), 1);
    }
}

// A flamer's roar rises while its jet burns and dies away after; a unit that only stands there
// is not heard.
TEST_F(BattleSoundsTest, AFlamersJetIsHeardWhileItBurns) {
    for (const char* path : {"Units/Pyro", "Units/DarkPyro"}) {
        SCOPED_TRACE(path);
        GameObject* unit = Instantiate(Resources::Load(path), Vec3{0, 0, 0}, Quat::Identity());
        GameObject* jet = unit->FindDescendant("FlameJet");
        ASSERT_NE(jet, nullptr);
        auto* roar = jet->GetComponent<AudioSource>();
        ASSERT_NE(roar, nullptr);
        Frames(30);
        EXPECT_TRUE(roar->IsPlaying());
        EXPECT_TRUE(roar->clip == "fire_loop1" || roar->clip == "fire_loop2") << roar->clip;
        EXPECT_EQ(roar->volume, 0) << "not attacking";
        unit->GetComponent<Character>()->SetAttackParticles(true);
        Frames(60);
        EXPECT_GT(roar->volume, 0.4f);
        unit->GetComponent<Character>()->SetAttackParticles(false);
        Frames(60);
        EXPECT_EQ(roar->volume, 0);
    }
}

// Every recipe in assets/sounds is named by some scene, template or piece of code: a sound
// nobody plays is dead weight, or a wiring that was lost.
TEST(SoundAssetsTest, EveryRecipeIsPlayedSomewhere) {
    namespace fs = std::filesystem;
    const fs::path assets = GAME_ASSETS_DIR;
    const fs::path sources = assets.parent_path();
    std::string users;
    auto read = [&users](const fs::path& file) {
        std::ifstream in(file);
        std::stringstream text;
        text << in.rdbuf();
        users += text.str();
    };
    for (const auto& entry : fs::recursive_directory_iterator(assets)) {
        const fs::path& file = entry.path();
        if (file.extension() == ".json" && file.parent_path() != assets / "sounds") read(file);
    }
    for (const char* folder : {"app", "battle", "interface", "versus"}) {
        for (const auto& entry : fs::recursive_directory_iterator(sources / folder)) {
            const fs::path& file = entry.path();
            if (file.extension() == ".cpp" || file.extension() == ".h") read(file);
        }
    }
    int recipes = 0;
    for (const auto& entry : fs::directory_iterator(assets / "sounds")) {
        if (entry.path().extension() != ".json") continue;
        ++recipes;
        const std::string name = entry.path().stem().string();
        EXPECT_NE(users.find('"' + name + '"'), std::string::npos) << name << " is never played";
    }
    EXPECT_GT(recipes, 0);
}

}  // namespace
