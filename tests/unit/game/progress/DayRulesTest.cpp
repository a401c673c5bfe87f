/*
 * Checks the calendar rules behind the daily features: how wall time becomes a stored stamp, when
 * a stamp counts as an earlier day, and what a day change does to the sign-in gates, the chests
 * and the level. Tests that depend on time set ProgressClock by hand; the controller's update
 * calls record under that time, and its state calls compare the record with the time set later.
 * The order therefore matters: set the clock, record, move the clock, then ask.
 */
#include <gtest/gtest.h>

#include "ProgressTestSupport.h"
#include "game/progress/UserDataCtrl.h"

namespace pawbeat {
namespace {

using testing::ProgressTest;
using testing::ScopedTimeZone;

class DayRulesTest : public ProgressTest {
 protected:
  UserDataCtrl* Ctrl() { return UserDataCtrl::Instance(); }
  static int32_t StampAt(int y, int mo, int d, int h = 12, int mi = 0) {
    return ProgressClock::ToStamp(LocalDateTime::FromCivil(y, mo, d, h, mi));
  }
};

TEST_F(DayRulesTest, TimestampsCountFromTheLocalEpoch) {
  // Eight hours east of UTC: the local epoch is 1970-01-01 08:00, and 2026-12-17 10:30 UTC is 18:30 local.
  ScopedTimeZone zone("CST-8");
  ProgressClock::SetNowUtc(1797503400);  // 2026-12-17 10:30:00 UTC
  EXPECT_EQ(ProgressClock::LocalEpoch(), LocalDateTime::FromCivil(1970, 1, 1, 8, 0));
  LocalDateTime now = ProgressClock::NowLocal();
  EXPECT_EQ(now, LocalDateTime::FromCivil(2026, 12, 17, 18, 30));
  // 18:30 minus the 08:00 epoch leaves 10:30, so without summer time the zone cancels out and the
  // stamp equals the UTC seconds.
  EXPECT_EQ(ProgressClock::Now(), 1797503400);
  EXPECT_EQ(ProgressClock::ToLocal(ProgressClock::Now()), now);
  EXPECT_EQ(ProgressClock::ToLocal(0), ProgressClock::LocalEpoch());

  // Where the zone keeps summer time, a stamp taken in summer counts the extra hour: wall time minus epoch.
  ScopedTimeZone summer("EST5EDT,M3.2.0,M11.1.0");
  ProgressClock::SetNowLocal(2026, 7, 1, 9, 0);
  EXPECT_EQ(ProgressClock::NowLocal(), LocalDateTime::FromCivil(2026, 7, 1, 9, 0));
  // 09:00 in July is at UTC-4 while the epoch was taken at UTC-5, so the stamp runs 3600 s ahead
  // of UTC.
  EXPECT_EQ(ProgressClock::Now(), ProgressClock::NowUtc() - 4 * 3600 + 5 * 3600);
}

TEST_F(DayRulesTest, NewDayComparesYearMonthAndDayEachOnItsOwn) {
  ScopedTimeZone zone("CST-8");
  struct Case {
    int ry, rm, rd, rh, rmi;  // stored
    int ny, nm, nd, nh, nmi;  // now
    bool newDay;
    const char* why;
  };
  // A day is new when the year, the month or the day number is greater than the stored one, each
  // compared alone. 2027-01-01 after 2026-12-31 is new by its year although month and day both
  // fell.
  const Case cases[] = {
      {2026, 12, 22, 23, 59, 2026, 12, 23, 0, 1, true, "23:59 the evening before"},
      {2026, 12, 23, 0, 0, 2026, 12, 23, 0, 1, false, "00:00 of the same day"},
      {2026, 12, 23, 0, 0, 2026, 12, 23, 23, 59, false, "same day, later hour"},
      {2026, 12, 31, 22, 0, 2027, 1, 1, 0, 30, true, "year change"},
      {2026, 6, 20, 12, 0, 2026, 6, 19, 12, 0, false, "clock set back a day, same month"},
      {2026, 3, 1, 12, 0, 2026, 2, 28, 12, 0, true, "clock set back across a month: 28 > 1"},
      {2026, 3, 5, 12, 0, 2026, 2, 10, 12, 0, true, "clock set back: 10 > 5"},
      {2027, 1, 2, 12, 0, 2026, 12, 1, 12, 0, true, "set back across a year: month 12 > 1"},
      {2026, 11, 20, 12, 0, 2026, 12, 5, 12, 0, true, "later month, smaller day"},
  };
  for (const Case& c : cases) {
    ProgressClock::SetNowLocal(c.ny, c.nm, c.nd, c.nh, c.nmi);
    EXPECT_EQ(IsNewDay(StampAt(c.ry, c.rm, c.rd, c.rh, c.rmi)), c.newDay) << c.why;
  }
  EXPECT_TRUE(IsNewDay(0)) << "a zero stamp is the local epoch, long past";
}

TEST_F(DayRulesTest, GatesOfARecordMadeAt2359OpenAfterMidnight) {
  ProgressClock::SetNowLocal(2026, 12, 22, 23, 59);
  UserDataCtrl* ctrl = Ctrl();
  ctrl->UpdateSignTime();
  ctrl->UpdateOpenSignTime();
  ctrl->UpdateOpenDailyTime();
  EXPECT_FALSE(ctrl->GetSignState());
  EXPECT_FALSE(ctrl->OpenSignState());
  EXPECT_FALSE(ctrl->OpenDailyState());
  EXPECT_FALSE(ctrl->RefreshDailyState());

  ProgressClock::SetNowLocal(2026, 12, 23, 0, 1);
  EXPECT_TRUE(ctrl->GetSignState());
  EXPECT_TRUE(ctrl->OpenSignState());
  EXPECT_TRUE(ctrl->OpenDailyState());
  // Claims a chest first, so that the -1 below can only come from the reset. RefreshDailyState()
  // both answers and resets, which is why the second call returns false.
  ctrl->UpdateDailyData(0, 2);
  EXPECT_TRUE(ctrl->RefreshDailyState());
  EXPECT_EQ(ctrl->DailyUnlockIndex(), -1) << "the chests were reset";
  EXPECT_FALSE(ctrl->RefreshDailyState()) << "once a day";
  EXPECT_EQ(ctrl->SignDay(), 1);
}

TEST_F(DayRulesTest, DiffDayCountsElapsed24HourPeriods) {
  ProgressClock::SetNowLocal(2026, 12, 22, 23, 0);
  UserDataCtrl* ctrl = Ctrl();
  // Counts from 1: whole 24-hour periods since 23:00 on the 22nd, plus one. 2027-01-05 23:30 is 14
  // days and half an hour later, hence 15.
  EXPECT_EQ(ctrl->DiffDay(), 1);
  ProgressClock::SetNowLocal(2026, 12, 23, 22, 59);
  EXPECT_EQ(ctrl->DiffDay(), 1) << "a calendar day later, but under 24 hours";
  ProgressClock::SetNowLocal(2026, 12, 23, 23, 0);
  EXPECT_EQ(ctrl->DiffDay(), 2);
  ProgressClock::SetNowLocal(2027, 1, 5, 23, 30);
  EXPECT_EQ(ctrl->DiffDay(), 15);
}

TEST_F(DayRulesTest, RolloverRaisesTheLevelOnlyAfterTheThirdChestWasClaimed) {
  ProgressClock::SetNowLocal(2026, 12, 22, 18, 45);
  UserDataCtrl* ctrl = Ctrl();
  // A new record polls a countdown that ended long ago: the first rollover keeps level 1.
  EXPECT_LT(ctrl->GetNextDailyTime() - ProgressClock::NowLocal(), 0);
  ctrl->UpdateCakeNum(40);
  ctrl->UpdateDailySongId(1003);
  ctrl->UpdateDailyTime();
  EXPECT_EQ(ctrl->DailyIndex(), 1);
  EXPECT_EQ(ctrl->CakeNum(), 0);
  EXPECT_EQ(ctrl->DailySongID(), 0);
  EXPECT_EQ(ctrl->GetNextDailyTime(), LocalDateTime::FromCivil(2026, 12, 23, 0, 0));

  // Two chests claimed, the third only reached: the level stays.
  ctrl->UpdateDailyData(0, 2);
  ctrl->UpdateDailyData(1, 2);
  ctrl->UpdateDailyData(2, 1);
  ctrl->UpdateDailyTime();
  EXPECT_EQ(ctrl->DailyIndex(), 1);

  // Each rollover clears the chests, so they are claimed anew every round. From level 1, six
  // rounds reach 7 and the last two try to pass it.
  for (int day = 0; day < 8; ++day) {
    for (int chest = 0; chest < 3; ++chest) ctrl->UpdateDailyData(chest, 2);
    ctrl->UpdateDailyTime();
  }
  EXPECT_EQ(ctrl->DailyIndex(), 7) << "the level stops at 7";
  for (int chest = 0; chest < 3; ++chest) EXPECT_EQ(ctrl->GetDailyDataByIndex(chest).lockState, 0);
}

TEST_F(DayRulesTest, ClaimedChestsStayClaimedAndTheUnlockIndexIsTheLastOpenedChest) {
  UserDataCtrl* ctrl = Ctrl();
  ctrl->UpdateDailyData(0, 2);
  // With the file gone, its return shows that the next call saved although it changed no state.
  std::filesystem::remove(UserFile());
  ctrl->UpdateDailyData(0, 1);
  EXPECT_EQ(ctrl->GetDailyDataByIndex(0).lockState, 2);
  EXPECT_TRUE(std::filesystem::exists(UserFile())) << "saves in every case";

  struct Case {
    int a, b, c, unlockIndex;
  };
  for (const Case& k : {Case{2, 1, 0, 1}, Case{0, 0, 0, -1}, Case{2, 2, 2, 2}, Case{0, 1, 0, 1}}) {
    // Written straight into the list because UpdateDailyData() does not take a claimed chest (2)
    // back to 1.
    auto& list = ctrl->DailyList();
    list[0].lockState = k.a;
    list[1].lockState = k.b;
    list[2].lockState = k.c;
    EXPECT_EQ(ctrl->DailyUnlockIndex(), k.unlockIndex) << k.a << k.b << k.c;
    EXPECT_EQ(ctrl->DailyPointState(), k.c);
  }
  // The chests have indices 0 to 2; asking for 3 yields an entry in state 0 and one error line.
  EXPECT_EQ(ctrl->GetDailyDataByIndex(3).lockState, 0);
  EXPECT_EQ(log.Errors().size(), 1u);
}

}  // namespace
}  // namespace pawbeat
