// A unit paints its figures and light sabers from the scene's colour table: enemies in the
// enemy colour, the player's units in the stored choice; it repaints when the choice changes.
#include "interface/colors/UnitColors.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "battle/BattleServices.h"
#include "battle/BattleTypes.h"
#include "battle/GameModel.h"
#include "battle/RegisteredField.h"
#include "interface/InterfaceTypes.h"
#include "interface/colors/ColorSelectController.h"
#include "interface/colors/MaterialsSettings.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/data/Preferences.h"
#include "platform/render/Render.h"
#include "support/WorldFixture.h"

using namespace platform;

namespace {

// Four colours that no look mixes up, and one saber picture per colour.
const std::vector<Color> kTable = {
    {1, 1, 1, 1}, {0, 0, 1, 1}, {1, 0, 0, 1}, {0, 1, 0, 1}, {1, 0, 1, 1}};
const std::vector<std::string> kSabers = {"saber0", "saber1", "saber2", "saber3", "saber4"};

int LinesWith(const LogCapture& log, std::string_view fragment) {
    int n = 0;
    for (const std::string& line : log.Lines()) n += line.find(fragment) != std::string::npos;
    return n;
}

class UnitColorsTest : public WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        RegisterBattleTypes();
        RegisterInterfaceTypes();
        Preferences::DeleteAll();
        GameModel::EnemyColor = 0;
    }
    void TearDown() override {
        GameModel::EnemyColor = 0;
        WorldFixture::TearDown();
    }

    static MaterialsSettings* MakeTable(std::vector<std::string> sabers = kSabers) {
        auto* table = World::CreateObject("Materials settings")->AddComponent<MaterialsSettings>();
        table->Materials = kTable;
        table->LightSaberSprites = std::move(sabers);
        return table;
    }

    struct Unit {
        GameObject* object = nullptr;
        UnitColors* colors = nullptr;
        std::vector<StickFigure*> figures;
        std::vector<SpriteVisual*> sabers;
    };

    // A unit with a figure per part and the given number of light sabers, as a template has it.
    static Unit MakeUnit(int figures, int sabers) {
        Unit unit;
        unit.object = World::CreateObject("Unit");
        unit.colors = unit.object->AddComponent<UnitColors>();
        auto& renderers =
            RegisteredField<std::vector<Ref<StickFigure>>>(*unit.colors, "_renderers");
        auto& saberRenderers = RegisteredField<std::vector<Ref<SpriteVisual>>>(
            *unit.colors, "_lazerSwordSpriteRenderers");
        for (int i = 0; i < figures; ++i) {
            GameObject* part = World::CreateObject("Model " + std::to_string(i));
            part->SetParent(unit.object);
            auto* figure = part->AddComponent<StickFigure>();
            figure->look = "Knight";
            unit.figures.push_back(figure);
            renderers.emplace_back(figure);
        }
        for (int i = 0; i < sabers; ++i) {
            GameObject* part = World::CreateObject("Saber " + std::to_string(i));
            part->SetParent(unit.object);
            auto* saber = part->AddComponent<SpriteVisual>();
            saber->texture = "unpainted";
            unit.sabers.push_back(saber);
            saberRenderers.emplace_back(saber);
        }
        return unit;
    }

    // Marks it the way the spawn points and dying units do, right after creating it.
    static Unit MakeEnemy(int figures, int sabers) {
        Unit unit = MakeUnit(figures, sabers);
        BattleServices::Call(BattleServices::setUnitColors, *unit.object, true);
        return unit;
    }

    // Past the start and the short wait before the colour is applied.
    static void Settle() { Frames(3); }

    static void ExpectPainted(const Unit& unit, int entry) {
        for (const StickFigure* figure : unit.figures) {
            EXPECT_EQ(figure->tint, kTable[entry]) << "figure " << figure->name();
        }
        for (const SpriteVisual* saber : unit.sabers) {
            EXPECT_EQ(saber->texture, kSabers[entry]) << "saber " << saber->name();
        }
    }
};

TEST_F(UnitColorsTest, PlayerWearsTheStoredColourAndAnEnemyOfTheSameTemplateColourZero) {
    MakeTable();
    GameModel::SetPlayerColor(2);
    const Unit player = MakeUnit(2, 2);
    const Unit enemy = MakeEnemy(2, 2);
    EXPECT_EQ(player.figures[0]->tint, Color(1, 1, 1, 1)) << "not before the short wait";
    Settle();
    ExpectPainted(player, 2);
    ExpectPainted(enemy, 0);
    EXPECT_TRUE(enemy.colors->IsEnemy);
    EXPECT_FALSE(player.colors->IsEnemy);
}

