/*
 * Builds location records and keeps their two lasting flags through GameModel, not in the record.
 * Both keys come from Id, so records with the same Id share their flags.
 */
#include "battle/LocationInfo.h"

#include <utility>

#include "battle/EventLog.h"
#include "battle/GameModel.h"

// The short form delegates to the full one, with 100 as ExtraValueB.
LocationInfo::LocationInfo(std::string id, int backgroundIndex, int playerCastleIndex,
                           int enemyCastleIndex, int starsNeeded, std::string title,
                           int availableUnitCount, int extraValueA, bool showUnitActions)
    : LocationInfo(std::move(id), backgroundIndex, playerCastleIndex, enemyCastleIndex,
                   starsNeeded, std::move(title), availableUnitCount, extraValueA,
                   showUnitActions, 100) {}

LocationInfo::LocationInfo(std::string id, int backgroundIndex, int playerCastleIndex,
                           int enemyCastleIndex, int starsNeeded, std::string title,
                           int availableUnitCount, int extraValueA, bool showUnitActions,
                           int extraValueB)
    : BackgroundIndex(backgroundIndex),
      PlayerCastleIndex(playerCastleIndex),
      EnemyCastleIndex(enemyCastleIndex),
      StarsNeeded(starsNeeded),
      Id(std::move(id)),
      Title(std::move(title)),
      AvailableUnitCount(availableUnitCount),
      ExtraValueA(extraValueA),
      ShowUnitActions(showUnitActions),
      ExtraValueB(extraValueB) {}

bool LocationInfo::IsCompleted() const {
    return GameModel::ReadBool(CompletedKey(), false);
}

// Const because only the store changes; the next IsCompleted reads the flag from there.
bool LocationInfo::SetCompleted(bool value) const {
    return GameModel::WriteBool(CompletedKey(), value);
}

// For Id "0_3" the flag is "LOG_COMPLETE0_3", separate from "0_3COMPLETE", so clearing the
// completion does not make the event log again.
void LocationInfo::LogCompletedOnce() const {
    if (GameModel::ReadBool(LogCompletedKey(), false)) return;
    EventLog::Log("Completed " + Id);
    GameModel::WriteBool(LogCompletedKey(), true);
}
