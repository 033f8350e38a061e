/*
 * Holds the campaign table and answers what is locked, counting completed locations at the time of
 * the question. Init turns the literal rows into shared LocationInfo records; IsValidZone calls
 * it, so queries that check a zone through it also build the table. Zone locks compare the
 * previous zone's stars with a threshold, and location locks add the location's own star need. The
 * tables are static state without locking of their own.
 */
#include "interface/map/LocationsRegistry.h"

#include "battle/GameModel.h"
#include "battle/LocationInfo.h"
#include "platform/core/Log.h"

using namespace platform;

// Empty until Init has run; code that indexes it directly must go through Init or IsValidZone
// first.
std::vector<std::vector<std::shared_ptr<LocationInfo>>> LocationsRegistry::Locations;
std::array<std::string, LocationsRegistry::kZoneCount> LocationsRegistry::ZoneNames;
// Entry 0 plays no part in the lock rule, because IsZoneLocked answers for zone 0 before it looks
// here. Zone 1 opens with 5 of the 7 locations of zone 0 completed.
std::array<int, LocationsRegistry::kZoneCount + 1> LocationsRegistry::ZoneStarThresholds = {
    0, 5, 5, 5, 5};
// Values per zone that nothing reads.
std::array<int, LocationsRegistry::kZoneCount> LocationsRegistry::_zoneValues = {12, 30, 24, 30};
bool LocationsRegistry::_initialized = false;

namespace {

// One literal line of the campaign; Init passes its fields to LocationInfo in a fixed order, with
// the two extra values in between and at the end.
struct Row {
    int background, playerCastle, enemyCastle, stars;
    const char* title;
    int units;
    bool orders;
};

// The campaign, zone by zone: background, player castle, enemy castle, stars of the zone the
// location needs, title, troop kinds offered, whether the Attack and Defend buttons show.
const std::vector<std::vector<Row>>& Rows() {
    // A row's place is its identity: the fourth row of the second list becomes location "1_3",
    // which needs 2 stars from zone 1. Moving or inserting rows therefore renumbers the locations
    // after them, and buttons refer to locations by these same numbers.
    static const std::vector<std::vector<Row>> rows = {
        {
            {0, 0, 0, 0, "Destroy the Obrisal Dynasty", 2, false},
            {1, 0, 1, 1, "The Ukhousian Dynasty must fall", 3, false},
            {2, 1, 2, 1, "Obliterate the Hosha Kingdom", 3, false},
            {3, 1, 3, 2, "Burn down the Oqaris Kingdom", 4, false},
            {4, 2, 4, 3, "Vanquish the Midour Dynasty", 4, false},
            {5, 2, 5, 4, "Destroy the Yiddearian Kingdom", 5, false},
            {6, 1, 6, 4, "Capture the Chaiyurus Dynasty", 5, false},
        },
        {
            {20, 3, 9, 0, "Defeat the Gaiyura Kingdom", 6, false},
            {21, 4, 10, 0, "Obliterate the Daequca Dynasty", 6, false},
            {22, 4, 11, 0, "The Elakrumor Kingdom must fall", 6, false},
            {15, 0, 15, 2, "Vanquish the Pheadora Dynasty", 6, true},
            {18, 0, 13, 2, "Defeat the Godel Kingdom", 7, true},
            {29, 0, 12, 3, "The Situs Kingdom must be destroyed", 7, true},
            {28, 0, 14, 4, "Destroy the Chaeris Empire", 7, true},
        },
        {
            {24, 0, 24, 0, "Destroy the Ledel Dynasty", 10, false},
            {25, 0, 25, 1, "Invade the Naemore Kingdom", 10, false},
            {30, 0, 26, 2, "Capture the Auprodour Empire", 10, false},
            {31, 0, 27, 3, "Destroy the Phira Empire", 10, false},
            {32, 0, 28, 3, "The Crousinao Empire must fall", 10, false},
            {33, 0, 29, 4, "Obliterate the Aslopotish Empire", 10, false},
        },
        {
            {35, 0, 17, 0, "Destroy the Ivagary Kingdom", 8, false},
            {36, 0, 18, 0, "The Doubbicuria Kingdom must fall", 8, false},
            {37, 0, 19, 1, "The Qaesrisal Dynasty must end", 8, false},
            {38, 0, 20, 2, "Destroy the Uvrusidel Kingdom", 8, false},
            {39, 0, 30, 3, "The Xeyeagary Kingdom must fall!", 9, false},
            {40, 0, 22, 4, "Obliterate the Ekraiccoburg Empire", 9, false},
            {41, 0, 23, 4, "Vanquish the Okathen Kingdom", 9, false},
        },
    };
    return rows;
}

// Values of the records that nothing reads, kept as the campaign gives them.
int ExtraValueA(int zone, int index) {
    // The first location of zone 0 gets 500 and the others there 200, so the array's entry 0 is
    // never reached. The zone is not checked here and must be 0 to 3; a further zone in the table
    // needs a further entry.
    if (zone == 0) return index == 0 ? 500 : 200;
    constexpr int byZone[] = {200, 300, 100, 200};
    return byZone[zone];
}

// The value 400 belongs to location "3_4" alone.
int ExtraValueB(int zone, int index) { return zone == 3 && index == 4 ? 400 : 100; }

const char* TrueFalse(bool value) { return value ? "True" : "False"; }

bool IsValidIndex(int zone, int index) {
    // The order matters: IsValidZone builds the table and checks the zone before Locations[zone]
    // is indexed. Zone 2 has six locations, so index 5 passes and 6 does not.
    return LocationsRegistry::IsValidZone(zone) && index >= 0 &&
           index < static_cast<int>(LocationsRegistry::Locations[zone].size());
}

void LogOutside(const char* query, int zone, int index) {
    Log::Error(std::string("LocationsRegistry.") + query + ": no location " +
               std::to_string(zone) + "_" + std::to_string(index) + " in the campaign");
}

void LogOutsideZone(const char* query, int zone) {
    Log::Error(std::string("LocationsRegistry.") + query + ": no zone " + std::to_string(zone) +
               " in the campaign (zones are 0 to 3)");
}

}  // namespace

