#include "game/presentation/EffectManager.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Canvas.h"
#include "game/config/RandomOrder.h"
#include "game/core/AppConstant.h"
#include "game/core/Common.h"
#include "game/presentation/GamePoolManager.h"

namespace pawbeat {
namespace {

// Uniform in [low, high] from the game's one random source.
float RandomRange(float low, float high) {
  constexpr int kSteps = 10000;
  // A draw of 0 gives low and one of 10000 gives high; between -0.5 and 0.5, a draw of 7500 gives
  // 0.25.
  return low + (high - low) * static_cast<float>(RandomOrder::Draw(kSteps + 1)) / kSteps;
}

// The burst offsets are world units of the UI camera's view, whose orthographic height of 10 units spans the
// 1560-unit reference height: 156 reference units each. Our canvases live in screen pixels, so the offsets are
// scaled through the canvas the icons fly on (pixels per reference unit); off a canvas a unit stays a unit.
constexpr float kBurstUnitInReference = static_cast<float>(AppConstant::ResolutionHeight) / 10.0f;

float BurstUnit(engine::Transform& start) {
  engine::Canvas* canvas = engine::Canvas::Of(start.GetGameObject());
  return canvas ? kBurstUnitInReference * canvas->GetTransform()->LossyScale().x : 1.0f;
}

}  // namespace

void EffectManager::PlayEffect(EffectPoolType effectType, const glm::vec3& pos, float durTime) {
  auto& list = effectDic[effectType];
  for (auto& effect : list) {
    if (!effect->IsPlaying) {
      effect->PlayParticleState(true, pos, durTime);
      return;
    }
  }
  list.push_back(std::make_unique<Effect>(effectType, pos, durTime));
}

void EffectManager::PlayDiamondEffect(engine::Transform* startTransform, const glm::vec3& tarPos, int flyNum,
                                      std::function<void()> doneCallBack, PoolType poolType) {
  if (flyNum == -1) flyNum = 1 + RandomOrder::Draw(4);
  auto& tweens = engine::TweenManager::Main();
  if (startTransform) {
    glm::vec3 start = startTransform->Position();
    const float unit = BurstUnit(*startTransform);
    for (int i = 0; i < flyNum; ++i) {
      engine::GameObject* icon = GamePoolManager::Instance()->GetObjByPoolType(poolType);
      if (!icon) continue;
      engine::Transform* trans = icon->GetTransform();
      trans->SetParent(startTransform, false);
      trans->SetLocalPosition(glm::vec3(1.0f));
      trans->SetLocalScale(glm::vec3(1.0f));
      glm::vec3 burst = start + unit * glm::vec3(RandomRange(-0.5f, 0.5f), RandomRange(0.0f, 1.0f), 0.0f);
      engine::TweenPosition(*trans, burst, kFlyBurstSeconds)
          .SetDelay(static_cast<float>(i) * kFlyStagger)
          .OnComplete([trans, icon, tarPos] {
            engine::TweenPosition(*trans, tarPos, kFlyTravelSeconds).SetDelay(kFlyPause).OnComplete([trans, icon] {
              trans->SetLocalPosition(Common::HidePos);
              icon->SetActive(false);
            });
          });
    }
  }
  if (doneCallBack) {
    tweens.DelayedCall(kFlyBurstSeconds + kFlyTravelSeconds, [done = std::move(doneCallBack)] { done(); });
  }
}

void EffectManager::Dispose() {
  for (auto& [type, list] : effectDic) {
    // Once the pool is destroyed the effects hold pointers to dead objects, so Effect::Dispose
    // must go on merely forgetting them, without stopping or moving anything.
    GamePoolManager::Instance()->DestroyPool(type);
    for (auto& effect : list) effect->Dispose();
    list.clear();
  }
  effectDic.clear();
}

}  // namespace pawbeat
