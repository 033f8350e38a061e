#include "battle/Castle.h"

#include <exception>
#include <string>

#include "battle/BattleServices.h"
#include "battle/Manager.h"
#include "battle/ResourceSpawner.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/data/Resources.h"

using namespace platform;

namespace {

constexpr float kExplosionHeight = 3;
const char* const kExplosionPath = "Game/Explosion";

// The gate and the part named "1" have broken forms that are built upright.
bool KeepsUprightFracture(const GameObject& part) {
    return part.name == "Castle gate" || part.name == "1";
}

}  // namespace

void Castle::Register() {
    TypeRegistry::Register<Castle>("Castle")
        .Field("lives", &Castle::lives)
        .Field("size", &Castle::size)
        .Field("fracture", &Castle::fracture)
        .Field("_victoryOnDestroy", &Castle::_victoryOnDestroy);
}

void Castle::Update() {
    SoundBlows();
    if (lives > 0) return;
    lives = 0;
    LeaveFracture();
    const Vec3 p = transform().Position();
    // A missing effect must not stop the part from going: it would break again every frame.
    try {
        ResourceSpawner::Spawn(kExplosionPath, Vec3{p.x, p.y + kExplosionHeight, p.z});
    } catch (const std::exception& e) {
        Log::Error("Castle part '" + gameObject()->name + "': " + e.what());
    }
    if (_victoryOnDestroy && gameObject()->CompareTag("Enemy Castle")) Manager::victory = true;
    World::Destroy(gameObject());
}

// One sound per frame in which the part lost lives, however many blows it took in it; the
// board's pool keeps a siege from stacking them.
void Castle::SoundBlows() {
    if (_livesBefore >= 0 && lives < _livesBefore) {
        BattleServices::Call(BattleServices::playCastleHitSound, transform().Position());
    }
    _livesBefore = lives;
}

void Castle::LeaveFracture() {
    if (!fracture) return;
    const Quat rotation = KeepsUprightFracture(*gameObject())
                              ? Quat::Identity()
                              : Quat::Euler(0, transform().Rotation().Yaw(), 0);
    Instantiate(fracture.asset, transform().Position(), rotation);
}
