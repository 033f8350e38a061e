/*
 * Turns taps on unit buttons and grid slots into deployed units, gold changes and interface
 * updates. A button tap only stores an index and raises an event; the later slot tap reads that
 * index, checks the gold and places the unit. Both this direct path and the queued path draw on
 * the shared GameModel::Gold and look entries up through TroopAt, which throws on a bad index.
 * Start has to run first, because it finds the interface objects by name, empties the queue and
 * publishes Instance, through which the slider component at the end polls the build progress.
 */
#include "battle/CharacterManager.h"

#include <algorithm>
#include <stdexcept>

#include "battle/BattleServices.h"
#include "battle/GameModel.h"
#include "battle/LocationInfo.h"
#include "battle/Manager.h"
#include "battle/UnitsRegistry.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/data/Resources.h"
#include "platform/physics/Physics.h"
#include "platform/ui/UI.h"

using namespace platform;

namespace {

constexpr float kGoldWarningSeconds = 2.0f;
constexpr float kAddedGoldSeconds = 0.7f;
// Deployed units vary a little in size, so a line of them does not look cloned.
constexpr float kMinSizeFactor = 0.9f;
// Scaled by a random value from 0 to 1 and added to the minimum, so sizes run from 0.9 to 1.1; a
// roll of 0.5 gives 0.9 + 0.2 * 0.5 = 1.0, the template's own size.
constexpr float kSizeFactorRange = 0.2f;
// Deployed units face the enemy side of the field.
constexpr float kDeployedYaw = 90.0f;
constexpr Color kSelectionModeOn{1, 0, 0, 1};
constexpr Color kSelectionModeOff{1, 1, 1, 1};

// An interface object by name. Panels that the scene keeps hidden until they are needed are
// found too (the world's own lookup sees only active objects).
GameObject* FindNamed(std::string_view name) {
    // An active object wins over a hidden one of the same name; the walk through the whole scene
    // happens only when this lookup finds nothing.
    if (GameObject* active = World::Find(name)) return active;
    for (GameObject* root : World::Roots()) {
        if (root->name == name) return root;
        if (GameObject* found = root->FindDescendant(name)) return found;
    }
    return nullptr;
}

// A Text on the object itself is preferred and the children are only the fallback. The result can
// be null, so callers test it before writing.
Text* TextOf(GameObject& object) {
    if (auto* own = object.GetComponent<Text>()) return own;
    return object.GetComponentInChildren<Text>(true);
}

// Accepts null, so callers can pass the result of ObjectOf or of a reference directly, even when
// the scene lacks that object.
void Tint(GameObject* object, Color color) {
    if (!object) return;
    if (auto* image = object->GetComponent<Image>()) image->color = color;
}

GameObject* ObjectOf(const Ref<Button>& button) {
    Button* b = button.Get();
    return b ? b->gameObject() : nullptr;
}

// While the deploy interface is away (the first battle's hints hide it as the player learns to
// move the camera) the slots take no taps: a drag that starts on the grid must not buy a unit
// the player never chose.
bool DeployInterfaceHidden() {
    // A scene without this panel counts as not hidden, so deploying stays possible there.
    const GameObject* panel = FindNamed("Deploy panel");
    return panel && !panel->ActiveInHierarchy();
}

void ShowOutline(const Ref<Button>& button, bool shown) {
    GameObject* object = ObjectOf(button);
    if (auto* outline = object ? object->GetComponent<Outline>() : nullptr) {
        outline->SetEnabled(shown);
    }
}

}  // namespace

void CharacterManager::Register() {
    using C = CharacterManager;
    // Members are registered under these strings, so renaming one in C++ does not rename it for
    // whatever refers to it by string; keep the two in step.
    TypeRegistry::Register<CharacterManager>("CharacterManager")
        .Field("troops", &C::troops)
        .Field("newUnitEffect", &C::newUnitEffect)
        .Field("cursorTexture", &C::cursorTexture)
        .Field("cursorTexture1", &C::cursorTexture1)
        .Field("highlightSelectedButton", &C::highlightSelectedButton)
        .Method("OnSelectUnit", &C::OnSelectUnit)
        .Method("UpdateButtonColors", &C::UpdateButtonColors)
        .Method("selectCharacters", &C::selectCharacters)
        .Method("OnUnitSelectInvoke", &C::OnUnitSelectInvoke)
        .Method("placeBomb", &C::placeBomb)
        .Method("selectUnit", &C::selectUnit)
        .Method("AddCharacterToBuildQueue", &C::AddCharacterToBuildQueue);
}

// ---- Start-up -----------------------------------------------------------------------------

void CharacterManager::Awake() {
    _charactersRoot = World::CreateObject("Characters");
    characterSelectionButton = FindNamed("Character selection button");
}

