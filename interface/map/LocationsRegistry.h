#pragma once
// The campaign: four zones of locations (missions), the zone names, the stars that unlock each
// zone and the lock rules. A star is a completed location; stars are counted afresh from the
// stored completion flags on every query, so a battle won a moment ago counts at once.
//
// Zones unlock on the stars of the zone before them alone, locations on the stars of their own
// zone. Callers may pass any zone and index: one outside the table is logged and answered as
// locked, with no location and no stars, instead of reading past the table.
#include <array>
#include <memory>
#include <string>
#include <vector>

class LocationInfo;

class LocationsRegistry {
public:
    LocationsRegistry() = delete;

    static constexpr int kZoneCount = 4;
    static constexpr const char* ZoneUnlockedNotificationKey = "ZONE_UNLOCKED_NOTIFICATION_SHOWED";

    // One list per zone, in zone order; each holds the zone's locations in location order.
    static std::vector<std::vector<std::shared_ptr<LocationInfo>>> Locations;
    static std::array<std::string, kZoneCount> ZoneNames;
    // Entry z: stars of zone z - 1 needed to unlock zone z (entry 4 has no zone).
    static std::array<int, kZoneCount + 1> ZoneStarThresholds;

    // Builds the table once per process; later calls change nothing.
    static void Init();

    static bool IsValidZone(int zone);
    static int GetLocationCount(int zone);
    // The shared record itself, or null (logged) outside the table.
    static std::shared_ptr<LocationInfo> GetLocation(int zone, int index);
    static int GetZoneStarThreshold(int zone);
    static int GetZoneStarRequirement(int zone);
    static int GetStarsCollected(int zone);
    static bool IsZoneLocked(int zone);
    static bool IsLocationLocked(int zone, int index);
    static bool IsZoneUnlockNotificationShown(int zone);
    static void SetZoneUnlockNotificationShown(int zone);

private:
    static std::array<int, kZoneCount> _zoneValues;
    static bool _initialized;
};
