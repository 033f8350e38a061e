/*
 * Checks that a location record keeps its constructor arguments in memory but its progress in the
 * preference store. Completion and the "already logged" mark are separate integer keys built from
 * the record's id, so two records with one id share both, and a record built later reads what an
 * earlier one wrote. The store is global, which is why it is wiped around each test.
 */
#include "battle/LocationInfo.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/core/Log.h"
#include "platform/data/Preferences.h"

using platform::Preferences;

namespace {

class LocationInfoTest : public ::testing::Test {
protected:
    void SetUp() override { Preferences::DeleteAll(); }
    void TearDown() override { Preferences::DeleteAll(); }

    // Fixed values for everything but the id and the title made from it, so tests using this
    // helper depend on the id alone.
    static LocationInfo Location(const std::string& id) {
        return LocationInfo(id, 1, 2, 3, 4, "Mission " + id, 5, 6, true);
    }
};

TEST_F(LocationInfoTest, ConstructorsStoreEveryArgument) {
    // Each number differs from the others, so two swapped fields would show. This form leaves out
    // the last argument, and ExtraValueB falls back to 100; the second record below passes 27.
    const LocationInfo first("1_2", 11, 12, 13, 14, "Bridge", 15, 16, true);
    EXPECT_EQ(first.Id, "1_2");
    EXPECT_EQ(first.BackgroundIndex, 11);
    EXPECT_EQ(first.PlayerCastleIndex, 12);
    EXPECT_EQ(first.EnemyCastleIndex, 13);
    EXPECT_EQ(first.StarsNeeded, 14);
    EXPECT_EQ(first.Title, "Bridge");
    EXPECT_EQ(first.AvailableUnitCount, 15);
    EXPECT_EQ(first.ExtraValueA, 16);
    EXPECT_TRUE(first.ShowUnitActions);
    EXPECT_EQ(first.ExtraValueB, 100);

    const LocationInfo second("3_0", 21, 22, 23, 24, "Gate", 25, 26, false, 27);
    EXPECT_EQ(second.Id, "3_0");
    EXPECT_EQ(second.BackgroundIndex, 21);
    EXPECT_EQ(second.PlayerCastleIndex, 22);
    EXPECT_EQ(second.EnemyCastleIndex, 23);
    EXPECT_EQ(second.StarsNeeded, 24);
    EXPECT_EQ(second.Title, "Gate");
    EXPECT_EQ(second.AvailableUnitCount, 25);
    EXPECT_EQ(second.ExtraValueA, 26);
    EXPECT_FALSE(second.ShowUnitActions);
    EXPECT_EQ(second.ExtraValueB, 27);

    EXPECT_EQ(second.GetBackgroundIndex(), 21);
    EXPECT_EQ(second.GetPlayerCastleIndex(), 22);
    EXPECT_EQ(second.GetEnemyCastleIndex(), 23);
    EXPECT_EQ(second.GetAvailableUnitCount(), 25);
    EXPECT_FALSE(second.GetShowUnitActions());
    EXPECT_EQ(second.GetTitle(), "Gate");
    EXPECT_EQ(LocationInfo::LOCKED, "LOCKED");
}

TEST_F(LocationInfoTest, CompletionIsStoredUnderIdComplete) {
    const LocationInfo location = Location("0_3");
    EXPECT_FALSE(location.IsCompleted());
    // Asking for completion must not create the key: the read above leaves the store untouched.
    EXPECT_FALSE(Preferences::HasKey("0_3COMPLETE"));

    EXPECT_TRUE(location.SetCompleted(true));
    EXPECT_EQ(Preferences::GetInt("0_3COMPLETE", -1), 1);
    EXPECT_TRUE(location.IsCompleted());
    // A later run of the game builds a new record and reads the same key.
    EXPECT_TRUE(Location("0_3").IsCompleted());
}

TEST_F(LocationInfoTest, OnlyAStoredOneReadsAsCompleted) {
    const LocationInfo location = Location("0_3");
    // The check is for exactly 1, not for any nonzero value, so a stored 2 or -1 still reads as
    // not completed.
    for (int stored : {2, 0, -1}) {
        Preferences::SetInt("0_3COMPLETE", stored);
        EXPECT_FALSE(location.IsCompleted()) << "stored " << stored;
    }
    Preferences::SetInt("0_3COMPLETE", 1);
    EXPECT_TRUE(location.IsCompleted());
}

TEST_F(LocationInfoTest, RecordsWithTheSameIdShareTheFlag) {
    const LocationInfo chosen = Location("0_1");
    const LocationInfo fallback("0_1", 0, 0, 0, 0, "Default", 3, 0, false);
    const LocationInfo other = Location("0_2");
    chosen.SetCompleted(true);
    EXPECT_TRUE(fallback.IsCompleted());
    EXPECT_FALSE(other.IsCompleted());

    platform::LogCapture capture;
    // The logged mark is shared as well: the first call writes it under "0_1", and the second
    // record finds it and stays silent.
    chosen.LogCompletedOnce();
    fallback.LogCompletedOnce();
    EXPECT_EQ(capture.Count("LOG EVENT: Completed 0_1"), 1);
}

TEST_F(LocationInfoTest, CompletionIsLoggedOnce) {
    const LocationInfo location = Location("0_3");
    platform::LogCapture capture;
    location.LogCompletedOnce();
    location.LogCompletedOnce();
    EXPECT_EQ(capture.Count("LOG EVENT: Completed 0_3"), 1);
    EXPECT_EQ(capture.Lines().size(), 1u);
    // The mark's key puts the id last, "LOG_COMPLETE0_3", while the completion key puts it first,
    // "0_3COMPLETE".
    EXPECT_EQ(Preferences::GetInt("LOG_COMPLETE0_3", -1), 1);

    // Only removing the key from the store lets it be written again.
    Preferences::DeleteKey("LOG_COMPLETE0_3");
    location.LogCompletedOnce();
    EXPECT_EQ(capture.Count("LOG EVENT: Completed 0_3"), 2);
}

TEST_F(LocationInfoTest, LoggedFlagOtherThanOneLogsAgain) {
    Preferences::SetInt("LOG_COMPLETE0_3", 2);
    platform::LogCapture capture;
    Location("0_3").LogCompletedOnce();
    EXPECT_EQ(capture.Count("LOG EVENT: Completed 0_3"), 1);
    // After logging, the odd value 2 is overwritten with 1, which silences later calls.
    EXPECT_EQ(Preferences::GetInt("LOG_COMPLETE0_3", -1), 1);
}

}  // namespace
