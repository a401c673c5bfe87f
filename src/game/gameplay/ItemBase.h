#pragma once
// One collectible or marker on the track: an end-of-song diamond, a slide point, the end line of a slide, a
// vibration point on a long tile, or a daily-challenge cake. The track builder creates and checks them.

#include <glm/vec3.hpp>

#include "engine/tween/Tween.h"
#include "game/config/PoolType.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace pawbeat {

class ItemBase {
 public:
  static constexpr float kDiamondSpacing = 1.2f;
  static constexpr float kSpinDegreesPerSecond = 200.0f;
  static constexpr float kGlideSeconds = 0.2f;
  static constexpr float kGlideStagger = 0.1f;

  // A diamond of the end-of-song field at `z` in column 0, 1 or 2.
  ItemBase(float z, int column);
  // On an object: a child of `parent` at local (0, height, 0) (cakes).
  ItemBase(float height, engine::Transform* parent, PoolType poolType);
  // On the track: slide points and end lines wait 250 ahead of `pos` until armed; a vibration point sits at once
  // on its tile (`parent`) at local (0, 0, pos.z).
  ItemBase(const glm::vec3& pos, engine::Transform* parent, PoolType poolType);
  ~ItemBase();
  ItemBase(const ItemBase&) = delete;
  ItemBase& operator=(const ItemBase&) = delete;

  // Glides to the armed place over 0.2 s after `index` x 0.1 s.
  void MoveItem(int index);
  // Before another pass: visible and unchecked again; slide points and end lines also move one pass on.
  void UpdateItemTarget(float disVal);
  // One frame of the spin about the vertical axis.
  void RotateItem(float deltaTime);
  // Taken or passed: parked (dispose) or deactivated where it is.
  void HitItem(bool dispose);
  // Taken slide point or end line: checked and parked.
  void HitDiamond();
  void Dispose();

  glm::vec3 ItemPos() const;

  engine::GameObject* itemObj = nullptr;
  engine::Transform* itemTrans = nullptr;
  PoolType curPoolType = PoolType::None;
  bool IsChecked = false;
  float targetZ = 0.0f;
  glm::vec3 originPos{0.0f};

 private:
  void Take(PoolType poolType);
  void Park();
  engine::Tween glide;
};

}  // namespace pawbeat
