/*
 * Makes one pass over the shared gold list at start and hands each near pile to its own
 * GoldResource for removal.
 */
#include "battle/RemoveCloseGold.h"

#include "battle/GameModel.h"
#include "battle/GoldResource.h"
#include "platform/core/TypeRegistry.h"

using namespace platform;

void RemoveCloseGold::Register() {
    TypeRegistry::Register<RemoveCloseGold>("RemoveCloseGold")
        .Field("_goldDist", &RemoveCloseGold::_goldDist);
}

void RemoveCloseGold::Start() {
    const Vec3 at = transform().Position();
    // A copy: each removal takes its pile out of the list being walked.
    const UnitList piles = GameModel::GoldResources;
    for (const Ref<GameObject>& entry : piles) {
        GameObject* pile = entry.Get();
        // The limit itself is spared: with a _goldDist of 5, a pile at 4.9 goes and one at exactly
        // 5 stays.
        if (!pile || Vec3::Distance(pile->transform().Position(), at) >= _goldDist) continue;
        if (auto* gold = pile->GetComponent<GoldResource>()) gold->DestroyGold();
    }
}
