// The ball store on the game's scene: rows of three from the ball table, the slot states, buying with gold,
// unlocking by videos in both test groups, the wrapping arrows and their scroll, red dots, turning the shown ball
// by drag, two-part costs and a cost the store cannot read.

#include <gtest/gtest.h>

#include <cmath>
#include <utility>

#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/config/PlayerInfoManager.h"
#include "game/gameplay/Player.h"
#include "game/progress/UserDataCtrl.h"
#include "game/services/LogEventManager.h"
#include "game/ui/BaseLogic.h"
#include "game/ui/BasePanel.h"
#include "game/ui/SpriteWords.h"
#include "game/ui/screens/store/StorePanel.h"
#include "unit/game/ui/ScreenTestSupport.h"

namespace pawbeat::testing {
namespace {

constexpr int kGoldBall = 1;    // cost "300", lock type 1
constexpr int kVideoBall = 6;   // cost "3", lock type 2
constexpr int kHiddenBall = 3;  // lock type 4: listed once owned
constexpr int kOddCost = 13;    // lock type "1_1" (2) with cost "1_2"

class StorePanelTest : public ScreenTest {
 protected:
  StorePanel* Open() {
    Screens()->OpenPanel(PanelType::StorePanel);
    StorePanel* view = ViewOf<StorePanel>(PanelType::StorePanel);
    if (!view) ADD_FAILURE() << ::testing::PrintToString(log.Errors());
    return view;
  }
  StorePanel* View() const { return ViewOf<StorePanel>(PanelType::StorePanel); }
  StoreItem* Slot(int id) const {
    for (auto& row : View()->storeArr) {
      for (auto& item : row->itemArr) {
        if (item->ItemID == id) return item.get();
      }
    }
    return nullptr;
  }
  // The slot's state: which of "OKImage", "SelectBtn", "GoldBtn", "ADBtn" shows, or "none".
  std::string State(int id) const {
    StoreItem* slot = Slot(id);
    if (!slot) return "absent";
    if (slot->okImage->ActiveSelf()) return "ok";
    if (slot->selectBtn->GetGameObject()->ActiveSelf()) return "select";
    if (slot->goldBtn->GetGameObject()->ActiveSelf()) return "gold " + slot->goldCount->GetText();
    if (slot->adBtn->GetGameObject()->ActiveSelf()) return "ad " + slot->adCount->GetText();
    return "none";
  }
  static int Shown() {
    Player* player = PlayerManager::Instance()->player;
    return player ? player->PlayerID : -1;
  }
  int Errors(const std::string& part) const {
    int count = 0;
    for (const std::string& line : log.Errors()) count += line.find(part) != std::string::npos;
    return count;
  }
};

TEST_F(StorePanelTest, RowsOfThreeListTheShownBallsInTableOrder) {
  StorePanel* view = Open();
  ASSERT_NE(view, nullptr);
  std::vector<int> shown;
  for (const PlayerInfo& ball : PlayerInfoManager::Instance()->GetPlayerArr()) shown.push_back(ball.id);
  EXPECT_EQ(view->idList, shown);
  EXPECT_EQ(view->storeArr.size(), (shown.size() + 2) / 3);
  EXPECT_EQ(State(kHiddenBall), "absent");
  EXPECT_EQ(GameCommons::DisplayCamera->Enabled(), true);  // camera state 4 shows the ball large
  EXPECT_EQ(Tracked("enter_skinpage").size(), 1u);

  // A received hidden ball joins the list; one more ball leaves the last row with one active slot of three.
  UserDataCtrl::Instance()->UpdatePlayerID(kHiddenBall);
  Screens()->ClosePanel(PanelType::StorePanel);
  Open();
  ASSERT_EQ(view->idList.size(), shown.size() + 1);
  EXPECT_EQ(view->idList[2], kHiddenBall);  // table order: 1, 2, 3, ...
  engine::Transform* last = view->storeArr.back()->rowObj->GetTransform();
  EXPECT_TRUE(last->GetChild(1)->GetGameObject()->ActiveSelf());
  EXPECT_FALSE(last->GetChild(2)->GetGameObject()->ActiveSelf());
  EXPECT_FALSE(last->GetChild(3)->GetGameObject()->ActiveSelf());
  EXPECT_EQ(view->storeArr.back()->itemArr.size(), 1u);
  EXPECT_EQ(view->content->GetTransform()->ChildCount(), static_cast<int>(view->storeArr.size()));
}

TEST_F(StorePanelTest, EachSlotOffersTheOneWayThatApplies) {
  UserDataCtrl* user = UserDataCtrl::Instance();
  user->UpdatePlayerID(kGoldBall);  // owned
  user->UpdatePlayerID(16);         // free and selected
  Open();
  EXPECT_EQ(State(16), "ok");
  EXPECT_EQ(State(8), "select");  // lock type 0: every player owns it
  EXPECT_EQ(State(kGoldBall), "select");
  EXPECT_EQ(State(4), "gold 500");
  EXPECT_EQ(State(kVideoBall), "ad 0/3");
  EXPECT_EQ(Slot(5)->labelImage->GetGameObject()->ActiveSelf(), true);  // label "hot"
  EXPECT_EQ(Slot(4)->labelImage->GetGameObject()->ActiveSelf(), false);
  // The badges' words are texts over wordless sprites, from the tables.
  for (const auto& [ball, words] : {std::pair{5, "HOT"}, {10, "NEW"}}) {
    engine::Text* text = SpriteWords(Slot(ball)->labelImage);
    ASSERT_NE(text, nullptr) << ball;
    EXPECT_EQ(text->GetText(), words) << ball;
  }
  EXPECT_EQ(Errors("Sprite not found"), 0);
}

TEST_F(StorePanelTest, TwoPartCostsNameTheVideosAndABrokenCostSellsNothingReportedOnce) {
  // "0_3" (ball 2) and "1_2" (ball 13, lock type "1_1") ask for 3 and 2 videos, as on the home screen.
  for (PlayerInfo& ball : PlayerInfoManager::Instance()->ReadData) {
    if (ball.id == kOddCost) ball.cost = "x_2";  // no number before the "_"
  }
  Open();
  EXPECT_EQ(State(2), "ad 0/3");
  EXPECT_EQ(State(kOddCost), "none");
  Slot(kOddCost)->OnHandleADBtn();
  Slot(kOddCost)->OnHandleGoldBtn();
  EXPECT_FALSE(UserDataCtrl::Instance()->GainedPlayer(kOddCost));
  Screens()->ClosePanel(PanelType::StorePanel);
  Open();
  EXPECT_EQ(Errors("ball 13 has the cost \"x_2\""), 1);
  EXPECT_EQ(Errors("ball 2 "), 0);

  for (PlayerInfo& ball : PlayerInfoManager::Instance()->ReadData) {
    if (ball.id == kOddCost) ball.cost = "1_2";
  }
  Screens()->ClosePanel(PanelType::StorePanel);
  Open();
  EXPECT_EQ(State(kOddCost), "ad 0/2");
}

TEST_F(StorePanelTest, BuyingWithExactlyThePriceLeavesNoGoldAndSelectsTheBall) {
  UserDataCtrl* user = UserDataCtrl::Instance();
  const int before = user->PlayerID();
  user->UpdateGold(299 - user->GoldNum());
  StorePanel* view = Open();
  Slot(kGoldBall)->goldBtn->Press();  // one short: the out-of-gold screen, nothing bought
  EXPECT_EQ(user->GoldNum(), 299);
  EXPECT_EQ(user->PlayerID(), before);

  user->UpdateGold(1);
  Slot(kGoldBall)->goldBtn->Press();
  EXPECT_EQ(user->GoldNum(), 0);
  EXPECT_TRUE(user->GainedPlayer(kGoldBall));
  EXPECT_EQ(user->PlayerID(), kGoldBall);
  EXPECT_EQ(State(kGoldBall), "ok");
  EXPECT_EQ(State(before), "select");
  EXPECT_EQ(view->goldNum->GetText(), "0");
  EXPECT_EQ(Shown(), kGoldBall);
}

TEST_F(StorePanelTest, AVideoBallUnlocksOnTheVideoItsTestGroupNeeds) {
  StartAds();
  for (int group : {2, 1}) {
    SCOPED_TRACE(group);
    LogEventManager::Instance()->UserStateInfo = group;
    const int ball = group == 2 ? kVideoBall : 10;  // 3 and 4 videos in the table
    Open();
    std::vector<std::string> counters;
    for (int video = 0; video < 5 && !UserDataCtrl::Instance()->GainedPlayer(ball); ++video) {
      counters.push_back(State(ball));
      Slot(ball)->adBtn->Press();
      Steps(8.0f);
    }
    counters.push_back(State(ball));
    const std::vector<std::string> expected = group == 2 ? std::vector<std::string>{"ad 0/3", "ad 1/3", "ad 2/3", "ok"}
                                                         : std::vector<std::string>{"ad 0/1", "ok"};
    EXPECT_EQ(counters, expected);
    EXPECT_EQ(UserDataCtrl::Instance()->PlayerID(), ball);
    Screens()->ClosePanel(PanelType::StorePanel);
  }
  EXPECT_EQ(Tracked("unlock_skin").size(), 2u);
  EXPECT_EQ(Tracked("unlock_skin")[0]["skin_id"], "6");
}

TEST_F(StorePanelTest, ArrowsWrapAroundAndScrollTheRowOfTheBallArrivedAt) {
  StorePanel* view = Open();
  const int selected = UserDataCtrl::Instance()->PlayerID();
  const int last = static_cast<int>(view->idList.size()) - 1;
  view->selectId = 0;
  view->OnHandleLeftBtn();
  EXPECT_EQ(view->selectId, last);
  EXPECT_EQ(Shown(), view->idList.back());
  Steps(0.3f);
  const float limit = view->content->SizeDelta().y - view->viewHeight;
  EXPECT_FLOAT_EQ(view->content->AnchoredPosition().y, limit);  // the last row: as far as the list goes
  view->OnHandleRightBtn();
  EXPECT_EQ(view->selectId, 0);
  Steps(0.3f);
  EXPECT_FLOAT_EQ(view->content->AnchoredPosition().y, 0.0f);

  view->selectId = 2;
  view->OnHandleRightBtn();  // the fourth ball starts the second row
  Steps(0.1f);
  EXPECT_GT(view->content->AnchoredPosition().y, 100.0f);  // linear, half-way
  EXPECT_LT(view->content->AnchoredPosition().y, 200.0f);
  Steps(0.2f);
  EXPECT_FLOAT_EQ(view->content->AnchoredPosition().y, 300.0f);
  EXPECT_EQ(Shown(), view->idList[3]);
  EXPECT_EQ(UserDataCtrl::Instance()->PlayerID(), selected);  // arrows never select or buy
  EXPECT_FLOAT_EQ(Slot(view->idList[3])->icon->GetTransform()->LocalScale().x, 1.2f);
  EXPECT_FLOAT_EQ(Slot(selected)->icon->GetTransform()->LocalScale().x, 1.0f);
}

TEST_F(StorePanelTest, PressingAReceivedBallClearsItsDotAndThenTheStoresDot) {
  UserDataCtrl* user = UserDataCtrl::Instance();
  for (int ball : {kHiddenBall, 11}) {
    user->UpdatePlayerID(ball);
    user->UpdateGainPlayer(ball, false);
  }
  StorePanel* view = Open();
  EXPECT_TRUE(Slot(kHiddenBall)->redPoint->ActiveSelf());
  EXPECT_TRUE(view->shopPoint->ActiveSelf());
  Slot(kHiddenBall)->iconBtn->Press();
  EXPECT_FALSE(Slot(kHiddenBall)->redPoint->ActiveSelf());
  EXPECT_TRUE(view->shopPoint->ActiveSelf());  // ball 11 is still unlooked
  EXPECT_EQ(Shown(), kHiddenBall);
  Slot(11)->iconBtn->Press();
  EXPECT_FALSE(view->shopPoint->ActiveSelf());
}

TEST_F(StorePanelTest, DraggingAcrossTheBallTurnsItWithTheFinger) {
  StorePanel* view = Open();
  engine::Screen::SetSize({1440, 3120});  // twice the reference: finger travel is measured in reference units
  engine::PointerEventData drag;
  drag.position = {700.0f, 900.0f};
  view->OnHandleBeginDrag(drag);
  engine::Transform* ball = PlayerManager::Instance()->player->playerTrans;
  EXPECT_NEAR(ball->LocalEulerAngles().y, 180.0f, 0.01f);  // shown facing the camera
  for (float x : {760.0f, 880.0f}) {
    drag.position.x = x;
    view->OnHandleDrag(drag);
  }
  EXPECT_NEAR(ball->LocalEulerAngles().y, 180.0f + 90.0f * view->dragDegrees, 0.01f);  // 180 px = 90 units
  view->OnHandleBeginDrag(drag);  // a second drag goes on from where the first left the ball
  drag.position.x = 880.0f - 360.0f;
  view->OnHandleDrag(drag);
  EXPECT_NEAR(ball->LocalEulerAngles().y, 180.0f - 90.0f * view->dragDegrees, 0.01f);
}

TEST_F(StorePanelTest, ClosingGivesTheCameraBackAndReturnsToTheSongList) {
  engine::Camera* camera = GameCommons::DisplayCamera;
  const float fieldOfView = camera->FieldOfView();
  const glm::vec4 rect = camera->Rect();
  StorePanel* view = Open();
  EXPECT_FLOAT_EQ(camera->FieldOfView(), view->stageFieldOfView);  // the store frames its ball above the rows
  Press(PanelType::StorePanel, "BackBtn");
  EXPECT_FALSE(Screens()->IsPanelShown(PanelType::StorePanel));
  EXPECT_TRUE(Screens()->IsPanelShown(PanelType::SongPanel));
  EXPECT_FLOAT_EQ(camera->FieldOfView(), fieldOfView);
  EXPECT_EQ(camera->Rect(), rect);
  // Closing a store that is not open opens nothing.
  Screens()->ClosePanel(PanelType::SongPanel);
  Screens()->ClosePanel(PanelType::StorePanel);
  EXPECT_FALSE(Screens()->IsPanelShown(PanelType::SongPanel));
}

TEST_F(StorePanelTest, TheSongListUnderTheStoreIsOutOfSightAndTouchUntilItCloses) {
  Screens()->OpenPanel(PanelType::SongPanel);
  engine::GameObject* songs = Screens()->GetLogic(PanelType::SongPanel)->uiPanel->panelObj;
  ASSERT_NE(songs, nullptr);
  Open();
  // Its rows lie where the store leaves room for the cat: they must neither draw there nor take its touches.
  EXPECT_EQ(engine::CanvasGroup::EffectiveAlpha(songs), 0.0f);
  EXPECT_FALSE(engine::CanvasGroup::AllowsRaycasts(songs));
  EXPECT_TRUE(Screens()->IsPanelShown(PanelType::SongPanel));  // still an open screen underneath
  Press(PanelType::StorePanel, "BackBtn");
  EXPECT_EQ(engine::CanvasGroup::EffectiveAlpha(songs), 1.0f);
  EXPECT_TRUE(engine::CanvasGroup::AllowsRaycasts(songs));
}

}  // namespace
}  // namespace pawbeat::testing
