#pragma once
// What the headless runner sees of one run, for its report: every landing with its timing (the song position at
// the landing against the tile's beat), slide points, misses, diamonds, deaths and revives, and the passes of the
// daily challenge with their speeds. It listens through the track's hooks and the message bus, chaining any
// hook already installed, and samples the run once per frame.

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace pawbeat::app {

class RunRecorder {
 public:
  // Makes the ball controller first when nothing did yet (it installs the track's hooks that this chains).
  void Install();
  // After every frame's game step, with the frame's real seconds.
  void AfterFrame(double deltaSeconds);

  // The run's counters as the report shows them.
  nlohmann::ordered_json Summary(int frameRate) const;

  int Tiles() const { return tiles_; }

 private:
  void OnLanded(int index, double beat);

  struct Landing {
    int index;
    bool perfect;
    double errorMs;
  };
  std::vector<Landing> landings_;  // on-beat landings only (a revive's landing has no beat to keep)
  int perfect_ = 0;
  int good_ = 0;
  int slidePoints_ = 0;
  int diamonds_ = 0;
  int tiles_ = 0;
  std::vector<int> flyCounts_;
  std::vector<int> diedAt_;
  std::vector<int> revivedAt_;
  std::vector<float> passSpeeds_;
  int lastPass_ = 0;
  int lastState_ = 0;
  double longestFrame_ = 0.0;  // seconds, while the ball moves (a stall shows in the landings on the audio clock)
};

}  // namespace pawbeat::app
