// The colour selection scene as the game ships it (assets/scenes/ColorSelect.json), played with
// the mouse: swatches store the choice and move the ring, the preview figures repaint, Next goes
// on to the battle, and a player who already chose passes straight through.
#include "interface/colors/ColorSelectController.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "battle/BattleTypes.h"
#include "battle/GameModel.h"
#include "battle/RegisteredField.h"
#include "interface/InterfaceTypes.h"
#include "interface/colors/ColorSelectButton.h"
#include "interface/colors/MaterialsSettings.h"
#include "interface/colors/UnitColors.h"
#include "platform/core/World.h"
#include "platform/data/Preferences.h"
#include "platform/data/SceneManager.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/Render.h"
#include "platform/ui/UI.h"
#include "support/ShippedSceneFixture.h"

using namespace platform;

namespace {

// Runs the colour selection scene in a live world and drives it with simulated mouse input. A test
// loads the scene, steps some frames so it can settle, then finds swatches, rings and preview
// figures by walking the world and reading registered fields. Clicks go through screen rectangles,
// so layout, input and scene logic are exercised together. Results are read back from the stored
// choice, ring visibility, figure tints and the active scene name. The world, the preferences and
// the screen size are shared state, so tests that loop over sizes clear the world before loading
// again.
class ColorSelectTest : public ShippedSceneFixture {
protected:
    void SetUp() override {
        ShippedSceneFixture::SetUp();
        Screen::SetSize(1280, 720);
    }
    void TearDown() override {
        // Puts the default size back, because the tests that loop over sizes leave the screen at
        // 1920x1080.
        Screen::SetSize(1280, 720);
        ShippedSceneFixture::TearDown();
    }

    static void LoadColorSelect() {
        SceneManager::LoadSceneNow("ColorSelect");
        ASSERT_EQ(SceneManager::ActiveSceneName(), "ColorSelect");
        // Lets the scene run a little, so the callers look at it after start-up and not in its
        // freshly loaded state.
        Frames(3);
    }

    // The swatch objects (the ones with the button), in the scene's order.
    static std::vector<ColorSelectButton*> Swatches() {
        std::vector<ColorSelectButton*> out;
        for (GameObject* root : World::Roots()) {
            for (ColorSelectButton* b : root->GetComponentsInChildren<ColorSelectButton>()) {
                out.push_back(b);
            }
        }
        return out;
    }
    // The index is read through the type registration by its field name, so renaming the field or
    // changing its type from int must be matched here.
    static int IndexOf(ColorSelectButton& swatch) {
        return RegisteredField<int>(swatch, "_index");
    }
    // Gives null when the swatch has no ring. The first test checks this for the swatches; the
    // later ones dereference the result directly.
    static GameObject* RingOf(ColorSelectButton& swatch) {
        return RegisteredField<Ref<GameObject>>(swatch, "_selectGraphic").Get();
    }

