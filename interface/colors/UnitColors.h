#pragma once
// Paints a unit (or the body it leaves) in its side's colour from the scene's colour table:
// enemies wear the enemy colour, everyone else the player's chosen colour. It repaints when the
// player picks another colour.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace platform {
class SpriteVisual;
class StickFigure;
}  // namespace platform

class UnitColors : public platform::Component {
public:
    static void Register();

    // The colour the player's units wear when the stored choice is none of the player colours
    // (never chosen, or not in the table): the first swatch, so they never look like enemies.
    static constexpr int kFirstPlayerColor = 1;

    // Set by the unit's creator right after creating it, before the colour is applied.
    bool IsEnemy = false;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    void ApplyColor();
    // The unit (or body) is an enemy that wears the enemy material: its figures get it now and
    // at every repaint, over any material of their own.
    void UseEnemyMaterial();

    // The colour index the player's units wear now.
    static int PlayerColor();

private:
    std::vector<platform::Ref<platform::StickFigure>> _renderers;
    std::vector<platform::Ref<platform::SpriteVisual>> _lazerSwordSpriteRenderers;
    bool _missingTableLogged = false;
    bool _wearsEnemyMaterial = false;
};