void CharacterManager::Start() {
    GameModel::SetPlayerDefend();
    // Set here and not in Awake, so components that update earlier must cope with an empty
    // Instance, as CharacterBuildSliderProgress does.
    Instance = this;
    // Objects later in the scene file are not in play yet when this one is created.
    if (!characterSelectionButton) {
        characterSelectionButton = FindNamed("Character selection button");
    }
    buildQueue.clear();
    characterBuildSliders.clear();
    characterButtonStatsList.clear();
    // Goes together with the emptied queue: AddCharacterToBuildQueue starts a build only from the
    // idle state.
    _buildAction = &CharacterManager::BuildIdle;
    BattleServices::Call(BattleServices::setPointerPicture, cursorTexture, Vec2{0, 0});
    characterButtons = FindNamed("Character buttons");
    goldText = FindNamed("gold text");
    _addedGoldText = FindNamed("added gold text");
    goldWarning = FindNamed("gold warning");
    // Must start hidden, because GoldWarningRoutine takes a visible warning as one already running
    // and returns without starting its timer.
    if (goldWarning) goldWarning->SetActive(false);
    bombLoadingBar = FindNamed("Loading bar");
    bombButton = FindNamed("Bomb button");
    bombRangeIndicator = FindNamed("Bomb range");
    bombArmed = false;
    _selectedUnit = 0;
    // Raised after the selection is back at 0, so listeners that read SelectedUnit see the reset
    // value.
    UnitSelectAction.Raise();
}

// ---- Troop entries ------------------------------------------------------------------------

Troop& CharacterManager::TroopAt(int index) const {
    const int count = static_cast<int>(troops.size());
    // One test covers a negative index, an index past the end and an entry whose reference no
    // longer resolves. With three entries, index 3 throws just as -1 does, so callers can use the
    // returned reference without a null check.
    Troop* troop = index >= 0 && index < count ? troops[index].Get() : nullptr;
    if (!troop) {
        throw std::out_of_range("CharacterManager on '" + name() + "': no troop entry " +
                                std::to_string(index) + " (troops lists " +
                                std::to_string(count) + ")");
    }
    return *troop;
}

int CharacterManager::OfferedTroopCount() const {
    const int entries = static_cast<int>(troops.size());
    if (!GameModel::LocationInfo) return entries;
    // Clamping keeps the per-troop loops inside the list: a location offering 9 units in a scene
    // with 6 entries gives 6, and a negative count gives 0. Without location data every entry is
    // offered.
    return std::clamp(GameModel::LocationInfo->AvailableUnitCount, 0, entries);
}

void CharacterManager::OnSelectUnit(int index) {
    // The index is stored as given; one without an entry shows up later, as the exception from
    // TroopAt when the price is read or a slot is tapped.
    _selectedUnit = index;
    UnitSelectAction.Raise();
}

void CharacterManager::OnUnitSelectInvoke() { UnitSelectAction.Raise(); }

int CharacterManager::GetUnitPrice(int index) const { return TroopAt(index).troopCosts; }

// ---- Deploy -------------------------------------------------------------------------------

bool CharacterManager::UsesCyberReadySound(int troopIndex) {
    // These are positions in the troops list, so reordering the entries changes which units get
    // this sound. Index 15 is not among them and gets the soldier sound.
    return troopIndex == 12 || troopIndex == 13 || troopIndex == 14 || troopIndex == 16 ||
           troopIndex == 17;
}

