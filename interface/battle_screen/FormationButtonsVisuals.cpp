/*
 * Builds the deploy grid and links its slots to the army. A delayed CreateButtons spawns a central
 * block and two side groups as children of this object and keeps them in Buttons. A tapped slot
 * comes back through OnPressButton, which hands it to the CharacterManager. Hiding acts on the
 * root, while restarting acts on the single slots.
 */
#include "interface/battle_screen/FormationButtonsVisuals.h"

#include <array>
#include <stdexcept>
#include <string>
#include <utility>

#include "battle/CharacterManager.h"
#include "battle/ResourceSpawner.h"
#include "interface/battle_screen/FormationButton.h"
#include "platform/core/TypeRegistry.h"

using namespace platform;

namespace {

// The slots beside the central block, in creation order.
constexpr std::array<std::pair<int, int>, 12> kSideSlots{{
    {3, -2}, {3, -1}, {3, 0}, {3, 1}, {4, -1}, {4, 0},
    {-4, -2}, {-4, -1}, {-4, 0}, {-4, 1}, {-5, -1}, {-5, 0},
}};

// The grid appears a moment after the scene, once the battlefield around it stands.
constexpr float kCreateDelay = 0.15f;

}  // namespace

void FormationButtonsVisuals::Register() {
    using F = FormationButtonsVisuals;
    TypeRegistry::Register<FormationButtonsVisuals>("FormationButtonsVisuals")
        .Field("_characterManager", &F::_characterManager)
        .Method("CreateButtons", &F::CreateButtons)
        .Method("HideButtons", &F::HideButtons)
        .Method("RestartButtons", &F::RestartButtons);
}

void FormationButtonsVisuals::Start() { Invoke("CreateButtons", kCreateDelay); }

void FormationButtonsVisuals::CreateButtons() {
    Instance = this;
    Buttons = {};
    // Integer division: 7 columns give 3, so x runs from -3 to 2, which is six columns, not seven.
    // With 6 rows z also runs from -3 to 2. That makes 36 slots, and the 12 side slots bring the
    // grid to 48.
    const int halfColumns = _columns / 2;
    const int halfRows = _rows / 2;
    for (int x = -halfColumns; x < halfColumns; ++x) {
        for (int z = -halfRows; z < halfRows; ++z) CreateButton(x, z);
    }
    for (auto [x, z] : kSideSlots) CreateButton(x, z);
}

// Slots follow the world axes from the root's position; the root's rotation plays no part.
void FormationButtonsVisuals::CreateButton(int x, int z) {
    // Grid steps become world units through _spacing: with 4, column -3 lies 12 units below the
    // root's x, and side column 4 lies 16 above it. The height is the root's own.
    const Vec3 p = transform().Position();
    const Vec3 at{p.x + static_cast<float>(x * _spacing), p.y,
                  p.z + static_cast<float>(z * _spacing)};
    GameObject* slot = ResourceSpawner::Spawn(kSlotTemplate, at, Quat::Identity());
    auto* button = slot->GetComponent<FormationButton>();
    if (!button) {
        throw std::runtime_error(std::string("FormationButtonsVisuals: the template '") +
                                 kSlotTemplate + "' has no FormationButton component");
    }
    button->Init(x, z);
    Buttons.push_back(slot);
    slot->SetParent(gameObject(), true);
}

void FormationButtonsVisuals::OnPressButton(GameObject& slot) {
    CharacterManager* army = _characterManager.Get();
    if (!army) throw std::runtime_error("FormationButtonsVisuals: no _characterManager set");
    army->SpawnCharacter(slot);
}

void FormationButtonsVisuals::HideButtons() { gameObject()->SetActive(false); }

void FormationButtonsVisuals::RestartButtons() {
    // Sets only each slot's own active state; the root that HideButtons turned off is not touched.
    // References whose slot is gone are skipped.
    for (const Ref<GameObject>& slot : Buttons) {
        if (GameObject* s = slot.Get()) s->SetActive(true);
    }
}