    // Press and release fall in separate frames, so the UI sees the button go down and then up. A
    // fatal assertion here leaves only this helper: the calling test continues, with no click
    // made.
    static void Click(const GameObject& object) {
        Rect rect;
        ASSERT_TRUE(ScreenRectOf(object, rect)) << object.name;
        Input::SetMousePosition(rect.Center());
        Input::SetMouseButton(0, true);
        Frames(1);
        Input::SetMouseButton(0, false);
        Frames(1);
    }
    // Returns null when no swatch has the index, so callers that pass a fixed number depend on the
    // shipped scene offering it.
    static ColorSelectButton* SwatchOf(int index) {
        for (ColorSelectButton* swatch : Swatches()) {
            if (IndexOf(*swatch) == index) return swatch;
        }
        return nullptr;
    }
    static std::vector<StickFigure*> PreviewFigures() {
        GameObject* preview = World::Find("Preview units");
        return preview ? preview->GetComponentsInChildren<StickFigure>() : std::vector<StickFigure*>{};
    }
};

// Every swatch offers a player colour of the table, each a different one, never the enemy's.
TEST_F(ColorSelectTest, SwatchesOfferEveryPlayerColourOnceAndNeverTheEnemys) {
    LoadColorSelect();
    const MaterialsSettings* table = MaterialsSettings::Instance.Get();
    ASSERT_NE(table, nullptr) << "the scene carries the colour table";
    const auto swatches = Swatches();
    // The extra one is the enemy's entry, which has no swatch: a table of six colours needs five
    // swatches. Together with the range and duplicate checks below, equal counts prove that no
    // player colour is left out.
    ASSERT_EQ(swatches.size() + 1, table->Materials.size()) << "one swatch per player colour";
    std::vector<bool> seen(table->Materials.size(), false);
    for (ColorSelectButton* swatch : swatches) {
        const int index = IndexOf(*swatch);
        // The two range checks are fatal because the index is used on the seen list right after; a
        // bad one would read outside it.
        ASSERT_GT(index, GameModel::EnemyColor) << swatch->name();
        ASSERT_LT(index, static_cast<int>(table->Materials.size()));
        EXPECT_FALSE(seen[index]) << "colour " << index << " twice";
        seen[index] = true;
        EXPECT_NE(RingOf(*swatch), nullptr) << "a ring for swatch " << index;
    }
}

TEST_F(ColorSelectTest, FirstRunRingsTheColourTheArmyWillWear) {
    LoadColorSelect();
    for (ColorSelectButton* swatch : Swatches()) {
        // Comparing the two booleans covers both directions: the first player colour must have its
        // ring shown, and any other swatch must have it hidden.
        EXPECT_EQ(RingOf(*swatch)->ActiveSelf(), IndexOf(*swatch) == UnitColors::kFirstPlayerColor)
            << "swatch " << IndexOf(*swatch);
    }
    EXPECT_FALSE(Preferences::HasKey("PLAYER_COLOR")) << "showing is not choosing";
    EXPECT_FALSE(Named("Loading")->ActiveSelf());
}

// Clicked with the mouse at both screen sizes the game is played at.
TEST_F(ColorSelectTest, ThreeThenOneLeavesOneStoredAndOnlyItsRingShown) {
    for (auto [width, height] : {std::pair{1280, 720}, std::pair{1920, 1080}}) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        World::Clear();
        // Drops the choice stored by the previous pass, so the second screen size also begins as a
        // first run.
        Preferences::DeleteAll();
        Screen::SetSize(width, height);
        LoadColorSelect();
        ASSERT_NE(SwatchOf(3), nullptr);
        ASSERT_NE(SwatchOf(1), nullptr);
        // Colour 3 goes first because 1 is already ringed on a first run. Clicking 1 alone could
        // pass without the click moving anything.
        Click(*SwatchOf(3)->gameObject());
        EXPECT_EQ(GameModel::GetPlayerColor(), 3);
        Click(*SwatchOf(1)->gameObject());
        EXPECT_EQ(GameModel::GetPlayerColor(), 1);
        EXPECT_EQ(ColorSelectController::Instance->SelectedColor, 1);
        for (ColorSelectButton* swatch : Swatches()) {
            EXPECT_EQ(RingOf(*swatch)->ActiveSelf(), IndexOf(*swatch) == 1)
                << "swatch " << IndexOf(*swatch);
        }
        EXPECT_EQ(SceneManager::ActiveSceneName(), "ColorSelect") << "choosing stays here";
    }
}

TEST_F(ColorSelectTest, PreviewFiguresRepaintInTheChosenColour) {
    LoadColorSelect();
    const MaterialsSettings* table = MaterialsSettings::Instance.Get();
    ASSERT_NE(table, nullptr);
    const auto figures = PreviewFigures();
    ASSERT_GE(figures.size(), 3u);
    // Before any click the figures wear entry 1, the first player colour, although nothing is
    // stored yet.
    for (const StickFigure* figure : figures) EXPECT_EQ(figure->tint, table->Materials[1]);
    Click(*SwatchOf(4)->gameObject());
    // The pointers were collected before the click, so this also shows that the same figures are
    // repainted in place.
    for (const StickFigure* figure : figures) EXPECT_EQ(figure->tint, table->Materials[4]);
}

