#include "app/DailyCycle.h"

#include <gtest/gtest.h>

#include <string>

using namespace orvanel;
using namespace std::chrono;

namespace {

std::string Show(year_month_day d) {
    return std::to_string(int(d.year())) + "-" + std::to_string(unsigned(d.month())) + "-" +
           std::to_string(unsigned(d.day()));
}

// Dates whose leaves the printed calendars of the cycle give: the start and end of cycles, the
// leaf Shekalim reached only after it grew, and the short tractates after Meilah that go on from
// its leaves instead of starting at 2.
TEST(DailyCycle, PublishedLeavesOfThreeCycles) {
    struct Case {
        year_month_day date;
        int cycle;
        const char* tractate;
        int leaf;
    };
    const Case cases[] = {
        {1923y / 9 / 11, 1, "Berakhot", 2},      {1975y / 6 / 23, 7, "Niddah", 73},
        {1975y / 6 / 24, 8, "Berakhot", 2},      {1976y / 9 / 21, 8, "Shekalim", 14},
        {1997y / 9 / 29, 11, "Berakhot", 2},     {2005y / 3 / 1, 11, "Niddah", 73},
        {2005y / 3 / 2, 12, "Berakhot", 2},      {2012y / 8 / 3, 13, "Berakhot", 2},
        {2017y / 6 / 30, 13, "Bava Batra", 159}, {2017y / 7 / 1, 13, "Bava Batra", 160},
        {2017y / 9 / 1, 13, "Sanhedrin", 47},    {2017y / 10 / 17, 13, "Sanhedrin", 93},
        {2018y / 5 / 29, 13, "Zevachim", 46},    {2019y / 9 / 19, 13, "Meilah", 2},
        {2019y / 10 / 9, 13, "Meilah", 22},      {2019y / 10 / 10, 13, "Kinnim", 23},
        {2019y / 10 / 12, 13, "Kinnim", 25},     {2019y / 10 / 13, 13, "Tamid", 26},
        {2019y / 10 / 20, 13, "Tamid", 33},      {2019y / 10 / 21, 13, "Middot", 34},
        {2019y / 10 / 25, 13, "Niddah", 2},      {2020y / 1 / 4, 13, "Niddah", 73},
        {2020y / 1 / 5, 14, "Berakhot", 2},      {2020y / 3 / 8, 14, "Shabbat", 2},
        {2027y / 3 / 12, 14, "Meilah", 22},      {2027y / 3 / 15, 14, "Kinnim", 25},
        {2027y / 6 / 7, 14, "Niddah", 73},       {2027y / 6 / 8, 15, "Berakhot", 2},
    };
    for (const Case& c : cases) {
        const auto leaf = DailyLeafOn(c.date);
        ASSERT_TRUE(leaf) << Show(c.date);
        EXPECT_EQ(leaf->Cycle, c.cycle) << Show(c.date);
        EXPECT_STREQ(leaf->Tractate->LatinName, c.tractate) << Show(c.date);
        EXPECT_EQ(leaf->Leaf, c.leaf) << Show(c.date);
    }
}

// Day after day the cycle moves one leaf on, or to the first leaf of the next tractate, or
// back to Berakhot 2 when a cycle ends: a skipped or repeated day anywhere shows here.
TEST(DailyCycle, EachDayIsTheLeafAfterTheDayBefore) {
    auto before = DailyLeafOn(1923y / 9 / 11);
    ASSERT_TRUE(before);
    for (sys_days day = sys_days{1923y / 9 / 12}; day < sys_days{2030y / 1 / 1}; day += days{1}) {
        const auto leaf = DailyLeafOn(year_month_day{day});
        ASSERT_TRUE(leaf);
        const bool sameTractate =
            leaf->Tractate == before->Tractate && leaf->Cycle == before->Cycle;
        if (sameTractate) {
            ASSERT_EQ(leaf->Leaf, before->Leaf + 1) << Show(year_month_day{day});
        } else {
            ASSERT_EQ(before->Leaf, before->Tractate->LastLeaf) << Show(year_month_day{day});
            ASSERT_EQ(leaf->Leaf, leaf->Tractate->FirstLeaf) << Show(year_month_day{day});
            const auto tractates = CycleTractates(leaf->Cycle);
            if (leaf->Cycle != before->Cycle) {
                ASSERT_EQ(leaf->Cycle, before->Cycle + 1);
                ASSERT_EQ(leaf->Tractate, &tractates.front());
                ASSERT_EQ(day, CycleStart(leaf->Cycle));
            } else {
                ASSERT_EQ(leaf->Tractate, before->Tractate + 1);
            }
        }
        before = leaf;
    }
}

TEST(DailyCycle, NoLeafBeforeTheFirstCycleOrOnADayThatIsNot) {
    EXPECT_FALSE(DailyLeafOn(1923y / 9 / 10));
    EXPECT_FALSE(DailyLeafOn(1900y / 1 / 1));
    EXPECT_FALSE(DailyLeafOn(2021y / 2 / 29));
    EXPECT_TRUE(DailyLeafOn(2024y / 2 / 29));
}

TEST(DailyCycle, TheLeafIsNamedAsLearnersNameIt) {
    struct Case {
        year_month_day date;
        const char* name;
    };
    const Case cases[] = {
        {2020y / 1 / 5, "ברכות דף ב"},
        {2019y / 10 / 21, "מידות דף לד"},
        {2017y / 6 / 30, "בבא בתרא דף קנט"},
        {2017y / 9 / 1, "סנהדרין דף מז"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DailyLeafOn(c.date)->HebrewName(), c.name) << Show(c.date);
    // 15 and 16 are written 9+6 and 9+7, as every print names those leaves.
    DailyLeaf leaf{14, &CycleTractates(14)[0], 15};
    EXPECT_EQ(leaf.HebrewName(), "ברכות דף טו");
    leaf.Leaf = 116;
    EXPECT_EQ(leaf.HebrewName(), "ברכות דף קטז");
}

}  // namespace
