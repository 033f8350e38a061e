// The sound board as the battle scene ships it (assets/resources/Game/SoundBoard.json and the
// recipes in assets/sounds): every group has alternatives, and the battle's explosions, castle
// blows and defeat are heard.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "battle/BattleServices.h"
#include "battle/BattleTypes.h"
#include "battle/Castle.h"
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

}  // namespace
