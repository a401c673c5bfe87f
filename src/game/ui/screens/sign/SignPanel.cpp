/*
 * Runs the claim flow of the sign-in calendar. Opening the panel copies the saved day and state
 * into signDay and signState, and cells and buttons are painted from those two. A press on today's
 * cell, the claim button and the reward callback of a video all end in OnHandleSignBtn, which
 * grants the reward, closes the panel, updates the saved record and refreshes. The handlers read
 * the two copies, so a change to the record has to be followed by RefreshSignItem.
 */
#include "game/ui/screens/sign/SignPanel.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/config/PlayerInfoManager.h"
#include "game/core/MessageManager.h"
#include "game/core/MessageNames.h"
#include "game/gameplay/PlayerManager.h"
#include "game/presentation/AudioManager.h"
#include "game/presentation/CatIcons.h"
#include "game/progress/UserDataCtrl.h"
#include "game/services/AdManager.h"
#include "game/services/TrackEventManager.h"
#include "game/ui/ClaimGoldRoute.h"
#include "game/ui/NullSafe.h"
#include "game/ui/ScreenTables.h"
#include "game/ui/UIPanelManager.h"

namespace pawbeat {
namespace {

// Ball days show the portrait of their ball (the "Cat" atlas of portraits, made once for every screen).
void ShowBallPortrait(engine::Transform* cell, int playerID) {
  engine::Transform* icon = cell ? cell->Find("Icon") : nullptr;
  auto* image = icon ? icon->GetGameObject()->GetComponent<engine::Image>() : nullptr;
  const PlayerInfo* info = PlayerInfoManager::Instance()->GetPlayerInfoByID(playerID);
  // A cell without an icon, or an ID without player info, keeps the look of its template.
  if (!image || !info) return;
  CatIcons::EnsureBallAtlas();
  image->SetSprite("Cat", info->icon);
  image->SetColor({1.0f, 1.0f, 1.0f, 1.0f});
}

}  // namespace

SignPanel::Reward SignPanel::RewardOf(int day) {
  switch (day) {
    case 0:
      return {.gold = 100};
    case 1:
      return {.player = 3};
    case 2:
    case 3:
      return {.gold = 300};
    case 4:
    case 5:
      return {.gold = 500};
    case 6:
      return {.player = 11};
    default:
      return {};
  }
}

void SignPanel::OnAwaken() {
  if (!panelObj || !panelContainer) return;
  static constexpr WidgetSlot<SignPanel> kWidgets[] = {
      {"ClaimBtn", Into<&SignPanel::claimBtn>},
      {"DoubleBtn", Into<&SignPanel::doubleBtn>},
      {"CloseBtn", Into<&SignPanel::closeBtn>},
      {"ClaimRedPoint", Into<&SignPanel::claimRedPoint>},
      {"DoubleRedPoint", Into<&SignPanel::doubleRedPoint>},
      {"Sign", Into<&SignPanel::sign>},
  };
  static constexpr ButtonSlot<SignPanel> kButtons[] = {
      {Into<&SignPanel::doubleBtn>, Call<&SignPanel::OnHandleDoubleBtn>},
      {Into<&SignPanel::claimBtn>, Call<&SignPanel::OnHandleClaimBtn>, Click::Silent},  // the claim clicks itself
      {Into<&SignPanel::closeBtn>, Call<&SignPanel::OnHandleCloseBtn>},
      {Into<&SignPanel::panelObj>, Call<&SignPanel::OnHandleClick>},  // a tap beside the card closes too
  };
  // Binding comes before wiring because the button table names members that the widget table
  // fills.
  BindWidgets(*this, panelContainer, "SignPanel", kWidgets);
  WireButtons(*this, kButtons);
  if (sign) {
    engine::Transform* days = sign->GetTransform();
    for (int i = 0; i < days->ChildCount(); ++i) {
      // The child's position is its day, so the order of the children under "Sign" must match
      // RewardOf. Each item is held by pointer, so growth of the vector does not move what its
      // button listener points to.
      signArr.push_back(
          std::make_unique<SignItem>(days->GetChild(i), i, [this](int index) { OnHandleSignItem(index); }));
      if (RewardOf(i).player >= 0) ShowBallPortrait(days->GetChild(i), RewardOf(i).player);
    }
  }
}

void SignPanel::OnOpenPanel() {
  BasePanel::OnOpenPanel();
  RefreshSignItem();
  AdManager::Instance()->HideBannerAd(false);
}

void SignPanel::ClosePanel() {
  AdManager::Instance()->HideBannerAd(true);
  BasePanel::ClosePanel();
}

void SignPanel::RefreshSignItem() {
  UserDataCtrl* user = UserDataCtrl::Instance();
  signDay = user->SignDay();
  // After seven sign-ins signDay is 7: the state is forced to false, cells 0 to 6 show as finished
  // and no claim is offered.
  signState = user->GetSignState() && signDay < kDays;
  for (auto& item : signArr) item->RefreshItem(signDay, signState);
  SetActive(claimBtn, signState);
  // While a reward waits the close button is hidden, but a tap beside the card still closes the
  // panel.
  SetActive(closeBtn, !signState);
  SetActive(doubleRedPoint, signState);
  // Ball days cannot be doubled.
  SetActive(doubleBtn, signState && RewardOf(signDay).player < 0);
}

void SignPanel::OnHandleCloseBtn() { UIPanelManager::Instance()->ClosePanel(PanelType::SignPanel); }

void SignPanel::OnHandleClick() { OnHandleCloseBtn(); }

void SignPanel::OnHandleSignItem(int index) {
  if (index == signDay && signState) OnHandleSignBtn(1);
}

void SignPanel::OnHandleClaimBtn() { OnHandleSignBtn(1); }

void SignPanel::OnHandleDoubleBtn() {
  AdManager* ads = AdManager::Instance();  // made first, so it hears what the video is for
  MessageManager::BroadMessage(MessageNames::OnHandleRewardType, std::string("type=doubledaily"));
  ads->ShowRewardAd(OnHandleRewardCallBack::Bind<&SignPanel::OnDoubleReward>(this), {});
}

void SignPanel::OnHandleSignBtn(int times) {
  // The video's reward arrives some time after the press, so the state is checked here again and
  // not just where the button is shown.
  if (!signState) return;
  TrackEventManager::Instance()->Track("daily_claim", "day_num=" + std::to_string(signDay));
  AudioManager::Instance()->PlayOneShot("btn");
  // Taken before the record is updated below, so the reward belongs to the day being claimed.
  // `times` scales gold alone: day 4 with 2 claims 1000, while a ball day ignores it.
  const Reward reward = RewardOf(signDay);
  if (reward.gold > 0) {
    // Credited exactly once, by the shown screen that flies the coins, or at once when none is shown.
    ClaimGoldRoute::Claim(reward.gold * times);
  } else if (reward.player >= 0) {
    UserDataCtrl* user = UserDataCtrl::Instance();
    user->UpdatePlayerID(reward.player);
    PlayerManager::Instance()->ChangePlayer(reward.player);
    MessageManager::BroadMessageIfHeard(MessageNames::OnHandleUpdatePlayerID, reward.player);
    user->UpdateGainPlayer(reward.player, false);
    MessageManager::BroadMessageIfHeard(MessageNames::OnHandleRefreshRedPoint);
  }
  UIPanelManager::Instance()->ClosePanel(PanelType::SignPanel);
  UserDataCtrl::Instance()->UpdateSignTime();
  // Reads the day and state again after the update, so a further press is judged by the new
  // record.
  RefreshSignItem();
  MessageManager::BroadMessageIfHeard(MessageNames::OnHandleSignMessage);
}

}  // namespace pawbeat