TEST_F(ColorSelectTest, NextGoesToTheBattleAndMarksTheColourChosen) {
    LoadColorSelect();
    Click(*SwatchOf(2)->gameObject());
    GameObject* next = Named("Next button");
    ASSERT_NE(next, nullptr);
    Rect rect;
    ASSERT_TRUE(ScreenRectOf(*next, rect));
    Input::SetMousePosition(rect.Center());
    Input::SetMouseButton(0, true);
    Frames(1);
    Input::SetMouseButton(0, false);
    // The frame of the press shows the loading screen; the battle comes at its end.
    World::Step(Time::kFixedDelta);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Game");
    EXPECT_TRUE(GameModel::IsPlayerColorSet());
    EXPECT_EQ(GameModel::GetPlayerColor(), 2);
}

TEST_F(ColorSelectTest, ColourAlreadyChosenPassesTheSceneAtOnce) {
    // The colour and the mark that it was chosen are set separately, and both must be in place
    // before the scene loads, as it has a single frame to react.
    GameModel::SetPlayerColor(2);
    GameModel::SetPlayerColorSet(true);
    // Loaded directly, since the three frames of LoadColorSelect would run past the one frame in
    // which the switch must happen.
    SceneManager::LoadSceneNow("ColorSelect");
    Frames(1);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Game");
    EXPECT_EQ(GameModel::GetPlayerColor(), 2) << "the stored colour stays";
    EXPECT_TRUE(GameModel::IsPlayerColorSet());
}

// The next button, the swatches and the title stay on screen and apart at both sizes.
TEST_F(ColorSelectTest, WidgetsFitTheScreenWithoutOverlapping) {
    for (auto [width, height] : {std::pair{1280, 720}, std::pair{1920, 1080}}) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        World::Clear();
        Screen::SetSize(width, height);
        LoadColorSelect();
        std::vector<std::pair<std::string, Rect>> widgets;
        for (const char* name : {"Title", "Hint", "Next button"}) {
            Rect r;
            ASSERT_TRUE(ScreenRectOf(*Named(name), r)) << name;
            widgets.emplace_back(name, r);
        }
        for (ColorSelectButton* swatch : Swatches()) {
            // The slot has the ring's size; the ring itself may be hidden.
            const GameObject* slot = swatch->gameObject()->Parent();
            Rect r;
            ASSERT_TRUE(ScreenRectOf(*slot, r));
            widgets.emplace_back(slot->name, r);
        }
        for (std::size_t i = 0; i < widgets.size(); ++i) {
            const Rect& a = widgets[i].second;
            EXPECT_GE(a.x, 0) << widgets[i].first;
            EXPECT_GE(a.y, 0) << widgets[i].first;
            EXPECT_LE(a.x + a.width, static_cast<float>(width)) << widgets[i].first;
            EXPECT_LE(a.y + a.height, static_cast<float>(height)) << widgets[i].first;
            // Starting at i + 1 compares each pair once and never a widget with itself.
            for (std::size_t j = i + 1; j < widgets.size(); ++j) {
                const Rect& b = widgets[j].second;
                // Two rectangles are apart when one ends before the other begins on either axis.
                // Touching edges count as apart: with a.x 100, a.width 50 and b.x 150, the first
                // test reads 150 <= 150 and holds; with b.x 149 another side must separate them.
                const bool apart = a.x + a.width <= b.x || b.x + b.width <= a.x ||
                                   a.y + a.height <= b.y || b.y + b.height <= a.y;
                EXPECT_TRUE(apart) << widgets[i].first << " and " << widgets[j].first;
            }
        }
        // The preview figures stand in view between the title and the swatches.
        for (const StickFigure* figure : PreviewFigures()) {
            const Vec3 feet = Camera::Main()->WorldToScreenPoint(figure->transform().Position());
            EXPECT_GT(feet.x, 0);
            EXPECT_LT(feet.x, static_cast<float>(width));
            // The last entry is a swatch slot because the slots were added after the named
            // widgets. Screen y grows upwards, so y plus height is its top edge and the feet must
            // be above it. Adding another widget after the swatches would change what is compared.
            EXPECT_GT(feet.y, widgets.back().second.y + widgets.back().second.height);
        }
    }
}

}  // namespace
