// Layout slips of the revive, reward, daily and dialog screens, drawn letterboxed as the window runner draws them
// at 720x1560, 1920x1080 and 800x600 (slips_<screen>_<size>[_<language>].png): a new player's FREE REVIVE label
// stands clear of its heart in each language, the locked reward cat is a dark silhouette of its own shape (not a
// box), the dialogs made of a top, a middle and a bottom piece show no line where the pieces meet, and the 3D cats
// of the revive and daily screens stand whole above their ring and card. The game is stepped without drawing and
// drawn only for the pictures, so the whole suite takes a few seconds.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/platform/Input.h"
#include "engine/platform/Letterbox.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Window.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/SceneRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/storage/Settings.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiGeometry.h"
#include "engine/ui/UiRenderer.h"
#include "game/core/GameLoop.h"
#include "game/core/PanelLinks.h"
#include "game/gameplay/GameCtrl.h"
#include "game/gameplay/PlayerManager.h"
#include "game/progress/ProgressClock.h"
#include "game/progress/UserDataCtrl.h"
#include "game/ui/BaseLogic.h"
#include "game/ui/BasePanel.h"
#include "game/ui/PanelContainer.h"
#include "game/ui/UIPanelManager.h"
#include "game/ui/screens/run/GamePanel.h"
#include "render/ScreenShotFixture.h"

namespace {

using pawbeat::PanelType;

constexpr glm::vec4 kBar{0.078f, 0.059f, 0.165f, 1.0f};

struct Box {
  glm::vec2 min{1e9f}, max{-1e9f};
  void Add(glm::vec2 p) {
    min = glm::min(min, p);
    max = glm::max(max, p);
  }
  float Width() const { return max.x - min.x; }
  float Height() const { return max.y - min.y; }
};

// A widget's rectangle in game pixels (its canvas's world units).
Box GameBox(engine::GameObject* widget) {
  Box box;
  for (const auto& c : widget->GetComponent<engine::RectTransform>()->WorldCorners()) box.Add(glm::vec2(c));
  return box;
}

// Where a text's glyphs are drawn, in game pixels.
Box InkBox(engine::Text& text) {
  engine::UiMesh mesh;
  text.PopulateMesh(mesh);
  Box box;
  const engine::Transform* at = text.GetGameObject()->GetTransform();
  for (const engine::UiVertex& v : mesh.vertices) box.Add(glm::vec2(at->TransformPoint(glm::vec3(v.position, 0.0f))));
  return box;
}

engine::GameObject* Widget(PanelType panel, const std::string& path) {
  pawbeat::BaseLogic* logic = pawbeat::UIPanelManager::Instance()->GetLogic(panel);
  if (logic == nullptr || logic->uiPanel == nullptr || logic->uiPanel->panelObj == nullptr) return nullptr;
  engine::Transform* found = logic->uiPanel->panelObj->GetTransform()->Find(path);
  return found ? found->GetGameObject() : nullptr;
}

std::string SizeName(glm::ivec2 size) { return std::to_string(size.x) + "x" + std::to_string(size.y); }

class SlipsShot : public rendertest::ScreenShotTest {
 protected:
  void Open(glm::ivec2 size, const std::string& language) {
    sdlWindow_ = SDL_GL_GetCurrentWindow();
    ASSERT_NE(sdlWindow_, nullptr);
    before_ = window_->Size();
    Resize(size);
    if (window_->DrawableSize() != size) GTEST_SKIP() << "the display cannot give the window " << SizeName(size);
    game_ = engine::LetterboxRect(window_->DrawableSize());
    UseTestAdverts();
    engine::Settings::Set("ui.language", language);
    pawbeat::ProgressClock::SetNowLocal(2026, 12, 23, 16, 42, 5);
    ASSERT_NE(BootGame(3, game_.size), nullptr);
    engine::Screen::SetSize(game_.size);
    screens_ = pawbeat::UIPanelManager::Instance();
  }
  void TearDown() override {
    if (sdlWindow_ != nullptr) Resize(before_);
    ScreenShotTest::TearDown();
  }
  void Resize(glm::ivec2 size) {
    SDL_SetWindowSize(sdlWindow_, size.x, size.y);
    for (int i = 0; i < 50 && window_->DrawableSize() != size; ++i) {
      engine::Input scratch;
      window_->PollEvents(scratch);
      SDL_Delay(10);
    }
  }
  // The game's time goes on without drawing it: only the pictures are drawn.
  static void Step(float seconds) {
    for (float t = 0.0f; t < seconds; t += 1.0f / 60.0f) pawbeat::GameLoop::Step(1.0 / 60.0);
  }
  // Draws as the window runner does: the portraits and stages into their textures first, then the picture.
  void Draw(int frames = 3) {
    for (int i = 0; i < frames; ++i) {
      engine::Screen::SetSize(game_.size);
      scene_->RenderFrame(window_->DrawableSize(), game_, kBar);
      ui_->Render(*device_, game_.size);
      if (i + 1 < frames) window_->SwapBuffers();
    }
  }
  void ShootAs(const std::string& name) {
    Draw();
    Capture(name);
  }
  // A pixel of the last picture at a game point (bottom-left origin, as the canvas's world units).
  const uint8_t* PixelAt(glm::vec2 gamePoint) const {
    const int x = std::clamp(static_cast<int>(gamePoint.x) + game_.origin.x, 0, shotSize_.x - 1);
    const int fromBottom = std::clamp(static_cast<int>(gamePoint.y) + game_.origin.y, 0, shotSize_.y - 1);
    const int row = shotSize_.y - 1 - fromBottom;
    return &pixels_[(static_cast<size_t>(row) * shotSize_.x + x) * 4];
  }

