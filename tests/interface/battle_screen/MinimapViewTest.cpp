#include "interface/battle_screen/MinimapView.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "battle/BattleTypes.h"
#include "battle/GameController.h"
#include "battle/GameModel.h"
#include "battle/RegisteredField.h"
#include "interface/InterfaceTypes.h"
#include "interface/battle_screen/FormationButtonsVisuals.h"
#include "platform/core/World.h"
#include "platform/data/Preferences.h"
#include "platform/data/SceneManager.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/ui/UI.h"
#include "support/ShippedSceneFixture.h"

using namespace platform;

namespace {

class MinimapViewTest : public ShippedSceneFixture {
protected:
    void SetUp() override {
        ShippedSceneFixture::SetUp();
    }

    // A 200 x 120 panel at the canvas's lower-left corner over a field of the same shape.
    MinimapView* MakePanel() {
        GameObject* canvas = World::CreateObject("Canvas");
        canvas->AddComponent<Canvas>();
        GameObject* panel = World::CreateObject("Minimap");
        panel->SetParent(canvas, false);
        auto* rect = panel->AddComponent<UIRect>();
        rect->anchorMin = rect->anchorMax = rect->pivot = {0, 0};
        rect->sizeDelta = {200, 120};
        panel->AddComponent<Image>();
        return panel->AddComponent<MinimapView>();
    }
    static GameObject* Tagged(const char* tag, Vec3 at) {
        GameObject* o = World::CreateObject(tag);
        o->tag = tag;
        o->transform().SetPosition(at);
        return o;
    }
    // The centre of the mark drawn nearest to `expected` on the canvas.
    static bool MarkAt(MinimapView& view, Vec2 expected, Color color) {
        for (const auto& child : view.gameObject()->Children()) {
            GameObject* mark = child.Get();
            if (!mark || !mark->ActiveSelf() || mark->name != "Mark") continue;
            Rect rect;
            if (!ScreenRectOf(*mark, rect)) continue;
            const Vec2 c = rect.Center();
            if (std::abs(c.x - expected.x) < 0.5f && std::abs(c.y - expected.y) < 0.5f &&
                mark->GetComponent<Image>()->color == color) {
                return true;
            }
        }
        return false;
    }

