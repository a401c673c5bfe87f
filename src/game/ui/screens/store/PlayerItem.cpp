/*
 * Makes one player's card from a template and keeps it in step with the player's progress. The
 * constructor loads the template, sets the pictures from the configuration and hooks up the press,
 * which goes to the owner's callback with the player's ID; later the owner calls RefreshItemState
 * for ownership changes and RefreshItem when the selection moves.
 */
#include "game/ui/screens/store/PlayerItem.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/config/PlayerInfoManager.h"
#include "game/core/GameTools.h"
#include "game/presentation/AudioManager.h"
#include "game/progress/UserDataCtrl.h"
#include "game/ui/PanelContainer.h"

namespace pawbeat {

PlayerItem::PlayerItem(int playerID, engine::Transform* parent, std::function<void(int)> onClick)
    : callBack(std::move(onClick)), playerID_(playerID) {
  engine::GameObject* object = GameTools::ResourceLoad(kTemplate, parent);
  // A failed load leaves the card without widgets, which is why the other methods test each
  // pointer before using it.
  if (!object) return;
  itemTrans = object->GetComponent<engine::RectTransform>();
  object->GetTransform()->SetLocalScale(glm::vec3(sizeScale));
  if (auto* container = object->GetComponent<PanelContainer>()) {
    container->PackDic();
    maskObj = container->Get<engine::GameObject>("MaskObj");
    iconImage = container->Get<engine::Image>("Icon");
    playerBtn = container->Get<engine::Button>("ItemBtn");
    redPointImage = container->Get<engine::Image>("RedPoint");
  }
  const PlayerInfo* info = PlayerInfoManager::Instance()->GetPlayerInfoByID(playerID);
  if (info && iconImage) {
    iconImage->SetSprite("Cat", info->icon);
    iconImage->SetNativeSize();
  }
  if (info && playerBtn) {
    if (auto* card = playerBtn->GetGameObject()->GetComponent<engine::Image>()) {
      card->SetSprite("Game", "card_" + info->quality);
    }
  }
  if (maskObj) maskObj->SetActive(false);
  RefreshItemState();
  // The listener captures this object, so the card must not be destroyed or moved while its button
  // can still be pressed.
  if (playerBtn) playerBtn->AddListener([this] { OnHandlePlayerBtn(); });
}

void PlayerItem::RefreshItemState() {
  UserDataCtrl* user = UserDataCtrl::Instance();
  if (itemTrans) {
    const PlayerInfo* info = PlayerInfoManager::Instance()->FindPlayer(playerID_);
    // A player with lock type "4" stays hidden until gained. Other lock types, and an ID without
    // configuration, are shown.
    const bool hidden = info && info->lockType == "4" && !user->GainedPlayer(playerID_);
    itemTrans->GetGameObject()->SetActive(!hidden);
  }
  if (redPointImage) redPointImage->GetGameObject()->SetActive(!user->GetGainPlayerState(playerID_));
}

void PlayerItem::RefreshItem(int selectId) {
  // The selected card grows to full size and every other one returns to sizeScale, so a new
  // selection has to be passed to all cards.
  if (itemTrans) itemTrans->GetTransform()->SetLocalScale(glm::vec3(selectId == playerID_ ? 1.0f : sizeScale));
  if (maskObj) maskObj->SetActive(false);
  if (redPointImage) {
    redPointImage->GetGameObject()->SetActive(!UserDataCtrl::Instance()->GetGainPlayerState(playerID_));
  }
}

void PlayerItem::OnHandlePlayerBtn() {
  AudioManager::Instance()->PlayOneShot("playerclick");
  if (callBack) callBack(playerID_);
}

bool PlayerItem::IsVisible() const { return itemTrans && itemTrans->GetGameObject()->ActiveSelf(); }

}  // namespace pawbeat
