#include "game/presentation/CatIcons.h"

#include <algorithm>
#include <glm/vec4.hpp>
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

struct Cell {
  CatIconEntry entry;
  glm::vec4 rect;  // the camera's rectangle on the page
};

struct Stage {
  engine::GameObject* root = nullptr;
  std::shared_ptr<engine::RenderTexture> page;
  std::vector<Cell> cells;
  size_t next = 0;       // the first cell not staged yet
  size_t perFrame = 0;   // cells staged for one drawn frame
  int drawsPending = 0;  // late updates until the staged cells have been drawn
  FrameUpdateManager::Callback tick;
};

Stage& TheStage() {
  static Stage stage;
  // The comma expression turns the registration into a bool, so the static initialiser runs it
  // once, on the first call. The hook blanks the record and does not itself destroy the stage's
  // objects.
  static bool registered = (GameReset::RegisterRelease([] { stage = Stage{}; }), true);
  (void)registered;
  return stage;
}

// The next cells on the stage, each cat in front of its camera, on a stage of their own.
void StageNextCells() {
  Stage& stage = TheStage();
  if (stage.root) engine::GameObject::DestroyImmediate(stage.root);
  stage.root = engine::GameObject::Create(CatIcons::kStageName);
  stage.root->GetTransform()->SetPosition(kStagePosition);
  const size_t end = std::min(stage.cells.size(), stage.next + stage.perFrame);
  for (size_t i = stage.next; i < end; ++i) {
    const Cell& cell = stage.cells[i];
    const glm::vec3 spot(static_cast<float>(i) * kSpacing, 0.0f, 0.0f);
    if (engine::GameObject* cat = engine::Templates::Instantiate(cell.entry.templatePath, stage.root->GetTransform())) {
      cat->GetTransform()->SetLocalPosition(spot);
      cat->GetTransform()->SetLocalEulerAngles({0.0f, 180.0f, 0.0f});  // facing the camera
    }
    // A three-quarter portrait from slightly above, the whole cat and its hat in the square.
    engine::GameObject* eye = engine::GameObject::Create("camera", stage.root->GetTransform());
    eye->GetTransform()->SetLocalPosition(spot + glm::vec3(0.0f, 0.62f, -1.75f));
    eye->GetTransform()->SetLocalEulerAngles({10.0f, 0.0f, 0.0f});
    auto* camera = eye->AddComponent<engine::Camera>();
    camera->SetFieldOfView(24.0f);
    camera->SetTargetTexture(stage.page);
    camera->SetCullingMask(1u << CatIcons::kLayer);
    camera->SetBackgroundColor({0.0f, 0.0f, 0.0f, 0.0f});
    camera->SetRect(cell.rect);
  }
  stage.next = end;
  stage.root->SetLayerRecursively(CatIcons::kLayer);
}

void Tick() {
  // Cells staged within a frame's update are drawn after its late update; those staged in a late update, with
  // that frame. Once drawn they give way to the next ones; the last ones take the stage down.
  Stage& stage = TheStage();
  if (--stage.drawsPending > 0) return;
  if (stage.next >= stage.cells.size()) {
    CatIcons::ReleaseStage();
    return;
  }
  StageNextCells();
  stage.drawsPending = 1;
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
                                                     int columns, int perFrame) {
  ReleaseStage();
  const int count = std::max<int>(1, static_cast<int>(entries.size()));
  columns = std::clamp(columns, 1, count);
  const int rows = (count + columns - 1) / columns;
  const int width = columns * cellPixels, height = rows * cellPixels;
  auto page = std::make_shared<engine::RenderTexture>(width, height, atlasName);

  Stage& stage = TheStage();
  stage.page = page;
  nlohmann::json index = {{"sprites", nlohmann::json::array()}};
  for (size_t i = 0; i < entries.size(); ++i) {
    const int column = static_cast<int>(i) % columns, row = static_cast<int>(i) / columns;
    index["sprites"].push_back({{"name", entries[i].sprite},
                                {"x", column * cellPixels},
                                {"y", row * cellPixels},
                                {"w", cellPixels},
                                {"h", cellPixels}});
    // Rectangles count from the bottom-left; the index rows from the top.
    stage.cells.push_back({entries[i],
                           {static_cast<float>(column) / columns, 1.0f - static_cast<float>(row + 1) / rows,
                            1.0f / columns, 1.0f / rows}});
  }
  stage.perFrame = perFrame > 0 ? static_cast<size_t>(perFrame) : std::max<size_t>(1, entries.size());

  std::string error;
  std::shared_ptr<engine::SpriteAtlas> atlas = engine::SpriteAtlas::FromIndex(atlasName, page, index.dump(), error);
  if (!atlas) {
    engine::Log::Error("cats: icons " + atlasName + ": " + error);
    stage = Stage{};
    return nullptr;
  }
  engine::AtlasManager::Main().Add(atlas);
  StageNextCells();
  stage.drawsPending = 2;
  stage.tick = FrameUpdateManager::Callback::FromCallable([] { Tick(); });
  FrameUpdateManager::RegisterLateUpdate(stage.tick);
  return atlas;
}

void CatIcons::EnsureBallAtlas() {
  if (engine::AtlasManager::Main().IsLoaded(kBallAtlas)) return;
  Build(kBallAtlas, BallTableEntries(), 128, 8, kBallsPerFrame);
}

void CatIcons::ReleaseStage() {
  Stage& stage = TheStage();
  if (stage.root == nullptr) return;
  // Must come before the record is blanked, which loses the callback value that was registered.
  FrameUpdateManager::RemoveLateUpdate(stage.tick);
  engine::GameObject::DestroyImmediate(stage.root);
  stage = Stage{};
}

bool CatIcons::Drawing() { return TheStage().next < TheStage().cells.size(); }

bool CatIcons::StageUp() { return TheStage().root != nullptr; }

}  // namespace pawbeat
