#pragma once
// The home half of GamePanel, everything under the template's "Anchor" group and the gold counter: the song's
// name, the start area with its sweeping hand, the ball carousel with its use/buy buttons, the menu buttons and
// their red dots, the level progress, the sign-in, daily and reward entries.

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <vector>

#include "game/core/MessageSubscriptions.h"
#include "game/ui/KeptTweens.h"
#include "game/ui/screens/store/PlayerItem.h"

namespace engine {
class Button;
class CanvasGroup;
class GameObject;
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace pawbeat {

class PanelContainer;

class GameHomePart {
 public:
  // --- messages ---
  void OnHandleUpdatePlayerID(int playerID);
  void OnHandleGoldMessage();
  void OnHandleRefreshRedPoint();

  // --- buttons ---
  void OnHandleSongBtn();
  void OnHandleSettingBtn();
  void OnHandleCloseBtn();
  void OnHandleGoldBtn();
  void OnHandleDailyBtn();
  void OnHandleSignBtn();
  void OnHandleRewardBtn();
  void OnHandleCharacterBtn();
  void OnHandleBackBtn();
  void OnHandleUseBtn();
  void OnHandleUseGoldBtn();
  void OnHandleUseADBtn();

  void SetCharacterObjState(bool state);
  void CenterItem();
  void OnHandleItemClick(int id);
  void RefreshLvProgress();
  void ShowGold();
  glm::vec3 GoldTarget() const;

  // Videos that unlock a ball: 1 in the one-video test group, else the ball table's count.
  static int VideosNeeded(int playerID);

  std::vector<std::unique_ptr<PlayerItem>> itemArr;
  int selectId = -1;
  bool movingState = false;
  int lastLV = 1;
  glm::vec4 lvColor{0.84313726f, 0.42745098f, 0.83137256f, 1.0f};
  float upValue = 140.0f;
  float leftValue = 150.0f;
  float itemPadding = 158.0f;
  int startIndex = 2;
  std::vector<engine::Text*> lvTexts;

  engine::GameObject* startBtn = nullptr;
  engine::GameObject* anchorObj = nullptr;
  engine::CanvasGroup* anchorGroup = nullptr;
  engine::GameObject* readyObj = nullptr;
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
  engine::Button* closeBtn = nullptr;
  engine::Button* rewardBtn = nullptr;
  engine::Button* signBtn = nullptr;
  engine::Button* dailyBtn = nullptr;
  engine::Button* reviveBtn = nullptr;
  engine::Text* songName = nullptr;
  engine::Text* goldNum = nullptr;
  engine::Text* costText = nullptr;
  engine::Text* adTimesText = nullptr;
  engine::Image* lvProgressImage = nullptr;
  engine::Image* shopPoint = nullptr;
  engine::Image* signPoint = nullptr;
  engine::Image* dailyPoint = nullptr;
  engine::Image* boxImage = nullptr;
  engine::Image* songNameBG = nullptr;
  engine::RectTransform* handleTrans = nullptr;
  engine::RectTransform* dailyTip = nullptr;
  engine::RectTransform* contentTrans = nullptr;
  engine::RectTransform* progressTrans = nullptr;
  engine::RectTransform* rewardTrans = nullptr;
  engine::RectTransform* giftTrans = nullptr;
  engine::RectTransform* adTrans = nullptr;

 protected:
  // Binds the widgets, wires the buttons, registers the messages into `messages`.
  void AwakenHome(const PanelContainer* container, MessageSubscriptions& messages);
  // The gift's shake, the hand's sweep, the carousel's balls and the level numbers.
  void InitHome();
  // Before a run (or the touch that resumes a revived one): song, gold, carousel and menu.
  void ResetHome(bool revive, bool daily);
  // Stops every tween on the widgets and forgets the carousel, before the view goes.
  void DisposeHome();
  KeptTweens& HomeTweens() { return tweens_; }

 private:
  void OnRewardUnlock();

  int rewardPlayerId_ = -1;  // the ball a video was asked for
  KeptTweens tweens_;
};

}  // namespace pawbeat
