// Unit colours on the game's real data: every unit and body template carries its colours, the
// shipped colour table keeps the enemies' look apart from every player colour, and in the
// battle scene deployed units wear the chosen colour while the enemies wear colour 0.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "battle/BattleServices.h"
#include "battle/BattleTypes.h"
#include "battle/Character.h"
#include "battle/GameController.h"
#include "battle/GameModel.h"
#include "battle/RagdollController.h"
#include "battle/RegisteredField.h"
#include "battle/ResourceSpawner.h"
#include "interface/InterfaceTypes.h"
#include "interface/battle_screen/FormationButtonsVisuals.h"
#include "interface/colors/MaterialsSettings.h"
#include "interface/colors/UnitColors.h"
#include "platform/core/World.h"
#include "platform/data/Preferences.h"
#include "platform/data/Resources.h"
#include "platform/data/SceneManager.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/Render.h"
#include "platform/ui/UI.h"
#include "support/ShippedSceneFixture.h"

using namespace platform;

namespace {

namespace fs = std::filesystem;

// Resource paths of every template file in a folder of assets/resources ("Units/Archer").
std::vector<std::string> TemplatesIn(const std::string& folder) {
    std::vector<std::string> paths;
    const fs::path root = fs::path(Resources::AssetsRoot()) / "resources";
    for (const auto& entry : fs::directory_iterator(root / folder)) {
        if (entry.path().extension() == ".json") {
            paths.push_back(folder + "/" + entry.path().stem().string());
        }
    }
    std::sort(paths.begin(), paths.end());
    return paths;
}

std::vector<StickFigure*> PaintedFigures(UnitColors& colors) {
    std::vector<StickFigure*> figures;
    for (const auto& ref : RegisteredField<std::vector<Ref<StickFigure>>>(colors, "_renderers")) {
        if (StickFigure* figure = ref.Get()) figures.push_back(figure);
    }
    return figures;
}

// The bodies left by dead units, oldest first.
std::vector<UnitColors*> Bodies() {
    std::vector<UnitColors*> bodies;
    for (GameObject* root : World::Roots()) {
        if (!root->GetComponent<RagdollController>()) continue;
        if (auto* colors = root->GetComponent<UnitColors>()) bodies.push_back(colors);
    }
    return bodies;
}

// The tests on unit and body templates wait for the templates to carry UnitColors: the battle's
// own tests load the same templates with only the battle's types known, so the entry needs a
// way for them to accept a component of the interface first.
class ColorsInBattleTest : public ShippedSceneFixture {
protected:
    void SetUp() override {
        ShippedSceneFixture::SetUp();
    }

    static const std::vector<Color>& ShippedTable() {
        static std::vector<Color> table = [] {
            GameObject* o = ResourceSpawner::Spawn("Game/MaterialsSettings", Vec3{});
            std::vector<Color> colors = o->GetComponent<MaterialsSettings>()->Materials;
            World::Destroy(o);
            return colors;
        }();
        return table;
    }

    static GameObject* DeployOn(std::size_t slotIndex) {
        FormationButtonsVisuals* grid = FormationButtonsVisuals::Instance.Get();
        if (!grid || slotIndex >= grid->Buttons.size()) return nullptr;
        const std::size_t before = GameModel::PlayerTroops.size();
        const Vec3 p = Camera::Main()->WorldToScreenPoint(
            grid->Buttons[slotIndex]->transform().Position());
        Input::SetMousePosition({p.x, p.y});
        Input::SetMouseButton(0, true);
        Frames(1);
        Input::SetMouseButton(0, false);
        Frames(1);
        if (GameModel::PlayerTroops.size() != before + 1) return nullptr;
        return GameModel::PlayerTroops.back().Get();
    }
};

TEST_F(ColorsInBattleTest, EveryUnitAndBodyTemplatePaintsAtLeastOneFigure) {
    std::vector<std::string> paths = TemplatesIn("Units");
    const std::vector<std::string> bodies = TemplatesIn("Game/Ragdolls");
    ASSERT_GT(paths.size(), 100u);
    ASSERT_GE(bodies.size(), 5u);
    paths.insert(paths.end(), bodies.begin(), bodies.end());
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        GameObject* object = ResourceSpawner::Spawn(path, Vec3{});
        auto* colors = object->GetComponent<UnitColors>();
        ASSERT_NE(colors, nullptr);
        const std::vector<StickFigure*> figures = PaintedFigures(*colors);
        EXPECT_FALSE(figures.empty());
        EXPECT_EQ(figures.size(), object->GetComponentsInChildren<StickFigure>(true).size())
            << "every figure of the unit is painted";
        World::Destroy(object);
        Frames(1);
    }
}

