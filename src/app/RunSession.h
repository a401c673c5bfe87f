#pragma once
// One run played headless: it prepares the song, stands in for the player and for the screens that are not
// there (start button, revive screen, result screen's bookkeeping, the in-game screen's diamond gold), lets the
// bot steer, and reports when the result screen opens.

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "app/AppOptions.h"
#include "app/AutoplayBot.h"
#include "app/RunRecorder.h"
#include "game/config/PanelType.h"

namespace engine {
class Input;
}

namespace pawbeat::app {

class RunSession {
 public:
  RunSession(const AppOptions& options, AutoplayMode mode);

  // Prepares the song; the run starts when the in-game screen would open.
  void Begin();
  void BeforeFrame(engine::Input& input, double deltaSeconds);
  void AfterFrame(double deltaSeconds);
  // The result screen has opened, or the song could not be loaded.
  bool Done() const { return done_ || loadFailed_; }

  // The run's fields of the report ("quit" when it was stopped before its end).
  nlohmann::ordered_json Report() const;

 private:
  enum class Pending { None, Start, Revive, GiveUp };

  void OnOpenPanel(PanelType type);
  // The player's answer, given inside the frame's update as a tap on a screen would be.
  void ApplyPending();
  // What the revive screen's give-up does before it ends the run.
  void GiveUp();
  // What the result screen does with the run's result in the progress record.
  void RecordResult();
  int ChooseDailySong() const;

  AppOptions options_;
  AutoplayBot bot_;
  RunRecorder recorder_;
  int songId_ = -1;
  Pending pending_ = Pending::None;
  bool gaveUp_ = false;
  bool done_ = false;
  bool loadFailed_ = false;
  nlohmann::ordered_json progress_;
};

}  // namespace pawbeat::app
