// The looks of the game's own units in the shipped battle scene: every body a dead unit leaves
// wears its unit's look, material and colour; enemies stand apart from the player's units on
// every ground; melee weapons turn bloody with pictures that exist.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "battle/BattleServices.h"
#include "battle/Character.h"
#include "battle/RagdollController.h"
#include "battle/RegisteredField.h"
#include "battle/ResourceSpawner.h"
#include "interface/colors/MaterialsSettings.h"
#include "interface/colors/UnitColors.h"
#include "interface/decorations/RandomSprite.h"
#include "interface/decorations/SetRandomSkinnedMesh.h"
#include "platform/data/Resources.h"
#include "platform/render/Render.h"
#include "support/ShippedSceneFixture.h"

using namespace platform;

namespace {

namespace fs = std::filesystem;

// Reads the template folder itself, so a new unit file is tested without a change here. For
// example Knight.json becomes "Units/Knight", the form the spawner takes.
std::vector<std::string> UnitTemplates() {
    std::vector<std::string> paths;
    for (const auto& entry :
         fs::directory_iterator(fs::path(Resources::AssetsRoot()) / "resources" / "Units")) {
        if (entry.path().extension() == ".json") {
            paths.push_back("Units/" + entry.path().stem().string());
        }
    }
    // The directory iterator gives no fixed order; sorting makes each run visit the units in the
    // same order.
    std::sort(paths.begin(), paths.end());
    return paths;
}

// What a figure shows: its look, and its body's paint as the renderer draws it.
struct Appearance {
    std::string look;
    Color material, tint;
    // Works out the paint per channel: the look's own colour is covered by the material,
    // multiplied by the tint and cut to 0..1, so 0.8 under a tint of 1.5 gives 1 and not 1.2. The
    // look must be loadable, because its colour is read without a check.
    Color Painted() const {
        const Color c = CoveredColor(LoadLook(look)->color, material);
        auto clamp = [](float v) { return std::clamp(v, 0.0f, 1.0f); };
        return {clamp(c.r * tint.r), clamp(c.g * tint.g), clamp(c.b * tint.b), 1};
    }
};

// Takes the first figure found under the object. An object without one gives an empty look, which
// the test of the bodies catches on the living unit, where it wants the look's file to exist.
Appearance AppearanceOf(GameObject& object) {
    const auto figures = object.GetComponentsInChildren<StickFigure>(true);
    if (figures.empty()) return {};
    return {figures.front()->look, figures.front()->material, figures.front()->tint};
}

// Straight-line distance in red, green and blue; alpha plays no part. Between {0.31, 0.47, 0.22}
// and {0.79, 0.68, 0.46} the differences are 0.48, 0.21 and 0.24, which gives about 0.58, well
// over the 0.3 the tests ask for.
float Distance(Color a, Color b) {
    return std::sqrt((a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) +
                     (a.b - b.b) * (a.b - b.b));
}

// The last match wins, so this relies on World::Roots listing objects in the order they were made.
// Bodies already waiting for their destruction are passed over, and null means no body was left.
GameObject* NewestBody() {
    GameObject* newest = nullptr;
    for (GameObject* root : World::Roots()) {
        if (root->GetComponent<RagdollController>() && !root->IsDestroyPending()) newest = root;
    }
    return newest;
}

class UnitLooksInBattleTest : public ShippedSceneFixture {
protected:
    // The player's colour is chosen before the scene loads, so that the scene starts with it. The
    // check on MaterialsSettings ends a test early when the scene did not bring the materials,
    // which are read through that instance later.
    void SetUp() override {
        ShippedSceneFixture::SetUp();
        GameModel::SetPlayerColor(2);
        LoadBattleScene();
        ASSERT_NE(MaterialsSettings::Instance.Get(), nullptr);
    }