// Colour 0 is the enemies' look as it always was (no tint); every player colour, on the looks
// of the units the player deploys, stands clearly apart from every enemy look and from every
// battle ground.
TEST_F(ColorsInBattleTest, ShippedPlayerColoursStandApartFromEnemiesAndGrounds) {
    const std::vector<Color>& table = ShippedTable();
    ASSERT_GE(table.size(), 6u);
    ASSERT_LE(table.size(), 8u);
    EXPECT_EQ(table[0], Color(1, 1, 1, 1));

    auto painted = [](Color look, Color tint) {
        auto c = [](float v) { return std::clamp(v, 0.0f, 1.0f); };
        return Color{c(look.r * tint.r), c(look.g * tint.g), c(look.b * tint.b), 1};
    };
    auto distance = [](Color a, Color b) {
        return std::sqrt((a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) +
                         (a.b - b.b) * (a.b - b.b));
    };
    std::vector<Color> enemyLooks;
    for (const auto& entry : fs::directory_iterator(fs::path(Resources::AssetsRoot()) / "looks")) {
        enemyLooks.push_back(LoadLook(entry.path().stem().string())->color);
    }
    const std::vector<Color> grounds = {
        {0.31f, 0.47f, 0.22f, 1}, {0.79f, 0.68f, 0.46f, 1}, {0.25f, 0.21f, 0.35f, 1},
        {0.21f, 0.08f, 0.06f, 1}, {0.42f, 0.5f, 0.27f, 1}};
    // The looks of the troops the battle scene offers.
    const std::vector<std::string> playerLooks = {"Knight", "Archer", "ShieldKnight", "Soldier",
                                                  "Wizard", "Giant",  "Horse",        "Rifleman",
                                                  "Wolf",   "Bot",    "Cyborg"};
    for (std::size_t i = 1; i < table.size(); ++i) {
        for (const std::string& name : playerLooks) {
            SCOPED_TRACE("colour " + std::to_string(i) + " on " + name);
            const Color player = painted(LoadLook(name)->color, table[i]);
            float nearestEnemy = 10;
            for (const Color& enemy : enemyLooks) {
                nearestEnemy = std::min(nearestEnemy, distance(player, enemy));
            }
            EXPECT_GT(nearestEnemy, 0.3f);
            for (const Color& ground : grounds) EXPECT_GT(distance(player, ground), 0.3f);
            for (std::size_t j = 1; j < table.size(); ++j) {
                if (j == i) continue;
                const Color other = painted(LoadLook(name)->color, table[j]);
                EXPECT_GT(distance(player, other), 0.3f) << "against colour " << j;
            }
        }
    }
}

TEST_F(ColorsInBattleTest, DeployedUnitsWearTheChosenColourAndEnemiesColourZero) {
    GameModel::SetPlayerColor(2);
    SceneManager::LoadSceneNow("Game");
    ASSERT_EQ(SceneManager::ActiveSceneName(), "Game");
    Frames(70);
    ASSERT_NE(MaterialsSettings::Instance.Get(), nullptr) << "the battle carries the table";
    const std::vector<Color>& table = MaterialsSettings::Instance->Materials;
    ASSERT_GT(table.size(), 2u);

    GameObject* unit = DeployOn(20);
    ASSERT_NE(unit, nullptr);
    Frames(2);
    auto* colors = unit->GetComponent<UnitColors>();
    ASSERT_NE(colors, nullptr);
    EXPECT_FALSE(colors->IsEnemy);
    for (const StickFigure* figure : PaintedFigures(*colors)) EXPECT_EQ(figure->tint, table[2]);

    // Play brings the level's army; its spawn points create the enemies within 0.1 s.
    ASSERT_NE(GameController::Instance.Get(), nullptr);
    GameController::Instance->OnBattlePlay();
    Frames(15);
    int enemies = 0;
    for (const auto& ref : GameModel::PlayerTargets) {
        GameObject* enemy = ref.Get();
        if (!enemy || enemy->tag != "Enemy") continue;
        auto* enemyColors = enemy->GetComponent<UnitColors>();
        ASSERT_NE(enemyColors, nullptr) << enemy->name;
        EXPECT_TRUE(enemyColors->IsEnemy) << enemy->name;
        for (const StickFigure* figure : PaintedFigures(*enemyColors)) {
            EXPECT_EQ(figure->tint, table[0]) << enemy->name;
        }
        ++enemies;
    }
    EXPECT_GT(enemies, 0) << "the level's army has come";
}

// A dying unit's body keeps its side's colour, through the battle's own death step.
TEST_F(ColorsInBattleTest, BodiesKeepTheirSidesColour) {
    GameModel::SetPlayerColor(3);
    SceneManager::LoadSceneNow("Game");
    Frames(70);
    const std::vector<Color>& table = MaterialsSettings::Instance->Materials;
    for (bool enemy : {false, true}) {
        SCOPED_TRACE(enemy ? "enemy" : "player");
        GameObject* unit = ResourceSpawner::Spawn("Units/Knight", Vec3{0, 0, 30});
        Character* character = unit->GetComponent<Character>();
        if (enemy) {
            character->SetIsEnemy();
            BattleServices::Call(BattleServices::setUnitColors, *unit, true);
        }
        Frames(2);
        const std::size_t before = Bodies().size();
        character->Death();
        Frames(2);
        std::vector<UnitColors*> after = Bodies();
        ASSERT_GT(after.size(), before) << "the body came";
        UnitColors* body = after.back();
        EXPECT_EQ(body->IsEnemy, enemy);
        for (const StickFigure* figure : PaintedFigures(*body)) {
            EXPECT_EQ(figure->tint, table[enemy ? 0 : 3]);
        }
    }
}

// An enemy wizard's skeletons are made enemies on their Character only (no one marks their
// colours); they still wear the enemy colour.
TEST_F(ColorsInBattleTest, SkeletonOfAnEnemyWizardWearsTheEnemyColour) {
    GameModel::SetPlayerColor(2);
    SceneManager::LoadSceneNow("Game");
    Frames(70);
    const std::vector<Color>& table = MaterialsSettings::Instance->Materials;
    GameObject* skeleton = ResourceSpawner::Spawn("Units/Skeleton", Vec3{0, 0, 30});
    skeleton->GetComponent<Character>()->SetIsEnemy();
    Frames(2);
    auto* colors = skeleton->GetComponent<UnitColors>();
    ASSERT_NE(colors, nullptr);
    for (const StickFigure* figure : PaintedFigures(*colors)) EXPECT_EQ(figure->tint, table[0]);
}

}  // namespace
