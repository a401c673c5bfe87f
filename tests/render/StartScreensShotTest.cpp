// The loading, pause and tip screens as the player sees them: the game's scene on the packaged atlases and fonts,
// the screens opened through the panel manager and driven by their messages, one screenshot each. The pictures
// must show the cat running on a part-filled bar, the start button, the pause card's two buttons over the track,
// and the tip bubble with its text.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/Resources.h"
#include "engine/platform/Window.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/SceneRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/storage/Settings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiRenderer.h"
#include "game/core/GameCommons.h"
#include "game/core/GameLoop.h"
#include "game/core/MessageManager.h"
#include "game/core/MessageNames.h"
#include "game/gameplay/BlockManager.h"
#include "game/ui/UIPanelManager.h"
#include "game/ui/screens/dialogs/TipPanel.h"
#include "game/ui/screens/loading/LoadingPanel.h"
#include "game/ui/screens/run/PausePanel.h"
#include "render/ScreenShotFixture.h"

namespace {

using namespace pawbeat;

struct Rgb {
  int r, g, b;
};

class StartScreensShotTest : public rendertest::ScreenShotTest {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(ScreenShotTest::SetUp());
    engine::Resources::SetRoot(PAWBEAT_BUILT_ASSETS);
    // The packaged settings, as the game starts with them (the advert stand-in's ids among them).
    engine::Settings::Load(nlohmann::json::parse(engine::Resources::LoadText("Config/settings").value_or("{}")),
                           (data_ / "settings.json").string());
    size_ = window_->DrawableSize();
    ASSERT_NE(BootGame(7, size_), nullptr);
    GameCommons::SetCameraState(0);
    screens_ = UIPanelManager::Instance();
  }

  void Frames(float seconds) {
    for (float t = 0.0f; t < seconds; t += 1.0f / 60.0f) GameLoop::Step(1.0 / 60.0);
  }
  // Draws the frame, saves it and keeps its pixels for the checks.
  void Shoot(const std::string& name) {
    engine::SceneRenderer scene(*device_);
    engine::UiRenderer ui;
    scene.RenderFrame(size_);
    ui.Render(*device_, size_);
    const size_t colours = Capture(name);
    ASSERT_EQ(shotSize_, size_);
    std::printf("%s: %zu colours\n", name.c_str(), colours);
    EXPECT_GT(colours, 300u) << name;
  }
  // The colour at a point of a widget: fractions of its rectangle from the bottom-left.
  Rgb At(const engine::Component* widget, float fx, float fy) const {
    if (pixels_.empty()) return {0, 0, 0};
    const auto corners = widget->GetGameObject()->GetComponent<engine::RectTransform>()->WorldCorners();
    const glm::vec2 min(corners[0]), max(corners[2]);
    const int x = static_cast<int>(min.x + (max.x - min.x) * fx);
    const int y = size_.y - 1 - static_cast<int>(min.y + (max.y - min.y) * fy);
    const uint8_t* p = &pixels_[(static_cast<size_t>(y) * size_.x + x) * 4];
    return {p[0], p[1], p[2]};
  }
  template <typename View>
  View* Screen(PanelType type) {
    return screens_->GetView<View>(type);
  }

  UIPanelManager* screens_ = nullptr;
  glm::ivec2 size_{0};
};

TEST_F(StartScreensShotTest, LoadingCatThenTheStartButton) {
  engine::LogCapture log;
  screens_->OpenPanel(PanelType::LoadingPanel);
  MessageManager::BroadMessage(MessageNames::OnHandleOpenLoadingPanle);
  auto* view = Screen<LoadingPanel>(PanelType::LoadingPanel);
  ASSERT_NE(view, nullptr);
  Frames(1.5f);
  Shoot("loading.png");
  // The orange cat on the bar, the bar filled on its left half only.
  const Rgb cat = At(view->Cat1, 0.45f, 0.55f);
  EXPECT_GT(cat.r, 200);
  EXPECT_GT(cat.r - cat.b, 100) << cat.r << "," << cat.g << "," << cat.b;
  const Rgb filled = At(view->ProgressImage, 0.25f, 0.5f), empty = At(view->ProgressImage, 0.75f, 0.5f);
  EXPECT_GT(filled.r, 200);
  EXPECT_LT(empty.r, 80);

  Frames(2.0f);  // a first-time player: the start button
  Shoot("loading_start.png");
  const Rgb button = At(view->StartBtn, 0.5f, 0.25f);
  EXPECT_GT(button.r, 200);
  EXPECT_GT(button.r - button.b, 80) << button.r << "," << button.g << "," << button.b;

  // Reopened for a song that takes long: after ten seconds the way back shows in the top-left corner.
  screens_->ClosePanel(PanelType::LoadingPanel);
  screens_->OpenPanel(PanelType::LoadingPanel);
  MessageManager::BroadMessage(MessageNames::OnHandleDownLoadProgress, 0.3f);
  Frames(10.2f);
  Shoot("loading_back.png");
  // White arrow and label across the middle of the button.
  int brightest = 0;
  for (float fx = 0.1f; fx < 0.9f; fx += 0.01f) {
    const Rgb at = At(view->BackBtn, fx, 0.5f);
    brightest = std::max(brightest, at.r + at.g + at.b);
  }
  EXPECT_GT(brightest, 3 * 200);
  EXPECT_EQ(log.Errors(), std::vector<std::string>{});
}

TEST_F(StartScreensShotTest, PauseCardOverTheTrackAndATip) {
  engine::LogCapture log;
  std::vector<SongConfig> rows;
  for (int i = 0; i < 10; ++i) {
    SongConfig row;
    row.id = i + 1;
    row.time = 0.45f * static_cast<float>(i);
    row.pos_x = (i % 3 - 1) * 0.6f;
    row.type = "c1";
    rows.push_back(row);
  }
  ASSERT_TRUE(BlockManager::Instance()->LoadBeatMap(0, rows, 10.0f, 2));
  for (int frame = 0; frame < 60; ++frame) {
    GameLoop::Step(1.0 / 60.0);
    BlockManager::Instance()->UpdateScenePos(0.0f, glm::vec3(0.0f));
  }
  screens_->OpenPanel(PanelType::PausePanel);
  auto* pause = Screen<PausePanel>(PanelType::PausePanel);
  ASSERT_NE(pause, nullptr);
  Frames(0.1f);
  Shoot("pause.png");
  const Rgb go = At(pause->ContinueBtn, 0.5f, 0.3f), quit = At(pause->CloseBtn, 0.5f, 0.3f);
  EXPECT_GT(go.g, go.r + 40) << go.r << "," << go.g << "," << go.b;
  EXPECT_GT(quit.r, quit.g + 60) << quit.r << "," << quit.g << "," << quit.b;

  screens_->ClosePanel(PanelType::PausePanel);
  screens_->OpenPanel(PanelType::TipPanel);
  MessageManager::BroadMessage(MessageNames::OnHandleTip, std::string("AD not ready!"));
  Frames(0.2f);
  Shoot("tip.png");
  auto* tip = Screen<TipPanel>(PanelType::TipPanel);
  ASSERT_NE(tip, nullptr);
  const Rgb bubble = At(tip->TipTrans->GetComponent<engine::RectTransform>(), 0.05f, 0.5f);
  EXPECT_LT(bubble.r + bubble.g + bubble.b, 200) << bubble.r << "," << bubble.g << "," << bubble.b;
  EXPECT_EQ(log.Errors(), std::vector<std::string>{});
}

}  // namespace
