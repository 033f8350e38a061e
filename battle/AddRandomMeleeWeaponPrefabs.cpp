/*
 * Draws one template from a list at start, creates it at this object's position and parents it
 * here, logging an error and adding nothing when the list or the drawn entry is empty.
 */
#include "battle/AddRandomMeleeWeaponPrefabs.h"

#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/data/Resources.h"

using namespace platform;

void AddRandomMeleeWeaponPrefabs::Register() {
    using A = AddRandomMeleeWeaponPrefabs;
    TypeRegistry::Register<A>("AddRandomMeleeWeaponPrefabs")
        .Field("_scaleMultiplier", &A::_scaleMultiplier)
        .Field("_prefabs", &A::_prefabs);
}

void AddRandomMeleeWeaponPrefabs::Start() {
    if (_prefabs.empty()) {
        Log::Error("AddRandomMeleeWeaponPrefabs on '" + gameObject()->name +
                   "': _prefabs is empty, no weapon added");
        return;
    }
    const int k = Random::Range(0, static_cast<int>(_prefabs.size()));
    const TemplateRef& prefab = _prefabs[static_cast<std::size_t>(k)];
    // An empty entry is not redrawn, so the unit goes without a weapon even if other entries are
    // filled.
    if (!prefab) {
        Log::Error("AddRandomMeleeWeaponPrefabs on '" + gameObject()->name + "': entry " +
                   std::to_string(k) + " of _prefabs holds no template");
        return;
    }
    GameObject* weapon = Instantiate(prefab.asset, transform().Position(), Quat::Identity());
    weapon->SetParent(gameObject(), true);
    Transform& t = weapon->transform();
    t.SetLocalScale(t.LocalScale() * _scaleMultiplier);
    // Set after parenting, so the weapon takes this object's orientation instead of the
    // world-aligned one it was created with.
    t.SetLocalRotation(Quat::Identity());
}