  SDL_Window* sdlWindow_ = nullptr;
  glm::ivec2 before_{0};
  engine::ScreenRect game_;
  pawbeat::UIPanelManager* screens_ = nullptr;
};

// ---- FREE REVIVE, in each language --------------------------------------------------------------------------

class FreeReviveShotTest : public SlipsShot,
                           public ::testing::WithParamInterface<std::tuple<glm::ivec2, const char*>> {};

TEST_P(FreeReviveShotTest, TheLabelStandsClearOfItsHeart) {
  const auto [size, language] = GetParam();
  ASSERT_NO_FATAL_FAILURE(Open(size, language));
  if (IsSkipped()) return;
  ASSERT_TRUE(pawbeat::UserDataCtrl::Instance()->IsNewPlayer());
  pawbeat::PanelLinks::CallOpenPanel(PanelType::DiedPanel);
  Step(2.3f);
  ShootAs("slips_revive_free_" + SizeName(size) + "_" + language + ".png");
  engine::GameObject* icon = Widget(PanelType::DiedPanel, "FreeReviveBtn/Icon");
  ASSERT_NE(icon, nullptr);
  ASSERT_TRUE(icon->ActiveInHierarchy());
  const Box heart = GameBox(icon);
  for (const char* part : {"FreeReviveBtn/Label", "FreeReviveBtn/Shadow"}) {
    engine::GameObject* label = Widget(PanelType::DiedPanel, part);
    ASSERT_NE(label, nullptr) << part;
    const Box ink = InkBox(*label->GetComponent<engine::Text>());
    const Box button = GameBox(Widget(PanelType::DiedPanel, "FreeReviveBtn"));
    // A clear gap of a sixth of the heart's width, in whatever scale the window draws the game.
    const float gap = ink.min.x - heart.max.x;
    std::printf("%s %s %s: the heart ends at %.1f, the text starts at %.1f (gap %.1f of %.1f px heart)\n",
                SizeName(size).c_str(), language, part, heart.max.x, ink.min.x, gap, heart.Width());
    EXPECT_GE(gap, heart.Width() / 6.0f) << part << " runs into the heart";
    EXPECT_LE(ink.max.x, button.max.x) << part << " leaves its button";
  }
}

INSTANTIATE_TEST_SUITE_P(Windows, FreeReviveShotTest,
                         ::testing::Combine(::testing::Values(glm::ivec2{720, 1560}, glm::ivec2{1920, 1080},
                                                              glm::ivec2{800, 600}),
                                            ::testing::Values("en", "zh-Hans")),
                         [](const auto& info) {
                           return SizeName(std::get<0>(info.param)) +
                                  (std::string(std::get<1>(info.param)) == "en" ? "_English" : "_Chinese");
                         });

// ---- the reward cat, the dialogs, the revive and daily cats ---------------------------------------------------

class ScreenSlipsShotTest : public SlipsShot, public ::testing::WithParamInterface<glm::ivec2> {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(SlipsShot::SetUp());
    ASSERT_NO_FATAL_FAILURE(Open(GetParam(), "en"));
  }
  std::string Name(const std::string& screen) const { return "slips_" + screen + "_" + SizeName(GetParam()) + ".png"; }