    // A unit of the template on the given side, marked the way the spawn points mark theirs,
    // with its colours on.
    static GameObject* Spawn(const std::string& path, bool enemy) {
        GameObject* unit = ResourceSpawner::Spawn(path, Vec3{0, 0, 40});
        if (enemy) {
            // The side is set first and the colours follow, both before the unit's first frame.
            unit->GetComponent<Character>()->SetIsEnemy();
            BattleServices::Call(BattleServices::setUnitColors, *unit, true);
        }
        // Gives the unit's components time to start; its look and colours are read only after
        // this.
        Frames(3);
        return unit;
    }
};

// Each template is spawned once per side. What the living unit shows is copied before it dies,
// because the unit may be gone by the time its body can be compared with it.
TEST_F(UnitLooksInBattleTest, EveryUnitsBodyWearsItsUnitsLookMaterialAndColour) {
    const std::vector<std::string> paths = UnitTemplates();
    // Without this an empty or misplaced folder would let the test pass with nothing compared.
    ASSERT_GT(paths.size(), 100u);
    for (const std::string& path : paths) {
        for (bool enemy : {false, true}) {
            SCOPED_TRACE(path + (enemy ? " as an enemy" : " of the player"));
            GameObject* unit = Spawn(path, enemy);
            const Appearance living = AppearanceOf(*unit);
            EXPECT_TRUE(fs::exists(fs::path(Resources::AssetsRoot()) / "looks" /
                                   (living.look + ".json")));
            auto* picker = unit->GetComponentInChildren<SetRandomSkinnedMesh>();
            ASSERT_NE(picker, nullptr) << "the unit names its look by index";
            const auto& looks = RegisteredField<std::vector<std::string>>(*picker, "_meshes");
            // An assertion that stops the test, because the next line uses the index to read the
            // list.
            ASSERT_LT(picker->Index, static_cast<int>(looks.size()));
            EXPECT_EQ(looks[picker->Index], living.look) << "Index names the look it wears";

            const std::string unitName = unit->name;  // a dead unit may be gone after its frame
            unit->GetComponent<Character>()->Death();
            Frames(3);
            // The body is a separate root object and not a child of the unit, so it is searched
            // for in the world.
            GameObject* body = NewestBody();
            ASSERT_NE(body, nullptr);
            const Appearance dead = AppearanceOf(*body);
            EXPECT_EQ(dead.look, living.look);
            EXPECT_EQ(dead.material, living.material);
            EXPECT_EQ(dead.tint, living.tint);
            // Both the body and a unit that outlives its death are removed, and a frame is run to
            // carry that out. Otherwise the next round could take this body for its own or find
            // this unit under the same name.
            World::Destroy(body);
            if (GameObject* stays = World::Find(unitName)) World::Destroy(stays);
            Frames(1);
        }
    }
}

// Whatever colour the player chose, an enemy of the same kind wears another paint, and the
// enemy's paint stands clearly apart from every battle ground.
TEST_F(UnitLooksInBattleTest, EnemiesStandApartFromThePlayersUnitsAndTheGround) {
    const std::vector<Color> grounds = {{0.31f, 0.47f, 0.22f, 1}, {0.79f, 0.68f, 0.46f, 1},
                                        {0.25f, 0.21f, 0.35f, 1}, {0.21f, 0.08f, 0.06f, 1},
                                        {0.5f, 0.48f, 0.44f, 1}};
    // The number of colours comes from the settings, so a material added there is tested as well.
    const std::size_t colours = MaterialsSettings::Instance->Materials.size();
    for (const char* kind : {"Units/Knight", "Units/BadKnight", "Units/Zombie0",
                             "Units/GiantNinja", "Units/Spider", "Units/DarkSoldier"}) {
        SCOPED_TRACE(kind);
        const Color enemy = AppearanceOf(*Spawn(kind, true)).Painted();
        for (const Color& ground : grounds) EXPECT_GT(Distance(enemy, ground), 0.3f);
        for (std::size_t colour = 1; colour < colours; ++colour) {
            // Set before the spawn, so that the new unit is coloured with it. The enemy's paint
            // was taken once, before the loop, and serves for each of the player's colours.
            GameModel::SetPlayerColor(static_cast<int>(colour));
            const Color player = AppearanceOf(*Spawn(kind, false)).Painted();
            EXPECT_GT(Distance(enemy, player), 0.3f) << "player colour " << colour;
        }
    }
}

// A swordsman's weapon picture turns into the bloody twin of the same pick; both exist.
TEST_F(UnitLooksInBattleTest, SwordsmensWeaponPicturesTurnBloody) {
    GameObject* knight = Spawn("Units/Knight", false);
    auto* weapon = knight->GetComponentInChildren<RandomSprite>();
    ASSERT_NE(weapon, nullptr);
    auto* picture = weapon->gameObject()->GetComponent<SpriteVisual>();
    ASSERT_NE(picture, nullptr);
    const auto& clean = RegisteredField<std::vector<std::string>>(*weapon, "_sprites");
    const auto& bloody = RegisteredField<std::vector<std::string>>(*weapon, "_spritesBloody");
    // One index serves both lists, so they must be equally long: a shorter bloody list would leave
    // some picks without a twin.
    ASSERT_EQ(clean.size(), bloody.size());
    for (const auto& list : {clean, bloody}) {
        for (const std::string& texture : list) {
            EXPECT_TRUE(fs::exists(fs::path(Resources::AssetsRoot()) / "textures" / texture))
                << texture;
        }
    }
    EXPECT_EQ(picture->texture, clean[weapon->SpriteIndex()]);
    // The character holds its weapon as a plain Component reference in a registered field. The
    // test goes through that field, since a field left unset would break the attack cycle even
    // with a good weapon on the unit.
    Component* named = RegisteredField<Ref<Component>>(*knight->GetComponent<Character>(),
                                                       "_randomMeleeWeapon")
                           .Get();
    ASSERT_EQ(named, weapon) << "the unit's attack cycle reaches its weapon picture";
    // The pick itself must not change: with SpriteIndex 2, clean[2] has to become bloody[2] and
    // not a newly drawn picture.
    BattleServices::Call(BattleServices::setBloody, *named);
    EXPECT_EQ(picture->texture, bloody[weapon->SpriteIndex()]);
}

}  // namespace
