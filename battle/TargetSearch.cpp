#include "battle/TargetSearch.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <utility>

#include "platform/core/Time.h"

using namespace platform;

namespace {

// About two entries per cell: few cells to walk, few entries per cell to measure.
constexpr float kEntriesPerCell = 2.0f;
// Units stand about a body width apart; finer cells only add empty ones.
constexpr float kMinCellSize = 1.0f;

// Cell borders are computed in floats; widening the bounds by a little keeps an entry that
// sits right on a border from being missed.
float Slack(Vec3 from, float extent) {
    return 1e-4f * (1.0f + std::fabs(from.x) + std::fabs(from.z) + extent);
}

bool Finite(Vec3 p) { return std::isfinite(p.x) && std::isfinite(p.z); }

}  // namespace

TargetSearch& TargetSearch::Of(const List& list) {
    static std::vector<std::pair<const List*, std::unique_ptr<TargetSearch>>> searches;
    TargetSearch* search = nullptr;
    for (auto& [owner, s] : searches) {
        if (owner == &list) search = s.get();
    }
    if (!search) {
        searches.emplace_back(&list, std::make_unique<TargetSearch>());
        search = searches.back().second.get();
    }
    if (!search->IsCurrentFor(list)) search->Rebuild(list);
    return *search;
}

// The lists only ever grow at the end and lose single entries, so a list of the same size
// with the same last entry, in the same frame, is the list the grid was built from.
bool TargetSearch::IsCurrentFor(const List& list) const {
    return _frame == Time::FrameCount() && _listData == list.data() &&
           _listSize == list.size() && (list.empty() || list.back() == _listLast);
}

void TargetSearch::Rebuild(const List& list) {
    _frame = Time::FrameCount();
    _listData = list.data();
    _listSize = list.size();
    _listLast = list.empty() ? Ref<GameObject>() : list.back();

    _scratch.clear();
    float maxX = 0, maxZ = 0;
    bool any = false;
    for (std::size_t i = 0; i < list.size(); ++i) {
        GameObject* o = list[i].Get();
        if (!o) continue;
        const Vec3 p = o->transform().Position();
        _scratch.push_back(Entry{p, static_cast<std::uint32_t>(i), list[i]});
        if (!Finite(p)) continue;
        if (!any) {
            _minX = maxX = p.x;
            _minZ = maxZ = p.z;
            any = true;
        }
        _minX = std::min(_minX, p.x);
        _minZ = std::min(_minZ, p.z);
        maxX = std::max(maxX, p.x);
        maxZ = std::max(maxZ, p.z);
    }
    if (!any) _minX = maxX = _minZ = maxZ = 0;
    _maxX = maxX;
    _maxZ = maxZ;

    const std::size_t n = _scratch.size();
    const float width = maxX - _minX, depth = maxZ - _minZ;
    const float cells = std::max(1.0f, static_cast<float>(n) / kEntriesPerCell);
    _cellSize = std::max(kMinCellSize, std::sqrt(std::max(width * depth, 1.0f) / cells));
    auto count = [&](float extent) { return static_cast<std::size_t>(extent / _cellSize) + 1; };
    // A long thin battlefield would otherwise get a cell per metre along its length.
    while (count(width) * count(depth) > 4 * n + 16) _cellSize *= 2;
    _cellsX = static_cast<int>(count(width));
    _cellsZ = static_cast<int>(count(depth));

    // Counting sort by cell; stable, so each cell keeps its entries in list order.
    const std::size_t cellCount = static_cast<std::size_t>(_cellsX) * _cellsZ;
    _cellStart.assign(cellCount + 1, 0);
    _cellOf.resize(n);
    for (std::size_t k = 0; k < n; ++k) {
        const Vec3 p = _scratch[k].position;
        _cellOf[k] = static_cast<std::uint32_t>(CellZ(p.z) * _cellsX + CellX(p.x));
        ++_cellStart[_cellOf[k] + 1];
    }
    for (std::size_t c = 0; c < cellCount; ++c) _cellStart[c + 1] += _cellStart[c];
    _entries.resize(n);
    _fill.assign(_cellStart.begin(), _cellStart.end() - 1);
    for (std::size_t k = 0; k < n; ++k) _entries[_fill[_cellOf[k]]++] = _scratch[k];
}

int TargetSearch::CellX(float x) const {
    const float f = (x - _minX) / _cellSize;
    if (!(f > 0)) return 0;  // also not-a-number
    if (f >= static_cast<float>(_cellsX - 1)) return _cellsX - 1;
    return static_cast<int>(f);
}

