/*
 * Checks timers that refill a capacity by one unit per period, up to a maximum. Tests build a
 * timer whose start lies in the past, so elapsed periods can be counted without waiting. The last
 * test covers the list that holds timers by name.
 */
#include <gtest/gtest.h>

#include "framework/time/Timers.h"

using namespace Vexmor::Timers;

namespace {
// A timer whose start lies the given seconds in the past.
Core::Timer Ago(int64_t seconds, int period, int max, int capacity) {
    // The record takes capacity before maximum, the reverse of this helper's parameters.
    Dto::Timer t{"t", Core::NowUnixSeconds() - seconds, period, capacity, max};
    return Core::Timer(t);
}
}  // namespace

TEST(Timers, RefillGrantsAUnitOnlyPastAWholePeriod) {
    // 120 s grants one unit, not two, as in (120 - 1) / 60. The start moves on by the granted
    // period, which leaves 60 s still counted.
    auto a = Ago(120, 60, 5, 0);
    EXPECT_EQ(a.CalculateCurrentCapacity(), 1);
    EXPECT_EQ(Core::NowUnixSeconds() - a.Start(), 60);
    auto b = Ago(130, 60, 5, 0);
    EXPECT_EQ(b.CalculateCurrentCapacity(), 2);
    EXPECT_EQ(Core::NowUnixSeconds() - b.Start(), 10);
    auto c = Ago(61, 60, 5, 0);
    EXPECT_EQ(c.TimeLeft(), 0);
    EXPECT_TRUE(c.IsTimeEnd());
}

TEST(Timers, SpendingFromFullRestartsThePeriod) {
    // Had the old start been kept, the 500 s already passed would refill the spent unit at once.
    auto t = Ago(500, 60, 5, 5);
    EXPECT_TRUE(t.Subtract());
    EXPECT_EQ(t.CurrentCapacity(), 4);
    EXPECT_GE(t.TimeLeft(), 59);
    EXPECT_TRUE(t.Subtract());
    auto empty = Ago(0, 60, 5, 0);
    EXPECT_FALSE(empty.Subtract());
}

TEST(Timers, ARebuiltRecordDoesNotGrantTheSamePeriodsAgainAndNoPeriodLoopsForever) {
    auto t = Ago(130, 60, 5, 0);
    // Converting grants the two periods and moves the start, so the rebuilt timer has just 10 s
    // left over and stays at 2.
    Dto::Timer record = Dto::Timer::Convert(t);
    EXPECT_EQ(record.Capacity, 2);
    Core::Timer rebuilt(record);
    EXPECT_EQ(rebuilt.CalculateCurrentCapacity(), 2);

    // A period of 0 counts as 1 s, so 5 s grant (5 - 1) / 1 = 4 units.
    auto zero = Ago(5, 0, 10, 0);
    EXPECT_EQ(zero.CalculateCurrentCapacity(), 4);
    EXPECT_EQ(zero.Period(), 1);
    auto negative = Ago(5, -3, 10, 0);
    EXPECT_EQ(negative.CalculateCurrentCapacity(), 4);
}

TEST(Timers, HoldersFindByExactName) {
    Core::TimerList list;
    list.AddGetTimer("Energy", 60, 5);
    EXPECT_NE(list.GetTimer("Energy"), nullptr);
    EXPECT_EQ(list.GetTimer("energy"), nullptr);
    Core::Timer& again = list.SetTimer("Energy", 30, 7);
    EXPECT_EQ(again.Period(), 30);
    EXPECT_EQ(list.Timers().size(), 1u);
}
