#include "interface/colors/UnitColors.h"

#include <string>

#include "battle/Character.h"
#include "battle/GameModel.h"
#include "interface/colors/ColorSelectController.h"
#include "interface/colors/MaterialsSettings.h"
#include "platform/core/Log.h"
#include "platform/core/TypeRegistry.h"
#include "platform/render/Render.h"

using namespace platform;

namespace {

// A creator sets IsEnemy right after creating the unit; the short wait lets it be in time.
constexpr float kApplyDelay = 0.01f;

// An enemy wizard's skeletons are made enemies on their Character only; their creator never
// marks their colours, so the unit's own side counts too.
bool IsEnemyUnit(const UnitColors& colors) {
    if (colors.IsEnemy) return true;
    const Character* unit = colors.gameObject()->GetComponent<Character>();
    return unit && unit->IsZombie();
}

platform::Handler<> ApplyHandler(UnitColors* colors) {
    return platform::Handler<>::Of(colors, &UnitColors::ApplyColor);
}

}  // namespace

void UnitColors::Register() {
    TypeRegistry::Register<UnitColors>("UnitColors")
        .Field("IsEnemy", &UnitColors::IsEnemy)
        .Field("_renderers", &UnitColors::_renderers)
        .Field("_lazerSwordSpriteRenderers", &UnitColors::_lazerSwordSpriteRenderers)
        .Method("ApplyColor", &UnitColors::ApplyColor);
}

void UnitColors::Start() { Invoke("ApplyColor", kApplyDelay); }

void UnitColors::OnEnable() { ColorSelectController::OnColorSelected.Subscribe(ApplyHandler(this)); }

void UnitColors::OnDisable() {
    ColorSelectController::OnColorSelected.Unsubscribe(ApplyHandler(this));
}

// The stored choice, checked against the table: a value the table does not hold reads as 0
// (logged once per value), and 0, the enemy's colour, means the player never chose.
int UnitColors::PlayerColor() {
    int stored = GameModel::GetPlayerColor();
    const MaterialsSettings* table = MaterialsSettings::Instance.Get();
    if (table && (stored < 0 || stored >= static_cast<int>(table->Materials.size()))) {
        static int lastLogged = 0;
        if (stored != lastLogged) {
            lastLogged = stored;
            Log::Warning("UnitColors: stored PLAYER_COLOR " + std::to_string(stored) +
                         " is not in the colour table; reading it as 0");
        }
        stored = 0;
    }
    return stored == GameModel::EnemyColor ? kFirstPlayerColor : stored;
}

void UnitColors::UseEnemyMaterial() {
    _wearsEnemyMaterial = true;
    const MaterialsSettings* table = MaterialsSettings::Instance.Get();
    if (!table) return;
    for (const auto& renderer : _renderers) {
        if (StickFigure* figure = renderer.Get()) figure->material = table->EnemyMaterial;
    }
}

void UnitColors::ApplyColor() {
    const MaterialsSettings* table = MaterialsSettings::Instance.Get();
    if (!table) {
        // One line per unit, not one per repaint: the figure keeps its own look. Test fields
        // and tools show units without a colour table; the game's own scenes all carry one.
        if (!_missingTableLogged) {
            _missingTableLogged = true;
            Log::Info("UnitColors on '" + name() +
                       "': the scene has no MaterialsSettings; the unit keeps its own look");
        }
        return;
    }
    const bool enemy = IsEnemyUnit(*this);
    const int index = enemy ? GameModel::EnemyColor : PlayerColor();
    if (const Color* tint = table->MaterialAt(index)) {
        for (const auto& renderer : _renderers) {
            if (StickFigure* figure = renderer.Get()) figure->tint = *tint;
        }
    }
    // Painted after the figure's own material was picked (at start, or copied to a body from
    // its unit), so the enemy's stays on top.
    if (enemy && _wearsEnemyMaterial) {
        for (const auto& renderer : _renderers) {
            if (StickFigure* figure = renderer.Get()) figure->material = table->EnemyMaterial;
        }
    }
    if (const std::string* sprite = table->LightSaberSpriteAt(index)) {
        for (const auto& renderer : _lazerSwordSpriteRenderers) {
            if (SpriteVisual* saber = renderer.Get()) saber->texture = *sprite;
        }
    }
}