int TargetSearch::CellZ(float z) const {
    const float f = (z - _minZ) / _cellSize;
    if (!(f > 0)) return 0;
    if (f >= static_cast<float>(_cellsZ - 1)) return _cellsZ - 1;
    return static_cast<int>(f);
}

void TargetSearch::VisitCell(int cx, int cz, Vec3 from, Choice& best) const {
    const std::size_t cell = static_cast<std::size_t>(cz) * _cellsX + cx;
    for (std::uint32_t k = _cellStart[cell]; k < _cellStart[cell + 1]; ++k) {
        const Entry& e = _entries[k];
        const float d = Vec3::Distance(from, e.position);
        const int index = static_cast<int>(e.index);
        const bool better =
            best.index < 0 ? d < best.distance
                           : d < best.distance || (d == best.distance && index < best.index);
        if (better && e.object.Get()) best = Choice{index, d};
    }
}

TargetSearch::Choice TargetSearch::Nearest(Vec3 from) const {
    Choice best{-1, std::numeric_limits<float>::infinity()};
    if (_entries.empty()) return Choice{};
    const int cx = CellX(from.x), cz = CellZ(from.z);
    const int maxRing = std::max({cx, _cellsX - 1 - cx, cz, _cellsZ - 1 - cz});
    for (int r = 0; r <= maxRing; ++r) {
        if (r > 0 && best.index >= 0) {
            // Everything from this ring outwards lies beyond one of the four sides of the
            // square of cells already walked (only sides that have cells beyond them count).
            float bound = std::numeric_limits<float>::infinity();
            if (cx - r >= 0) bound = std::min(bound, from.x - (_minX + (cx - r + 1) * _cellSize));
            if (cx + r < _cellsX) bound = std::min(bound, _minX + (cx + r) * _cellSize - from.x);
            if (cz - r >= 0) bound = std::min(bound, from.z - (_minZ + (cz - r + 1) * _cellSize));
            if (cz + r < _cellsZ) bound = std::min(bound, _minZ + (cz + r) * _cellSize - from.z);
            if (bound - Slack(from, r * _cellSize) > best.distance) break;
        }
        if (r == 0) {
            VisitCell(cx, cz, from, best);
            continue;
        }
        const int x0 = std::max(0, cx - r), x1 = std::min(_cellsX - 1, cx + r);
        if (cz - r >= 0) {
            for (int x = x0; x <= x1; ++x) VisitCell(x, cz - r, from, best);
        }
        if (cz + r < _cellsZ) {
            for (int x = x0; x <= x1; ++x) VisitCell(x, cz + r, from, best);
        }
        const int z0 = std::max(0, cz - r + 1), z1 = std::min(_cellsZ - 1, cz + r - 1);
        if (cx - r >= 0) {
            for (int z = z0; z <= z1; ++z) VisitCell(cx - r, z, from, best);
        }
        if (cx + r < _cellsX) {
            for (int z = z0; z <= z1; ++z) VisitCell(cx + r, z, from, best);
        }
    }
    return best.index >= 0 ? best : Choice{};
}

TargetSearch::Choice TargetSearch::FirstWithin(Vec3 from, float radius) const {
    Choice first;
    if (_entries.empty()) return first;
    const float reach = radius + Slack(from, radius);
    if (from.x + reach < _minX || from.x - reach > _maxX || from.z + reach < _minZ ||
        from.z - reach > _maxZ) {
        return first;
    }
    const int x0 = CellX(from.x - reach), x1 = CellX(from.x + reach);
    const int z0 = CellZ(from.z - reach), z1 = CellZ(from.z + reach);
    for (int z = z0; z <= z1; ++z) {
        for (int x = x0; x <= x1; ++x) {
            const std::size_t cell = static_cast<std::size_t>(z) * _cellsX + x;
            for (std::uint32_t k = _cellStart[cell]; k < _cellStart[cell + 1]; ++k) {
                const Entry& e = _entries[k];
                const int index = static_cast<int>(e.index);
                if (first.index >= 0 && index >= first.index) break;  // cells are in list order
                const float d = Vec3::Distance(from, e.position);
                if (d <= radius && e.object.Get()) first = Choice{index, d};
            }
        }
    }
    return first;
}

TargetSearch::Choice TargetSearch::Choose(Vec3 from, const GameObject* current,
                                          float keepWithin) const {
    if (current && Vec3::Distance(from, current->transform().Position()) <= keepWithin) {
        return Choice{};
    }
    if (Choice first = FirstWithin(from, keepWithin); first.index >= 0) return first;
    return Nearest(from);
}