    // The shipped battle scene with its minimap opened by a press on "+"; the pointer comes to
    // "+" before it presses, as a hand brings it: a jump in the pressed frame would drag the
    // camera away from the grid. The minimap's view, or nothing (with the failure told).
    static MinimapView* OpenShippedMinimap() {
        SceneManager::LoadSceneNow("Game");
        Frames(90);
        GameObject* minimap = World::Find("Canvas")->FindDescendant("Minimap");
        GameObject* plus = World::Find("Canvas")->FindDescendant("Show/hide minimap");
        Rect plusRect;
        if (!minimap || !plus || !ScreenRectOf(*plus, plusRect)) {
            ADD_FAILURE() << "the battle scene has no minimap or no \"+\" to open it";
            return nullptr;
        }
        Input::SetMousePosition({plusRect.x + plusRect.width / 2, plusRect.y + plusRect.height / 2});
        Frames(1);
        EXPECT_TRUE(UI::Click(*plus));
        Frames(1);
        EXPECT_TRUE(minimap->ActiveInHierarchy());
        return minimap->GetComponent<MinimapView>();
    }
};

// The field from (-100, -60) to (100, 60) fills the panel: the player's side on the left, the
// enemy's on the right, each in its own colour; the third side has a third one.
TEST_F(MinimapViewTest, EveryUnitAndCastleIsADotWhereItStands) {
    MinimapView* view = MakePanel();
    Tagged("Player Castle", {-80, 0, 0});
    Tagged("Enemy Castle", {80, 0, 0});
    Tagged("Knight", {-100, 0, -60});
    Tagged("Knight", {0, 0, 0});
    Tagged("Enemy", {100, 0, 60});
    Tagged("Army", {50, 0, -30});
    Tagged("Enemy", {400, 0, 0});  // off the field: kept at its edge
    Frames(1);
    EXPECT_EQ(view->ShownCount("Player Castle"), 1);
    EXPECT_EQ(view->ShownCount("Enemy Castle"), 1);
    EXPECT_EQ(view->ShownCount("Knight"), 2);
    EXPECT_EQ(view->ShownCount("Enemy"), 2);
    EXPECT_EQ(view->ShownCount("Army"), 1);

    const Color player = RegisteredField<Color>(*view, "_playerColor");
    const Color enemy = RegisteredField<Color>(*view, "_enemyColor");
    const Color third = RegisteredField<Color>(*view, "_thirdSideColor");
    EXPECT_FALSE(player == enemy);
    EXPECT_FALSE(third == enemy);
    EXPECT_TRUE(MarkAt(*view, {0, 0}, player));
    EXPECT_TRUE(MarkAt(*view, {100, 60}, player));
    EXPECT_TRUE(MarkAt(*view, {20, 60}, player)) << "the player's castle";
    EXPECT_TRUE(MarkAt(*view, {200, 120}, enemy));
    EXPECT_TRUE(MarkAt(*view, {180, 60}, enemy)) << "the enemy castle";
    EXPECT_TRUE(MarkAt(*view, {150, 30}, third));
    EXPECT_TRUE(MarkAt(*view, {200, 60}, enemy)) << "off the field, at its edge";
}

// Units come, move and die; the marks follow, and the panel reuses the pictures it made.
TEST_F(MinimapViewTest, MarksFollowTheUnitsAndAreReused) {
    MinimapView* view = MakePanel();
    GameObject* knight = Tagged("Knight", {-50, 0, 0});
    GameObject* enemy = Tagged("Enemy", {50, 0, 0});
    Frames(1);
    const std::size_t pictures = view->gameObject()->Children().size();
    knight->transform().SetPosition({0, 0, 30});
    Frames(1);
    EXPECT_TRUE(MarkAt(*view, {100, 90}, RegisteredField<Color>(*view, "_playerColor")));
    World::Destroy(enemy);
    Frames(2);
    EXPECT_EQ(view->ShownCount("Enemy"), 0);
    Tagged("Enemy", {10, 0, 0});
    Frames(1);
    EXPECT_EQ(view->ShownCount("Enemy"), 1);
    EXPECT_EQ(view->gameObject()->Children().size(), pictures);
}

// The battle scene as shipped: "+" opens the minimap over the field, with both castles, the
// player's deployed unit and, once the battle runs, the enemy's army.
TEST_F(MinimapViewTest, ShippedMinimapShowsTheFieldAndBothArmies) {
    MinimapView* view = OpenShippedMinimap();
    ASSERT_NE(view, nullptr);
    EXPECT_GT(view->ShownCount("Player Castle"), 0);
    EXPECT_GT(view->ShownCount("Enemy Castle"), 0);

    // One knight on a deploy slot, then Play.
    GameModel::Gold = 100;
    FormationButtonsVisuals* grid = FormationButtonsVisuals::Instance.Get();
    ASSERT_NE(grid, nullptr);
    const Vec3 p = Camera::Main()->WorldToScreenPoint(grid->Buttons.at(5)->transform().Position());
    Input::SetMousePosition({p.x, p.y});
    Input::SetMouseButton(0, true);
    Frames(1);
    Input::SetMouseButton(0, false);
    Frames(1);
    ASSERT_EQ(GameModel::PlayerTroops.size(), 1u);
    GameController::Instance->OnBattlePlay();
    Frames(30);
    EXPECT_EQ(view->ShownCount("Knight"), 1);
    EXPECT_GT(view->ShownCount("Enemy"), 0);
}

// Colours a player tells apart at a glance on the small panel.
float Distance(Color a, Color b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

// The shipped scenes: whichever colour the player picks in the colour choice, the minimap
// draws the player's side in that colour, and never in one close to the enemy's or the third
// side's (a fixed blue player and red enemy told a player in red that the enemy was theirs).
TEST_F(MinimapViewTest, ShippedMinimapDrawsThePlayerInTheChosenColour) {
    const struct {
        const char* swatch;
        int index;
    } kChoices[] = {{"Blue", 1}, {"Red", 2}, {"Yellow", 3}, {"Purple", 4}, {"Cyan", 5}};
    for (const auto& choice : kChoices) {
        SCOPED_TRACE(choice.swatch);
        SceneManager::LoadSceneNow("ColorSelect");
        Frames(2);
        GameObject* swatch = Named(choice.swatch);
        ASSERT_NE(swatch, nullptr);
        GameObject* face = swatch->FindDescendant("Swatch");
        ASSERT_NE(face, nullptr);
        const Color shown = face->GetComponent<Image>()->color;

        GameModel::SetPlayerColor(choice.index);
        MinimapView* view = OpenShippedMinimap();
        ASSERT_NE(view, nullptr);
        ASSERT_GT(view->ShownCount("Player Castle"), 0);
        const Color player = RegisteredField<Color>(*view, "_playerColor");
        EXPECT_LT(Distance(player, shown), 0.05f);
        EXPECT_GT(Distance(player, RegisteredField<Color>(*view, "_enemyColor")), 0.6f);
        EXPECT_GT(Distance(player, RegisteredField<Color>(*view, "_thirdSideColor")), 0.6f);
        bool castleInColour = false;
        for (const auto& child : view->gameObject()->Children()) {
            GameObject* mark = child.Get();
            if (mark && mark->ActiveSelf() && mark->name == "Mark" &&
                Distance(mark->GetComponent<Image>()->color, shown) < 0.05f) {
                castleInColour = true;
            }
        }
        EXPECT_TRUE(castleInColour) << "no mark on the panel wears the chosen colour";
    }
}

}  // namespace
