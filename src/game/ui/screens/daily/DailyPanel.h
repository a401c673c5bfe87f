#pragma once
// The daily challenge: today's song for the player's level, the cat food its endless runs collected and the three
// chests it fills. The first two chests pay their gold by themselves when the screen next opens, with the coins
// flying to the counter; the last is claimed by two presses (look at the prize, take it) and pays gold or a ball.
// The cat comments on its food in a bubble, its bowl beside it holds one portion per chest reached, and the
// countdown to the next reset rolls the day over when it runs out while the screen is open.

#include <array>
#include <glm/vec3.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/tween/Tween.h"
#include "game/core/MessageSubscriptions.h"
#include "game/core/PanelLinks.h"
#include "game/core/Timer.h"
#include "game/progress/ProgressClock.h"
#include "game/ui/BaseLogic.h"
#include "game/ui/BasePanel.h"
#include "game/ui/CatStage.h"
#include "game/ui/CoveredScreens.h"
#include "game/ui/screens/daily/DailyItem.h"

namespace engine {
class Button;
class GameObject;
class Image;
class RectTransform;
class Text;
class Transform;
}  // namespace engine

namespace pawbeat {

class DailyPanel : public BasePanel {
 public:
  // The one flag of a daily run being prepared or played; the run reads it through PanelLinks.
  static inline bool& DailyState = PanelLinks::DailyState;

  static constexpr int kChest0Food = 5;
  static constexpr int kChest1Food = 10;
  static constexpr int kFullFood = 20;
  static constexpr const char* kAtlas = "Daily";
  static constexpr const char* kBowlPath = "Prefab/Cat_pen";
  static constexpr const char* kBowlName = "Cat_pen";
  static constexpr int kBowlLayer = 8;
  static constexpr float kBowlScale = 0.8f;
  static constexpr float kLightDegreesPerSecond = 50.0f;
  // The cat and its bowl are drawn on the screen's "Stage" picture, over the screen's dimmed backdrop (under it
  // they looked dim), framed between the bubble and the chest card.
  static constexpr CatStage::View kStageView{600, 340, 16.0f, {0.0f, 0.0f, 0.0f}};

  ~DailyPanel() override;

  void OnAwaken() override;
  void OnOpenPanel() override;
  void ClosePanel() override;
  void Dispose() override;

  void OnUpdate();
  void RefreshDailyTime();
  void RefreshPanel();
  void InitFoodTrans();
  void SetFoodArr();

  void OnHandleCloseBtn();
  void OnHandlePlayBtn();
  void OnHandleClaimBtn();
  void OnHandleGoldBtn();
  void OnHandleGoldMsg();

  // The difficulty of the songs a level draws from: none at 1, "hard" at 2, "expert" from 3.
  static std::string DifficultyOfLevel(int level);

  int dailySongId = -1;
  LocalDateTime nextDateTime;
  // The cat's bubbles, as string-table keys ("@key").
  std::string str1 = "@daily.bubble_hungry";
  std::string str2 = "@daily.bubble_not_full";
  std::string str3 = "@daily.bubble_full";
  std::string str4 = "@daily.bubble_gift";
  std::string str5 = "@daily.bubble_tomorrow";
  glm::vec3 foodPos{-0.374f, 0.05f, -0.307f};
  engine::GameObject* foodObj = nullptr;
  std::array<engine::GameObject*, 3> foodObjArr{};
  std::vector<std::unique_ptr<DailyItem>> dailyItemArr;
  std::shared_ptr<Timer> timer;

  // Widgets.
  engine::Button* CloseBtn = nullptr;
  engine::Transform* BoxTrans = nullptr;
  engine::GameObject* DailyTime = nullptr;  // the countdown's pill
  engine::Transform* DailyTrans = nullptr;
  engine::GameObject* DailyBG = nullptr;
  engine::Transform* Reward = nullptr;
  engine::Transform* LightBG = nullptr;
  engine::GameObject* GoldTrans = nullptr;
  engine::Button* PlayBtn = nullptr;
  engine::Button* ClaimBtn = nullptr;
  engine::Button* GoldBG = nullptr;
  engine::Text* EndTime = nullptr;
  engine::Image* Pro = nullptr;
  engine::GameObject* RedPoint = nullptr;
  engine::Image* RewardImage = nullptr;
  engine::Text* DailylogText = nullptr;
  engine::Text* GoldNum = nullptr;
  engine::Text* Count = nullptr;

  // Gold already credited with its chest whose coins wait to leave (pendingGold) or are in the air (flyingGold):
  // the counter leaves both out until the coins land, and a killed app loses none of it.
  int pendingGold = 0;
  int flyingGold = 0;

 private:
  // Whether the bowl still exists; forgets it when it went with its cat.
  bool BowlAlive();
  void DestroyBowl();
  void ShowGold();
  void PopBubble(const std::string& text, float seconds);
  void OnFillDone();
  void OnPayoutTimer();
  // 8 coins from the screen to the gold counter; the last chest's close the screen when they land.
  void FlyCoins(int gold, bool lastChest);
  void OnLoadFail();
  void StopTweens();

  engine::Transform* foodTrans_ = nullptr;
  MessageSubscriptions messages_;  // every bus listener of the screen, removed together
  bool updating_ = false;
  // The screen was opened over the home screen before a run, whose track view it has to give back on closing.
  bool overHome_ = false;
  // The home screen, the song list or the result screen, covered while this screen is over them.
  CoveredScreens covered_;
  engine::Image* stage_ = nullptr;
  CatStage catStage_;
  engine::Tween fillTween_;
  engine::Tween bubbleTween_;
  engine::Tween bubbleDelay_;
  engine::Tween pulseTween_;
  engine::Tween rewardTween_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

class DailyLogic : public BaseLogic {
 public:
  void SetLogicBtnType() override { btnType = PanelBtnType::DailyPanel; }
};

}  // namespace pawbeat