// Everything that can refuse the tap comes before the payment: game state, troop entry, gold, unit
// table and template. Gold is taken and the slot hidden only once the unit exists and is
// registered, so an exception before that leaves both as they were.
void CharacterManager::SpawnCharacter(GameObject& slot) {
    if (Manager::gameOver || DeployInterfaceHidden()) return;
    const Troop& troop = TroopAt(_selectedUnit);
    const int price = troop.troopCosts;
    Log::Info(" troops[selectedUnit].troopCosts  = " + std::to_string(price) +
              ",  GameModel.Gold= " + std::to_string(GameModel::Gold));
    // Gold equal to the price is enough: 5 gold buys a unit costing 5 and leaves 0.
    if (GameModel::Gold < price) {
        StartCoroutine(GoldWarningRoutine());
        return;
    }
    // Looked up first: a kind without a table row fails before anything is created or paid.
    const bool isStrong = UnitsRegistry::IsStrong(troop.UnitType);
    const bool isHuman = UnitsRegistry::IsHuman(troop.UnitType);
    // Victory silences only the ready sound; the unit is still deployed and paid for.
    if (!Manager::victory) {
        // Pitch varies from 0.9 to 1.1, so repeated deployments do not sound identical; a roll of
        // 0.25 gives 0.95.
        const float pitch = 0.9f + 0.2f * Random::Value();
        BattleServices::Call(UsesCyberReadySound(_selectedUnit)
                                 ? BattleServices::playCyberReadySound
                                 : BattleServices::playSoldierReadySound,
                             pitch);
    }
    Log::Info("CharacterManager spawn unit " + std::to_string(_selectedUnit));

    // Unit templates are saved upright, so the template's own rotation is the identity.
    const Vec3 at = slot.transform().Position();
    if (!troop.deployableTroops) {
        throw MissingTemplateError("CharacterManager: troop entry " +
                                   std::to_string(_selectedUnit) + " has no unit template ('" +
                                   troop.deployableTroops.path + "')");
    }
    GameObject* unit = Instantiate(troop.deployableTroops.asset, at, Quat::Identity());
    if (newUnitEffect) Instantiate(newUnitEffect.asset, at, Quat::Identity());
    Transform& t = unit->transform();
    // Multiplies the template's scale by a single factor, so the unit keeps its proportions.
    t.SetLocalScale(t.LocalScale() * (kMinSizeFactor + kSizeFactorRange * Random::Value()));
    t.SetRotation(Quat::Euler(0, kDeployedYaw, 0));
    GameModel::RegisterPlayerUnit(unit, isStrong, isHuman);
    GameModel::Gold -= price;
    // The used slot disappears, so it cannot be tapped for a second unit.
    slot.SetActive(false);
    // Taps go through deployed units to the slots behind them.
    unit->layer = Physics::kIgnoreRaycastLayer;
    // Deploying is how the player trains troops here: the first battle's hints count it.
    BattleServices::Call(BattleServices::unitDeployed, _selectedUnit);
}

// ---- Gold ---------------------------------------------------------------------------------

void CharacterManager::AddGold(int amount, bool showText) {
    GameModel::Gold += amount;
    // Has to follow the gold change, since the tints are worked out from the new total.
    UpdateButtonColors();
    // Handed to AddedGoldRoutine through this member, so it is set before the routine starts. It
    // holds the latest amount, not a running sum.
    _addedGold = amount;
    if (showText) StartCoroutine(AddedGoldRoutine());
}

void CharacterManager::UpdateButtonColors() {
    for (int i = 0; i < OfferedTroopCount(); ++i) {
        const Troop& troop = TroopAt(i);
        const bool queued = std::find(buildQueue.begin(), buildQueue.end(), i) != buildQueue.end();
        // The condition groups as (affordable or queued). With 10 gold and a price of 6, queueing
        // one leaves 4, yet the button keeps the affordable colour because that unit is already
        // paid for.
        Tint(ObjectOf(troop.button), GameModel::Gold >= troop.troopCosts || queued ? kAffordable
                                                                          : kUnaffordable);
    }
}

// A warning already on screen is not extended.
Routine CharacterManager::GoldWarningRoutine() {
    GameObject* warning = goldWarning.Get();
    // The object's own active flag doubles as the "already running" mark, so repeated refusals do
    // not stack timers.
    if (!warning || warning->ActiveSelf()) co_return;
    warning->SetActive(true);
    co_await WaitForSeconds{kGoldWarningSeconds};
    // Resolved again after the wait, because the object may have gone in the meantime and the
    // earlier pointer would then be stale.
    if (GameObject* still = goldWarning.Get()) still->SetActive(false);
}

// Shows the gold itself ("+7"), not the tenfold amount the gold label shows.
Routine CharacterManager::AddedGoldRoutine() {
    GameObject* label = _addedGoldText.Get();
    if (!label) co_return;
    // The text is written before the label is shown, so the previous amount does not appear.
    if (Text* text = TextOf(*label)) text->text = "+" + std::to_string(_addedGold);
    label->SetActive(true);
    co_await WaitForSeconds{kAddedGoldSeconds};
    if (GameObject* still = _addedGoldText.Get()) still->SetActive(false);
}

// ---- Selection mode -----------------------------------------------------------------------

void CharacterManager::selectCharacters() {
    selectionMode = !selectionMode;
    // This lookup sees only active objects; when it finds none, only the button tint and the
    // pointer picture change.
    GameObject* mobile = World::Find("Mobile");
    if (selectionMode) {
        Tint(characterSelectionButton.Get(), kSelectionModeOn);
        BattleServices::Call(BattleServices::setPointerPicture, cursorTexture1, Vec2{0, 0});
        if (mobile) {
            // The deploy mode can only be toggled from here, so its state is asked first; toggling
            // it while off would switch it on. The service is called directly for its answer,
            // hence the test that it is set.
            if (BattleServices::mobileDeployMode && BattleServices::mobileDeployMode(*mobile)) {
                BattleServices::Call(BattleServices::toggleMobileDeployMode, *mobile);
            }
            BattleServices::Call(BattleServices::setMobileCameraEnabled, *mobile, false);
        }
    } else {
        // Single player has no own-unit selection and no move-target marker to clear.
        Tint(characterSelectionButton.Get(), kSelectionModeOff);
        BattleServices::Call(BattleServices::setPointerPicture, cursorTexture, Vec2{0, 0});
        // Gives back the camera that entering the mode disabled; a deploy mode switched off on
        // entry stays off.
        if (mobile) BattleServices::Call(BattleServices::setMobileCameraEnabled, *mobile, true);
    }
}

