#include "interface/decorations/SetEnemyHouseGameImage.h"

#include <string>

#include "battle/GameModel.h"
#include "platform/core/TypeRegistry.h"
#include "platform/render/Render.h"

using namespace platform;

void SetEnemyHouseGameImage::Register() {
    TypeRegistry::Register<SetEnemyHouseGameImage>("SetEnemyHouseGameImage")
        .Field("_spriteRenderer", &SetEnemyHouseGameImage::_spriteRenderer);
}

// The map keeps the picture as an interface picture's path ("Map/Mission0_1"); the sprite
// reads the texture file itself.
void SetEnemyHouseGameImage::Start() {
    if (GameModel::MissionImage.empty()) return;
    std::string texture = GameModel::MissionImage;
    if (texture.find('.') == std::string::npos) texture += ".png";
    if (SpriteVisual* sprite = _spriteRenderer.Get()) sprite->texture = texture;
}
