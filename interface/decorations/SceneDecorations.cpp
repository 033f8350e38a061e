/*
 * Gathers the scenery components in one place and registers them one after another, so that scenes
 * and templates can name them. The calls pass nothing to each other; each component describes its
 * own fields in its Register. RandomSprite, SetRandomMaterial and SetRandomSkinnedMesh are absent
 * because RegisterDecorationTypes registers them itself, next to the battle hooks that use them.
 */
#include "interface/decorations/SceneDecorations.h"

#include "interface/decorations/AmbientLightSettings.h"
#include "interface/decorations/AnimatedSprite.h"
#include "interface/decorations/AnimatedTexture.h"
#include "interface/decorations/Billboard.h"
#include "interface/decorations/BillboardA.h"
#include "interface/decorations/ButtonCharacterColors.h"
#include "interface/decorations/CloudsControl.h"
#include "interface/decorations/FireLightControl.h"
#include "interface/decorations/MoveTransform.h"
#include "interface/decorations/MoveTransformForward.h"
#include "interface/decorations/RandomFlipX.h"
#include "interface/decorations/RandomTranslateY.h"
#include "interface/decorations/RotateOnStart.h"
#include "interface/decorations/RotateTransformLocal.h"
#include "interface/decorations/SetEnemyHouseGameImage.h"
#include "interface/decorations/SetFogNBackground.h"
#include "interface/decorations/SetRandomMesh.h"
#include "interface/decorations/SetRandomScale.h"
#include "interface/decorations/SimpleRotation.h"
#include "interface/decorations/SortingOrderScript.h"
#include "interface/decorations/SunControl.h"
#include "interface/decorations/WaterFade.h"

// A new scenery component needs both its include above and its call here. Types without behaviour
// of their own, such as SetFogNBackground, are listed as well, since data that names them still
// needs the name registered.
void RegisterSceneDecorationTypes() {
    RandomTranslateY::Register();
    RotateOnStart::Register();
    RandomFlipX::Register();
    SetRandomMesh::Register();
    SetRandomScale::Register();
    SetEnemyHouseGameImage::Register();
    RotateTransformLocal::Register();
    SimpleRotation::Register();
    SunControl::Register();
    CloudsControl::Register();
    MoveTransform::Register();
    MoveTransformForward::Register();
    Billboard::Register();
    BillboardA::Register();
    AnimatedSprite::Register();
    AnimatedTexture::Register();
    WaterFade::Register();
    FireLightControl::Register();
    SortingOrderScript::Register();
    AmbientLightSettings::Register();
    SetFogNBackground::Register();
    ButtonCharacterColors::Register();
}
