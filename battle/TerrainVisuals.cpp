/*
 * Prepares the battlefield's look at the start of a battle: it draws an angle, turns fog off,
 * turns the terrain pieces at higher levels, applies the city look and makes sure a matching
 * obstacle generator exists. GameModel::Terrain links the last two steps: ApplyCityTerrain writes
 * it and EnsureGenerator reads it, so they must run in that order. The angle is static, so all
 * instances share it. The generator is found again by name and reused while its kind still
 * matches.
 */
#include "battle/TerrainVisuals.h"

#include <string>

#include "battle/GameModel.h"
#include "battle/ObstacleGeneratorRoot.h"
#include "battle/ResourceSpawner.h"
#include "battle/TerrainType.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/World.h"
#include "platform/render/Render.h"

using namespace platform;

namespace {
// From this stored level on the terrain turns.
constexpr int kTurnAboveLevel = 4;
}  // namespace

void TerrainVisuals::Register() {
    TypeRegistry::Register<TerrainVisuals>("TerrainVisuals")
        .Field("_groundMaterials", &TerrainVisuals::_groundMaterials)
        .Field("_fogColors", &TerrainVisuals::_fogColors)
        .Field("_terrainRenderers", &TerrainVisuals::_terrainRenderers)
        .Field("_additionalTerrains", &TerrainVisuals::_additionalTerrains)
        .Method("NewValues", &TerrainVisuals::NewValues)
        .Method("ApplyCityTerrain", &TerrainVisuals::ApplyCityTerrain)
        .Method("SetGround", &TerrainVisuals::SetGround);
}

void TerrainVisuals::Start() {
    // Must come before Turn, which reads the angle drawn here; the main piece and the extra ones
    // all turn by this same angle.
    NewValues();
    RenderSettings::fog = false;
    const int level = GameModel::GetLevel();
    if (level > kTurnAboveLevel) {
        Turn(*gameObject());
        for (const Ref<GameObject>& extra : _additionalTerrains) {
            if (GameObject* piece = extra.Get()) Turn(*piece);
        }
    }
    Log::Info("GameModel.Level = " + std::to_string(level));
    ApplyCityTerrain();
    if (auto* root = EnsureGenerator()->GetComponent<ObstacleGeneratorRoot>()) root->Init();
}

// Gives whole degrees from 0 to 359, since the end of the integer range is exclusive.
void TerrainVisuals::NewValues() { _rotation = static_cast<float>(Random::Range(0, 360)); }

// Our ground lies in the x-z plane, so the turn is about the piece's own up axis.
void TerrainVisuals::Turn(GameObject& terrain) const {
    Transform& t = terrain.transform();
    t.SetLocalRotation(t.LocalRotation() * Quat::Euler(0, _rotation, 0));
}

void TerrainVisuals::SetGround(int index) {
    const auto i = static_cast<std::size_t>(index);
    // The two lists are checked separately: with three ground colours but only two fog colours,
    // index 2 still recolours the ground and logs an error for the fog alone.
    if (index >= 0 && i < _groundMaterials.size()) {
        for (const Ref<GroundVisual>& renderer : _terrainRenderers) {
            if (GroundVisual* ground = renderer.Get()) ground->color = _groundMaterials[i];
        }
    } else {
        Log::Error("TerrainVisuals on '" + gameObject()->name + "': no ground look " +
                   std::to_string(index) + " in _groundMaterials (" +
                   std::to_string(_groundMaterials.size()) + " entries)");
    }
    if (index >= 0 && i < _fogColors.size()) {
        RenderSettings::fogColor = _fogColors[i];
    } else {
        Log::Error("TerrainVisuals on '" + gameObject()->name + "': no fog colour " +
                   std::to_string(index) + " in _fogColors (" +
                   std::to_string(_fogColors.size()) + " entries)");
    }
}

void TerrainVisuals::ApplyCityTerrain() {
    GameModel::Terrain = TerrainType::CityZombies;
    SetGround(kCityLook);
}

// The generator kept from an earlier battle when it was made for this terrain; otherwise a new
// one (which thus gets Init twice: the level check makes the second call do nothing).
GameObject* TerrainVisuals::EnsureGenerator() const {
    GameObject* found = World::Find(kGeneratorName);
    auto* root = found ? found->GetComponent<ObstacleGeneratorRoot>() : nullptr;
    if (root && root->BackgroundType == GameModel::Terrain) return found;
    // Reached when the kind differs or the component is missing; either way the object is
    // replaced.
    if (found) World::Destroy(found);
    const std::string path = kGeneratorTemplate + TerrainTypeName(GameModel::Terrain);
    GameObject* made = ResourceSpawner::Spawn(path, Vec3::Zero(), Quat::Identity());
    // This name is what World::Find looks for on the next call.
    made->name = kGeneratorName;
    if (auto* madeRoot = made->GetComponent<ObstacleGeneratorRoot>()) {
        // Set before Init so that the kind is in place when it runs; the reuse test above compares
        // this same field.
        madeRoot->BackgroundType = GameModel::Terrain;
        madeRoot->Init();
    } else {
        Log::Error("'" + path + "' has no ObstacleGeneratorRoot on its root: no obstacles");
    }
    return made;
}
