/*
 * Chooses an entry of the material list, by chance in Start or by number through SetMaterial, and
 * paints the listed figures with it. Both ways store the choice in Index and then share
 * ApplyMaterial.
 */
#include "interface/decorations/SetRandomMaterial.h"

#include <string>

#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/TypeRegistry.h"
#include "platform/render/Render.h"

using namespace platform;

void SetRandomMaterial::Register() {
    TypeRegistry::Register<SetRandomMaterial>("SetRandomMaterial")
        .Field("Index", &SetRandomMaterial::Index)
        .Field("_meshRenderers", &SetRandomMaterial::_meshRenderers)
        .Field("_materialsToSet", &SetRandomMaterial::_materialsToSet)
        .Field("_setRandomOnStart", &SetRandomMaterial::_setRandomOnStart)
        .Method("SetMaterial", &SetRandomMaterial::SetMaterial);
}

void SetRandomMaterial::Start() {
    // With the random pick off, Start paints nothing and Index keeps its value. With it on, Start
    // replaces whatever SetMaterial chose earlier.
    if (!_setRandomOnStart) return;
    if (_materialsToSet.empty()) {
        Log::Error("SetRandomMaterial on '" + name() +
                   "': _materialsToSet is empty; the figures keep their paint");
        return;
    }
    Index = Random::Range(0, static_cast<int>(_materialsToSet.size()));
    ApplyMaterial();
}

void SetRandomMaterial::SetMaterial(int index) {
    Index = index;
    ApplyMaterial();
}

void SetRandomMaterial::ApplyMaterial() {
    // Index is public and can come from another component's list, so it is checked on each use; a
    // refused number stays in Index.
    if (Index < 0 || Index >= static_cast<int>(_materialsToSet.size())) {
        // A body whose list is shorter than its unit's, for one: it keeps its own paint.
        Log::Error("SetRandomMaterial on '" + name() + "': no material " + std::to_string(Index) +
                   " in _materialsToSet (it holds " + std::to_string(_materialsToSet.size()) +
                   ")");
        return;
    }
    // Figures that are gone are skipped; the others share the same material.
    for (const auto& renderer : _meshRenderers) {
        if (StickFigure* figure = renderer.Get()) figure->material = _materialsToSet[Index];
    }
}
