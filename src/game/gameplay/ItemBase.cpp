/*
 * Borrows a pooled object for one collectible or marker, places it and moves it through its
 * passes. The constructors go through Take, so a pool that yields nothing leaves null pointers
 * that the other methods check for. For slide points and end lines, UpdateItemTarget sets the
 * waiting place and MoveItem then glides to targetZ. Hits mark the item checked and hide it;
 * Dispose gives up the pointers without destroying the object.
 */
#include "game/gameplay/ItemBase.h"

#include "engine/scene/GameObject.h"
#include "engine/tween/TransformTweens.h"
#include "game/core/Common.h"
#include "game/core/GameCommons.h"
#include "game/presentation/GamePoolManager.h"

namespace pawbeat {

void ItemBase::Take(PoolType poolType) {
  curPoolType = poolType;
  itemObj = GamePoolManager::Instance()->GetObjByPoolType(poolType);
  itemTrans = itemObj ? itemObj->GetTransform() : nullptr;
}

ItemBase::ItemBase(float z, int column) {
  Take(PoolType::Diamond);
  // Columns 0, 1 and 2 land at x -1.2, 0 and 1.2.
  originPos = glm::vec3(static_cast<float>(column - 1) * kDiamondSpacing, 0.0f, z);
  targetZ = z;
  if (itemTrans) itemTrans->SetPosition(originPos);
}

ItemBase::ItemBase(float height, engine::Transform* parent, PoolType poolType) {
  Take(poolType);
  if (!itemTrans) return;
  itemTrans->SetParent(parent, false);
  itemTrans->SetLocalPosition(glm::vec3(0.0f, height, 0.0f));
  // Read back after parenting, so this is the world position.
  originPos = itemTrans->Position();
  targetZ = originPos.z;
}

ItemBase::ItemBase(const glm::vec3& pos, engine::Transform* parent, PoolType poolType) {
  Take(poolType);
  // Set before the null check, so ItemPos still answers with `pos` when there is no object.
  targetZ = pos.z;
  originPos = pos;
  if (!itemTrans) return;
  if (poolType == PoolType::VibratePoint) {
    itemTrans->SetParent(parent, false);
    itemTrans->SetLocalPosition(glm::vec3(0.0f, 0.0f, targetZ));
  } else {
    itemTrans->SetParent(parent, false);
    itemTrans->SetPosition(pos + glm::vec3(0.0f, 0.0f, Common::MaxZValue));
  }
}

ItemBase::~ItemBase() {
  if (itemObj) Dispose();
}

void ItemBase::MoveItem(int index) {
  if (!itemTrans) return;
  glide.Kill();
  // Index 3 waits 0.3 s and arrives at 0.5 s.
  glide =
      engine::TweenPositionZ(*itemTrans, targetZ, kGlideSeconds).SetDelay(static_cast<float>(index) * kGlideStagger);
}

void ItemBase::UpdateItemTarget(float disVal) {
  IsChecked = false;
  if (!itemObj) return;
  itemObj->SetActive(true);
  if (curPoolType == PoolType::PointBlock || curPoolType == PoolType::PointEndLine) {
    // A glide still running would pull z back from the waiting place.
    glide.Kill();
    targetZ += disVal;
    itemTrans->SetPosition(glm::vec3(originPos.x, originPos.y, targetZ + Common::MaxZValue));
  }
}

void ItemBase::RotateItem(float deltaTime) {
  if (!itemTrans) return;
  glm::quat spin = glm::angleAxis(glm::radians(kSpinDegreesPerSecond * deltaTime), glm::vec3(0.0f, 1.0f, 0.0f));
  // Multiplying from the left turns it about the world's vertical axis, whatever its tilt.
  itemTrans->SetRotation(spin * itemTrans->Rotation());
}

void ItemBase::HitItem(bool dispose) {
  IsChecked = true;
  if (!itemObj) return;
  if (dispose) {
    Park();
  } else {
    itemObj->SetActive(false);
  }
}

void ItemBase::HitDiamond() {
  IsChecked = true;
  Park();
}

void ItemBase::Park() {
  if (!itemTrans) return;
  glide.Kill();
  itemTrans->SetPosition(Common::HidePos);
}

void ItemBase::Dispose() {
  // An item that sits on a tile stays there switched off (free for its pool) instead of leaving a list of
  // thousands of the track root's children; its next user moves it to its own tile.
  if (itemTrans && itemTrans->Parent() != GameCommons::BlockParent) {
    glide.Kill();
    itemObj->SetActive(false);
  } else {
    Park();
  }
  itemObj = nullptr;
  itemTrans = nullptr;
}

glm::vec3 ItemBase::ItemPos() const { return itemTrans ? itemTrans->Position() : originPos; }

}  // namespace pawbeat
