/*
 * Switches the unit panel between its groups by turning everything off and then one group on. The
 * SetTab methods all go through ShowTab, which starts with HideAllTabs, so the "new" markers
 * vanish with every switch. Start depends on this order: it opens the melee tab first and only
 * then may turn a marker on. Whether a level's marker has been shown is remembered by GameModel,
 * not here.
 */
#include "interface/battle_screen/UnitsSelectTabs.h"

#include "battle/GameModel.h"
#include "platform/core/TypeRegistry.h"

using namespace platform;

namespace {

// An unset reference is skipped, so a group or marker may be left out of the scene.
void SetShown(const Ref<GameObject>& object, bool shown) {
    if (GameObject* o = object.Get()) o->SetActive(shown);
}

}  // namespace

void UnitsSelectTabs::Register() {
    using U = UnitsSelectTabs;
    TypeRegistry::Register<UnitsSelectTabs>("UnitsSelectTabs")
        .Field("_unitsMelee", &U::_unitsMelee)
        .Field("_unitsPistol", &U::_unitsPistol)
        .Field("_unitsProjectile", &U::_unitsProjectile)
        .Field("_unitsRifle", &U::_unitsRifle)
        .Field("_unitsMisc", &U::_unitsMisc)
        .Field("_squareNewTabPistol", &U::_squareNewTabPistol)
        .Field("_squareNewTabProjectile", &U::_squareNewTabProjectile)
        .Field("_squareNewTabRifle", &U::_squareNewTabRifle)
        .Method("SetTabMelee", &U::SetTabMelee)
        .Method("SetTabPistol", &U::SetTabPistol)
        .Method("SetTabProjectile", &U::SetTabProjectile)
        .Method("SetTabRifle", &U::SetTabRifle)
        .Method("SetTabMisc", &U::SetTabMisc);
}

void UnitsSelectTabs::Start() {
    SetTabMelee();
    const int level = GameModel::GetLevel();
    if (!GameModel::IsTabShown(level)) ShowNewMarker(level);
}

// The flag is stored only at the three levels that bring new units, so every other level
// keeps asking (and finds nothing to show).
void UnitsSelectTabs::ShowNewMarker(int level) {
    // Stays null at a level without a marker. Level 5 picks the projectile marker, while level 4
    // picks none and returns before any flag is stored.
    const Ref<GameObject>* marker = nullptr;
    if (level == kPistolTabLevel) marker = &_squareNewTabPistol;
    if (level == kProjectileTabLevel) marker = &_squareNewTabProjectile;
    if (level == kRifleTabLevel) marker = &_squareNewTabRifle;
    if (!marker) return;
    SetShown(*marker, true);
    // Stored as soon as the marker is on, not when a tab is pressed: a battle left without
    // touching the tabs still uses the marker up.
    GameModel::SetTabShown(level);
}

// Leaves the panel without any group until one of the SetTab methods is called.
void UnitsSelectTabs::HideAllTabs() {
    SetShown(_squareNewTabPistol, false);
    SetShown(_squareNewTabProjectile, false);
    SetShown(_squareNewTabRifle, false);
    SetShown(_unitsMelee, false);
    SetShown(_unitsPistol, false);
    SetShown(_unitsProjectile, false);
    SetShown(_unitsRifle, false);
    SetShown(_unitsMisc, false);
}

// The group is itself among those HideAllTabs turns off, so it has to be shown last.
void UnitsSelectTabs::ShowTab(const Ref<GameObject>& group) {
    HideAllTabs();
    SetShown(group, true);
}

// Pressing the tab that is already open changes no group but still clears the markers.
void UnitsSelectTabs::SetTabMelee() { ShowTab(_unitsMelee); }
void UnitsSelectTabs::SetTabPistol() { ShowTab(_unitsPistol); }
void UnitsSelectTabs::SetTabProjectile() { ShowTab(_unitsProjectile); }
void UnitsSelectTabs::SetTabRifle() { ShowTab(_unitsRifle); }
void UnitsSelectTabs::SetTabMisc() { ShowTab(_unitsMisc); }
