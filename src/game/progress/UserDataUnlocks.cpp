// The unlock bookkeeping of UserDataCtrl: videos watched toward a ball, the reward-ball percentage that finished
// runs fill, and the balls received but not yet looked at (the store's red dot).
#include <algorithm>

#include "game/progress/UserDataCtrl.h"

namespace pawbeat {
namespace {

constexpr int kRewardStep = 20;
constexpr int kRewardFull = 100;

}  // namespace

int UserDataCtrl::UpdateUnlockPlayerList(int id) {
  int count = 1;
  auto it = std::find_if(_data.lockPlayerList.begin(), _data.lockPlayerList.end(),
                         [id](const UnlockPlayer& entry) { return entry.playerID == id; });
  if (it != _data.lockPlayerList.end()) {
    it->progressValue = AddClamped(it->progressValue, 1);
    count = it->progressValue;
  } else {
    _data.lockPlayerList.push_back(UnlockPlayer{id, 1});
  }
  WriteData();
  return count;
}

int UserDataCtrl::GetUnlockPlayerTimes(int id) const {
  for (const UnlockPlayer& entry : _data.lockPlayerList) {
    if (entry.playerID == id) return entry.progressValue;
  }
  return 0;
}

void UserDataCtrl::UpdateLockPlayer(int id) {
  if (_data.lockPlayer && _data.lockPlayer->playerID == id) {
    _data.lockPlayer->progressValue = std::min(kRewardFull, _data.lockPlayer->progressValue + kRewardStep);
  } else {
    // No target yet, or another ball: progress toward a previous target is dropped.
    _data.lockPlayer = UnlockPlayer{id, kRewardStep};
  }
  WriteData();
}

void UserDataCtrl::UpdateGainPlayer(int playerId, bool state) {
  bool matched = false;
  for (GainPlayer& entry : _data.gainList) {
    if (entry.clickState) continue;  // already looked at: a later receipt gets its own entry
    if (entry.playerId == playerId) {
      entry.clickState = state;
      matched = true;
    }
  }
  if (!matched && !state) _data.gainList.push_back(GainPlayer{playerId, false});
  WriteData();
}

bool UserDataCtrl::GetGainPlayerState(int playerId) const {
  for (const GainPlayer& entry : _data.gainList) {
    if (entry.playerId == playerId) return entry.clickState;
  }
  return true;
}

bool UserDataCtrl::GetShopState() const {
  return std::any_of(_data.gainList.begin(), _data.gainList.end(),
                     [](const GainPlayer& entry) { return !entry.clickState; });
}

}  // namespace pawbeat
