// The battle screen's pictures as the game ships them (assets/scenes/Game.json and the
// settings menu): every unit button shows its own unit, the shown tab is marked, the padlock
// of a locked button keeps clear of its name, the victory stars are star pictures.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "battle/CharacterManager.h"
#include "battle/RegisteredField.h"
#include "interface/battle_screen/ButtonSelectCharacter.h"
#include "interface/battle_screen/UnitsSelectUI.h"
#include "platform/core/TypeRegistry.h"
#include "platform/data/Resources.h"
#include "platform/render/Render.h"
#include "platform/ui/FigureImage.h"
#include "platform/ui/TabMarker.h"
#include "support/ShippedSceneFixture.h"

using namespace platform;

namespace {

class BattleScreenLooksTest : public ShippedSceneFixture {};

// Each shown button's picture is drawn from the look of its own troop's unit template.
TEST_F(BattleScreenLooksTest, EveryUnitButtonShowsItsOwnUnit) {
    LoadBattleScene();
    CharacterManager* army = CharacterManager::Instance.Get();
    ASSERT_NE(army, nullptr);
    int buttons = 0;
    for (GameObject* root : World::Roots()) {
        for (auto* button : root->GetComponentsInChildren<ButtonSelectCharacter>(true)) {
            // Entries kept out of the panel at this level start (and dress) when they show.
            if (!button->gameObject()->ActiveSelf()) continue;
            SCOPED_TRACE(button->name() + " (troop " + std::to_string(button->index) + ")");
            ++buttons;
            GameObject* picture = button->gameObject()->FindDescendant("Unit image");
            ASSERT_NE(picture, nullptr);
            auto* figure = picture->GetComponent<FigureImage>();
            ASSERT_NE(figure, nullptr);
            const Troop& troop = army->TroopAt(button->index);
            const std::string expected = FigureImage::LookOf(troop.deployableTroops.asset);
            ASSERT_FALSE(expected.empty());
            EXPECT_EQ(figure->look, expected);
            EXPECT_FALSE(figure->Shapes(Rect{0, 0, 60, 31}).empty());
        }
    }
    EXPECT_EQ(buttons, static_cast<int>(army->troops.size()) - 2);
}

// The tab of the group on show is marked, and follows a press on another tab; the same in
// the settings menu, opened over the paused battle.
TEST_F(BattleScreenLooksTest, TheShownTabIsMarked) {
    LoadBattleScene();
    auto colorOf = [](const char* name) {
        GameObject* object = Named(name);
        return object ? object->GetComponent<Image>()->color : Color{};
    };
    GameObject* row = Named("Unit tabs");
    ASSERT_NE(row, nullptr);
    auto* marker = row->GetComponent<TabMarker>();
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(colorOf("Melee tab"), marker->activeColor);
    EXPECT_EQ(colorOf("Projectile tab"), marker->idleColor);
    ASSERT_TRUE(UI::Click(*Named("Projectile tab")));
    Frames(1);
    EXPECT_EQ(colorOf("Projectile tab"), marker->activeColor);
    EXPECT_EQ(colorOf("Melee tab"), marker->idleColor);

    ASSERT_TRUE(UI::Click(*Named("Settings button")));
    Frames(2);
    GameObject* window = Named("Window");
    ASSERT_NE(window, nullptr);
    auto* settingsMarker = window->GetComponent<TabMarker>();
    ASSERT_NE(settingsMarker, nullptr);
    ASSERT_TRUE(UI::Click(*Named("Camera tab")));
    Frames(1);
    EXPECT_EQ(Named("Camera tab")->GetComponent<Image>()->color, settingsMarker->activeColor);
    EXPECT_EQ(Named("General tab")->GetComponent<Image>()->color, settingsMarker->idleColor);
}

// A locked button wears its own padlock picture (the map's zone lock is a whole-tile padlock
// that would sit on the name); the picture is there to be drawn.
TEST_F(BattleScreenLooksTest, LockedButtonsWearTheirOwnPadlockPicture) {
    LoadBattleScene();
    GameObject* panel = Named("Character buttons");
    ASSERT_NE(panel, nullptr);
    const std::string& sprite =
        RegisteredField<std::string>(*panel->GetComponent<UnitsSelectUI>(), "_lockedSprite");
    EXPECT_EQ(sprite, "UI/LockedButton");
    EXPECT_TRUE(
        std::filesystem::is_regular_file(Resources::AssetsRoot() + "/textures/" + sprite + ".png"));
}

// The victory panel's stars are star pictures that exist, not flat squares.
TEST_F(BattleScreenLooksTest, VictoryStarsArePictures) {
    LoadBattleScene();
    for (const char* star : {"Star 1", "Star 2", "Star 3"}) {
        SCOPED_TRACE(star);
        GameObject* object = Named(star);
        ASSERT_NE(object, nullptr);
        const Image* image = object->GetComponent<Image>();
        ASSERT_NE(image, nullptr);
        ASSERT_FALSE(image->sprite.empty());
        EXPECT_TRUE(std::filesystem::is_regular_file(Resources::AssetsRoot() + "/textures/" +
                                                     image->sprite + ".png"));
        EXPECT_TRUE(image->preserveAspect);
    }
}

}  // namespace
