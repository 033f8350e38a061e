/*
 * Keeps Index and the figure's look in step. Start either draws a random look or, with the draw
 * turned off, works out Index from the look already worn. SetSkinnedMesh takes a number from
 * outside, and both it and the random draw go through ApplyMesh.
 */
#include "interface/decorations/SetRandomSkinnedMesh.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/TypeRegistry.h"
#include "platform/render/Render.h"

using namespace platform;

void SetRandomSkinnedMesh::Register() {
    TypeRegistry::Register<SetRandomSkinnedMesh>("SetRandomSkinnedMesh")
        .Field("Index", &SetRandomSkinnedMesh::Index)
        .Field("_meshFilter", &SetRandomSkinnedMesh::_meshFilter)
        .Field("_meshes", &SetRandomSkinnedMesh::_meshes)
        .Field("_setRandomOnStart", &SetRandomSkinnedMesh::_setRandomOnStart)
        .Method("SetSkinnedMesh", &SetRandomSkinnedMesh::SetSkinnedMesh);
}

void SetRandomSkinnedMesh::Start() {
    if (_meshes.empty()) {
        Log::Error("SetRandomSkinnedMesh on '" + name() +
                   "': _meshes is empty; the figure keeps its look");
        return;
    }
    if (_setRandomOnStart) {
        Index = Random::Range(0, static_cast<int>(_meshes.size()));
        ApplyMesh();
        return;
    }
    // Index names the look in use: the one the figure wears, when the list holds it (a body
    // told its unit's look before it started wears that one already).
    if (const StickFigure* figure = _meshFilter.Get()) {
        // With looks a, b, c and a figure wearing c, Index becomes 2; among duplicates the first
        // place wins. A look not in the list leaves Index as it was.
        const auto it = std::find(_meshes.begin(), _meshes.end(), figure->look);
        if (it != _meshes.end()) Index = static_cast<int>(it - _meshes.begin());
    }
}

void SetRandomSkinnedMesh::SetSkinnedMesh(int index) {
    Index = index;
    ApplyMesh();
}

void SetRandomSkinnedMesh::ApplyMesh() {
    // The figure is tested before the range because the error message reads its current look.
    StickFigure* figure = _meshFilter.Get();
    if (!figure) return;
    if (Index < 0 || Index >= static_cast<int>(_meshes.size())) {
        Log::Error("SetRandomSkinnedMesh on '" + name() + "': no look " + std::to_string(Index) +
                   " in _meshes (it holds " + std::to_string(_meshes.size()) +
                   "); the figure keeps '" + figure->look + "'");
        return;
    }
    figure->look = _meshes[Index];
}
