// The rules of UserDataCtrl that depend on the calendar day: the day count, sign-in, the automatic screens'
// once-a-day gates and the daily challenge's chests and midnight rollover.
#include <algorithm>
#include <string>

#include "engine/base/Log.h"
#include "game/progress/UserDataCtrl.h"

namespace pawbeat {
namespace {

constexpr int kMaxDailyIndex = 7;
constexpr int kReached = 1;
constexpr int kClaimed = 2;

}  // namespace

int UserDataCtrl::DiffDay() const {
  int64_t elapsed = ProgressClock::NowLocal() - ProgressClock::ToLocal(_data.firstOpenTime);
  return static_cast<int>(elapsed / 86400) + 1;  // whole 24-hour periods, truncated toward zero
}

bool UserDataCtrl::GetSignState() const { return IsNewDay(_data.signTime); }

void UserDataCtrl::UpdateSignTime() {
  _data.signDay = AddClamped(_data.signDay, 1);
  _data.signTime = ProgressClock::Now();
  WriteData();
}

bool UserDataCtrl::OpenSignState() const { return IsNewDay(_data.signOpenTime); }

void UserDataCtrl::UpdateOpenSignTime() {
  _data.signOpenTime = ProgressClock::Now();
  WriteData();
}

bool UserDataCtrl::OpenDailyState() const { return IsNewDay(_data.openDailyTime); }

void UserDataCtrl::UpdateOpenDailyTime() {
  _data.openDailyTime = ProgressClock::Now();
  WriteData();
}

bool UserDataCtrl::RefreshDailyState() {
  if (!IsNewDay(_data.dailyTime)) return false;
  _data.ResetDailyList();
  WriteData();
  return true;
}

void UserDataCtrl::RefreshDailyData() {
  _data.ResetDailyList();
  WriteData();
}

void UserDataCtrl::UpdateDailyTime() {
  // 1. Yesterday's challenge completed (third chest claimed): the next level, up to the last.
  if (DailyPointState() == kClaimed) _data.dailyIndex = std::min(kMaxDailyIndex, _data.dailyIndex + 1);
  // 2. Fresh chests; this also stamps dailyTime.
  _data.ResetDailyList();
  // 3. No food and no song for the new day.
  _data.cakeNum = 0;
  _data.dailySongId = 0;
  // 4. The next reset is the coming local midnight.
  _data.nextDailyTime = ProgressClock::ToStamp(ProgressClock::NowLocal().Date().AddDays(1));
  WriteData();
}

bool UserDataCtrl::RollDailyOver() {
  if (ProgressClock::NowLocal() - GetNextDailyTime() < 0) return false;
  UpdateDailyTime();
  return true;
}

LocalDateTime UserDataCtrl::GetNextDailyTime() const { return ProgressClock::ToLocal(_data.nextDailyTime); }

void UserDataCtrl::UpdateDailyData(int lockIndex, int lockState) {
  for (DailyChestData& chest : _data.dailyList) {
    if (chest.lvIndex == lockIndex && chest.lockState != kClaimed) {
      chest.lockState = lockState;
      break;
    }
  }
  WriteData();
}

int UserDataCtrl::ClaimDailyGold(int lockIndex, int gold) {
  for (DailyChestData& chest : _data.dailyList) {
    if (chest.lvIndex != lockIndex || chest.lockState == kClaimed) continue;
    if (chest.lockState != kReached) return 0;
    chest.lockState = kClaimed;
    _data.goldCost = AddClamped(_data.goldCost, gold);
    WriteData();
    return gold;
  }
  return 0;
}

DailyChestData UserDataCtrl::GetDailyDataByIndex(int index) const {
  if (index < 0 || index >= static_cast<int>(_data.dailyList.size())) {
    engine::Log::Error("UserDataCtrl: no daily chest at position " + std::to_string(index));
    return DailyChestData{index, 0};
  }
  return _data.dailyList[static_cast<size_t>(index)];
}

int UserDataCtrl::DailyPointState() const { return _data.dailyList.size() > 2 ? _data.dailyList[2].lockState : 0; }

int UserDataCtrl::DailyUnlockIndex() const {
  for (int i = static_cast<int>(_data.dailyList.size()) - 1; i >= 0; --i) {
    if (_data.dailyList[static_cast<size_t>(i)].lockState != 0) return i;
  }
  return -1;
}

void UserDataCtrl::UpdateCakeNum(int num) {
  _data.cakeNum = AddClamped(_data.cakeNum, num);
  WriteData();
}

void UserDataCtrl::UpdateDailySongId(int id) {
  _data.dailySongId = id;
  WriteData();
}

}  // namespace pawbeat
