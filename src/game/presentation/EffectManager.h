#pragma once
// Plays particle effects at world positions for a while and replays finished ones; flies reward icons from a
// button to a counter. Disposed at the end of every run, which destroys the effect pools it used.

#include <functional>
#include <glm/vec3.hpp>
#include <map>
#include <memory>
#include <vector>

#include "game/config/PoolType.h"
#include "game/core/Singleton.h"
#include "game/presentation/Effect.h"

namespace engine {
class Transform;
}

namespace pawbeat {

class EffectManager : public Singleton<EffectManager> {
 public:
  static constexpr float kFlyBurstSeconds = 0.2f;
  static constexpr float kFlyStagger = 0.1f;
  static constexpr float kFlyPause = 0.1f;
  static constexpr float kFlyTravelSeconds = 0.5f;

  // Replays the first finished effect of the type, or makes a new one.
  void PlayEffect(EffectPoolType effectType, const glm::vec3& pos, float durTime);
  // Flies `flyNum` icons (-1: 1 to 4 at random) of pool `poolType` from `startTransform` to `tarPos`; calls
  // `doneCallBack` 0.7 s after the start whatever the icons do.
  void PlayDiamondEffect(engine::Transform* startTransform, const glm::vec3& tarPos, int flyNum,
                         std::function<void()> doneCallBack, PoolType poolType);
  // Destroys the effect pools that were used and forgets every effect.
  void Dispose() override;

  std::map<EffectPoolType, std::vector<std::unique_ptr<Effect>>> effectDic;
};

}  // namespace pawbeat
