/*
 * Offers a video for gold and pays the reward whatever has become of the screen meanwhile. The ad
 * button announces the kind of reward, then shows the video with a callback. That callback pays at
 * once when the view is gone or hidden; otherwise it starts the flight and leaves the payment to
 * the landing. A shared token tells both callbacks whether the view still exists.
 */
#include "game/ui/screens/dialogs/LackGoldPanel.h"

#include <string>

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/config/PoolType.h"
#include "game/core/MessageManager.h"
#include "game/core/MessageNames.h"
#include "game/presentation/AudioManager.h"
#include "game/presentation/EffectManager.h"
#include "game/progress/UserDataCtrl.h"
#include "game/services/AdManager.h"
#include "game/ui/NullSafe.h"
#include "game/ui/ScreenTables.h"
#include "game/ui/UIPanelManager.h"

namespace pawbeat {
namespace {

// Uses no panel state, so a callback can still pay after the view is destroyed. The balance
// changes before the broadcast, so a listener that rereads it gets the new sum: 200 becomes 1700.
void Credit() {
  UserDataCtrl::Instance()->UpdateGold(LackGoldPanel::kRewardGold);
  MessageManager::BroadMessageIfHeard(MessageNames::OnHandleGoldMessage);
}

}  // namespace

// The callbacks hold only weak references, so dropping this one expires their tokens before the
// rest of the view is torn down.
LackGoldPanel::~LackGoldPanel() { alive_.reset(); }

void LackGoldPanel::OnAwaken() {
  static constexpr WidgetSlot<LackGoldPanel> kWidgets[] = {
      {"CloseBtn", Into<&LackGoldPanel::CloseBtn>},
      {"ADBtn", Into<&LackGoldPanel::ADBtn>},
      {"Gold", Into<&LackGoldPanel::Gold>},
  };
  static constexpr ButtonSlot<LackGoldPanel> kButtons[] = {
      {Into<&LackGoldPanel::CloseBtn>, Call<&LackGoldPanel::OnHandleCloseBtn>},
      {Into<&LackGoldPanel::ADBtn>, Call<&LackGoldPanel::OnHandleADBtn>},
  };
  BindWidgets(*this, panelContainer, "LackGoldPanel", kWidgets);
  // Needs Gold bound first; without that widget goldNum stays null.
  if (Gold) goldNum = Gold->GetGameObject()->GetComponentInChildren<engine::Text>(true);
  WireButtons(*this, kButtons);
}

void LackGoldPanel::OnOpenPanel() {
  BasePanel::OnOpenPanel();
  SetText(goldNum, std::to_string(UserDataCtrl::Instance()->GoldNum()));
}

void LackGoldPanel::OnHandleCloseBtn() { UIPanelManager::Instance()->ClosePanel(PanelType::LackGoldPanel); }

void LackGoldPanel::OnHandleADBtn() {
  MessageManager::BroadMessage(MessageNames::OnHandleRewardType, std::string("type=gaincoin"));
  std::weak_ptr<bool> alive = alive_;
  AdManager::Instance()->ShowRewardAd(OnHandleRewardCallBack::FromCallable([this, alive] {
                                        // Has to come before any use of the panel, because the
                                        // captured pointer dangles once the token has expired.
                                        if (alive.expired()) {
                                          Credit();
                                          return;
                                        }
                                        OnHandleReward();
                                      }),
                                      {});
}

void LackGoldPanel::OnHandleReward() {
  AudioManager::Instance()->PlayOneShot("coin");
  if (!IsShown() || !Gold) {
    // Nowhere to fly the gold to: the video was still watched, so the gold is still paid.
    Credit();
    return;
  }
  std::weak_ptr<bool> alive = alive_;
  EffectManager::Instance()->PlayDiamondEffect(
      panelObj->GetTransform(), Gold->GetTransform()->Position(), kFlyNum,
      [alive] {
        // Only the closing depends on the view. The credit stands outside the condition, so gold
        // in flight is still paid.
        if (!alive.expired()) UIPanelManager::Instance()->ClosePanel(PanelType::LackGoldPanel);
        Credit();
      },
      PoolType::UIDiamond);
}

}  // namespace pawbeat
