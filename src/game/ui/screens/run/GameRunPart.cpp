/*
 * Shows a run while it is played, with numbers read from PlayerManager or carried by bus messages.
 * Waking binds the widgets, InitRun then collects the life icons and star slots from child
 * objects, and ResetRun prepares each opening. Stars and cakes fly from the ball's projected
 * position to their place and are counted on landing, or at once when no flight is possible.
 * starCount holds the last count seen; a difference from PlayerManager's updates the stars. Tweens
 * are held in tweens_ or tipTween so that DisposeRun can stop them.
 */
#include "game/ui/screens/run/GameRunPart.h"

#include <string>

#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "game/core/GameCommons.h"
#include "game/core/MessageNames.h"
#include "game/gameplay/GameCtrl.h"
#include "game/gameplay/PlayerManager.h"
#include "game/presentation/AudioManager.h"
#include "game/progress/UserDataCtrl.h"
#include "game/ui/NullSafe.h"
#include "game/ui/ScreenTables.h"
#include "game/ui/SpriteWords.h"

namespace pawbeat {
namespace {

using Run = GameRunPart;

}  // namespace

void GameRunPart::AwakenRun(const PanelContainer* container, MessageSubscriptions& messages) {
  // TipImage is listed twice because one object fills two members: its image for the sprite and
  // its canvas group for the fade.
  static constexpr WidgetSlot<Run> kWidgets[] = {
      {"GameAnchor", Into<&Run::gameAnchor>},
      {"Sign", Into<&Run::signObj>},
      {"PauseBtn", Into<&Run::pauseBtn>},
      {"HitText", Into<&Run::hitText>},
      {"Score", Into<&Run::scoreText>},
      {"CakeCount", Into<&Run::cakeCount>},
      {"TipImage", Into<&Run::tipImage>},
      {"TipImage", Into<&Run::tipGroup>},
      {"Progress", Into<&Run::progressImage>},
      {"InvicibleImage", Into<&Run::invicibleImage>},
      {"StarTrans", Into<&Run::starTrans>},
      {"CoinTrans", Into<&Run::coinTrans>},
      {"FlyStar", Into<&Run::flyStar>},
      {"FlyCake", Into<&Run::flyCake>},
      {"CakeTrans", Into<&Run::cakeTrans>},
      {"ReviveTrans", Into<&Run::reviveTrans>},
      {"InvicibleTrans", Into<&Run::invicibleTrans>},
      {"PerfectAni", Into<&Run::perfectAni>},
  };
  static constexpr ButtonSlot<Run> kButtons[] = {
      {Into<&Run::pauseBtn>, Call<&Run::OnHandlePauseBtn>},
  };
  // The progress message is left out: GamePanel listens to it and calls OnHandleProgress here, so
  // a second entry would handle it twice.
  static constexpr MessageSlot<Run> kMessages[] = {
      {MessageNames::OnHandleHit, Call<&Run::OnHandleHit>},
      {MessageNames::OnHandleScore, Call<&Run::OnHandleScore>},
      {MessageNames::OnHandleFlyCount, Call<&Run::OnHandleFlyCount>},
      {MessageNames::OnHandleInvicibleProgress, Call<&Run::OnHandleInvicibleProgress>},
      {MessageNames::OnHandleCakeMessage, Call<&Run::OnHandleCakeMessage>},
  };
  BindWidgets(*this, container, "GamePanel", kWidgets);
  WireButtons(*this, kButtons);
  ListenAll(*this, messages, kMessages);
}

// Needs the groups bound by AwakenRun. Child order matters: an icon's index is later compared with
// the lives left, a slot's index with the star count. Children without an Image are skipped and
// take no index.
void GameRunPart::InitRun() {
  if (reviveTrans) {
    engine::Transform* lives = reviveTrans->GetTransform();
    for (int i = 0; i < lives->ChildCount(); ++i) {
      if (auto* icon = lives->GetChild(i)->GetGameObject()->GetComponent<engine::Image>()) flyIcons.push_back(icon);
    }
  }
  if (starTrans) {
    engine::Transform* slots = starTrans->GetTransform();
    for (int i = 0; i < slots->ChildCount(); ++i) {
      if (auto* slot = slots->GetChild(i)->GetGameObject()->GetComponent<engine::Image>()) starSlots.push_back(slot);
    }
  }
}

// On a revive the cakes, progress and stars stay as they were; the score is written from
// PlayerManager either way. starCount returns to zero together with the slots, so that
// OnHandleProgress compares the next run with what is shown.
void GameRunPart::ResetRun(bool revive, bool daily) {
  PlayerManager* ball = PlayerManager::Instance();
  SetActive(cakeTrans, daily);
  SetActive(tipImage, false);
  SetText(scoreText, std::to_string(ball->PlayingScore));
  SetActive(invicibleImage, false);
  if (!revive) {
    SetText(cakeCount, "x0");
    if (progressImage) progressImage->SetFillAmount(0.0f);
    SetStarCount(0);
    starCount = 0;
  }
  SetActive(pauseBtn, !UserDataCtrl::Instance()->IsNewPlayer());
  SetFlyCount();
}

void GameRunPart::DisposeRun() {
  if (dragHint) dragHint->Hide();
  tweens_.KillAll();
  // The tip's fade is held apart from tweens_, so it needs its own kill.
  tipTween.Kill();
}

void GameRunPart::OnHandlePauseBtn() {
  GameCtrl* ctrl = GameCtrl::Instance();
  const GameState state = ctrl->GameState();
  if (state != GameState::GameRunning && state != GameState::GameResume) return;
  ctrl->UpdateGameState(GameState::GamePause);  // the ball controller's GamePause opens the pause screen
}

// With FlyCount 2 and three icons, 0 and 1 show and 2 is hidden. The fade to full opacity undoes
// OnHandleFlyCount, which leaves an icon active but transparent.
void GameRunPart::SetFlyCount() {
  const int lives = PlayerManager::Instance()->FlyCount;
  for (size_t i = 0; i < flyIcons.size(); ++i) {
    engine::Image* icon = flyIcons[i];
    engine::TweenManager::Main().Kill(icon);
    tweens_.Keep(engine::TweenFade(*icon, 1.0f, 0.1f));
    icon->GetGameObject()->SetActive(static_cast<int>(i) < lives);
  }
}

void GameRunPart::OnHandleFlyCount(int flyCount) {
  // flyCount counts from 1: a 3 fades the icon at index 2. Zero and numbers above the icon count
  // have no icon and are ignored.
  if (flyCount <= 0 || flyCount > static_cast<int>(flyIcons.size())) return;
  engine::Image* icon = flyIcons[static_cast<size_t>(flyCount - 1)];
  engine::TweenManager::Main().Kill(icon);
  tweens_.Keep(engine::TweenFade(*icon, 0.0f, 0.2f));
}

void GameRunPart::OnHandleHit(int hitCount) {
  // The last tip's fade is stopped before the alpha is set, or it would go on pulling the new tip
  // to zero.
  tipTween.Kill();
  if (tipGroup) tipGroup->SetAlpha(1.0f);
  SetActive(tipImage, true);
  SetActive(signObj, hitCount != 0);
  if (tipImage) {
    engine::Transform& tip = *tipImage->GetTransform();
    engine::KillTweens(tip);
    // A count of 0 shows "great" at plain size; any other, such as 4, shows "perfect" with the
    // number and shrinks from 1.5 to 1.
    if (hitCount != 0) {
      tipImage->SetSprite("Game", "perfect");
      if (engine::Text* words = SpriteWords(tipImage, "Words")) words->SetKey("home.perfect");
      SetText(hitText, std::to_string(hitCount));
      if (perfectAni) perfectAni->Play("UI_EF_PF");
      tip.SetLocalScale(glm::vec3(1.5f));
      tweens_.Keep(engine::TweenScale(tip, 1.0f, 0.2f).SetEase(engine::Ease::OutQuart));
    } else {
      tipImage->SetSprite("Game", "great");
      if (engine::Text* words = SpriteWords(tipImage, "Words")) words->SetKey("home.great");
      tip.SetLocalScale(glm::vec3(1.0f));
    }
    tipImage->SetNativeSize();
  }
  // The tip stays opaque for 0.2 s and is gone after 0.7 s, unless another hit restarts it.
  if (tipGroup) tipTween = engine::TweenFade(*tipGroup, 0.0f, 0.5f).SetDelay(0.2f);
  OnHandleScore();
}

void GameRunPart::OnHandleScore() {
  if (!scoreText) return;
  scoreText->SetText(std::to_string(PlayerManager::Instance()->PlayingScore));
  engine::Transform& score = *scoreText->GetTransform();
  engine::KillTweens(score);
  score.SetLocalScale(glm::vec3(1.3f));
  tweens_.Keep(engine::TweenScale(score, 1.0f, 0.2f).SetEase(engine::Ease::OutQuart));
}

void GameRunPart::OnHandleProgress(float progress) {
  if (progressImage) progressImage->SetFillAmount(progress);
  PlayerManager* ball = PlayerManager::Instance();
  if (ball->StarCount == starCount) return;
  AudioManager::Instance()->PlayOneShot("star");
  starCount = ball->StarCount;
  if (starCount <= 0) {
    if (flyStar) {
      engine::KillTweens(*flyStar->GetTransform());
      flyStar->GetTransform()->SetLocalScale(glm::vec3(0.0f));
    }
    SetStarCount(starCount);
  } else {
    FlyStar();
  }
}

void GameRunPart::FlyStar() {
  glm::vec3 from;
  const int slot = starCount - 1;
  // ProjectBall stands last because it needs flyStar to exist. The second star, starCount 2, aims
  // at slot 1.
  if (!flyStar || slot < 0 || slot >= static_cast<int>(starSlots.size()) || !ProjectBall(*flyStar, from)) {
    SetStarCount(starCount);  // no flight, but the count still shows
    return;
  }
  engine::Transform& star = *flyStar->GetTransform();
  engine::KillTweens(star);
  star.SetPosition(from);
  star.SetLocalScale(glm::vec3(0.0f));
  // Identity, since the spin below adds to the current rotation and would otherwise carry over
  // from the last flight.
  star.SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  const glm::vec3 to = starSlots[static_cast<size_t>(slot)]->GetTransform()->Position();
  engine::Sequence flight = engine::TweenManager::Main().NewSequence(&star);
  flight.Append(engine::TweenScale(star, 2.0f, 0.2f));
  flight.Append(engine::TweenPosition(star, to, 0.5f).OnUpdate([&star] {
    star.SetLocalRotation(star.LocalRotation() * glm::angleAxis(glm::radians(10.0f), glm::vec3(0.0f, 0.0f, 1.0f)));
  }));
  flight.OnComplete([this, &star] {
    star.SetLocalScale(glm::vec3(0.0f));
    // Reads starCount at landing, so if a newer star cut an earlier flight short, this call fills
    // both slots.
    SetStarCount(starCount);
  });
  tweens_.Keep(flight);
}

void GameRunPart::SetStarCount(int count) {
  // EndlessTimes 2 picks crowns, 3 cups, any other value stars. The flying icon gets the full
  // sprite, so it matches the slot it lands in. A count of 2 fills slots 0 and 1 and sets the rest
  // to empty.
  const int endless = PlayerManager::Instance()->EndlessTimes;
  const char* full = endless == 2 ? "crown2" : endless == 3 ? "cup2" : "star2";
  const char* empty = endless == 2 ? "crown1" : endless == 3 ? "cup1" : "star1";
  if (flyStar) {
    if (auto* icon = flyStar->GetGameObject()->GetComponent<engine::Image>()) icon->SetSprite("Game", full);
  }
  for (size_t i = 0; i < starSlots.size(); ++i) {
    starSlots[i]->SetSprite("Game", static_cast<int>(i) < count ? full : empty);
  }
}

// Takes the ball's world position, raised by lift, to the screen and from there to a world point
// on rect's plane. The early returns leave world unset, so callers must use it only after a true
// result.
bool GameRunPart::ProjectBall(engine::RectTransform& rect, glm::vec3& world, float lift) const {
  engine::Transform* ball = GameCommons::PlayerTrans();
  engine::Camera* camera = GameCommons::PlayerCamera;
  if (!ball || !camera) return false;
  const glm::vec3 screen = camera->WorldToScreenPoint(ball->Position() + glm::vec3(0.0f, lift, 0.0f));
  if (screen.z <= 0.0f) return false;  // behind the camera
  engine::Canvas* canvas = engine::Canvas::Of(rect.GetGameObject());
  return engine::RectTransformUtility::ScreenPointToWorldPointInRectangle(
      rect, glm::vec2(screen), canvas ? canvas->RenderCamera() : nullptr, world);
}

void GameRunPart::OnHandleCakeMessage(int cakes) {
  glm::vec3 from;
  if (!flyCake || !cakeTrans || !ProjectBall(*flyCake, from)) {
    SetText(cakeCount, "x" + std::to_string(cakes));
    return;
  }
  // The icon starts at the ball's world point on the canvas, like the star and the gold.
  engine::Transform& cake = *flyCake->GetTransform();
  engine::KillTweens(cake);
  cake.SetPosition(from);
  cake.SetLocalScale(glm::vec3(0.0f));
  engine::Sequence flight = engine::TweenManager::Main().NewSequence(&cake);
  flight.Append(engine::TweenScale(cake, 1.5f, 0.2f));
  flight.Append(engine::TweenPosition(cake, cakeTrans->GetTransform()->Position(), 0.5f));
  // cakes is a total, not a step, and is copied into the callback; the label changes when the icon
  // lands, 0.7 s after the message.
  flight.OnComplete([this, &cake, cakes] {
    SetText(cakeCount, "x" + std::to_string(cakes));
    cake.SetLocalScale(glm::vec3(0.0f));
  });
  tweens_.Keep(flight);
}

void GameRunPart::OnHandleInvicibleProgress(float remaining) {
  glm::vec3 at;
  // If the ball can't be projected, the image stays where it was, yet its fill and visibility
  // still update. The lift of 0.8 puts it above the ball's position.
  if (invicibleTrans && invicibleImage && ProjectBall(*invicibleTrans, at, 0.8f)) {
    invicibleImage->GetTransform()->SetPosition(at);
  }
  SetActive(invicibleImage, remaining > 0.0f);
  if (invicibleImage) invicibleImage->SetFillAmount(remaining);
}

}  // namespace pawbeat
