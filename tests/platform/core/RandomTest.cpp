/*
 * Checks the shared random generator: the limits of its draws, the exact ends, repeatable
 * sequences, scripted values and the record of draws. The fixture ends any script, stops recording
 * and clears the record around each test, but it does not reset the seed. Tests that rely on
 * particular numbers therefore call Seed first. A script takes the generator's place until
 * EndScript, and recording keeps draws from either source.
 */
#include "platform/core/Random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

using platform::Random;

namespace {

// Random is one shared generator: every test leaves it unscripted and not recording.
class RandomTest : public ::testing::Test {
protected:
    void SetUp() override { Reset(); }
    // Runs even when an ASSERT leaves the test early, so a script or record left behind cannot
    // reach the next test.
    void TearDown() override { Reset(); }
    static void Reset() {
        Random::EndScript();
        Random::SetRecording(false);
        Random::ClearDraws();
    }
};

// Seeds whose first Value() maps the 24 drawn bits to all zeros and all ones (found by search).
constexpr std::uint64_t kSeedFirstValueZero = 15115159;
constexpr std::uint64_t kSeedFirstValueOne = 8280086;

// Takes a plain function pointer, so only lambdas without captures fit. An empty result means
// nothing was thrown; exceptions other than logic_error pass through and fail the test.
std::string ErrorOf(void (*draw)()) {
    try {
        draw();
    } catch (const std::logic_error& e) {
        return e.what();
    }
    return "";
}

TEST_F(RandomTest, IntRangeExcludesUpperBoundAndReachesEveryValue) {
    struct Case {
        int min, max;
    };
    for (Case c : {Case{0, 5}, Case{-3, 2}, Case{7, 8}, Case{-10, -6}}) {
        std::set<int> seen;
        for (int i = 0; i < 5000; ++i) {
            int v = Random::Range(c.min, c.max);
            ASSERT_GE(v, c.min) << "[" << c.min << ", " << c.max << ")";
            ASSERT_LT(v, c.max) << "[" << c.min << ", " << c.max << ")";
            seen.insert(v);
        }
        // The upper bound is never drawn, so [-3, 2) has 2 - (-3) = 5 values and [7, 8) has just
        // one. With 5000 draws, a value that never shows up is in practice unreachable.
        EXPECT_EQ(seen.size(), static_cast<std::size_t>(c.max - c.min))
            << "[" << c.min << ", " << c.max << ")";
    }
}

TEST_F(RandomTest, IntRangeEmptyOrReversedReturnsMin) {
    EXPECT_EQ(Random::Range(5, 5), 5);
    EXPECT_EQ(Random::Range(5, 3), 5);
    // The difference of these two does not fit in an int, so the reversed case has to be caught
    // without computing it as one.
    EXPECT_EQ(Random::Range(INT_MAX, INT_MIN), INT_MAX);
}

TEST_F(RandomTest, IntRangeSpanningAllIntsStaysInRange) {
    Random::Seed(3);
    bool negative = false, positive = false;
    for (int i = 0; i < 1000; ++i) {
        // The span is 2^32 - 1, more than an int can hold. Seeing both signs shows that it was not
        // cut short.
        int v = Random::Range(INT_MIN, INT_MAX);
        ASSERT_LT(v, INT_MAX);
        negative |= v < 0;
        positive |= v > 0;
    }
    EXPECT_TRUE(negative && positive);
}

// A span of 3 * 2^30 is where a plain modulo of 32 random bits is worst: its first third
// would come up half of the time instead of a third.
TEST_F(RandomTest, IntRangeHasNoModuloBias) {
    Random::Seed(11);
    const int min = INT_MIN;
    const int firstThirdEnd = INT_MIN + (1 << 30);
    const int max = 1 << 30;  // INT_MIN + 3 * 2^30
    const int draws = 30000;
    int inFirstThird = 0;
    for (int i = 0; i < draws; ++i) inFirstThird += Random::Range(min, max) < firstThirdEnd;
    // A plain modulo maps 4 * 2^30 inputs onto 3 * 2^30 results, and the surplus quarter lands in
    // the first third again, giving 0.5. With 30000 draws the standard error is about 0.003, so
    // 0.02 leaves room for chance and still catches that bias.
    EXPECT_NEAR(static_cast<double>(inFirstThird) / draws, 1.0 / 3.0, 0.02);
}

TEST_F(RandomTest, ValueAndFloatRangeStayInsideAndComeNearBothEnds) {
    Random::Seed(5);
    // Each extreme starts at the opposite end of its range, so the draws have to move it.
    float lowValue = 1, highValue = 0, lowRange = 3, highRange = -2;
    for (int i = 0; i < 200000; ++i) {
        float v = Random::Value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        lowValue = std::min(lowValue, v);
        highValue = std::max(highValue, v);
        float r = Random::Range(-2.0f, 3.0f);
        ASSERT_GE(r, -2.0f);
        ASSERT_LE(r, 3.0f);
        lowRange = std::min(lowRange, r);
        highRange = std::max(highRange, r);
    }
    EXPECT_LT(lowValue, 1e-4f);
    EXPECT_GT(highValue, 1 - 1e-4f);
    // The margin is that of Value() times the width of the range: 1e-4 * 5 = 5e-4.
    EXPECT_LT(lowRange, -2.0f + 5e-4f);
    EXPECT_GT(highRange, 3.0f - 5e-4f);
}

// The drawn bits all zero and all one must give the exact ends, also through a float range
// whose end is not exactly a + (b - a) in float arithmetic.
TEST_F(RandomTest, ExtremeBitsGiveExactEnds) {
    Random::Seed(kSeedFirstValueZero);
    EXPECT_EQ(Random::Value(), 0.0f);
    Random::Seed(kSeedFirstValueOne);
    EXPECT_EQ(Random::Value(), 1.0f);

    // Seeded again because the draw above used up the first number. The same seeds work here
    // because a float range uses its bits as Value() does.
    Random::Seed(kSeedFirstValueZero);
    EXPECT_EQ(Random::Range(-1.1f, 0.3f), -1.1f);
    Random::Seed(kSeedFirstValueOne);
    EXPECT_EQ(Random::Range(-1.1f, 0.3f), 0.3f);
}

// b - a overflows a float here; the draw must still land inside the range.
TEST_F(RandomTest, WideFloatRangeDoesNotOverflow) {
    Random::Seed(kSeedFirstValueZero);
    // The width would be 6e38, while the largest float is about 3.4e38.
    EXPECT_EQ(Random::Range(-3e38f, 3e38f), -3e38f);
    Random::Seed(kSeedFirstValueOne);
    EXPECT_EQ(Random::Range(-3e38f, 3e38f), 3e38f);
    for (int i = 0; i < 100; ++i) {
        float r = Random::Range(-3e38f, 3e38f);
        ASSERT_GE(r, -3e38f);
        ASSERT_LE(r, 3e38f);
    }
}

TEST_F(RandomTest, ReversedFloatRangeDrawsBetweenItsEnds) {
    Random::Seed(kSeedFirstValueOne);
    // A reversed float range is still drawn from, unlike an int range, which returns its first
    // argument. Bits of all ones give the second argument, here the smaller one.
    EXPECT_EQ(Random::Range(4.0f, 1.0f), 1.0f);
    for (int i = 0; i < 1000; ++i) {
        float r = Random::Range(4.0f, 1.0f);
        ASSERT_GE(r, 1.0f);
        ASSERT_LE(r, 4.0f);
    }
}

// Seeds first, so the result depends on the argument alone. It mixes all three kinds of draw, and
// a double holds each result exactly, so sequences can be compared with ==.
std::vector<double> Sequence(std::uint64_t seed) {
    Random::Seed(seed);
    std::vector<double> out;
    for (int i = 0; i < 20; ++i) {
        out.push_back(Random::Range(0, 1000000));
        out.push_back(Random::Value());
        out.push_back(Random::Range(-5.0f, 5.0f));
    }
    return out;
}

TEST_F(RandomTest, SameSeedSameSequenceDifferentSeedDifferent) {
    EXPECT_EQ(Sequence(1234), Sequence(1234));
    EXPECT_NE(Sequence(1234), Sequence(1235));
    // Seed 0 has to work like any other.
    EXPECT_NE(Sequence(0), Sequence(1));
}

// Seeded battles must replay alike on every build: these are the generator's own numbers,
// checked against an independent implementation of xoshiro256** seeded by splitmix64.
TEST_F(RandomTest, SeededSequenceIsFixed) {
    Random::Seed(42);
    std::vector<int> drawn;
    for (int i = 0; i < 4; ++i) drawn.push_back(Random::Range(0, 1000000));
    // A change to the generator, to the seeding or to the way bits become a range value changes
    // these numbers and breaks replays.
    EXPECT_EQ(drawn, (std::vector<int>{83862, 378980, 680043, 924692}));
}

TEST_F(RandomTest, ScriptReturnsValuesInOrderAndLeavesGeneratorAlone) {
    Random::Seed(77);
    // This is what seed 77 gives first. After seeding again and using up the script, the generator
    // must still return it, which proves that scripted draws took nothing from it.
    const float expectedAfterScript = Random::Value();
    Random::Seed(77);

    Random::Script({3, 0.7, 0, 1, -2.5});
    EXPECT_TRUE(Random::IsScripted());
    EXPECT_EQ(Random::ScriptRemaining(), 5u);
    EXPECT_EQ(Random::Range(0, 4), 3);
    // The script holds the double 0.7, which is slightly larger than the float 0.7f at the end of
    // the range. It must be accepted and come back as exactly that end.
    EXPECT_EQ(Random::Range(0.0f, 0.7f), 0.7f);
    EXPECT_EQ(Random::Value(), 0.0f);
    EXPECT_EQ(Random::Value(), 1.0f);
    EXPECT_EQ(Random::Range(-2.5f, 0.0f), -2.5f);
    EXPECT_EQ(Random::ScriptRemaining(), 0u);
    // A used-up script stays in force; it does not quietly hand over to the generator.
    EXPECT_TRUE(Random::IsScripted());

    Random::EndScript();
    EXPECT_FALSE(Random::IsScripted());
    EXPECT_EQ(Random::Value(), expectedAfterScript);
}

TEST_F(RandomTest, ScriptedEmptyIntRangeTakesNoValue) {
    Random::Script({2});
    // The empty range has only one answer, so the 2 stays in the script for the next draw.
    EXPECT_EQ(Random::Range(4, 4), 4);
    EXPECT_EQ(Random::ScriptRemaining(), 1u);
    EXPECT_EQ(Random::Range(0, 3), 2);
}

TEST_F(RandomTest, ScriptedValueOutsideTheDrawThrowsNamingDrawAndValue) {
    struct Case {
        double scripted;
        void (*draw)();
        std::vector<std::string> inMessage;
    };
    // The int range rejects its upper bound 5 and also fractions such as 1.5. Float ranges and
    // Value() include both ends, so their cases lie just outside them.
    const Case cases[] = {
        {5, [] { Random::Range(0, 5); }, {"5", "Range(int) [0, 5)", "outside"}},
        {-1, [] { Random::Range(0, 5); }, {"-1", "Range(int) [0, 5)"}},
        {1.5, [] { Random::Range(0, 5); }, {"1.5", "Range(int) [0, 5)", "whole number"}},
        {2.25, [] { Random::Range(0.5f, 2.0f); }, {"2.25", "Range(float) [0.5, 2]"}},
        {0.25, [] { Random::Range(0.5f, 2.0f); }, {"0.25", "Range(float) [0.5, 2]"}},
        {1.125, [] { Random::Value(); }, {"1.125", "Value() [0, 1]"}},
        {-0.5, [] { Random::Value(); }, {"-0.5", "Value() [0, 1]"}},
    };
    for (const Case& c : cases) {
        // The 0 behind the bad value shows that a rejected draw uses up one value and no more.
        Random::Script({c.scripted, 0});
        std::string message = ErrorOf(c.draw);
        for (const std::string& part : c.inMessage) {
            EXPECT_NE(message.find(part), std::string::npos)
                << "'" << part << "' not in '" << message << "'";
        }
        // The bad value is gone; the next one is served.
        EXPECT_EQ(Random::ScriptRemaining(), 1u) << message;
    }
}

TEST_F(RandomTest, DrawAfterScriptRanOutThrowsNamingTheDraw) {
    Random::Script({1});
    Random::Value();
    std::string message = ErrorOf([] { Random::Range(2, 9); });
    EXPECT_NE(message.find("Range(int) [2, 9)"), std::string::npos) << message;
    EXPECT_NE(message.find("ran out"), std::string::npos) << message;

    // An empty script still counts as a script, so the very first draw fails.
    Random::Script({});
    EXPECT_NE(ErrorOf([] { Random::Value(); }).find("Value()"), std::string::npos);
}

TEST_F(RandomTest, DrawsAreRecordedInOrderWhileRecording) {
    using Kind = Random::DrawKind;
    Random::Value();  // before recording: not kept
    Random::SetRecording(true);
    Random::Script({4, 0.25, 1.5});
    Random::Range(0, 10);
    Random::Value();
    // Recorded as a draw although it takes no scripted value, so 1.5 is left for the float range
    // that follows.
    Random::Range(6, 6);
    Random::Range(1.0f, 2.0f);
    EXPECT_THROW(Random::Value(), std::logic_error);  // rejected: not a draw
    Random::EndScript();
    // Comes from the generator, so its value is not known beforehand; the record must match what
    // was returned here.
    const int unscripted = Random::Range(100, 200);
    Random::SetRecording(false);
    // Drawn after recording stopped. Were it kept, the size check below would find six entries
    // instead of five.
    Random::Value();

    struct Expected {
        Kind kind;
        double min, max, result;
    };
    const std::vector<Expected> expected = {
        {Kind::IntRange, 0, 10, 4},   {Kind::Value, 0, 1, 0.25},
        {Kind::IntRange, 6, 6, 6},    {Kind::FloatRange, 1, 2, 1.5},
        {Kind::IntRange, 100, 200, static_cast<double>(unscripted)},
    };
    const auto& draws = Random::Draws();
    ASSERT_EQ(draws.size(), expected.size());
    for (std::size_t i = 0; i < draws.size(); ++i) {
        EXPECT_EQ(draws[i].kind, expected[i].kind) << "draw " << i;
        EXPECT_EQ(draws[i].min, expected[i].min) << "draw " << i;
        EXPECT_EQ(draws[i].max, expected[i].max) << "draw " << i;
        EXPECT_EQ(draws[i].result, expected[i].result) << "draw " << i;
    }

    Random::ClearDraws();
    EXPECT_TRUE(Random::Draws().empty());
}

}  // namespace
