/*
 * Draws one look name from the list in Start and assigns it to the figure. An empty list is
 * reported first, since there would be no element to pick; a missing figure is passed over
 * silently.
 */
#include "interface/decorations/SetRandomMesh.h"

#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/TypeRegistry.h"
#include "platform/render/Render.h"

using namespace platform;

void SetRandomMesh::Register() {
    TypeRegistry::Register<SetRandomMesh>("SetRandomMesh")
        .Field("_meshFilter", &SetRandomMesh::_meshFilter)
        .Field("_meshes", &SetRandomMesh::_meshes);
}

void SetRandomMesh::Start() {
    if (_meshes.empty()) {
        Log::Error("SetRandomMesh on '" + name() + "': _meshes is empty; the look stays");
        return;
    }
    const std::string& look = _meshes[Random::Range(0, static_cast<int>(_meshes.size()))];
    if (StickFigure* figure = _meshFilter.Get()) figure->look = look;
}