  // The cat on `panel`'s stage (the pixels that change when the stage is hidden) lies whole between the bubble
  // above it and the ring or card below it, and is lit: over the dimmed backdrop, not under it.
  void ExpectCatBetween(PanelType panel, const std::string& screen, const char* above, const char* below) {
    engine::GameObject* stage = Widget(panel, "Stage");
    ASSERT_NE(stage, nullptr) << screen << " has no stage for its cat";
    ShootAs(Name(screen));
    const std::vector<uint8_t> with = pixels_;
    stage->SetActive(false);
    Draw();
    Capture("");
    stage->SetActive(true);
    Box cat;
    double luma = 0;
    int count = 0;
    for (int row = 0; row < shotSize_.y; ++row) {
      for (int x = 0; x < shotSize_.x; ++x) {
        const size_t at = (static_cast<size_t>(row) * shotSize_.x + x) * 4;
        const int difference = std::abs(with[at] - pixels_[at]) + std::abs(with[at + 1] - pixels_[at + 1]) +
                               std::abs(with[at + 2] - pixels_[at + 2]);
        if (difference < 24) continue;
        ++count;
        luma += 0.2126 * with[at] + 0.7152 * with[at + 1] + 0.0722 * with[at + 2];
        cat.Add({static_cast<float>(x - game_.origin.x), static_cast<float>(shotSize_.y - 1 - row - game_.origin.y)});
      }
    }
    ASSERT_GT(count, 200) << screen << ": no cat on the stage";
    const Box top = GameBox(Widget(panel, above)), bottom = GameBox(Widget(panel, below));
    std::printf("%s %s cat: %d px, mean luma %.0f, from %.0f to %.0f (%s's bottom %.0f, %s's top %.0f)\n",
                SizeName(GetParam()).c_str(), screen.c_str(), count, luma / count, cat.min.y, cat.max.y, above,
                top.min.y, below, bottom.max.y);
    EXPECT_GT(cat.min.y, bottom.max.y) << screen << ": the cat runs into " << below;
    EXPECT_LT(cat.max.y, top.min.y + top.Height() * 0.1f) << screen << ": the cat runs into " << above;
    EXPECT_GT(luma / count, 110.0) << screen << ": the cat is dim";
  }
};

TEST_P(ScreenSlipsShotTest, TheLockedRewardCatIsADarkSilhouetteOfItsShape) {
  if (IsSkipped()) return;
  pawbeat::UserDataCtrl* user = pawbeat::UserDataCtrl::Instance();
  user->UpdateNewPlayer();
  user->UpdateLockPlayer(5);  // 20 percent: the silhouette covers most of the cat
  screens_->OpenPanel(PanelType::RewardPanel);
  ASSERT_TRUE(screens_->IsPanelShown(PanelType::RewardPanel));
  Step(1.0f);
  engine::GameObject* mask = Widget(PanelType::RewardPanel, "Mask");
  ASSERT_NE(mask, nullptr);
  ASSERT_TRUE(mask->ActiveInHierarchy());
  ShootAs(Name("reward"));
  const std::vector<uint8_t> with = pixels_;
  // The same picture without the silhouette: what it changed is where it lies.
  mask->SetActive(false);
  Draw();
  Capture(Name("reward_unmasked"));
  mask->SetActive(true);
  const Box box = GameBox(mask);
  int changed = 0, darker = 0, samples = 0;
  for (float y = box.min.y + 1; y < box.max.y - 1; y += 2.0f) {
    for (float x = box.min.x + 1; x < box.max.x - 1; x += 2.0f) {
      ++samples;
      const uint8_t* now = PixelAt({x, y});
      const size_t at = static_cast<size_t>(now - pixels_.data());
      const uint8_t* masked = &with[at];
      const int difference = std::abs(masked[0] - now[0]) + std::abs(masked[1] - now[1]) + std::abs(masked[2] - now[2]);
      if (difference < 24) continue;
      ++changed;
      if (masked[0] + masked[1] + masked[2] < now[0] + now[1] + now[2]) ++darker;
    }
  }
  ASSERT_GT(samples, 100);
  const float share = static_cast<float>(changed) / static_cast<float>(samples);
  std::printf("%s reward silhouette: %.0f%% of its box changed, %d of %d changed pixels darker\n",
              SizeName(GetParam()).c_str(), share * 100.0f, darker, changed);
  EXPECT_GT(share, 0.08f) << "no silhouette drawn";
  EXPECT_LT(share, 0.6f) << "the silhouette fills its box: a flat shape, not the cat's";
  EXPECT_GT(darker, changed * 9 / 10) << "the silhouette is not dark";
  // Its box's corners show what lies behind.
  const glm::vec2 inset(box.Width() * 0.05f, box.Height() * 0.05f);
  for (glm::vec2 corner : {box.min + inset, glm::vec2(box.max.x - inset.x, box.min.y + inset.y),
                           glm::vec2(box.min.x + inset.x, box.max.y - inset.y), box.max - inset}) {
    const uint8_t* now = PixelAt(corner);
    const uint8_t* masked = &with[static_cast<size_t>(now - pixels_.data())];
    EXPECT_LT(std::abs(masked[0] - now[0]) + std::abs(masked[1] - now[1]) + std::abs(masked[2] - now[2]), 24)
        << "a corner of the silhouette's box is covered at " << corner.x << "," << corner.y;
  }
}

