/*
 * Collects the events of one run and turns them into counters and timing figures. After Install,
 * callbacks fill the lists as things happen, AfterFrame samples state changes, speeds and frame
 * lengths, and Summary reads it all without changing it. Install is to be called once: a second
 * call would chain the slide hook onto itself and count each point twice. The callbacks hold this,
 * so the recorder must live as long as they can be called.
 */
#include "app/RunRecorder.h"

#include <algorithm>
#include <cmath>

#include "game/core/MessageManager.h"
#include "game/core/MessageNames.h"
#include "game/gameplay/BlockBase.h"
#include "game/gameplay/BlockManager.h"
#include "game/gameplay/GameCtrl.h"
#include "game/gameplay/PlayerManager.h"
#include "game/gameplay/TrackHooks.h"
#include "game/presentation/AudioManager.h"

namespace pawbeat::app {
namespace {

double Mean(const std::vector<double>& values) {
  if (values.empty()) return 0.0;
  double sum = 0.0;
  for (double v : values) sum += v;
  return sum / static_cast<double>(values.size());
}

// Keeps three decimals: 12.34567 becomes 12.346.
double Rounded(double value) { return std::round(value * 1000.0) / 1000.0; }

}  // namespace

void RunRecorder::Install() {
  // The ball controller installs the track's scoring hooks when it is made: made now, so the hooks chained below
  // are its and it cannot replace them later.
  PlayerManager::Instance();
  TrackHooks::OnLanded = [this](int index, float beat) { OnLanded(index, beat); };
  // Copied before the assignment below, so the lambda calls the earlier hook and not itself.
  auto points = TrackHooks::OnHandleBallPoint;
  TrackHooks::OnHandleBallPoint = [this, points](int num) {
    ++slidePoints_;
    if (points) points(num);
  };
  MessageManager::AddListener(MessageNames::OnHandleFlyCount,
                              MessageManager::CallBack<int>::FromCallable([this](int n) { flyCounts_.push_back(n); }));
  MessageManager::AddListener(MessageNames::OnHandlePlayDiamondAnimation,
                              MessageManager::CallBack<>::FromCallable([this] { ++diamonds_; }));
}

void RunRecorder::OnLanded(int index, double beat) {
  // The tile has just scored: a perfect landing raised the streak, a good one reset it.
  bool perfect = BlockBase::HitCount > 0;
  (perfect ? perfect_ : good_) += 1;
  // Still marked as died means a revive's landing. It is counted as perfect or good above but gets
  // no timing entry, so the timing count can be lower than perfect plus good.
  if (PlayerManager::Instance()->IsDied) {
    revivedAt_.push_back(index);
    return;
  }
  // Seconds become milliseconds and the sign is dropped: 12 ms early and 12 ms late both give 12.
  double error = std::fabs(AudioManager::Instance()->PlayingTime() - beat) * 1000.0;
  landings_.push_back({index, perfect, error});
}

void RunRecorder::AfterFrame(double deltaSeconds) {
  PlayerManager* run = PlayerManager::Instance();
  GameState state = GameCtrl::Instance()->GameState();
  int value = static_cast<int>(state);
  // Acts only on a change, so a death that lasts many frames is recorded once. A state entered and
  // left between two calls is not seen.
  if (value != lastState_) {
    // The count is taken on entering the running state and kept once it is above zero, so a resume
    // or revive does not take it again.
    if (state == GameState::GameRunning && tiles_ == 0) {
      tiles_ = static_cast<int>(BlockManager::Instance()->blocks.size());
    }
    if (state == GameState::GameDie) diedAt_.push_back(run->blockCheckIndex);
    lastState_ = value;
  }
  if (IsMovingState(state)) longestFrame_ = std::max(longestFrame_, deltaSeconds);
  // lastPass_ starts at 0, so no speed is noted while EndlessTimes is still 0; the list begins
  // with its first change.
  if (IsMovingState(state) && run->EndlessTimes != lastPass_) {
    lastPass_ = run->EndlessTimes;
    passSpeeds_.push_back(run->speedScale);
  }
}

nlohmann::ordered_json RunRecorder::Summary(int frameRate) const {
  nlohmann::ordered_json out;
  out["tiles"] = tiles_;
  // Missed is the number of fly messages received, not the sum of the values they carried.
  out["landings"] = {{"perfect", perfect_}, {"good", good_}, {"missed", static_cast<int>(flyCounts_.size())}};
  out["slide_points"] = slidePoints_;
  out["diamonds"] = diamonds_;
  out["fly_counts"] = flyCounts_;
  out["died_at"] = diedAt_;
  out["revived_at"] = revivedAt_;
  out["pass_speeds"] = passSpeeds_;

  std::vector<double> errors;
  for (const Landing& l : landings_) errors.push_back(l.errorMs);
  // Integer division puts the odd landing in the second half: 5 errors split into 2 and 3. A drift
  // over the run shows as a gap between the two means.
  std::size_t half = errors.size() / 2;
  std::vector<double> first(errors.begin(), errors.begin() + static_cast<std::ptrdiff_t>(half));
  std::vector<double> second(errors.begin() + static_cast<std::ptrdiff_t>(half), errors.end());
  nlohmann::ordered_json timing;
  timing["count"] = errors.size();
  timing["mean_ms"] = Rounded(Mean(errors));
  // On an empty list max_element returns the end, which must not be dereferenced.
  timing["max_ms"] = Rounded(errors.empty() ? 0.0 : *std::max_element(errors.begin(), errors.end()));
  timing["first_half_mean_ms"] = Rounded(Mean(first));
  timing["second_half_mean_ms"] = Rounded(Mean(second));
  // The nominal frame length, to read the errors against: 60 frames a second give 16.667, and a
  // rate of zero or less gives 0.
  timing["frame_ms"] = Rounded(frameRate > 0 ? 1000.0 / frameRate : 0.0);
  timing["longest_frame_ms"] = Rounded(longestFrame_ * 1000.0);
  nlohmann::ordered_json every = nlohmann::ordered_json::array();
  for (const Landing& l : landings_) every.push_back({l.index, Rounded(l.errorMs), l.perfect ? "perfect" : "good"});
  timing["landings"] = every;
  out["timing"] = timing;
  return out;
}

}  // namespace pawbeat::app
