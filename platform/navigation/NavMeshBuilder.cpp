/*
 * Builds a one-tile Detour mesh in a fixed chain: fit a cell grid around the surfaces, rasterize
 * their top faces, cut the obstacles, erode by the agent radius, then trace regions into polygons
 * and pack them for Detour. One rcConfig carries the grid and the agent's size in cells through
 * the Recast steps, while Detour gets the agent's size in world units. Intermediate results sit in
 * unique_ptrs, so an early return frees them. A step that fails writes to `error`, which therefore
 * must not be null.
 */
#include "platform/navigation/NavMeshBuilder.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/core/Log.h"

namespace platform::nav {
namespace {

// The header repeats Recast's value so that its users need not include Recast; this stops the
// build if the two ever differ.
static_assert(kWalkableArea == RC_WALKABLE_AREA);

// The heightfield holds a pointer per cell: past this many cells a single tile costs too much
// memory and time, so the cells grow instead (a huge field gets a coarser mesh, not a stall).
constexpr long long kMaxCells = 4'000'000;

// Recast objects come from its own allocator, so they have to go back through its free functions
// rather than `delete`.
struct HeightfieldFree { void operator()(rcHeightfield* p) const { rcFreeHeightField(p); } };
struct CompactFree {
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
};
struct ContoursFree { void operator()(rcContourSet* p) const { rcFreeContourSet(p); } };
struct PolyMeshFree { void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); } };
struct DetailFree { void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); } };

struct Grid {
    float bmin[3];
    float bmax[3];
    // May be larger than the cell size in the settings, so later steps take it from here.
    float cellSize;
    int width;
    int height;
};

// Bounds of every surface's top face, with head room above for the agents.
Grid GridAround(const std::vector<Box>& surfaces, const NavMeshSettings& settings) {
    Grid g{};
    // Needs at least one surface, which BuildNavMesh checks first. The low y starts from a top
    // face, so a thick ground box does not stretch the grid downwards.
    Vec3 lo{surfaces.front().min.x, surfaces.front().max.y, surfaces.front().min.z};
    Vec3 hi = surfaces.front().max;
    for (const Box& b : surfaces) {
        lo = {std::min(lo.x, b.min.x), std::min(lo.y, b.max.y), std::min(lo.z, b.min.z)};
        hi = {std::max(hi.x, b.max.x), std::max(hi.y, b.max.y), std::max(hi.z, b.max.z)};
    }
    g.bmin[0] = lo.x;
    // Recast puts a flat face on the cell boundary above it; starting the cells 0.9 of a cell
    // below a boundary under the lowest ground keeps its mesh within a tenth of a cell of it.
    g.bmin[1] = lo.y - 5.9f * settings.cellHeight;
    g.bmin[2] = lo.z;
    g.bmax[0] = hi.x;
    g.bmax[1] = hi.y + settings.agentHeight + 1.0f;
    g.bmax[2] = hi.z;
    g.cellSize = settings.cellSize;
    rcCalcGridSize(g.bmin, g.bmax, g.cellSize, &g.width, &g.height);
    // Widened before multiplying: a grid of 100,000 x 100,000 cells would overflow an int.
    const long long cells = static_cast<long long>(g.width) * g.height;
    if (cells > kMaxCells) {
        // The cell count falls with the square of the cell size, hence the root. 16 million cells
        // give a factor of 2 x 1.01 = 2.02 and about 3.9 million cells; the extra 1% leaves room
        // for rounding of width and height.
        g.cellSize *= std::sqrt(static_cast<float>(cells) / kMaxCells) * 1.01f;
        rcCalcGridSize(g.bmin, g.bmax, g.cellSize, &g.width, &g.height);
        Log::Warning("NavMesh: the walkable ground is " + std::to_string(hi.x - lo.x) + " x " +
                     std::to_string(hi.z - lo.z) + " units; cell size raised from " +
                     std::to_string(settings.cellSize) + " to " + std::to_string(g.cellSize));
    }
    return g;
}

