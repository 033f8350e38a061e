/*
 * Picks a clean picture in Start and remembers its index, which SetBloody later uses to find the
 * matching entry in the second list. SetBloody therefore belongs after Start; before it the index
 * is still 0.
 */
#include "interface/decorations/RandomSprite.h"

#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/TypeRegistry.h"
#include "platform/render/Render.h"

using namespace platform;

void RandomSprite::Register() {
    TypeRegistry::Register<RandomSprite>("RandomSprite")
        .Field("_spriteRenderer", &RandomSprite::_spriteRenderer)
        .Field("_sprites", &RandomSprite::_sprites)
        .Field("_spritesBloody", &RandomSprite::_spritesBloody)
        .Method("SetBloody", &RandomSprite::SetBloody);
}

void RandomSprite::Start() {
    if (_sprites.empty()) {
        Log::Error("RandomSprite on '" + name() + "': _sprites is empty; the picture stays");
        return;
    }
    // The upper bound is exclusive, so three sprites give 0, 1 or 2. The index is kept even when
    // there is no renderer.
    _spriteIndex = Random::Range(0, static_cast<int>(_sprites.size()));
    if (SpriteVisual* renderer = _spriteRenderer.Get()) renderer->texture = _sprites[_spriteIndex];
}

void RandomSprite::SetBloody() {
    // The two lists are filled separately, so the bloody one may be shorter than the pick
    // requires.
    if (_spriteIndex < 0 || _spriteIndex >= static_cast<int>(_spritesBloody.size())) {
        Log::Error("RandomSprite on '" + name() + "': _spritesBloody has no entry " +
                   std::to_string(_spriteIndex) + " (it holds " +
                   std::to_string(_spritesBloody.size()) + "); the picture stays clean");
        return;
    }
    if (SpriteVisual* renderer = _spriteRenderer.Get()) {
        renderer->texture = _spritesBloody[_spriteIndex];
    }
}
