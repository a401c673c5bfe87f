/*
 * Runs the store screen: builds the rows, keeps the shown ball, the list position and the slots in
 * step, and borrows the display camera while open. Opening goes through RefreshPanel, which
 * rebuilds the rows and the id list before it looks up the selected ball in them. Slot presses and
 * arrows meet in OnHandleItemCallBack, which updates the record and then redraws the slots from
 * it. The camera's look is saved on opening and must be given back by ClosePanel or Dispose.
 */
#include "game/ui/screens/store/StorePanel.h"

#include <algorithm>

#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventTriggerListener.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "game/config/PlayerInfoManager.h"
#include "game/core/AppConstant.h"
#include "game/core/GameCommons.h"
#include "game/core/GameTools.h"
#include "game/core/MessageManager.h"
#include "game/core/MessageNames.h"
#include "game/gameplay/Player.h"
#include "game/gameplay/PlayerManager.h"
#include "game/presentation/CatIcons.h"
#include "game/progress/UserDataCtrl.h"
#include "game/services/AdManager.h"
#include "game/services/TrackEventManager.h"
#include "game/ui/NullSafe.h"
#include "game/ui/ScreenTables.h"
#include "game/ui/UIPanelManager.h"

namespace pawbeat {
// The listeners call into this object, so they must not outlive it.
StorePanel::~StorePanel() { messages_.RemoveAll(); }

void StorePanel::OnAwaken() {
  CatIcons::EnsureBallAtlas();  // usually drawn behind the loading screen already
  if (!panelContainer) return;
  using S = StorePanel;
  static constexpr WidgetSlot<S> kWidgets[] = {
      {"Content", Into<&S::content>},       {"ScrollView", Into<&S::scrollView>}, {"BackBtn", Into<&S::backBtn>},
      {"LeftBtn", Into<&S::leftBtn>},       {"RightBtn", Into<&S::rightBtn>},     {"CoinBGBtn", Into<&S::coinBGBtn>},
      {"MusicBtn", Into<&S::musicBtn>},     {"GoldNum", Into<&S::goldNum>},       {"ShopPoint", Into<&S::shopPoint>},
      {"RotateArea", Into<&S::rotateArea>},
  };
  static constexpr ButtonSlot<S> kButtons[] = {
      {Into<&S::musicBtn>, Call<&S::OnHandleCloseBtn>},
      {Into<&S::backBtn>, Call<&S::OnHandleCloseBtn>},
      {Into<&S::coinBGBtn>, Call<&S::OnHandleGoldBtn>, Click::Silent},
      {Into<&S::leftBtn>, Call<&S::OnHandleLeftBtn>, Click::Silent},
      {Into<&S::rightBtn>, Call<&S::OnHandleRightBtn>, Click::Silent},
  };
  static constexpr MessageSlot<S> kMessages[] = {
      {MessageNames::OnHandleGoldMessage, Call<&S::OnHandleGoldMessage>},
  };
  BindWidgets(*this, panelContainer, "StorePanel", kWidgets);
  WireButtons(*this, kButtons);
  // The area over the shown ball turns it: a player expects to spin the cat.
  if (engine::EventTriggerListener* drag = engine::EventTriggerListener::Get(rotateArea)) {
    drag->OnEventBeginDrag = [this](engine::PointerEventData& data) { OnHandleBeginDrag(data); };
    drag->OnEventDrag = [this](engine::PointerEventData& data) { OnHandleDrag(data); };
  }
  ListenAll(*this, messages_, kMessages);
}

void StorePanel::OnOpenPanel() {
  // The rows of the screen under the store would show through around the cat standing above the slots.
  covered_.Cover({PanelType::SongPanel, PanelType::GamePanel});
  BasePanel::OnOpenPanel();
  RefreshPanel();
  AdManager::Instance()->HideBannerAd(true);
}

// FrameStage comes after SetCameraState(4), so on opening it saves and adjusts the look that
// belongs to that state. The selected ball is looked up only after InitStoreArr has refilled
// idList.
void StorePanel::RefreshPanel() {
  TrackEventManager::Instance()->Track("enter_skinpage");
  if (!panelObj) {
    ForgetRows();  // the scene took the screen's object, and the rows with it
    return;
  }
  InitStoreArr();
  GameCommons::SetCameraState(4);
  FrameStage(true);
  PlayerManager::Instance()->ShowPlayer("");
  const int selected = UserDataCtrl::Instance()->PlayerID();
  SetSelectState(selected);
  auto found = std::find(idList.begin(), idList.end(), selected);
  // A ball missing from the list gives -1. The right arrow then starts at the first ball, and the
  // left one wraps to the last.
  selectId = found == idList.end() ? -1 : static_cast<int>(found - idList.begin());
  ShowGold();
  SetActive(shopPoint, UserDataCtrl::Instance()->GetShopState());
}

// Clears the old rows and whatever else lies under the content, then lays out new ones. idList
// grows in step with the rows, so the ball at list position n sits in row n / rate.
void StorePanel::InitStoreArr() {
  std::vector<PlayerInfo> balls = PlayerInfoManager::Instance()->GetPlayerArr();
  for (auto& row : storeArr) row->Dispose();
  storeArr.clear();
  if (content) {
    engine::Transform* parent = content->GetTransform();
    // Runs backwards because each immediate destroy shortens the child list, which would shift the
    // indices still to come.
    for (int i = parent->ChildCount() - 1; i >= 0; --i) {
      engine::GameObject::DestroyImmediate(parent->GetChild(i)->GetGameObject());
    }
  }
  idList.clear();
  if (!content) return;

  const int count = static_cast<int>(balls.size());
  // Rounds up: 7 balls at 3 a row give (7 + 2) / 3 = 3 rows, the last with start 6 and 1 ball
  // used.
  const int rows = (count + rate - 1) / rate;
  auto report = [this](int id, int index) { OnHandleItemCallBack(id, index); };
  for (int r = 0; r < rows; ++r) {
    engine::GameObject* rowObj = GameTools::ResourceLoad(itemPath, content->GetTransform());
    if (!rowObj) break;                          // the loader said why; one line is enough
    rowObj->SetName("Row" + std::to_string(r));  // a path to any slot, for scripts
    const int start = r * rate;
    const int used = std::min(rate, count - start);
    std::vector<PlayerInfo> rowBalls(balls.begin() + start, balls.begin() + start + used);
    for (const PlayerInfo& ball : rowBalls) idList.push_back(ball.id);
    if (auto* rect = rowObj->GetComponent<engine::RectTransform>()) {
      // Rows hang downwards from the top: at a pitch of 300, row 2 sits at y = -600.
      rect->SetAnchoredPosition({0.0f, -rowHeight * static_cast<float>(r)});
    }
    storeArr.push_back(std::make_unique<StoreArrItem>(rowObj, start, used, report, rowBalls));
  }
  // Three rows make 3 * 300 + 120 = 1020 high. The list then goes back to its top, since an
  // earlier scroll offset may not fit the new rows.
  content->SetSizeDelta({content->SizeDelta().x, rowHeight * static_cast<float>(rows) + tailSpace});
  content->SetAnchoredPosition({content->AnchoredPosition().x, 0.0f});
}

void StorePanel::SetSelectState(int id) {
  for (auto& row : storeArr) row->SetItemSelect(id);
}

void StorePanel::RefreshItems() {
  for (auto& row : storeArr) row->RefreshItemArr();
}

void StorePanel::ShowGold() { SetText(goldNum, std::to_string(UserDataCtrl::Instance()->GoldNum())); }

// UpdateGainPlayer runs before RefreshItems because the slots read their red dots from the record.
// Storing the ball's list position in selectId makes the arrows go on from the ball last pressed.
// With -1 the position, the shown ball and the enlarged slot stay as they were.
void StorePanel::OnHandleItemCallBack(int id, int /*index*/) {
  ShowGold();
  UserDataCtrl* user = UserDataCtrl::Instance();
  user->UpdateGainPlayer(id, true);
  if (id != -1) {
    auto found = std::find(idList.begin(), idList.end(), id);
    selectId = found == idList.end() ? -1 : static_cast<int>(found - idList.begin());
    PlayerManager::Instance()->ShowStorePlayer(id);
    SetSelectState(id);
  }
  RefreshItems();
  SetActive(shopPoint, user->GetShopState());
}

// May leave selectId out of range for a moment; RefreshSelectState wraps it.
void StorePanel::OnHandleLeftBtn() {
  --selectId;
  RefreshSelectState();
}

void StorePanel::OnHandleRightBtn() {
  ++selectId;
  RefreshSelectState();
}

// Wraps the position, scrolls its row to the top of the window as far as the content allows, and
// then acts as if the ball's slot had been pressed. With 12 balls the content is 1320 high and
// limitValue 320: position 4 lies in row 1 and scrolls to 300, while position 9 lies in row 3 and
// stops at 320 instead of 900.
void StorePanel::RefreshSelectState() {
  if (idList.empty()) return;
  limitValue = content ? content->SizeDelta().y - viewHeight : 0.0f;
  const int count = static_cast<int>(idList.size());
  if (selectId < 0) selectId = count - 1;
  if (selectId >= count) selectId = 0;
  if (content) {
    // A list shorter than its window has nothing to scroll: the offset never goes above the top.
    const float target = std::max(0.0f, std::min(static_cast<float>(selectId / rate) * rowHeight, limitValue));
    // The list's own glide and an earlier arrow's tween are ended first, or they would pull the
    // content against the new tween.
    if (scrollView) scrollView->StopMovement();
    engine::TweenManager::Main().Kill(content);
    engine::TweenAnchorPosY(*content, target, 0.2f).SetEase(engine::Ease::Linear);
  }
  OnHandleItemCallBack(idList[static_cast<size_t>(selectId)], 0);
}

void StorePanel::OnHandleCloseBtn() {
  GameCommons::SetCameraState(0);
  UIPanelManager::Instance()->ClosePanel(PanelType::StorePanel);
}

void StorePanel::ClosePanel() {
  // Closing a store that is not open leads nowhere: no banner, no messages, no song list.
  if (!IsShown()) {
    BasePanel::ClosePanel();
    return;
  }
  covered_.Uncover();
  AdManager::Instance()->HideBannerAd(false);
  // Gold may have been spent and red dots cleared while the store was open; these messages let
  // listening screens catch up.
  MessageManager::BroadMessageIfHeard(MessageNames::OnHandleGoldMessage);
  MessageManager::BroadMessageIfHeard(MessageNames::OnHandleRefreshRedPoint);
  UIPanelManager::Instance()->OpenPanel(PanelType::SongPanel);
  // A scroll started by an arrow just before closing must not go on moving the content of a closed
  // screen.
  if (content) engine::TweenManager::Main().Kill(content);
  FrameStage(false);
  BasePanel::ClosePanel();
}

// Also covers a screen disposed while still open: the covered screens come back and the camera
// gets its look again, provided the screen's object still exists.
void StorePanel::Dispose() {
  covered_.Uncover();
  messages_.RemoveAll();
  if (content) engine::TweenManager::Main().Kill(content);
  ForgetRows();  // they go with the screen's object
  if (panelObj) {
    FrameStage(false);
  } else {
    cameraLook_.reset();  // the scene, camera included, is gone
  }
  BasePanel::Dispose();
}

// cameraLook_ holds the saved look and also tells whether the stage is framed. A second call with
// true therefore changes nothing, and cannot save the stage's own settings as the look to restore.
// A call with false before any framing is ignored too.
void StorePanel::FrameStage(bool state) {
  engine::Camera* camera = GameCommons::DisplayCamera;
  if (!camera) return;
  if (state && !cameraLook_) {
    cameraLook_ =
        CameraLook{camera->FieldOfView(), camera->Rect(), static_cast<int>(camera->Clear()), camera->BackgroundColor()};
    camera->SetFieldOfView(stageFieldOfView);
    camera->SetRect({0.0f, stageRaise, 1.0f, 1.0f});
    camera->SetClear(engine::ClearMode::Color);
    camera->SetBackgroundColor(stageColor);
  } else if (!state && cameraLook_) {
    camera->SetFieldOfView(cameraLook_->fieldOfView);
    camera->SetRect(cameraLook_->rect);
    camera->SetClear(static_cast<engine::ClearMode>(cameraLook_->clear));
    camera->SetBackgroundColor(cameraLook_->background);
    cameraLook_.reset();
  }
}

// Forget runs before the rows are freed, so no row object is destroyed a second time.
void StorePanel::ForgetRows() {
  for (auto& row : storeArr) row->Forget();
  storeArr.clear();
}

void StorePanel::OnHandleGoldBtn() { UIPanelManager::Instance()->OpenPanel(PanelType::LackGoldPanel); }

void StorePanel::OnHandleGoldMessage() { ShowGold(); }

void StorePanel::OnHandleBeginDrag(engine::PointerEventData& data) {
  beginPoint = data.position;
  const Player* shown = PlayerManager::Instance()->player;
  // With no ball shown, the drag starts from a yaw of 180 degrees.
  beginYaw_ = shown && shown->playerTrans ? shown->playerTrans->LocalEulerAngles().y : 180.0f;
}

// Works from the start of the drag, not from the previous event, so skipped or repeated events add
// no error. On a screen 1440 wide, 100 pixels to the right are 100 * 720 / 1440 = 50 reference
// units, which turn the ball by 25 degrees. A width of 0 would divide by zero, so pixels then
// count as units.
void StorePanel::OnHandleDrag(engine::PointerEventData& data) {
  const int width = engine::Screen::Width();
  const float toReference =
      width > 0 ? static_cast<float>(AppConstant::ResolutionWidth) / static_cast<float>(width) : 1.0f;
  PlayerManager::Instance()->RotatePlayer(beginYaw_ + (data.position.x - beginPoint.x) * toReference * dragDegrees);
}

}  // namespace pawbeat
