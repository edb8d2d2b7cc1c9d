// SPDX-License-Identifier: MIT
#include "platform/timer.h"

#include <gtest/gtest.h>

namespace {

TEST(TimerSchedule, TicksOnAGridFromTheStart) {
  TimerSchedule timer;
  timer.Start(1000, 30);
  EXPECT_FALSE(timer.IsDue(1029));
  EXPECT_EQ(timer.MsUntilDue(1010), 20);
  EXPECT_TRUE(timer.IsDue(1030));
  timer.Delivered(1032);  // delivered a little late: the next tick stays on the grid
  EXPECT_FALSE(timer.IsDue(1059));
  EXPECT_TRUE(timer.IsDue(1060));
}

TEST(TimerSchedule, ABusySpellLeavesOnePendingTickAndMakesNoneUp) {
  TimerSchedule timer;
  timer.Start(0, 30);
  // The program was busy for two seconds: one tick is pending, not sixty-six.
  EXPECT_TRUE(timer.IsDue(2000));
  EXPECT_EQ(timer.MsUntilDue(2000), 0);
  timer.Delivered(2000);
  EXPECT_FALSE(timer.IsDue(2000));
  EXPECT_FALSE(timer.IsDue(2009));
  EXPECT_TRUE(timer.IsDue(2010));  // the next grid point, 67 x 30
}

TEST(TimerSchedule, RestartingBeginsANewGrid) {
  TimerSchedule timer;
  timer.Start(0, 10);
  timer.Start(500, 10);
  EXPECT_FALSE(timer.IsDue(509));
  EXPECT_TRUE(timer.IsDue(510));
}

}  // namespace