void CharacterManager::placeBomb() { bombArmed = true; }

// ---- Queued path --------------------------------------------------------------------------

void CharacterManager::selectUnit(int index) {
    if (highlightSelectedButton) {
        // All offered outlines are cleared first, so only the pressed button ends up marked.
        for (int i = 0; i < OfferedTroopCount(); ++i) ShowOutline(TroopAt(i).button, false);
        // The button just pressed is the one the event system holds as selected.
        if (index >= 0 && index < static_cast<int>(troops.size())) {
            ShowOutline(TroopAt(index).button, true);
        }
    }
    // Must precede the queue call, which takes the price from _selectedUnit but queues the index
    // it is given; setting it first makes both refer to the same entry.
    _selectedUnit = index;
    AddCharacterToBuildQueue(index);
    UnitSelectAction.Raise();
}

void CharacterManager::AddCharacterToBuildQueue(int index) {
    if (GameModel::LocationIndex == 0 && GameModel::GetLevel() == 0) {
        if (index == 1) BattleServices::Call(BattleServices::addTrainedSoldier);
        if (index == 0) BattleServices::Call(BattleServices::addTrainedGoldMiner);
    }
    BattleServices::Call(BattleServices::playButtonSound);
    const int price = TroopAt(_selectedUnit).troopCosts;
    if (GameModel::Gold < price) {
        StartCoroutine(GoldWarningRoutine());
        return;
    }
    GameModel::Gold -= price;
    buildQueue.push_back(index);
    // Only the first purchase starts a build; later ones just join the queue and leave the running
    // timer alone.
    if (_buildAction == &CharacterManager::BuildIdle) {
        _buildingTroop = buildQueue.front();
        // Timer and full time start equal, so progress begins at 0.
        _buildTime = _buildTimer = TroopAt(_buildingTroop).buildTime;
        _buildAction = &CharacterManager::BuildTick;
        for (std::size_t i = 0; i < characterBuildSliders.size(); ++i) {
            if (Slider* slider = characterBuildSliders[i].Get()) {
                slider->gameObject()->SetActive(static_cast<int>(i) == _buildingTroop);
            }
        }
    }
    // Badges and tints both read the queue, and tints read the gold too, so they are refreshed
    // after both have changed.
    RefreshQueueBadges();
    UpdateButtonColors();
}

void CharacterManager::RefreshQueueBadges() {
    const int badges = static_cast<int>(characterButtonStatsList.size());
    // Bounded by both counts, so a scene with fewer badges than troops, or none, is handled.
    for (int i = 0; i < std::min(OfferedTroopCount(), badges); ++i) {
        GameObject* badge = characterButtonStatsList[i].Get();
        if (!badge) continue;
        // The queue may hold an index several times: {0, 2, 0} shows "2" on badge 0 and "1" on
        // badge 2, and hides badge 1.
        const auto queued = std::count(buildQueue.begin(), buildQueue.end(), i);
        badge->SetActive(queued > 0);
        if (Text* text = TextOf(*badge)) text->text = std::to_string(queued);
    }
}

float CharacterManager::CurrentBuildProgress() const {
    // Guards the division: the full time is 0 before the first build, and an entry may have a
    // build time of 0.
    if (!(_buildTime > 0)) return 0.0f;
    // With a full time of 4 and 1 remaining, this gives 1 - 1/4 = 0.75.
    return 1.0f - _buildTimer / _buildTime;
}

// The build states. The frame step never runs them: this game builds nothing from the queue.
void CharacterManager::BuildIdle() {}

void CharacterManager::BuildTick() {
    _buildTimer = std::max(0.0f, _buildTimer - Time::DeltaTime());
}

// ---- Build slider -------------------------------------------------------------------------

void CharacterBuildSliderProgress::Register() {
    TypeRegistry::Register<CharacterBuildSliderProgress>("CharacterBuildSliderProgress")
        .Field("_slider", &CharacterBuildSliderProgress::_slider);
}

void CharacterBuildSliderProgress::Update() {
    Slider* slider = _slider.Get();
    CharacterManager* army = CharacterManager::Instance.Get();
    // Polled each update; while the slider or the manager is missing, the slider keeps its last
    // value.
    if (slider && army) slider->SetValue(army->CurrentBuildProgress());
}