// The player's units never wear the enemy colour: no choice, a cleared one or one the table
// does not hold reads as the first swatch. Only a value outside the table is logged.
TEST_F(UnitColorsTest, PlayerColourThatIsNoPlayerColourReadsAsTheFirstSwatch) {
    struct Case {
        const char* what;
        bool stored;
        int value;
        int expected;
        bool logged;
    };
    const std::vector<Case> cases = {
        {"never chosen", false, 0, 1, false},
        {"stored 0", true, 0, 1, false},
        {"a swatch", true, 3, 3, false},
        {"the last entry", true, 4, 4, false},
        {"past the table", true, 9, 1, true},
        {"negative", true, -1, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        World::Clear();
        Preferences::DeleteAll();
        if (c.stored) GameModel::SetPlayerColor(c.value);
        MakeTable();
        LogCapture log;
        const Unit a = MakeUnit(1, 1);
        const Unit b = MakeUnit(1, 1);
        Settle();
        ExpectPainted(a, c.expected);
        ExpectPainted(b, c.expected);
        EXPECT_EQ(LinesWith(log, "PLAYER_COLOR"), c.logged ? 1 : 0) << "once, not per unit";
        EXPECT_EQ(GameModel::GetPlayerColor(), c.stored ? c.value : 0) << "the store is kept";
    }
}

TEST_F(UnitColorsTest, IndexOutsideTheTableReadsEntryZeroOnce) {
    MakeTable({"saber0"});  // a table with one saber picture
    GameModel::EnemyColor = 7;
    GameModel::SetPlayerColor(3);
    LogCapture log;
    const Unit enemy = MakeEnemy(1, 0);
    const Unit other = MakeEnemy(1, 0);
    Unit player = MakeUnit(1, 1);
    Settle();
    EXPECT_EQ(enemy.figures[0]->tint, kTable[0]);
    EXPECT_EQ(other.figures[0]->tint, kTable[0]);
    EXPECT_EQ(LinesWith(log, "colour 7 is not in Materials"), 1);
    EXPECT_EQ(player.figures[0]->tint, kTable[3]);
    EXPECT_EQ(player.sabers[0]->texture, "saber0") << "the saber list is checked on its own";
}

TEST_F(UnitColorsTest, UnitWithoutLightSabersOnlyGetsItsColour) {
    MakeTable();
    GameModel::SetPlayerColor(4);
    const Unit unit = MakeUnit(1, 0);
    Settle();
    ExpectPainted(unit, 4);
}

TEST_F(UnitColorsTest, TableWithoutSaberPicturesLeavesTheSabersAlone) {
    MakeTable({});
    GameModel::SetPlayerColor(2);
    const Unit unit = MakeUnit(1, 1);
    Settle();
    EXPECT_EQ(unit.figures[0]->tint, kTable[2]);
    EXPECT_EQ(unit.sabers[0]->texture, "unpainted");
}

TEST_F(UnitColorsTest, ChoosingAColourRepaintsTheUnitsOnTheField) {
    MakeTable();
    auto* controller =
        World::CreateObject("ColorSelectController")->AddComponent<ColorSelectController>();
    GameModel::SetPlayerColor(2);
    const Unit player = MakeUnit(1, 1);
    const Unit enemy = MakeEnemy(1, 1);
    Unit gone = MakeUnit(1, 0);
    Settle();
    ExpectPainted(player, 2);
    World::Destroy(gone.object);
    Frames(1);

    controller->OnSelectColor(3);  // the destroyed unit no longer listens
    ExpectPainted(player, 3);
    ExpectPainted(enemy, 0);

    // A hidden unit does not listen.
    player.object->SetActive(false);
    controller->OnSelectColor(1);
    ExpectPainted(player, 3);
}

TEST_F(UnitColorsTest, WithoutATableTheFigureKeepsItsLookAndLogsOnce) {
    GameModel::SetPlayerColor(2);
    auto* controller =
        World::CreateObject("ColorSelectController")->AddComponent<ColorSelectController>();
    LogCapture log;
    const Unit unit = MakeUnit(1, 1);
    Settle();
    controller->OnSelectColor(3);
    controller->OnSelectColor(4);
    EXPECT_EQ(unit.figures[0]->tint, Color(1, 1, 1, 1));
    EXPECT_EQ(unit.sabers[0]->texture, "unpainted");
    EXPECT_EQ(LinesWith(log, "no MaterialsSettings"), 1);
}

// The table of a scene that is gone reads as none, not as a dangling object.
TEST_F(UnitColorsTest, TableOfAPreviousSceneReadsAsNone) {
    MakeTable();
    Frames(1);
    ASSERT_NE(MaterialsSettings::Instance.Get(), nullptr);
    World::Clear();
    EXPECT_EQ(MaterialsSettings::Instance.Get(), nullptr);
    const Unit unit = MakeUnit(1, 0);
    Settle();
    EXPECT_EQ(unit.figures[0]->tint, Color(1, 1, 1, 1));
}

// Units and bodies without colours are left to themselves by the battle's creators.
TEST_F(UnitColorsTest, MarkingAnObjectWithoutColoursDoesNothing) {
    GameObject* plain = World::CreateObject("Plain");
    ASSERT_TRUE(BattleServices::setUnitColors);
    BattleServices::setUnitColors(*plain, true);
    EXPECT_EQ(plain->GetComponent<UnitColors>(), nullptr);
}

}  // namespace
