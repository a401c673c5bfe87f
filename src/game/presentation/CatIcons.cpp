#include "game/presentation/CatIcons.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/base/Delegate.h"
#include "engine/base/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"
#include "engine/scene/Transform.h"
#include "engine/ui/AtlasManager.h"
#include "game/config/PlayerInfoManager.h"
#include "game/core/FrameUpdateManager.h"
#include "game/core/GameReset.h"

namespace pawbeat {
namespace {

// Far below the track and the menus, so no game camera looks this way.
constexpr glm::vec3 kStagePosition{0.0f, -1000.0f, 0.0f};
constexpr float kSpacing = 4.0f;

struct Stage {
  engine::GameObject* root = nullptr;
  int lateUpdates = 0;
  FrameUpdateManager::Callback tick;
};

Stage& TheStage() {
  static Stage stage;
  static bool registered = (GameReset::RegisterRelease([] { stage = Stage{}; }), true);
  (void)registered;
  return stage;
}

void Tick() {
  // The late update of the first frame runs before that frame is drawn; the second one comes after it.
  if (++TheStage().lateUpdates >= 2) CatIcons::ReleaseStage();
}

}  // namespace

std::vector<CatIconEntry> CatIcons::BallTableEntries() {
  std::vector<CatIconEntry> entries;
  for (const PlayerInfo& info : PlayerInfoManager::Instance()->ReadData) {  // hidden balls included
    entries.push_back({info.icon, "Prefab/Player/" + info.path});
  }
  return entries;
}

std::shared_ptr<engine::SpriteAtlas> CatIcons::Build(const std::string& atlasName,
                                                     const std::vector<CatIconEntry>& entries, int cellPixels,
                                                     int columns) {
  ReleaseStage();
  const int count = std::max<int>(1, static_cast<int>(entries.size()));
  columns = std::clamp(columns, 1, count);
  const int rows = (count + columns - 1) / columns;
  const int width = columns * cellPixels, height = rows * cellPixels;
  auto page = std::make_shared<engine::RenderTexture>(width, height, atlasName);

  Stage& stage = TheStage();
  stage.root = engine::GameObject::Create(kStageName);
  stage.root->GetTransform()->SetPosition(kStagePosition);
  nlohmann::json index = {{"sprites", nlohmann::json::array()}};
  for (size_t i = 0; i < entries.size(); ++i) {
    const int column = static_cast<int>(i) % columns, row = static_cast<int>(i) / columns;
    index["sprites"].push_back({{"name", entries[i].sprite},
                                {"x", column * cellPixels},
                                {"y", row * cellPixels},
                                {"w", cellPixels},
                                {"h", cellPixels}});
    const glm::vec3 spot(static_cast<float>(i) * kSpacing, 0.0f, 0.0f);
    if (engine::GameObject* cat = engine::Templates::Instantiate(entries[i].templatePath, stage.root->GetTransform())) {
      cat->GetTransform()->SetLocalPosition(spot);
      cat->GetTransform()->SetLocalEulerAngles({0.0f, 180.0f, 0.0f});  // facing the camera
    }
    // A three-quarter portrait from slightly above, the whole cat and its hat in the square.
    engine::GameObject* eye = engine::GameObject::Create("camera", stage.root->GetTransform());
    eye->GetTransform()->SetLocalPosition(spot + glm::vec3(0.0f, 0.62f, -1.75f));
    eye->GetTransform()->SetLocalEulerAngles({10.0f, 0.0f, 0.0f});
    auto* camera = eye->AddComponent<engine::Camera>();
    camera->SetFieldOfView(24.0f);
    camera->SetTargetTexture(page);
    camera->SetCullingMask(1u << kLayer);
    camera->SetBackgroundColor({0.0f, 0.0f, 0.0f, 0.0f});
    // Rectangles count from the bottom-left; the index rows from the top.
    camera->SetRect(
        {static_cast<float>(column) / columns, 1.0f - static_cast<float>(row + 1) / rows, 1.0f / columns, 1.0f / rows});
  }
  stage.root->SetLayerRecursively(kLayer);

  std::string error;
  std::shared_ptr<engine::SpriteAtlas> atlas = engine::SpriteAtlas::FromIndex(atlasName, page, index.dump(), error);
  if (!atlas) {
    engine::Log::Error("cats: icons " + atlasName + ": " + error);
    ReleaseStage();
    return nullptr;
  }
  engine::AtlasManager::Main().Add(atlas);
  stage.lateUpdates = 0;
  stage.tick = FrameUpdateManager::Callback::FromCallable([] { Tick(); });
  FrameUpdateManager::RegisterLateUpdate(stage.tick);
  return atlas;
}

void CatIcons::ReleaseStage() {
  Stage& stage = TheStage();
  if (stage.root == nullptr) return;
  FrameUpdateManager::RemoveLateUpdate(stage.tick);
  engine::GameObject::DestroyImmediate(stage.root);
  stage = Stage{};
}

bool CatIcons::StageUp() { return TheStage().root != nullptr; }

}  // namespace pawbeat
