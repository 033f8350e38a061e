#pragma once
// The player's army manager of the single-player battle scene (on the "Manager" object). It
// holds the troop entries, remembers the selected one and deploys it on a slot of the
// formation grid when the player taps the slot: gold test, ready sound, the unit with a small
// size variation, registration in the player's lists, payment, and the slot hidden. It also
// adds the mission manager's gold trickle, greys the troop buttons the gold cannot pay for,
// shows the gold warning and switches the selection mode of the touch controls.
//
// A queued path (pay now, build at the castle gate later) is kept for scene buttons; nothing in
// this game advances its queue, so a queued unit is paid for and never built.
#include <string>
#include <vector>

#include "battle/Troop.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/core/TypeRegistry.h"

namespace platform {
class Slider;
}

class CharacterManager : public platform::Component {
public:
    using BuildAction = void (CharacterManager::*)();
    using UnitSelectHandler = platform::Handler<>;

    static void Register();

    // The scene's manager, set when it starts.
    static inline platform::Ref<CharacterManager> Instance;
    // Selection mode of the touch controls; survives scene loads.
    static inline bool selectionMode = false;
    // Move-target marker of the versus twin of this class; single player never sets it.
    static inline platform::Ref<platform::GameObject> target;

    // ---- Scene data ---------------------------------------------------------------------
    std::vector<platform::Ref<Troop>> troops;
    platform::TemplateRef newUnitEffect;
    // Pointer pictures (resource paths) outside and inside selection mode.
    std::string cursorTexture;
    std::string cursorTexture1;
    bool highlightSelectedButton = false;

    // Raised when the selected entry may have changed (the unit buttons refresh their mark).
    platform::Event<> UnitSelectAction;

    // ---- Queued path ----------------------------------------------------------------------
    std::vector<int> buildQueue;
    std::vector<platform::Ref<platform::Slider>> characterBuildSliders;
    // Queue badges, one per troop: the object shown while queued, its text the queue count.
    std::vector<platform::Ref<platform::GameObject>> characterButtonStatsList;

    // ---- Interface objects, found by name -------------------------------------------------
    platform::Ref<platform::GameObject> characterSelectionButton;
    platform::Ref<platform::GameObject> goldWarning;
    platform::Ref<platform::GameObject> characterButtons;
    platform::Ref<platform::GameObject> goldText;
    platform::Ref<platform::GameObject> bombLoadingBar;
    platform::Ref<platform::GameObject> bombButton;
    platform::Ref<platform::GameObject> bombRangeIndicator;
    bool bombArmed = false;
    // The versus twin's own-unit list; single player never fills it.
    std::vector<platform::Ref<platform::GameObject>> ownUnits;

    void Awake() override;
    void Start() override;

    // Unit buttons.
    void OnSelectUnit(int index);
    int SelectedUnit() const { return _selectedUnit; }
    int GetUnitPrice(int index) const;
    // A formation slot was tapped: deploys the selected kind on it.
    void SpawnCharacter(platform::GameObject& slot);
    // The mission manager's gold trickle.
    void AddGold(int amount, bool showText);
    void UpdateButtonColors();
    void selectCharacters();
    void OnUnitSelectInvoke();
    void placeBomb();
    void selectUnit(int index);
    void AddCharacterToBuildQueue(int index);
    // 1 - remaining / full build time; 0 before any build has started.
    float CurrentBuildProgress() const;

    // Troop index i, or std::out_of_range naming the index when the scene has no such entry.
    Troop& TroopAt(int index) const;
    // How many troop entries the per-troop loops walk: the location's unit count, at most the
    // entries the scene has.
    int OfferedTroopCount() const;

    static constexpr platform::Color kAffordable{1, 1, 1, 1};
    static constexpr platform::Color kUnaffordable{0.7f, 0.7f, 0.7f, 1};

private:
    void BuildIdle();
    void BuildTick();
    void RefreshQueueBadges();
    platform::Routine GoldWarningRoutine();
    platform::Routine AddedGoldRoutine();
    static bool UsesCyberReadySound(int troopIndex);

    int _selectedUnit = 0;
    BuildAction _buildAction = &CharacterManager::BuildIdle;
    float _buildTimer = 0.0f;
    float _buildTime = 0.0f;
    int _buildingTroop = 0;
    int _addedGold = 0;
    platform::Ref<platform::GameObject> _charactersRoot;
    platform::Ref<platform::GameObject> _addedGoldText;
};

// Keeps a slider at the army manager's build progress of the queued path.
class CharacterBuildSliderProgress : public platform::Component {
public:
    static void Register();
    void Update() override;

private:
    platform::Ref<platform::Slider> _slider;
};
