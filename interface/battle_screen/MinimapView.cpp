/*
 * Draws the battlefield from above by polling the world each frame: LateUpdate looks up objects by
 * tag, PanelPoint turns their positions into panel fractions, and Place puts a picture there. The
 * pictures come from the pool _marks, which grows but never shrinks. _used counts the entries at
 * its front that belong to the current frame: LateUpdate resets it, Place advances it, and the
 * entries beyond it are switched off at the end.
 */
#include "interface/battle_screen/MinimapView.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "battle/GameModel.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/World.h"
#include "platform/ui/UI.h"

using namespace platform;

namespace {

// Castles first, so that the units standing at them are drawn over them.
constexpr const char* kPlayerCastleTag = "Player Castle";
constexpr const char* kEnemyCastleTag = "Enemy Castle";
constexpr const char* kPlayerTag = "Knight";
constexpr const char* kEnemyTag = "Enemy";
constexpr const char* kThirdSideTag = "Army";

// With both anchors on one point nothing stretches, so sizeDelta is the picture's whole size and
// the picture is centred on that fraction of the panel, however large the panel is.
void Anchor(GameObject& object, Vec2 at, Vec2 size) {
    if (auto* rect = object.GetComponent<UIRect>()) {
        rect->anchorMin = rect->anchorMax = at;
        rect->pivot = {0.5f, 0.5f};
        rect->anchoredPosition = {0, 0};
        rect->sizeDelta = size;
    }
}

}  // namespace

void MinimapView::Register() {
    TypeRegistry::Register<MinimapView>("MinimapView")
        .Field("_worldMin", &MinimapView::_worldMin)
        .Field("_worldMax", &MinimapView::_worldMax)
        .Field("_fieldColor", &MinimapView::_fieldColor)
        .Field("_playerColor", &MinimapView::_playerColor)
        .Field("_enemyColor", &MinimapView::_enemyColor)
        .Field("_thirdSideColor", &MinimapView::_thirdSideColor)
        .Field("_playerColors", &MinimapView::_playerColors)
        .Field("_unitSize", &MinimapView::_unitSize)
        .Field("_castleSize", &MinimapView::_castleSize);
}

// The field fills the panel inside a thin frame.
void MinimapView::Start() {
    const int chosen = GameModel::GetPlayerColor();
    if (chosen >= 0 && static_cast<std::size_t>(chosen) < _playerColors.size()) {
        _playerColor = _playerColors[static_cast<std::size_t>(chosen)];
    }
    GameObject* field = MakePicture("Field");
    if (auto* rect = field->GetComponent<UIRect>()) {
        // Anchored to opposite corners, the field follows the panel's size; the negative sizeDelta
        // makes it 4 units smaller each way, which leaves the frame visible.
        rect->anchorMin = {0, 0};
        rect->anchorMax = {1, 1};
        rect->sizeDelta = {-4, -4};
    }
    field->GetComponent<Image>()->color = _fieldColor;
    _field = field;
}

void MinimapView::LateUpdate() {
    _used = 0;
    PlaceAll(kPlayerCastleTag, _playerColor, _castleSize);
    PlaceAll(kEnemyCastleTag, _enemyColor, _castleSize);
    PlaceAll(kPlayerTag, _playerColor, _unitSize);
    PlaceAll(kEnemyTag, _enemyColor, _unitSize);
    PlaceAll(kThirdSideTag, _thirdSideColor, _unitSize);
    // If the last frame used 10 marks and this one 7, entries 7 to 9 are hidden here and lose
    // their tag, but stay in the pool for later frames.
    for (std::size_t i = _used; i < _marks.size(); ++i) {
        if (GameObject* mark = _marks[i].object.Get()) mark->SetActive(false);
        _marks[i].tag = nullptr;
    }
}

// The y of both bounds holds world z. With the default bounds, a point at x 50, z -30 gives u =
// 150 / 200 = 0.75 and v = 30 / 120 = 0.25. Bounds with no extent along an axis put everything in
// the middle of it instead of dividing by zero.
Vec2 MinimapView::PanelPoint(Vec3 world) const {
    const float width = _worldMax.x - _worldMin.x;
    const float depth = _worldMax.y - _worldMin.y;
    const float u = width != 0 ? (world.x - _worldMin.x) / width : 0.5f;
    const float v = depth != 0 ? (world.z - _worldMin.y) / depth : 0.5f;
    return {std::clamp(u, 0.0f, 1.0f), std::clamp(v, 0.0f, 1.0f)};
}

int MinimapView::ShownCount(const char* tag) const {
    int count = 0;
    for (std::size_t i = 0; i < _used && i < _marks.size(); ++i) {
        // Compared by content, since the caller's string need not be the same pointer as the tag
        // constant stored in the mark.
        if (_marks[i].tag && std::strcmp(_marks[i].tag, tag) == 0) ++count;
    }
    return count;
}

void MinimapView::PlaceAll(const char* tag, Color color, float size) {
    for (GameObject* object : World::FindGameObjectsWithTag(tag)) {
        Place(object->transform().Position(), tag, color, size);
    }
}

void MinimapView::Place(Vec3 world, const char* tag, Color color, float size) {
    // The pool grows by one only when all its entries are taken this frame, so the index below is
    // always in range.
    if (_used == _marks.size()) _marks.push_back({MakePicture("Mark"), nullptr});
    Mark& mark = _marks[_used++];
    GameObject* object = mark.object.Get();
    // A pooled picture may be gone by now; a new one then takes over the same entry.
    if (!object) {
        object = MakePicture("Mark");
        mark.object = object;
    }
    // Everything is set again because a reused entry may have stood for another side, or for a
    // castle, in the frame before.
    mark.tag = tag;
    object->SetActive(true);
    Anchor(*object, PanelPoint(world), {size, size});
    object->GetComponent<Image>()->color = color;
}

GameObject* MinimapView::MakePicture(const char* name) {
    GameObject* object = World::CreateObject(name);
    object->SetParent(gameObject(), false);
    object->AddComponent<UIRect>();
    // The pictures are only for show and must not catch taps on the panel.
    object->AddComponent<Image>()->raycastTarget = false;
    return object;
}