void LocationsRegistry::Init() {
    // Keeps the records already handed out the same as those in the table; a second build would
    // leave callers holding old ones.
    if (_initialized) return;
    ZoneNames = {"Northumbria", "The Levant", "Alpha Centauri", "Hell"};
    Locations.clear();
    const auto& rows = Rows();
    for (int zone = 0; zone < static_cast<int>(rows.size()); ++zone) {
        // The reference is used just until the next zone is appended, since growing the outer
        // vector may move its lists.
        auto& list = Locations.emplace_back();
        for (int index = 0; index < static_cast<int>(rows[zone].size()); ++index) {
            const Row& r = rows[zone][index];
            list.push_back(std::make_shared<LocationInfo>(
                std::to_string(zone) + "_" + std::to_string(index), r.background,
                r.playerCastle, r.enemyCastle, r.stars, r.title, r.units,
                ExtraValueA(zone, index), r.orders, ExtraValueB(zone, index)));
        }
    }
    _initialized = true;
}

// A query before the map started builds the table first (the battle runner asks directly).
bool LocationsRegistry::IsValidZone(int zone) {
    Init();
    return zone >= 0 && zone < static_cast<int>(Locations.size());
}

int LocationsRegistry::GetLocationCount(int zone) {
    if (!IsValidZone(zone)) {
        LogOutsideZone("GetLocationCount", zone);
        return 0;
    }
    return static_cast<int>(Locations[zone].size());
}

std::shared_ptr<LocationInfo> LocationsRegistry::GetLocation(int zone, int index) {
    if (!IsValidIndex(zone, index)) {
        LogOutside("GetLocation", zone, index);
        return nullptr;
    }
    return Locations[zone][index];
}

// The thresholds have one entry more than there are zones; the one past the last zone is
// still a number the table holds.
int LocationsRegistry::GetZoneStarThreshold(int zone) {
    // Checked against the five thresholds and not the four zones: zone 4 gives 5, zone 5 is logged
    // and gives 0. The array has its values from the start, so Init is not needed.
    if (zone < 0 || zone >= static_cast<int>(ZoneStarThresholds.size())) {
        LogOutsideZone("GetZoneStarThreshold", zone);
        return 0;
    }
    return ZoneStarThresholds[zone];
}

int LocationsRegistry::GetZoneStarRequirement(int zone) { return GetZoneStarThreshold(zone); }

int LocationsRegistry::GetStarsCollected(int zone) {
    if (!IsValidZone(zone)) {
        LogOutsideZone("GetStarsCollected", zone);
        return 0;
    }
    int stars = 0;
    for (const auto& location : Locations[zone]) {
        // A completed location counts as one star, so a zone's maximum is its number of locations.
        if (location->IsCompleted()) ++stars;
    }
    return stars;
}

bool LocationsRegistry::IsZoneLocked(int zone) {
    // Negative zones also count as open here, without a log entry; IsLocationLocked catches them
    // with its own index check.
    if (zone <= 0) return false;
    if (!IsValidZone(zone)) {
        LogOutsideZone("IsZoneLocked", zone);
        return true;
    }
    // Reaching the threshold is enough: with 4 completed locations in zone 1, zone 2 is locked (4
    // < 5), with 5 it is open. The range check above also makes zone - 1 a valid zone.
    return GetStarsCollected(zone - 1) < GetZoneStarThreshold(zone);
}

bool LocationsRegistry::IsLocationLocked(int zone, int index) {
    const bool zoneLocked = IsZoneLocked(zone);
    Log::Info("IsZoneLocked " + std::to_string(zone) + " = " + TrueFalse(zoneLocked));
    // Has to come before the indexing at the end, and before the zone's answer is used, so that a
    // bad index is logged even in a locked zone.
    if (!IsValidIndex(zone, index)) {
        LogOutside("IsLocationLocked", zone, index);
        return true;
    }
    if (zoneLocked) return true;
    // A need of 0 is open as soon as the zone is. Location "0_3" needs 2 stars, so one completed
    // location in zone 0 leaves it locked (1 < 2) and two open it.
    return GetStarsCollected(zone) < Locations[zone][index]->StarsNeeded;
}

bool LocationsRegistry::IsZoneUnlockNotificationShown(int zone) {
    // One flag per zone, with the zone number added to the key. A flag that was never written
    // reads as not yet shown.
    return GameModel::ReadBool(ZoneUnlockedNotificationKey + std::to_string(zone), false);
}

void LocationsRegistry::SetZoneUnlockNotificationShown(int zone) {
    GameModel::WriteBool(ZoneUnlockedNotificationKey + std::to_string(zone), true);
}
