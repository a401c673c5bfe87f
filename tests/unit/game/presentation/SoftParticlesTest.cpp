// Every particle the run shows (the thirteen effects, each scenery's sparkles, speed lines and palette burst) draws
// with a round soft sprite, added on where it glows: its alpha is 0 on the sprite's border and falls off from the
// centre outwards, so no particle shows a hard-edged square.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"
#include "game/gameplay/BlockManager.h"
#include "game/gameplay/BlockScene.h"
#include "game/presentation/EffectManager.h"
#include "unit/game/gameplay/TrackTestSupport.h"

namespace pawbeat {
namespace {

// Empty when the sprite is soft and round; else what is wrong with it.
std::string Hardness(const engine::Texture& sprite) {
  const int w = sprite.Width(), h = sprite.Height();
  if (w < 8 || h < 8 || sprite.Format() != engine::TextureFormat::Rgba8) return "not an RGBA sprite of 8 px or more";
  const std::vector<uint8_t>& pixels = sprite.Pixels();
  std::vector<std::pair<float, int>> byRadius;  // distance from the centre in sprite widths, alpha
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const int alpha = pixels[(static_cast<size_t>(y) * w + x) * 4 + 3];
      if ((x == 0 || y == 0 || x == w - 1 || y == h - 1) && alpha != 0) return "a border pixel is not clear";
      byRadius.emplace_back(std::hypot((x + 0.5f) / w - 0.5f, (y + 0.5f) / h - 0.5f), alpha);
    }
  }
  std::sort(byRadius.begin(), byRadius.end());
  if (byRadius.front().second < 200) return "the centre is not bright";
  for (size_t i = 1; i < byRadius.size(); ++i) {
    // Equal radii may round apart by one step.
    if (byRadius[i].second > byRadius[i - 1].second + 1) return "alpha rises away from the centre";
  }
  return "";
}

class SoftParticlesTest : public testing::TrackTest {};

TEST_F(SoftParticlesTest, EveryEffectAndSceneryParticleDrawsARoundSoftAdditiveSprite) {
  // Checks every live system; how many there were.
  const auto check = [](const std::string& where) {
    const std::vector<engine::ParticleSystem*>& live = engine::ParticleSystem::Live();
    for (engine::ParticleSystem* system : live) {
      const std::string name = where + " " + system->GetGameObject()->Name();
      const engine::MaterialPtr& material = system->SharedMaterial();
      EXPECT_NE(material, nullptr) << name;
      if (material == nullptr) continue;
      EXPECT_EQ(material->Shader(), "Particles") << name;
      EXPECT_EQ(material->Blend(), engine::BlendMode::Additive) << name;
      engine::TexturePtr sprite = material->Properties().GetTexture("_MainTex");
      EXPECT_NE(sprite, nullptr) << name << ": a square of the plain white texture";
      if (sprite != nullptr) {
        EXPECT_EQ(Hardness(*sprite), "") << name << " (" << sprite->Name() << ")";
      }
    }
    return live.size();
  };
  for (int type = static_cast<int>(EffectPoolType::BlockEffect); type <= static_cast<int>(EffectPoolType::FlyEffect);
       ++type) {
    EffectManager::Instance()->PlayEffect(static_cast<EffectPoolType>(type), {0.0f, 0.0f, 5.0f}, 1.0f);
    Run(1.0f / 60.0f);
    EXPECT_GT(check("effect " + std::to_string(type)), 0u) << "effect " << type << " shows no particles";
  }
  BlockManager* track = BlockManager::Instance();
  for (int sceneId = 1; sceneId <= 4; ++sceneId) {
    ASSERT_TRUE(track->LoadBeatMap(0, {testing::Row(1, 0.0f, "c1"), testing::Row(2, 0.5f, "c1")}, 10.0f, sceneId));
    BlockScene* scene = track->curBlockScene;
    scene->ScenePerfectX5(true);  // the road's sparkles
    const auto& live = engine::ParticleSystem::Live();
    for (engine::ParticleSystem* own :
         {scene->speedStartPicture, scene->roadStar->GetGameObject()->GetComponent<engine::ParticleSystem>()}) {
      EXPECT_NE(std::find(live.begin(), live.end(), own), live.end()) << "scenery " << sceneId;
    }
    check("scenery " + std::to_string(sceneId));
  }
}

}  // namespace
}  // namespace pawbeat
