#pragma once
// The five tabs of the unit panel: each shows its own group of unit buttons and hides the
// others. A tab that got new units at the player's level carries a "new" marker in the first
// battle started at that level; pressing any tab clears the markers.
#include "platform/core/Component.h"
#include "platform/core/Object.h"

class UnitsSelectTabs : public platform::Component {
public:
    static void Register();

    // The levels at which the pistol, projectile and rifle tabs get new units.
    static constexpr int kPistolTabLevel = 3;
    static constexpr int kProjectileTabLevel = 5;
    static constexpr int kRifleTabLevel = 10;

    void Start() override;

    // Bound to the tab buttons.
    void SetTabMelee();
    void SetTabPistol();
    void SetTabProjectile();
    void SetTabRifle();
    void SetTabMisc();
    // The three markers and all five groups off.
    void HideAllTabs();

private:
    void ShowTab(const platform::Ref<platform::GameObject>& group);
    void ShowNewMarker(int level);

    platform::Ref<platform::GameObject> _unitsMelee;
    platform::Ref<platform::GameObject> _unitsPistol;
    platform::Ref<platform::GameObject> _unitsProjectile;
    platform::Ref<platform::GameObject> _unitsRifle;
    platform::Ref<platform::GameObject> _unitsMisc;
    platform::Ref<platform::GameObject> _squareNewTabPistol;
    platform::Ref<platform::GameObject> _squareNewTabProjectile;
    platform::Ref<platform::GameObject> _squareNewTabRifle;
};
