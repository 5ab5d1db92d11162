// Random generator ranges and repeatability; the device clock's settable date.
#include <gtest/gtest.h>

#include <set>

#include "engine/util/clock.h"
#include "engine/util/random.h"

// Seeds 1234 and 1234 must agree on each draw, while seed 99 only has to differ once in 100 draws,
// because separate streams can still hit the same number by chance.
TEST(Random, SameSeedSameStream) {
    pe::Random a(1234), b(1234), c(99);
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        const int x = a.Range(0, 1000);
        EXPECT_EQ(x, b.Range(0, 1000));
        differs |= x != c.Range(0, 1000);
    }
    EXPECT_TRUE(differs);

    // A generator built with 0 has to report a non-zero seed, and that reported value alone must
    // be enough to replay its stream.
    pe::Random fresh(0);
    EXPECT_NE(fresh.seed(), 0u);
    pe::Random replay(fresh.seed());
    for (int i = 0; i < 20; ++i) EXPECT_EQ(fresh.NextU32(), replay.NextU32());
}

TEST(Random, IntegerRangeIsHalfOpenAndCoversEveryValue) {
    pe::Random r(7);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        const int k = r.Range(0, 14);
        ASSERT_GE(k, 0);
        ASSERT_LT(k, 14);
        seen.insert(k);
    }
    // The loop already bounds k to 0..13, so 14 distinct values prove that none is skipped.
    EXPECT_EQ(seen.size(), 14u);
    for (int i = 0; i < 50; ++i) {
        const int k = r.Range(-3, -1);
        EXPECT_TRUE(k == -3 || k == -2) << k;
    }
    // An empty or reversed range gives back its first argument.
    EXPECT_EQ(r.Range(5, 5), 5);
    EXPECT_EQ(r.Range(5, 2), 5);
    // This span is 2^32 - 1, too large for a signed int difference.
    const int wide = r.Range(INT32_MIN, INT32_MAX);
    EXPECT_LT(wide, INT32_MAX);
}

TEST(Random, FloatsAndCirclePointsStayInside) {
    pe::Random r(11);
    float lo = 1, hi = 0;
    int quadrants[4] = {};
    for (int i = 0; i < 5000; ++i) {
        const float v = r.value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
        const float f = r.Range(2.0f, 3.0f);
        ASSERT_GE(f, 2.0f);
        ASSERT_LE(f, 3.0f);
        const pe::Vec2 p = r.InsideUnitCircle();
        ASSERT_LE(glm::length(p), 1.0f + 1e-6f);
        // The index adds 1 for negative x and 2 for negative y, so (-0.5, 0.5) counts in slot 1.
        ++quadrants[(p.x >= 0 ? 0 : 1) + (p.y >= 0 ? 0 : 2)];
    }
    EXPECT_LT(lo, 0.01f);
    EXPECT_GT(hi, 0.99f);
    // An even spread puts about 1250 of the 5000 points in each quadrant.
    for (int q : quadrants) EXPECT_GT(q, 1000);
    EXPECT_FLOAT_EQ(r.Range(4.0f, 4.0f), 4.0f);
}

TEST(DeviceClock, DateCanBeSetForARun) {
    pe::DeviceClock clock;
    const int today = clock.DayOfMonth();
    EXPECT_GE(today, 1);
    EXPECT_LE(today, 31);

    EXPECT_TRUE(clock.SetDate("2024-02-29"));
    EXPECT_EQ(clock.DayOfMonth(), 29);
    EXPECT_EQ(clock.Today(), (pe::Date{2024, 2, 29}));
    for (const char* bad : {"2023-02-29", "2024-13-01", "2024-04-31", "2024-1-01", "24-01-01", "2024/01/01",
                            "", "2024-00-10", "abcd-ef-gh"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(clock.SetDate(bad));
        // A rejected date must leave the earlier one in force, hence still 29.
        EXPECT_EQ(clock.DayOfMonth(), 29);
    }
    clock.ClearDate();
    EXPECT_EQ(clock.DayOfMonth(), today);
}
