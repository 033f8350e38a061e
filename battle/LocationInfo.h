#pragma once
// One campaign location (one mission): what the battle scene builds for it, what unlocks it,
// and its stored completion flag, which is the location's star on the map.
// Records are shared, never copied: the campaign table owns them and the map screen and
// GameModel::LocationInfo point at the same objects.
#include <string>
#include <string_view>

class LocationInfo {
public:
    // A lock key text that the record type declares; nothing stores under it.
    static constexpr std::string_view LOCKED = "LOCKED";

    LocationInfo(std::string id, int backgroundIndex, int playerCastleIndex,
                 int enemyCastleIndex, int starsNeeded, std::string title,
                 int availableUnitCount, int extraValueA, bool showUnitActions);
    LocationInfo(std::string id, int backgroundIndex, int playerCastleIndex,
                 int enemyCastleIndex, int starsNeeded, std::string title,
                 int availableUnitCount, int extraValueA, bool showUnitActions,
                 int extraValueB);

    int GetBackgroundIndex() const { return BackgroundIndex; }
    int GetPlayerCastleIndex() const { return PlayerCastleIndex; }
    int GetEnemyCastleIndex() const { return EnemyCastleIndex; }
    int GetAvailableUnitCount() const { return AvailableUnitCount; }
    bool GetShowUnitActions() const { return ShowUnitActions; }
    const std::string& GetTitle() const { return Title; }

    // The stored flag Id + "COMPLETE"; false while it is absent.
    bool IsCompleted() const;
    // Stores the flag; false when the store could not be written.
    bool SetCompleted(bool value) const;
    // Writes the event "Completed " + Id the first time only: the key "LOG_COMPLETE" + Id
    // remembers across runs that it was written.
    void LogCompletedOnce() const;

    // Template numbers: "Backgrounds/Background" + N, "PlayerCastles/PlayerCastle" + N,
    // "EnemyCastles/EnemyCastle" + N.
    int BackgroundIndex;
    int PlayerCastleIndex;
    int EnemyCastleIndex;
    // Stars of the location's own zone needed before it unlocks.
    int StarsNeeded;
    // Zone index, "_", location index ("0_3"); the stem of the stored keys.
    std::string Id;
    std::string Title;
    // How many troop kinds the player may use in this mission.
    int AvailableUnitCount;
    int ExtraValueA;
    // The Attack and Defend order buttons show in this mission.
    bool ShowUnitActions;
    int ExtraValueB;

private:
    std::string CompletedKey() const { return Id + "COMPLETE"; }
    std::string LogCompletedKey() const { return "LOG_COMPLETE" + Id; }
};
