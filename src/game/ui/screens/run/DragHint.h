#pragma once
// The first run's lesson in steering: a hand sweeping left and right over "drag to steer", shown when a new
// player's run starts and gone for good at the first steer: a sideways drag, a held steering key (arrows, A/D, a
// controller's d-pad) or the stick out of its dead zone. Learnt is kept in the player's settings, so neither a
// revive nor the next start shows it again. The words are the string "home.drag_to_steer" (assets/Strings), named
// by the panel template's "GameAnchor/DragHint/Label".

#include "engine/tween/Tween.h"

namespace engine {
class GameObject;
class Input;
class Transform;
}  // namespace engine

namespace pawbeat {

class DragHint {
 public:
  // A drag counts as sideways once the finger is this share of the screen's width from where it went down.
  static constexpr float kSidewaysShare = 0.03f;
  static constexpr float kSweepPixels = 150.0f;
  static constexpr float kSweepSeconds = 0.9f;

  // `root` is the hint's object (children "Hand" and "Label"); null makes every call a no-op.
  explicit DragHint(engine::GameObject* root);
  ~DragHint();
  DragHint(const DragHint&) = delete;
  DragHint& operator=(const DragHint&) = delete;

  // A run starts: the hint shows for a new player who has not steered yet.
  void Begin(bool newPlayer);
  void Hide();
  bool Showing() const { return showing_; }
  bool Learned() const;
  // One frame of input while showing: the first steer hides the hint for good.
  void Watch(const engine::Input& input);

 private:
  void OnUpdate();
  bool DraggedSideways(const engine::Input& input);
  void Learn();

  engine::GameObject* root_ = nullptr;
  engine::Transform* hand_ = nullptr;
  engine::Tween sweep_;
  bool showing_ = false;
  bool learned_ = false;
  bool pressed_ = false;
  float pressX_ = 0.0f;
};

}  // namespace pawbeat
