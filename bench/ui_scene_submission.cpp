// CPU cost of one frame's drawing work with a busy screen over the track: 500 mesh renderers on the in-run camera
// and 300 widgets on an overlay canvas (50 song cards of a backdrop, an icon, two labels and a button with its
// label), one score label and one progress fill changing every frame. Each iteration runs what the window does
// after the game's update: the UI's layout and events, the scene renderer and the UI renderer, into the null
// device (the same batching and submission, no driver).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "BenchTrack.h"
#include "engine/base/Resources.h"
#include "engine/platform/Input.h"
#include "engine/render/SceneRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/ui/AtlasManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRenderer.h"
#include "engine/ui/UiSystem.h"

namespace {

using namespace engine;

RectTransform* Box(Transform* parent, const std::string& name, glm::vec2 centre, glm::vec2 size) {
  GameObject* object = GameObject::Create(name, parent);
  auto* rect = object->AddComponent<RectTransform>();
  rect->SetSizeDelta(size);
  rect->SetAnchoredPosition(centre);
  return rect;
}

Text* Label(Transform* parent, const std::string& text, glm::vec2 centre, glm::vec2 size) {
  Text* label = Box(parent, "Label", centre, size)->GetGameObject()->AddComponent<Text>();
  label->SetText(text);
  label->SetFontSize(24);
  label->SetAlignment(TextAnchor::MiddleLeft);
  return label;
}

struct Screen {
  Text* score = nullptr;
  Image* progress = nullptr;
  int widgets = 0;
};

// 50 song cards in two columns of 25, 6 graphics each.
Screen BuildList() {
  Screen screen;
  auto* canvas = GameObject::Create("Canvas")->AddComponent<Canvas>();
  Transform* root = canvas->GetTransform();
  for (int row = 0; row < 50; ++row) {
    const glm::vec2 at((row % 2 ? 1 : -1) * 178.0f, 720.0f - (row / 2) * 60.0f);
    Transform* item = Box(root, "Row", at, {350, 54})->GetTransform();
    auto* back = item->GetGameObject()->AddComponent<Image>();
    back->SetSprite("Game", "bar");
    Image* icon = Box(item, "Icon", {-150, 0}, {40, 40})->GetGameObject()->AddComponent<Image>();
    icon->SetSprite("Game", row % 2 ? "star1" : "star2");
    Label(item, "Song " + std::to_string(row + 1), {-60, 8}, {120, 30});
    Text* score = Label(item, std::to_string(row * 137 % 1000), {-60, -14}, {120, 24});
    Transform* button = Box(item, "Button", {110, 0}, {110, 44})->GetTransform();
    Image* face = button->GetGameObject()->AddComponent<Image>();
    face->SetSprite("Game", "button");
    button->GetGameObject()->AddComponent<Button>();
    Label(button, "Play", {0, 0}, {90, 36})->SetAlignment(TextAnchor::MiddleCenter);
    if (row == 0) {
      screen.score = score;
      screen.progress = back;
      back->SetType(ImageType::Filled);
      back->SetFillMethod(FillMethod::Horizontal);
    }
    screen.widgets += 6;
  }
  return screen;
}

void BM_UiAndSceneSubmission(benchmark::State& state) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const std::string previousRoot = Resources::Root();
  Resources::SetRoot((fs::read_symlink("/proc/self/exe", ec).parent_path().parent_path() / "assets").string());
  Scene::ResetActive();
  EventSystem::Main().Reset();
  AtlasManager::Main().Dispose();
  FontLibrary::Reset();
  benchscene::BuildMeshTrack(500);
  Screen screen = BuildList();

  auto device = CreateNullDevice();
  SceneRenderer sceneRenderer(*device);
  UiRenderer uiRenderer;
  Input input;
  const glm::ivec2 size(720, 1560);
  int frame = 0;
  double realTime = 0.0;
  for (auto _ : state) {
    ++frame;
    realTime += 1.0 / 60.0;
    screen.score->SetText(std::to_string(frame));
    screen.progress->SetFillAmount((frame % 100) / 100.0f);
    input.BeginFrame();
    UiSystem::Update(input, 1.0f / 60.0f, realTime);
    sceneRenderer.RenderFrame(size);
    uiRenderer.Render(*device, size);
    benchmark::DoNotOptimize(device->Stats().drawCalls);
  }
  state.counters["draw_calls"] = device->Stats().drawCalls;
  state.counters["ui_batches"] = uiRenderer.BatchCount();
  state.counters["widgets"] = screen.widgets;
  state.counters["meshes"] = 500;
  Scene::ResetActive();
  AtlasManager::Main().Dispose();
  FontLibrary::Reset();
  Resources::SetRoot(previousRoot);
}
BENCHMARK(BM_UiAndSceneSubmission)->Unit(benchmark::kMillisecond);

}  // namespace
