#pragma once
// The run-display half of GamePanel, everything under the template's "GameAnchor" group and the lives: score,
// the song's progress and its stars, the hit feedback and its perfect banner, the daily cake counter, the
// invincibility ring, the fly counts and the pause button. The bus drives it while a run plays.

#include <glm/vec3.hpp>
#include <memory>
#include <vector>

#include "engine/tween/Tween.h"
#include "game/core/MessageSubscriptions.h"
#include "game/ui/KeptTweens.h"
#include "game/ui/screens/run/DragHint.h"

namespace engine {
class Animator;
class Button;
class CanvasGroup;
class GameObject;
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace pawbeat {

class PanelContainer;

class GameRunPart {
 public:
  // --- messages ---
  void OnHandleHit(int hitCount);
  void OnHandleProgress(float progress);
  void OnHandleScore();
  void OnHandleFlyCount(int flyCount);
  void OnHandleInvicibleProgress(float remaining);
  void OnHandleCakeMessage(int cakeCount);

  // --- buttons ---
  void OnHandlePauseBtn();

  void SetFlyCount();
  void SetStarCount(int count);

  int starCount = 0;
  engine::Tween tipTween;
  std::unique_ptr<DragHint> dragHint;  // the first run's "drag to steer"

  engine::GameObject* gameAnchor = nullptr;
  engine::GameObject* signObj = nullptr;
  engine::Button* pauseBtn = nullptr;
  engine::Text* hitText = nullptr;
  engine::Text* scoreText = nullptr;
  engine::Text* cakeCount = nullptr;
  engine::Image* tipImage = nullptr;
  engine::CanvasGroup* tipGroup = nullptr;
  engine::Image* progressImage = nullptr;
  engine::Image* invicibleImage = nullptr;
  engine::RectTransform* starTrans = nullptr;
  engine::RectTransform* coinTrans = nullptr;
  engine::RectTransform* flyStar = nullptr;
  engine::RectTransform* flyCake = nullptr;
  engine::RectTransform* cakeTrans = nullptr;
  engine::RectTransform* reviveTrans = nullptr;
  engine::RectTransform* invicibleTrans = nullptr;
  engine::Animator* perfectAni = nullptr;

  std::vector<engine::Image*> flyIcons;
  std::vector<engine::Image*> starSlots;

 protected:
  // Binds the widgets, wires the buttons, registers the messages into `messages`.
  void AwakenRun(const PanelContainer* container, MessageSubscriptions& messages);
  // The lives' and the stars' icons.
  void InitRun();
  // Before a run, or the wait to resume a revived one (which keeps score, progress and stars).
  void ResetRun(bool revive, bool daily);
  // Stops every tween on the widgets and hides the drag hint, before the view goes.
  void DisposeRun();
  // The ball's point on screen carried onto `rect`'s plane (world units of its canvas); false when the ball is
  // not in view of the run's camera or the point misses the plane.
  bool ProjectBall(engine::RectTransform& rect, glm::vec3& world, float lift = 0.0f) const;

 private:
  void FlyStar();

  KeptTweens tweens_;
};

}  // namespace pawbeat
