#pragma once
// The home screen and the run's heads-up display in one: before a run it shows the song, the start area with its
// sweeping hand, the ball carousel and the menu buttons; a touch on the start area fades that group away and
// starts the run, leaving score, progress, stars, hit feedback and counters. A revive reopens it and it only
// waits for the touch that resumes the run. It follows the run through the message bus and changes progress only
// through UserDataCtrl.

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/tween/Tween.h"
#include "game/core/MessageSubscriptions.h"
#include "game/ui/BaseLogic.h"
#include "game/ui/BasePanel.h"
#include "game/ui/screens/run/DragHint.h"
#include "game/ui/screens/store/PlayerItem.h"

namespace engine {
class Animator;
class Button;
class CanvasGroup;
class GameObject;
class Image;
class RectTransform;
class Text;
class Transform;
}  // namespace engine

namespace pawbeat {

class GamePanel : public BasePanel {
 public:
  // How the current run was entered, for analytics: "normal", "daily_challenge", "ad" or "revive".
  static inline std::string EnterType = "normal";

  ~GamePanel() override;

  void OnAwaken() override;
  void OnOpenPanel() override;
  // Leaves the bus and stops every tween on the widgets before the object goes.
  void Dispose() override;

  // --- messages ---
  void OnHandleHit(int hitCount);
  void OnHandleProgress(float progress);
  void OnHandleScore();
  void OnHandlePlayDiamondAnimation();
  void OnHandleGameType(std::string type);
  void OnHandleClaimGold(int amount);
  void OnHandleUpdatePlayerID(int playerID);
  void OnHandleFlyCount(int flyCount);
  void OnHandleInvicibleProgress(float remaining);
  void OnHandleGoldMessage();
  void OnHandleCakeMessage(int cakeCount);
  void OnHandleRefreshRedPoint();

  // --- buttons ---
  void OnHandleStart();  // the start area's pointer-down and "UsedBtn"
  void OnHandleSongBtn();
  void OnHandleSettingBtn();
  void OnHandlePauseBtn();
  void OnHandleCloseBtn();
  void OnHandleGoldBtn();
  void OnHandleDailyBtn();
  void OnHandleSignBtn();
  void OnHandleRewardBtn();
  void OnHandleUseBtn();
  void OnHandleUseGoldBtn();
  void OnHandleUseADBtn();
  void OnHandleReviveBtn();

  void InitPanle();
  void ResetGamePanel();
  void ReadyAnchorState(bool state);
  void OnHandleBtnClick();
  void SetCharacterObjState(bool state);
  void CenterItem();
  void OnHandleItemClick(int id);
  void SetFlyCount();
  void RefreshLvProgress();
  void SetStarCount(int count);

  // Videos that unlock a ball: 1 in the one-video test group, else the ball table's count.
  static int VideosNeeded(int playerID);

  int starCount = 0;
  std::vector<std::unique_ptr<PlayerItem>> itemArr;
  int selectId = -1;
  bool movingState = false;
  engine::Tween tipTween;
  std::unique_ptr<DragHint> dragHint;  // the first run's "drag to steer"
  int lastLV = 1;
  glm::vec4 lvColor{0.84313726f, 0.42745098f, 0.83137256f, 1.0f};
  float upValue = 140.0f;
  float leftValue = 150.0f;
  float itemPadding = 158.0f;
  int startIndex = 2;

  // Widgets.
  engine::GameObject* startBtn = nullptr;
  engine::GameObject* anchorObj = nullptr;
  engine::CanvasGroup* anchorGroup = nullptr;
  engine::GameObject* gameAnchor = nullptr;
  engine::GameObject* readyObj = nullptr;
  engine::GameObject* signObj = nullptr;
  engine::GameObject* goldBG = nullptr;
  engine::GameObject* characterList = nullptr;
  engine::GameObject* usedBtn = nullptr;
  engine::Button* useBtn = nullptr;
  engine::Button* useGoldBtn = nullptr;
  engine::Button* useADBtn = nullptr;
  engine::Button* backBtn = nullptr;
  engine::Button* characterBtn = nullptr;
  engine::Button* songBtn = nullptr;
  engine::Button* settingBtn = nullptr;
  engine::Button* pauseBtn = nullptr;
  engine::Button* closeBtn = nullptr;
  engine::Button* rewardBtn = nullptr;
  engine::Button* signBtn = nullptr;
  engine::Button* dailyBtn = nullptr;
  engine::Button* reviveBtn = nullptr;
  engine::Text* hitText = nullptr;
  engine::Text* songName = nullptr;
  engine::Text* goldNum = nullptr;
  engine::Text* scoreText = nullptr;
  engine::Text* costText = nullptr;
  engine::Text* adTimesText = nullptr;
  engine::Text* cakeCount = nullptr;
  engine::Image* tipImage = nullptr;
  engine::CanvasGroup* tipGroup = nullptr;
  engine::Image* progressImage = nullptr;
  engine::Image* lvProgressImage = nullptr;
  engine::Image* invicibleImage = nullptr;
  engine::Image* shopPoint = nullptr;
  engine::Image* signPoint = nullptr;
  engine::Image* dailyPoint = nullptr;
  engine::Image* boxImage = nullptr;
  engine::Image* songNameBG = nullptr;
  engine::RectTransform* handleTrans = nullptr;
  engine::RectTransform* starTrans = nullptr;
  engine::RectTransform* coinTrans = nullptr;
  engine::RectTransform* flyStar = nullptr;
  engine::RectTransform* flyCake = nullptr;
  engine::RectTransform* cakeTrans = nullptr;
  engine::RectTransform* dailyTip = nullptr;
  engine::RectTransform* contentTrans = nullptr;
  engine::RectTransform* progressTrans = nullptr;
  engine::RectTransform* rewardTrans = nullptr;
  engine::RectTransform* giftTrans = nullptr;
  engine::RectTransform* reviveTrans = nullptr;
  engine::RectTransform* invicibleTrans = nullptr;
  engine::RectTransform* adTrans = nullptr;
  engine::Animator* perfectAni = nullptr;

  std::vector<engine::Text*> lvTexts;
  std::vector<engine::Image*> flyIcons;
  std::vector<engine::Image*> starSlots;

 private:
  template <typename T>
  T* Widget(const char* name) const;
  void WireButton(engine::Button* button, void (GamePanel::*handler)(), bool sound = true);
  void RegisterMessages();
  void RemoveMessages();
  // The ball's point on screen carried onto `rect`'s plane (world units of its canvas); false when the ball is
  // not in view of the run's camera or the point misses the plane.
  bool ProjectBall(engine::RectTransform& rect, glm::vec3& world, float lift = 0.0f) const;
  glm::vec3 GoldTarget() const;
  void ShowGold();
  void FlyStar();
  void OnRewardUnlock();
  void OnRewardRevive();
  // Remembers a tween on the widgets, so Dispose can stop it.
  engine::Tween Keep(engine::Tween tween);
  void KillTweens();

  MessageSubscriptions messages_;  // every bus listener of the view, removed together
  int rewardPlayerId_ = -1;        // the ball a video was asked for
  std::vector<engine::Tween> tweens_;
  std::vector<engine::Sequence> sequences_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

class GameLogic : public BaseLogic {
 public:
  void SetLogicBtnType() override { btnType = PanelBtnType::GamePanel; }
};

}  // namespace pawbeat
