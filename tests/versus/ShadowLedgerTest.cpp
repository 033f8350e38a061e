#include <gtest/gtest.h>

#include "versus/ShadowLedger.h"

namespace {

TEST(VersusShadowLedger, IncomeStopsAtTheCap) {
    ShadowLedger ledger;
    ledger.Reset(95);
    ledger.AddGold(10, 100);
    EXPECT_FLOAT_EQ(ledger.Gold(), 100);
    ledger.AddGold(10, 100);
    EXPECT_FLOAT_EQ(ledger.Gold(), 100);
}

// A player a tick ahead of the host's reckoning is still paid for; two ticks are not, and a
// refused deploy costs nothing.
TEST(VersusShadowLedger, SpendingAllowsOneTickOfSlackAndNoMore) {
    struct Case {
        const char* name;
        float gold;
        float price;
        bool paid;
        float left;
    };
    const Case cases[] = {
        {"enough gold", 30, 10, true, 20},
        {"exactly enough", 10, 10, true, 0},
        {"one tick short", 7, 10, true, -3},
        {"more than a tick short", 6, 10, false, 6},
        {"a negative price", 50, -10, false, 50},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ShadowLedger ledger;
        ledger.Reset(c.gold);
        EXPECT_EQ(ledger.Spend(c.price, 3), c.paid);
        EXPECT_FLOAT_EQ(ledger.Gold(), c.left);
    }
}

// Borrowing a tick does not add up: the next deploy waits until the debt is paid.
TEST(VersusShadowLedger, SlackDoesNotAccumulate) {
    ShadowLedger ledger;
    ledger.Reset(0);
    EXPECT_TRUE(ledger.Spend(3, 3));
    EXPECT_FALSE(ledger.Spend(3, 3));
    ledger.AddGold(3, 100);
    EXPECT_TRUE(ledger.Spend(3, 3));
    EXPECT_FALSE(ledger.Spend(1, 3));
}

TEST(VersusShadowLedger, BombNeedsAFullChargeWithinAQuarterSecond) {
    ShadowLedger ledger;
    ledger.Reset(0);
    ledger.Charge(19.8f, 0.05f);  // 0.2 s short of a full charge
    EXPECT_TRUE(ledger.DropBomb(0.05f));
    EXPECT_FLOAT_EQ(ledger.BombCharge(), 0);
    ledger.Charge(19.7f, 0.05f);  // 0.3 s short
    EXPECT_FALSE(ledger.DropBomb(0.05f));
    ledger.Charge(100, 0.05f);
    EXPECT_FLOAT_EQ(ledger.BombCharge(), 1);
    EXPECT_TRUE(ledger.DropBomb(0.05f));
    EXPECT_FALSE(ledger.DropBomb(0.05f));
}

}  // namespace
