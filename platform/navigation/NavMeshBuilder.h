#pragma once
// Turns walkable boxes and obstacle boxes into Detour navigation mesh data. Private to the
// navigation service (Navigation.cpp): game code never sees Recast or Detour.
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/navigation/Navigation.h"

class dtNavMesh;

namespace platform::nav {

// A world-space axis-aligned box.
struct Box {
    Vec3 min;
    Vec3 max;
};

// Builds one tile covering every surface's top face, with the obstacles cut out and the
// walkable area shrunk by the agent radius. Returns null and fills `error` when the build
// fails (nothing left to walk on, or a Recast step failed). The caller owns the mesh and frees
// it with dtFreeNavMesh.
dtNavMesh* BuildNavMesh(const std::vector<Box>& surfaces, const std::vector<Box>& obstacles,
                        const NavMeshSettings& settings, std::string* error);

// Area of every walkable polygon and the flag that the query filters let through.
constexpr unsigned char kWalkableArea = 63;  // RC_WALKABLE_AREA
constexpr unsigned short kWalkableFlag = 1;

}  // namespace platform::nav