rcConfig ConfigFor(const Grid& g, const NavMeshSettings& s) {
    rcConfig c{};
    c.cs = g.cellSize;
    c.ch = s.cellHeight;
    c.width = g.width;
    c.height = g.height;
    rcVcopy(c.bmin, g.bmin);
    rcVcopy(c.bmax, g.bmax);
    c.walkableSlopeAngle = 45.0f;
    // Recast counts these in cells. Height and radius round up and climb rounds down, so rounding
    // does not let an agent through a tighter gap or up a higher step. A radius of 0.5 with cells
    // of 0.3 becomes 2 cells.
    c.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / c.ch));
    c.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / c.ch));
    c.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / c.cs));
    // Short edges give the crowd's corridors corners to cut instead of long slivers.
    c.maxEdgeLen = static_cast<int>(12.0f / c.cs);
    c.maxSimplificationError = 1.3f;
    // Region areas are in cells, so they cover more ground when the cells grow: 64 cells of 0.5
    // are 16 square units.
    c.minRegionArea = 8 * 8;
    c.mergeRegionArea = 20 * 20;
    // Detour polygons hold at most 6 vertices, and its tile builder refuses a larger value.
    c.maxVertsPerPoly = 6;
    c.detailSampleDist = c.cs * 6.0f;
    c.detailSampleMaxError = c.ch;
    return c;
}

void RasterizeTopFace(rcContext& ctx, const Box& b, const rcConfig& cfg, rcHeightfield& hf) {
    const float y = b.max.y;
    const float verts[12] = {b.min.x, y, b.min.z, b.min.x, y, b.max.z,
                             b.max.x, y, b.max.z, b.max.x, y, b.min.z};
    // Wound so that the face points up (Recast's walkable side).
    const int tris[6] = {0, 1, 2, 0, 2, 3};
    // Marked walkable directly: the faces are flat, so no slope test is needed.
    const unsigned char areas[2] = {RC_WALKABLE_AREA, RC_WALKABLE_AREA};
    rcRasterizeTriangles(&ctx, verts, 4, tris, areas, 2, hf, cfg.walkableClimb);
}

// Clears the floor under each obstacle, from an agent's height below it to its top, so the
// erosion that follows keeps agents a radius away from its sides.
void CutObstacles(rcContext& ctx, const std::vector<Box>& obstacles, const NavMeshSettings& s,
                  rcCompactHeightfield& chf) {
    for (const Box& b : obstacles) {
        // Reaching down by the agent's height also clears floor under a raised box. With an agent
        // 2 high, a box whose underside is at 1.5 clears floor from -0.5 up.
        const float bmin[3] = {b.min.x, b.min.y - s.agentHeight, b.min.z};
        const float bmax[3] = {b.max.x, b.max.y, b.max.z};
        rcMarkBoxArea(&ctx, bmin, bmax, RC_NULL_AREA, chf);
    }
}

// The Recast steps, from triangles to a polygon mesh with height detail.
struct PolyMeshes {
    // `detail` has one sub-mesh for each polygon of `mesh`, in the same order, so the two only
    // make sense as a pair.
    std::unique_ptr<rcPolyMesh, PolyMeshFree> mesh;
    std::unique_ptr<rcPolyMeshDetail, DetailFree> detail;
};

bool BuildPolyMeshes(const std::vector<Box>& surfaces, const std::vector<Box>& obstacles,
                     const NavMeshSettings& s, const rcConfig& cfg, PolyMeshes& out,
                     std::string* error) {
    // False turns off Recast's own logging and timers, so a failure is reported through `error`
    // alone.
    rcContext ctx(false);
    std::unique_ptr<rcHeightfield, HeightfieldFree> hf(rcAllocHeightfield());
    if (!hf || !rcCreateHeightfield(&ctx, *hf, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs,
                                    cfg.ch)) {
        *error = "out of memory for a " + std::to_string(cfg.width) + " x " +
                 std::to_string(cfg.height) + " heightfield";
        return false;
    }
    for (const Box& b : surfaces) RasterizeTopFace(ctx, b, cfg, *hf);
    // The filters compare neighbouring spans, so all surfaces are rasterized first. This one makes
    // low steps walkable again and would undo the ledge filter if it ran after it.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *hf);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *hf);

    std::unique_ptr<rcCompactHeightfield, CompactFree> chf(rcAllocCompactHeightfield());
    if (!chf ||
        !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf, *chf)) {
        *error = "could not build the compact heightfield";
        return false;
    }
    // The compact field holds its own copy of the spans, so this memory is released before the
    // later steps allocate theirs.
    hf.reset();
    CutObstacles(ctx, obstacles, s, *chf);
    // Order matters: the distance field measures the eroded area, and the regions grow from that
    // field. The border size is 0 because a single tile has no neighbours to join.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf) || !rcBuildDistanceField(&ctx, *chf) ||
        !rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) {
        *error = "could not partition the walkable area into regions";
        return false;
    }
    std::unique_ptr<rcContourSet, ContoursFree> contours(rcAllocContourSet());
    if (!contours || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen,
                                      *contours)) {
        *error = "could not trace the outlines of the walkable area";
        return false;
    }
    out.mesh.reset(rcAllocPolyMesh());
    if (!out.mesh || !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *out.mesh)) {
        *error = "could not build the polygon mesh";
        return false;
    }
    out.detail.reset(rcAllocPolyMeshDetail());
    // Samples heights from the compact field, which therefore has to live until here.
    if (!out.detail || !rcBuildPolyMeshDetail(&ctx, *out.mesh, *chf, cfg.detailSampleDist,
                                              cfg.detailSampleMaxError, *out.detail)) {
        *error = "could not build the height detail of the polygon mesh";
        return false;
    }
    return true;
}

