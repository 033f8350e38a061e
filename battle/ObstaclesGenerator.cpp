/*
 * Places obstacles in delayed steps. Init compares the stored level with the last one handled and
 * schedules Generate, which removes the old children, lays the strips and schedules the navigation
 * rebuild. Both strips take their random draws from DrawCommon and hand the result to Place, which
 * makes each obstacle a child of this object, so that the next generation finds and removes it.
 */
#include "battle/ObstaclesGenerator.h"

#include <string>

#include "battle/GameModel.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/data/Resources.h"
#include "platform/navigation/Navigation.h"

using namespace platform;

namespace {
constexpr float kPavementHeight = 0.25f;
constexpr float kSinkMin = 2.0f;
// With the next constant this sinks an object 2 to 4 units: a draw of 0.5 gives 2 + 2 * 0.5 = 3.
constexpr float kSinkSpread = 2.0f;
constexpr float kLiftMain = 0.1f;
constexpr float kLiftBack = 0.01f;
// The back strip's fixed steps: objects lie 5 to 131 units behind the generator.
constexpr float kBackRandomStep = 10.0f;
constexpr float kBackStep = 4.0f;
constexpr float kBackStart = 5.0f;
// Long enough for the clean-up volumes' first physics step and the end of that frame.
constexpr float kSettleTime = 0.1f;
}  // namespace

void ObstaclesGenerator::Register() {
    using G = ObstaclesGenerator;
    // Invoke names its method by a string, so the method names registered here must match the ones
    // passed to Invoke below.
    TypeRegistry::Register<G>("ObstaclesGenerator")
        .Field("Count", &G::Count)
        .Field("ZDistMax", &G::ZDistMax)
        .Field("_obstaclesPrefabs", &G::_obstaclesPrefabs)
        .Field("_translateRandomY", &G::_translateRandomY)
        .Field("_random90Degree", &G::_random90Degree)
        .Field("_lastLevel", &G::_lastLevel)
        .Field("_translateSmallY", &G::_translateSmallY)
        .Field("_spacing", &G::_spacing)
        .Field("_spacingFactor", &G::_spacingFactor)
        .Field("_delayTime", &G::_delayTime)
        .Field("_backAlgo", &G::_backAlgo)
        .Field("_usePavement", &G::_usePavement)
        .Field("_pavementMin", &G::_pavementMin)
        .Field("_pavementMax", &G::_pavementMax)
        .Method("Init", &G::Init)
        .Method("Generate", &G::Generate)
        .Method("RebuildNavigation", &G::RebuildNavigation);
}

// The object carries _lastLevel from battle to battle, which is how Init can tell that a level was
// already handled.
void ObstaclesGenerator::Awake() { World::DontDestroyOnLoad(gameObject()); }

void ObstaclesGenerator::Start() { Init(); }

void ObstaclesGenerator::Init() {
    const int level = GameModel::GetLevel();
    if (level == _lastLevel) return;
    Invoke("Generate", _delayTime);
    // Recorded when the generation is scheduled, not when it runs, so a second Init during the
    // delay, say from Start and then from ObstacleGeneratorRoot, does not schedule another one.
    _lastLevel = level;
}

void ObstaclesGenerator::Generate() {
    // Comes before the template check, so with an empty list the former obstacles still go.
    for (const Ref<GameObject>& child : gameObject()->Children()) World::Destroy(child.Get());
    if (_obstaclesPrefabs.empty()) {
        Log::Error("ObstaclesGenerator on '" + gameObject()->name +
                   "': _obstaclesPrefabs is empty, no obstacles placed");
        return;
    }
    MainStrip();
    if (_backAlgo) BackStrip();
    Invoke("RebuildNavigation", kSettleTime);
}

// The template list must not be empty, which Generate checks first. The sinking draw is made only
// while its flag is on, so changing the flag shifts the random sequence for everything placed
// afterwards.
ObstaclesGenerator::Draws ObstaclesGenerator::DrawCommon(Vec3 origin) {
    Draws d{};
    d.template_ = Random::Range(0, static_cast<int>(_obstaclesPrefabs.size()));
    d.a = Random::Value();
    d.b = Random::Value();
    d.y = origin.y;
    if (_translateRandomY) d.y -= kSinkMin + kSinkSpread * Random::Value();
    return d;
}

void ObstaclesGenerator::MainStrip() {
    for (int i = 0; i < Count; ++i) {
        const Vec3 p = transform().Position();
        Draws d = DrawCommon(p);
        if (_translateSmallY) d.y += kLiftMain * Random::Value();
        const bool onPavement = p.z > _pavementMin && p.z < _pavementMax;
        // Replaces the whole height, sinking and lift included, but only after their draws, so the
        // random sequence does not depend on this choice.
        if (_usePavement && !onPavement) d.y = kPavementHeight;
        const auto fi = static_cast<float>(i);
        // Both the even spacing and the random spread grow with i. With spacing 4 and factor 10,
        // obstacle 5 lies between 20 and 70 units along x, while obstacle 0 stays at the
        // generator's own x.
        Place(d.template_, {p.x + _spacing * fi + d.a * fi * _spacingFactor, d.y,
                            p.z + d.b * static_cast<float>(ZDistMax)});
    }
}

void ObstaclesGenerator::BackStrip() {
    for (int i = 0; i < kBackCount; ++i) {
        const Vec3 p = transform().Position();
        Draws d = DrawCommon(p);
        if (_translateSmallY) d.y += kLiftBack * Random::Value();
        const auto fi = static_cast<float>(i);
        // For the last index, 9, a draw of 1 gives 9 * 10 + 4 * 9 + 5 = 131 units back; index 0
        // lies exactly 5 back whatever the draw.
        Place(d.template_, {p.x - (d.a * fi * kBackRandomStep + kBackStep * fi + kBackStart), d.y,
                            p.z + d.b * static_cast<float>(ZDistMax)});
    }
}

void ObstaclesGenerator::Place(int templateIndex, Vec3 position) {
    const TemplateRef& prefab = _obstaclesPrefabs[static_cast<std::size_t>(templateIndex)];
    GameObject* obstacle = nullptr;
    if (prefab) {
        obstacle = Instantiate(prefab.asset, position, Quat::Identity());
    } else {
        Log::Error("ObstaclesGenerator on '" + gameObject()->name + "': entry " +
                   std::to_string(templateIndex) + " of _obstaclesPrefabs holds no template");
    }
    // The turn's draw is made whether or not the template was there, so the later positions of
    // the generation stay what they would be.
    const bool turn = _random90Degree && Random::Value() > 0.5f;
    if (!obstacle) return;
    if (turn) {
        Transform& t = obstacle->transform();
        t.SetLocalRotation(t.LocalRotation() * Quat::Euler(0, 90, 0));
    }
    obstacle->SetParent(gameObject(), true);
}

void ObstaclesGenerator::RebuildNavigation() {
    // Only a battle that walks on a mesh needs it again.
    if (NavMesh::HasMesh()) NavMesh::BuildFromScene();
}
