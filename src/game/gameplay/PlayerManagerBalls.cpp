// The cached ball models: which one runs, which one a menu screen shows, swapping and previewing balls.

#include "engine/scene/Transform.h"
#include "game/core/GameCommons.h"
#include "game/core/GameTools.h"
#include "game/gameplay/BlockManager.h"
#include "game/gameplay/PlayerManager.h"
#include "game/progress/UserDataCtrl.h"

namespace pawbeat {

// Keeps ball models in playerDic, one per ball id, and switches which of them is visible.
// TakePlayer builds a model on first use, and the map owns it. The member `player` is a bare
// pointer into that map, so a method that erases entries must point it at a live one before
// returning. InitPlayer and ShowPlayer trim the map to the user's chosen ball, while the store,
// swap and reward methods leave extra models cached until then.
Player* PlayerManager::TakePlayer(int playerID) {
  auto& cached = playerDic[playerID];
  if (!cached) cached = std::make_unique<Player>(playerID);
  return cached.get();
}

// Needs the song's track loaded first, as the ball takes its colour from blockManager. Layer 0
// undoes the display layer a menu may have left on the model.
void PlayerManager::InitPlayer() {
  blockManager->DisposeBlockScene();
  const int id = UserDataCtrl::Instance()->PlayerID();
  for (auto it = playerDic.begin(); it != playerDic.end();) {
    it = it->first == id ? std::next(it) : playerDic.erase(it);
  }
  player = TakePlayer(id);
  player->SetPlayerState(true, false);
  GameTools::SetTransformLayer(player->playerTrans, 0);
  player->SetPlayerColor(blockManager->ColorIndex);
}

void PlayerManager::ShowPlayer(const std::string& ani) {
  for (engine::Transform* trans : {cameraTrans, playerParentTrans}) {
    if (trans) trans->SetPosition({0.0f, 0.0f, trans->Position().z});
  }
  const int id = UserDataCtrl::Instance()->PlayerID();
  for (auto it = playerDic.begin(); it != playerDic.end();) {
    if (it->first == id) {
      ++it;
      continue;
    }
    // Hidden through its own state call first, because the erase on the next line ends the object.
    it->second->SetPlayerState(false, true);
    it = playerDic.erase(it);
  }
  player = TakePlayer(id);
  player->Reset();
  GameTools::SetTransformLayer(player->playerTrans, kDisplayLayer);
  player->SetPlayerState(true, true);
  if (!ani.empty()) player->PlayAnimator(ani);
}

void PlayerManager::ShowStorePlayer(int playerID) {
  if (playerParentTrans) playerParentTrans->SetPosition({0.0f, 0.0f, playerParentTrans->Position().z});
  if (const UnlockPlayer* offered = UserDataCtrl::Instance()->LockPlayer()) {
    auto found = playerDic.find(offered->playerID);
    if (found != playerDic.end()) found->second->SetPlayerState(false, true);
  }
  // The outgoing ball is hidden before the new one is shown; in the other order, picking the same
  // id again would leave it invisible.
  if (player) {
    player->SetPlayerState(false, true);
    player->Reset();
  }
  player = TakePlayer(playerID);
  GameTools::SetTransformLayer(player->playerTrans, kDisplayLayer);
  player->SetPlayerState(true, true);
}

void PlayerManager::ChangePlayer(int playerID) {
  glm::vec3 local(0.0f);
  if (player) {
    // Carries the steered local x over, so the new ball goes on from the old one's place.
    local = player->playerTrans->LocalPosition();
    player->SetPlayerState(false, false);
  }
  player = TakePlayer(playerID);
  GameTools::SetTransformLayer(player->playerTrans, 0);
  player->playerTrans->SetLocalPosition(local);
  player->SetPlayerState(true, false);
  player->PlayJumpTween();
}

// Leaves `player` alone: the reward is shown beside the current ball, not in its place.
void PlayerManager::ShowRewardPlayer(int playerID) {
  const glm::vec3 local = player && player->playerTrans ? player->playerTrans->LocalPosition() : glm::vec3(0.0f);
  Player* shown = TakePlayer(playerID);
  GameTools::SetTransformLayer(shown->playerTrans, kDisplayLayer);
  shown->playerTrans->SetLocalPosition(local);
  shown->SetPlayerState(true, true);
}

void PlayerManager::RotatePlayer(float dis) {
  if (player && player->playerTrans) player->playerTrans->SetLocalEulerAngles({0.0f, dis, 0.0f});
}

void PlayerManager::PlayAnimator(const std::string& aniName, int playerId) {
  TakePlayer(playerId)->PlayAnimator(aniName);
}

}  // namespace pawbeat
