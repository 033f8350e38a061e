// A melee weapon's picture: a random pick at start, and the bloody twin of the same pick later.
#include "interface/decorations/RandomSprite.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/BattleServices.h"
#include "battle/RegisteredField.h"
#include "interface/decorations/DecorationTypes.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/render/Render.h"
#include "support/WorldFixture.h"

using namespace platform;

namespace {

class RandomSpriteTest : public WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        RegisterRenderTypes();
        RegisterDecorationTypes();
    }
    void TearDown() override {
        Random::EndScript();
        WorldFixture::TearDown();
    }

    // A weapon whose picture starts as "scene" (what the template shows before the pick).
    RandomSprite* Weapon(std::vector<std::string> sprites, std::vector<std::string> bloody) {
        GameObject* weapon = World::CreateObject("Weapon");
        _renderer = weapon->AddComponent<SpriteVisual>();
        _renderer->texture = "scene";
        auto* picker = weapon->AddComponent<RandomSprite>();
        RegisteredField<Ref<SpriteVisual>>(*picker, "_spriteRenderer") = _renderer;
        RegisteredField<std::vector<std::string>>(*picker, "_sprites") = std::move(sprites);
        RegisteredField<std::vector<std::string>>(*picker, "_spritesBloody") = std::move(bloody);
        return picker;
    }

    SpriteVisual* _renderer = nullptr;
};

const std::vector<std::string> kClean = {"sword", "axe", "mace"};
const std::vector<std::string> kBloody = {"sword+", "axe+", "mace+"};

TEST_F(RandomSpriteTest, SetBloodyShowsTheBloodyTwinOfThePickedPicture) {
    for (int pick : {0, 1, 2}) {
        SCOPED_TRACE(pick);
        Random::Script({static_cast<double>(pick)});
        RandomSprite* weapon = Weapon(kClean, kBloody);
        Frames(1);
        EXPECT_EQ(weapon->SpriteIndex(), pick);
        EXPECT_EQ(_renderer->texture, kClean[pick]);
        // The unit's attack cycle reaches the weapon through the battle's hook.
        BattleServices::Call(BattleServices::setBloody, *weapon);
        EXPECT_EQ(_renderer->texture, kBloody[pick]);
        BattleServices::Call(BattleServices::setBloody, *weapon);
        EXPECT_EQ(weapon->SpriteIndex(), pick) << "the pick is kept";
        EXPECT_EQ(_renderer->texture, kBloody[pick]);
        World::Clear();
    }
}

// Broken lists are data faults: the picture stays as it was and the log names the object.
TEST_F(RandomSpriteTest, MissingPicturesAreLoggedAndLeaveThePicture) {
    struct Case {
        const char* what;
        std::vector<std::string> sprites, bloody;
        const char* logged;
        const char* shown;
    };
    const Case cases[] = {
        {"no pictures", {}, {}, "RandomSprite on 'Weapon': _sprites is empty", "scene"},
        {"bloody list too short", {"sword", "axe"}, {"sword+"},
         "RandomSprite on 'Weapon': _spritesBloody has no entry 1", "axe"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Random::Script({1});
        RandomSprite* weapon = Weapon(c.sprites, c.bloody);
        LogCapture log;
        Frames(1);
        weapon->SetBloody();
        EXPECT_TRUE(log.Contains(c.logged)) << (log.Lines().empty() ? "" : log.Lines().back());
        EXPECT_EQ(_renderer->texture, c.shown);
        Random::EndScript();
        World::Clear();
    }
}

// A template that names another component as the unit's weapon picture gets a clear line.
TEST_F(RandomSpriteTest, TheHookNamesAWeaponThatIsNoPicture) {
    GameObject* weapon = World::CreateObject("Sword");
    auto* box = weapon->AddComponent<BoxVisual>();
    LogCapture log;
    BattleServices::Call(BattleServices::setBloody, *box);
    EXPECT_TRUE(log.Contains("'Sword': _randomMeleeWeapon is a BoxVisual, not a RandomSprite"));
}

}  // namespace
