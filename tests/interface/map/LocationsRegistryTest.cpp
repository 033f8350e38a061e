/*
 * Checks the campaign's table of zones and locations and the star rules that open them. Each
 * completed location is one star for its zone; a zone's own stars open its further locations, and
 * the stars of the zone before open the zone itself. The table is static and survives from test to
 * test, while progress lives in the preferences, so wiping these is enough to start afresh. Init
 * must have run before a location is asked for, and running it again does no harm to records
 * already handed out.
 */
#include "interface/map/LocationsRegistry.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "battle/LocationInfo.h"
#include "platform/core/Log.h"
#include "platform/data/Localization.h"
#include "platform/data/Preferences.h"

using namespace platform;

namespace {

class LocationsRegistryTest : public ::testing::Test {
protected:
    // Wiped before the test as well as after it, so progress stored by some other test cannot add
    // stars.
    void SetUp() override {
        Preferences::DeleteAll();
        LocationsRegistry::Init();
    }
    void TearDown() override { Preferences::DeleteAll(); }

    // Completes the first `count` locations of the zone.
    static void Complete(int zone, int count) {
        // The count must not exceed the zone's size: GetLocation answers null past the end, and
        // the result is used unchecked.
        for (int i = 0; i < count; ++i) LocationsRegistry::GetLocation(zone, i)->SetCompleted(true);
    }
};

TEST_F(LocationsRegistryTest, TheCampaignHasItsFourZonesAndTwentySevenLocations) {
    const std::vector<std::string> names = {"Northumbria", "The Levant", "Alpha Centauri", "Hell"};
    const std::vector<int> counts = {7, 7, 6, 7};
    // Being a set, it would swallow a repeated id; the 27 at the end (7 + 7 + 6 + 7) therefore
    // also proves that the ids differ.
    std::set<std::string> ids;
    for (int zone = 0; zone < 4; ++zone) {
        EXPECT_EQ(LocationsRegistry::ZoneNames[zone], names[zone]);
        // Stops the test on a wrong count, because the loop below uses each location it fetches.
        ASSERT_EQ(LocationsRegistry::GetLocationCount(zone), counts[zone]);
        for (int i = 0; i < counts[zone]; ++i) {
            const auto location = LocationsRegistry::GetLocation(zone, i);
            // The id is more than a label: the key for stored completion begins with it, as in
            // "1_5COMPLETE", so changing an id would lose the player's progress there.
            EXPECT_EQ(location->Id, std::to_string(zone) + "_" + std::to_string(i));
            ids.insert(location->Id);
        }
    }
    EXPECT_EQ(ids.size(), 27u);
    // A few rows whose values other parts of the game depend on.
    const auto situs = LocationsRegistry::GetLocation(1, 5);
    EXPECT_EQ(situs->Title, "The Situs Kingdom must be destroyed");
    EXPECT_EQ(situs->BackgroundIndex, 29);
    EXPECT_EQ(situs->EnemyCastleIndex, 12);
    EXPECT_EQ(situs->StarsNeeded, 3);
    EXPECT_EQ(situs->AvailableUnitCount, 7);
    EXPECT_TRUE(situs->ShowUnitActions);
    EXPECT_EQ(LocationsRegistry::GetLocation(0, 0)->ExtraValueA, 500);
    EXPECT_EQ(LocationsRegistry::GetLocation(3, 4)->ExtraValueB, 400);
    EXPECT_EQ(LocationsRegistry::GetLocation(3, 3)->ExtraValueB, 100);
}

TEST_F(LocationsRegistryTest, ASecondInitKeepsTheSameRecords) {
    const auto before = LocationsRegistry::GetLocation(2, 3);
    LocationsRegistry::Init();
    // Compares the handles and not the contents, so a table rebuilt with equal values would fail.
    // Whoever holds a location from before the second Init still holds the one in the table.
    EXPECT_EQ(LocationsRegistry::GetLocation(2, 3), before);
    EXPECT_EQ(LocationsRegistry::Locations.size(), 4u);
}

// One table of star configurations: the completed locations per zone, and what is locked.
TEST_F(LocationsRegistryTest, LockRules) {
    struct Case {
        const char* what;
        std::vector<int> completed;  // first N locations completed, per zone
        int zone, index;
        bool zoneLocked, locationLocked;
    };
    // A location is locked when its zone is locked or the zone's stars are fewer than StarsNeeded.
    // With four stars 0_6 is open because 4 < 4 is false, while 0_5 with three is not. A locked
    // zone outweighs the location's own need: 2_0 asks for no star and is still locked.
    const std::vector<Case> cases = {
        {"nothing completed: zone 0 open", {0, 0, 0, 0}, 0, 0, false, false},
        {"0_1 needs one star", {0, 0, 0, 0}, 0, 1, false, true},
        {"one star opens 0_1", {1, 0, 0, 0}, 0, 1, false, false},
        {"StarsNeeded equal to the stars opens (strict <)", {4, 0, 0, 0}, 0, 6, false, false},
        {"one star short", {3, 0, 0, 0}, 0, 5, false, true},
        {"four stars of zone 0 keep zone 1 locked", {4, 0, 0, 0}, 1, 0, true, true},
        {"five stars of zone 0 open zone 1", {5, 0, 0, 0}, 1, 0, false, false},
        {"1_2 needs no star", {5, 0, 0, 0}, 1, 2, false, false},
        {"1_3 needs two stars of zone 1", {5, 1, 0, 0}, 1, 3, false, true},
        {"1_3 with two stars of zone 1", {5, 2, 0, 0}, 1, 3, false, false},
        {"locked zone, StarsNeeded 0", {0, 0, 0, 0}, 2, 0, true, true},
        {"stars of zone 2 never open zone 1", {0, 0, 6, 0}, 1, 0, true, true},
        {"zone 3 needs five of the six of zone 2", {7, 7, 5, 0}, 3, 1, false, false},
        {"zone 3 with four of zone 2", {7, 7, 4, 0}, 3, 0, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Removes the stars of the previous row; the table itself needs no rebuilding.
        Preferences::DeleteAll();
        for (int zone = 0; zone < 4; ++zone) Complete(zone, c.completed[zone]);
        EXPECT_EQ(LocationsRegistry::IsZoneLocked(c.zone), c.zoneLocked);
        EXPECT_EQ(LocationsRegistry::IsLocationLocked(c.zone, c.index), c.locationLocked);
    }
}

TEST_F(LocationsRegistryTest, StarsAreCountedAfreshAndPerZone) {
    EXPECT_EQ(LocationsRegistry::GetStarsCollected(1), 0);
    LocationsRegistry::GetLocation(1, 4)->SetCompleted(true);
    LocationsRegistry::GetLocation(2, 0)->SetCompleted(true);
    EXPECT_EQ(LocationsRegistry::GetStarsCollected(1), 1);
    EXPECT_EQ(LocationsRegistry::GetStarsCollected(0), 0);
    // A stored 2 is not a completion.
    Preferences::SetInt("1_5COMPLETE", 2);
    // The 2 was written past the registry, straight into the preferences. The count is taken from
    // there on each call, and only the completion of 1_4 is in it.
    EXPECT_EQ(LocationsRegistry::GetStarsCollected(1), 1);
}

// Playing each zone's locations in the order of their StarsNeeded always has a next one open,
// and the whole campaign can be finished.
TEST_F(LocationsRegistryTest, EveryZoneCanBeCompletedInStarsNeededOrder) {
    for (int zone = 0; zone < 4; ++zone) {
        SCOPED_TRACE(zone);
        // The zones are finished in turn, so from zone 1 on the zone before already has all its
        // six or seven stars, more than the five that are needed.
        ASSERT_FALSE(LocationsRegistry::IsZoneLocked(zone));
        const int count = LocationsRegistry::GetLocationCount(zone);
        for (int won = 0; won < count; ++won) {
            // Takes the lowest open location not yet completed; with one star in zone 0 that is
            // 0_1. If -1 remains, the stars won so far open nothing new and a player would be
            // stuck.
            int next = -1;
            for (int i = 0; i < count; ++i) {
                const auto location = LocationsRegistry::GetLocation(zone, i);
                if (!location->IsCompleted() && !LocationsRegistry::IsLocationLocked(zone, i)) {
                    next = i;
                    break;
                }
            }
            ASSERT_GE(next, 0) << "no open location after " << won << " wins";
            LocationsRegistry::GetLocation(zone, next)->SetCompleted(true);
        }
        EXPECT_EQ(LocationsRegistry::GetStarsCollected(zone), count);
    }
}

TEST_F(LocationsRegistryTest, IsLocationLockedLogsTheZoneTestEveryTime) {
    // Five stars in zone 0 open zone 1 and five in zone 1 open zone 2, so both queries below log
    // False.
    Complete(0, 5);
    Complete(1, 5);
    LogCapture log;
    LocationsRegistry::IsLocationLocked(2, 0);
    LocationsRegistry::IsLocationLocked(1, 6);
    EXPECT_EQ(log.Count("IsZoneLocked 2 = False"), 1);
    EXPECT_EQ(log.Count("IsZoneLocked 1 = False"), 1);
    EXPECT_EQ(log.Count("IsZoneLocked 3 = True"), 0);
}

// Out of the table: logged, and the safe answer instead of reading past the lists.
TEST_F(LocationsRegistryTest, QueriesOutsideTheTableAreLoggedAndAnsweredSafely) {
    // With zone 0 complete, stars cannot be the reason for 0_7 being locked; the answer has to
    // come from the missing row.
    Complete(0, 7);
    struct Case {
        int zone, index;
    };
    // Covers a zone just past the end, far past it and negative, then an index one past the last
    // in a zone of seven and in one of six, and a negative index.
    for (const Case c : {Case{4, 0}, Case{20, 0}, Case{-1, 0}, Case{0, 7}, Case{2, 6}, Case{1, -1}}) {
        SCOPED_TRACE(std::to_string(c.zone) + "_" + std::to_string(c.index));
        LogCapture log;
        EXPECT_TRUE(LocationsRegistry::IsLocationLocked(c.zone, c.index));
        EXPECT_EQ(LocationsRegistry::GetLocation(c.zone, c.index), nullptr);
        EXPECT_TRUE(log.Contains("no location"));
    }
    LogCapture log;
    EXPECT_TRUE(LocationsRegistry::IsZoneLocked(4));
    EXPECT_EQ(LocationsRegistry::GetStarsCollected(7), 0);
    EXPECT_EQ(LocationsRegistry::GetLocationCount(-2), 0);
    // The threshold list is longer than the list of zones: index 4 has a value although zone 4 is
    // refused by the other queries, and only indexes outside this list give 0.
    EXPECT_EQ(LocationsRegistry::GetZoneStarThreshold(9), 0);
    EXPECT_EQ(LocationsRegistry::GetZoneStarThreshold(4), 5) << "the table's own last entry";
    EXPECT_TRUE(log.Contains("no zone 7"));
}

TEST_F(LocationsRegistryTest, TheUnlockAnnouncementFlagIsStoredPerZone) {
    EXPECT_FALSE(LocationsRegistry::IsZoneUnlockNotificationShown(2));
    LocationsRegistry::SetZoneUnlockNotificationShown(2);
    EXPECT_TRUE(LocationsRegistry::IsZoneUnlockNotificationShown(2));
    // The zone's number is the end of the key, which keeps the flags apart. The stored name must
    // stay the same, or players would be told of old zones again.
    EXPECT_EQ(Preferences::GetInt("ZONE_UNLOCKED_NOTIFICATION_SHOWED2"), 1);
    EXPECT_FALSE(LocationsRegistry::IsZoneUnlockNotificationShown(1));
}

}  // namespace
