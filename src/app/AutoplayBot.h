#pragma once
// The autoplay bot of the headless runner. It plays as a player's finger would: it presses, holds, drags and
// lifts a virtual pointer through the game's input, and the run steers the ball from that drag by its own rule.
// It never moves the ball itself; it only reads where the ball and the track are.
//
//   perfect  aims at the centre of the tile the ball heads for, and follows the slide points on slide tiles
//   good     aims 0.65 off that centre: outside the perfect zone (0.6), still on the tile
//   still    never touches the screen: the cat stays in the middle (how far a chart gets without steering)
//   miss:K   plays perfect, but from tile K on steers off the track until the ball falls; perfect again after a
//            revive
//   keys     aims as perfect does, but holds the Right or Left arrow key instead of dragging, through SDL's own
//            event queue: the keys come in as a player's would, by the events the window turns into input

#include <optional>

#include "app/AutoplayMode.h"

namespace engine {
class Input;
}

namespace pawbeat::app {

// The steering rule seen from the finger: the ball's x is its x at the anchor plus sensitivity × horizontal
// travel since the anchor ÷ 720 pixels, held within ±1.2; reaching the bound re-anchors at once.
class FingerModel {
 public:
  static constexpr float kBound = 1.2f;
  static constexpr float kReferenceWidth = 720.0f;

  void Anchor(float pointerX, float ballX);
  // Where the finger must be for the ball to go to `wantedX`; follows the rule's re-anchoring.
  float PointerFor(float wantedX, float sensitivity);
  // Where the rule puts the ball for the finger at `pointerX`.
  float BallFor(float pointerX, float sensitivity) const;
  float AnchorPointer() const { return anchorPointer_; }
  float AnchorBall() const { return anchorBall_; }

 private:
  float anchorPointer_ = 0.0f;
  float anchorBall_ = 0.0f;
};

class AutoplayBot {
 public:
  explicit AutoplayBot(AutoplayMode mode);

  // Before the frame's game step: moves the finger for a frame of `deltaSeconds`.
  void BeforeFrame(engine::Input& input, double deltaSeconds);
  // After the frame's game step: compares the ball with what the drag should have done (the run re-anchors at
  // the bound and after a reset of the ball) and takes the ball's place as the new anchor when they differ.
  void AfterFrame(double deltaSeconds);

 private:
  // The ball x the bot wants now, or nullopt while the run does not steer.
  std::optional<float> WantedX();
  void Press(engine::Input& input, float ballX);
  void Release(engine::Input& input);
  void SteerByKeys(engine::Input& input, std::optional<float> wanted);

  AutoplayMode mode_;
  FingerModel model_;
  bool held_ = false;
  float pointerX_ = 0.0f;
  float aimX_ = 0.0f;       // the smoothed aim the finger follows
  float expectedX_ = 0.0f;  // where the drag should put the ball this frame
  bool givingUp_ = false;   // miss:K from tile K until the ball falls
  bool missDone_ = false;   // the miss has happened (fell at least once)
  int heldDirection_ = 0;   // keys: -1 Left held, 1 Right held, 0 none
};

}  // namespace pawbeat::app