dtNavMesh* MakeDetourMesh(const PolyMeshes& m, const rcConfig& cfg, const NavMeshSettings& s,
                          std::string* error) {
    rcPolyMesh& pm = *m.mesh;
    for (int i = 0; i < pm.npolys; ++i) {
        // Recast leaves the flags to its caller. A Detour filter needs a shared flag to let a
        // polygon through, so 0 shuts it out.
        pm.flags[i] = pm.areas[i] == RC_WALKABLE_AREA ? kWalkableFlag : 0;
    }
    dtNavMeshCreateParams p{};
    // The parameters only borrow these arrays; dtCreateNavMeshData copies them into `data`, so the
    // Recast meshes can be freed afterwards.
    p.verts = pm.verts;
    p.vertCount = pm.nverts;
    p.polys = pm.polys;
    p.polyAreas = pm.areas;
    p.polyFlags = pm.flags;
    p.polyCount = pm.npolys;
    p.nvp = pm.nvp;
    p.detailMeshes = m.detail->meshes;
    p.detailVerts = m.detail->verts;
    p.detailVertsCount = m.detail->nverts;
    p.detailTris = m.detail->tris;
    p.detailTriCount = m.detail->ntris;
    p.walkableHeight = s.agentHeight;
    p.walkableRadius = s.agentRadius;
    p.walkableClimb = s.agentMaxClimb;
    rcVcopy(p.bmin, pm.bmin);
    rcVcopy(p.bmax, pm.bmax);
    p.cs = cfg.cs;
    p.ch = cfg.ch;
    p.buildBvTree = true;

    unsigned char* data = nullptr;
    int size = 0;
    // Vertex indices are 16-bit, so a tile with too many vertices is refused here.
    if (!dtCreateNavMeshData(&p, &data, &size)) {
        *error = "the polygon mesh (" + std::to_string(pm.nverts) + " vertices, " +
                 std::to_string(pm.npolys) + " polygons) does not fit one navigation tile";
        return nullptr;
    }
    dtNavMesh* mesh = dtAllocNavMesh();
    // With DT_TILE_FREE_DATA the mesh takes over `data` once init succeeds. After a failure it
    // still belongs to this function, which frees it by hand.
    if (!mesh || dtStatusFailed(mesh->init(data, size, DT_TILE_FREE_DATA))) {
        if (mesh) dtFreeNavMesh(mesh);
        dtFree(data);
        *error = "could not set up the navigation mesh";
        return nullptr;
    }
    return mesh;
}

}  // namespace

dtNavMesh* BuildNavMesh(const std::vector<Box>& surfaces, const std::vector<Box>& obstacles,
                        const NavMeshSettings& settings, std::string* error) {
    if (surfaces.empty()) {
        *error = "no walkable ground";
        return nullptr;
    }
    const rcConfig cfg = ConfigFor(GridAround(surfaces, settings), settings);
    PolyMeshes meshes;
    if (!BuildPolyMeshes(surfaces, obstacles, settings, cfg, meshes, error)) return nullptr;
    // The Recast steps can succeed and still leave no polygons: a strip 0.8 wide erodes away for a
    // radius of 0.5. Detour would refuse the empty mesh too, but with a message about tile size.
    if (meshes.mesh->npolys == 0) {
        *error = "nothing is left to walk on: every NavMeshSurface is narrower than an agent (" +
                 std::to_string(settings.agentRadius * 2) + " units) or covered by obstacles";
        return nullptr;
    }
    return MakeDetourMesh(meshes, cfg, settings, error);
}

}  // namespace platform::nav
