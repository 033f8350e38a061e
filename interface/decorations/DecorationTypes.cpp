/*
 * Registers the decoration components and fills in three function pointers in BattleServices.
 * Through them the battle passes a plain Component, and the helpers here find its real type by
 * dynamic_cast. Components of another type are tolerated: they are logged, answered with -1 or
 * left alone.
 */
#include "interface/decorations/DecorationTypes.h"

#include "battle/BattleServices.h"
#include "interface/decorations/RandomSprite.h"
#include "interface/decorations/SceneDecorations.h"
#include "interface/decorations/SetRandomMaterial.h"
#include "interface/decorations/SetRandomSkinnedMesh.h"
#include "platform/core/Log.h"

using namespace platform;

namespace {

// A unit's template names its weapon picture by object; a wrong object is a data fault.
void SetBloody(Component& weapon) {
    if (auto* sprite = dynamic_cast<RandomSprite*>(&weapon)) {
        sprite->SetBloody();
        return;
    }
    Log::Error("Character on '" + weapon.name() + "': _randomMeleeWeapon is a " +
               weapon.TypeName() + ", not a RandomSprite");
}

// -1 for a component that picks no look.
int LookIndex(Component& picker) {
    if (auto* mesh = dynamic_cast<SetRandomSkinnedMesh*>(&picker)) return mesh->Index;
    if (auto* material = dynamic_cast<SetRandomMaterial*>(&picker)) return material->Index;
    return -1;
}

// A picker of neither type is passed over silently, matching the -1 that LookIndex gives for it.
void SetLookIndex(Component& picker, int index) {
    if (auto* mesh = dynamic_cast<SetRandomSkinnedMesh*>(&picker)) {
        mesh->SetSkinnedMesh(index);
    } else if (auto* material = dynamic_cast<SetRandomMaterial*>(&picker)) {
        material->SetMaterial(index);
    }
}

}  // namespace

void RegisterDecorationTypes() {
    RandomSprite::Register();
    SetRandomMaterial::Register();
    SetRandomSkinnedMesh::Register();
    RegisterSceneDecorationTypes();
    // Plain function pointers suffice because the helpers keep no state; each call brings its own
    // component.
    BattleServices::setBloody = &SetBloody;
    BattleServices::lookIndex = &LookIndex;
    BattleServices::setLookIndex = &SetLookIndex;
}