TEST_P(ScreenSlipsShotTest, DialogPiecesMeetWithoutALine) {
  if (IsSkipped()) return;
  pawbeat::UserDataCtrl* user = pawbeat::UserDataCtrl::Instance();
  user->UpdateNewPlayer();
  for (int i = 0; i < 3; ++i) user->UpdateTotalGameNum();
  struct Dialog {
    PanelType type;
    const char* name;
    const char* card;
  };
  for (const Dialog& dialog :
       {Dialog{PanelType::SettingPanel, "settings", "Card"}, Dialog{PanelType::GradePanel, "rating", "Card"},
        Dialog{PanelType::LackGoldPanel, "lack_gold", "Card"}}) {
    screens_->OpenPanel(dialog.type);
    ASSERT_TRUE(screens_->IsPanelShown(dialog.type)) << dialog.name;
    Step(0.5f);
    ShootAs(Name(dialog.name));
    for (const char* piece : {"CardTop", "CardBottom"}) {
      const std::string path = std::string(dialog.card) + "/" + piece;
      engine::GameObject* edge = Widget(dialog.type, path);
      ASSERT_NE(edge, nullptr) << dialog.name << "/" << path;
      const Box at = GameBox(edge);
      const bool top = std::string(piece) == "CardTop";
      // Down the card just inside its rim (clear of the rows and buttons on it), across the join:
      // a row that differs from both its neighbours much more than they differ from each other is a seam.
      const float x = at.min.x + at.Width() * 0.035f;
      const float join = top ? at.min.y : at.max.y;
      int worst = 0;
      float worstY = 0;
      for (float y = join - 8; y <= join + 8; y += 1.0f) {
        const uint8_t* below = PixelAt({x, y - 1});
        const uint8_t* here = PixelAt({x, y});
        const uint8_t* above = PixelAt({x, y + 1});
        int jump = 1 << 30;
        for (const uint8_t* other : {below, above}) {
          jump = std::min(jump,
                          std::abs(here[0] - other[0]) + std::abs(here[1] - other[1]) + std::abs(here[2] - other[2]));
        }
        const int smooth =
            std::abs(below[0] - above[0]) + std::abs(below[1] - above[1]) + std::abs(below[2] - above[2]);
        if (jump - smooth > worst) {
          worst = jump - smooth;
          worstY = y;
        }
      }
      std::printf("%s %s %s join at %.0f: worst line %d at %.0f\n", SizeName(GetParam()).c_str(), dialog.name, piece,
                  join, worst, worstY);
      EXPECT_LT(worst, 12) << dialog.name << "/" << piece << ": a line across the card at " << worstY;
    }
    screens_->ClosePanel(dialog.type);
    Step(0.5f);
  }
}

TEST_P(ScreenSlipsShotTest, TheReviveAndDailyCatsStandWholeAboveTheirRingAndCard) {
  if (IsSkipped()) return;
  pawbeat::UserDataCtrl* user = pawbeat::UserDataCtrl::Instance();
  user->UpdateNewPlayer();
  for (int i = 0; i < 3; ++i) user->UpdateTotalGameNum();
  user->UpdateDailyTime();
  user->UpdateCakeNum(12);
  // Home, then a run that ends on the revive screen: its cat is the one that ran.
  pawbeat::GameCtrl::Instance()->GameReady(1001, 1, {}, false);
  for (int i = 0; i < 600 && !screens_->IsPanelShown(PanelType::GamePanel); ++i) Step(1.0f / 60.0f);
  ASSERT_TRUE(screens_->IsPanelShown(PanelType::GamePanel));
  Step(0.5f);
  auto* home = screens_->GetView<pawbeat::GamePanel>(PanelType::GamePanel);
  ASSERT_NE(home, nullptr);
  home->OnHandleStart();
  Step(1.5f);
  pawbeat::PlayerManager::Instance()->GameDie();
  ASSERT_TRUE(screens_->IsPanelShown(PanelType::DiedPanel));
  Step(1.0f);
  ExpectCatBetween(PanelType::DiedPanel, "revive", "TipTrans", "Circle");
  pawbeat::PanelLinks::CallClosePanel(PanelType::DiedPanel);
  screens_->OpenPanel(PanelType::DailyPanel);
  ASSERT_TRUE(screens_->IsPanelShown(PanelType::DailyPanel));
  Step(1.0f);
  ExpectCatBetween(PanelType::DailyPanel, "daily", "DailyBG/DailyTrans", "DailyBG/Card");
}

INSTANTIATE_TEST_SUITE_P(Windows, ScreenSlipsShotTest,
                         ::testing::Values(glm::ivec2{720, 1560}, glm::ivec2{1920, 1080}, glm::ivec2{800, 600}),
                         [](const auto& info) { return SizeName(info.param); });

}  // namespace
