#pragma once
// Nearest-unit search over one list of scene objects (a side's hostile list, the cover list)
// with the units' choice rule: the nearest live entry wins, equal distances go to the entry
// earlier in the list, and a current choice that is still within reach is kept.
//
// The answer is the one a pass over the list in order would give, but a battle has up to two
// thousand units deciding every 0.444 s, and a pass per decision grows with the square of the
// army. So the entries are bucketed in a uniform grid over the ground (x, z), rebuilt at most
// once per frame per list, and a search walks rings of cells outwards from the unit, stopping
// once a ring cannot hold anything nearer than the best found. Cells keep their entries in
// list order, and ties are broken on the list index, so the result is the same entry.
//
// Positions are those at the first search of a frame: the navigation crowd moves the units
// before any update runs, so that is where they stand for the whole frame.
#include <cstdint>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

class TargetSearch {
public:
    using List = std::vector<platform::Ref<platform::GameObject>>;

    struct Choice {
        int index = -1;       // entry of the list to take; -1 keeps the current choice
        float distance = 0;   // its distance from the searcher
    };

    // The search over `list`, brought up to date with the list when the frame or the list has
    // changed since it was last used. One search per list object, kept for the process.
    static TargetSearch& Of(const List& list);

    // What a pass over the list in order would choose for a searcher at `from` whose current
    // choice is `current` (null for none): for each live entry nearer than every entry before
    // it, the current choice is kept while it is within `keepWithin`, else the entry replaces
    // it. So: nothing changes while the current choice is within reach; otherwise the first
    // entry within reach, or failing that the nearest one (the earliest of equals).
    Choice Choose(platform::Vec3 from, const platform::GameObject* current,
                  float keepWithin) const;

    // The live entry nearest to `from`, the earliest in the list among equal distances.
    Choice Nearest(platform::Vec3 from) const;
    // The earliest live entry in the list within `radius` of `from` (distance at most radius).
    Choice FirstWithin(platform::Vec3 from, float radius) const;

    // Rebuilds the grid from the list as it stands now.
    void Rebuild(const List& list);
    // The grid was built from this list in this frame and the list has not changed since.
    bool IsCurrentFor(const List& list) const;

    std::size_t EntryCount() const { return _entries.size(); }
    int CellsX() const { return _cellsX; }
    int CellsZ() const { return _cellsZ; }

private:
    struct Entry {
        platform::Vec3 position;
        std::uint32_t index;  // in the list
        platform::Ref<platform::GameObject> object;
    };

    int CellX(float x) const;
    int CellZ(float z) const;
    // Looks at the entries of one cell, keeping the nearest (then earliest) in `best`.
    void VisitCell(int cx, int cz, platform::Vec3 from, Choice& best) const;

    std::vector<Entry> _entries;          // live entries, grouped by cell, in list order within
    std::vector<std::uint32_t> _cellStart;  // _entries of cell c: [_cellStart[c], _cellStart[c+1])
    // Scratch of Rebuild, kept so that rebuilding does not allocate once the lists are grown.
    std::vector<std::uint32_t> _cellOf;
    std::vector<std::uint32_t> _fill;
    std::vector<Entry> _scratch;
    float _minX = 0, _minZ = 0, _maxX = 0, _maxZ = 0;
    float _cellSize = 1;
    int _cellsX = 0, _cellsZ = 0;

    // What the grid was built from.
    std::int64_t _frame = -1;
    const void* _listData = nullptr;
    std::size_t _listSize = 0;
    platform::Ref<platform::GameObject> _listLast;
};
