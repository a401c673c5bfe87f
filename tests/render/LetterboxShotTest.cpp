// The portrait game in phone, landscape and small windows: the shared window is resized, the game draws letterboxed
// as the window runner draws it, every control of the home, revive and result screens lies inside the window, and
// a mouse press pushed through SDL at a control's place in the window presses it. With the banner advert drawn by
// the window's own overlay, in English and in Chinese, every control of the home, run, revive, result, daily,
// reward and store screens lies inside the window and none under the banner.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/platform/Letterbox.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Window.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/SceneRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/sdk/AdMediation.h"
#include "engine/sdk/UiAdOverlay.h"
#include "engine/storage/Settings.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventTriggerListener.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiRenderer.h"
#include "game/core/GameInput.h"
#include "game/core/GameLoop.h"
#include "game/core/PanelLinks.h"
#include "game/gameplay/GameCtrl.h"
#include "game/gameplay/PlayerManager.h"
#include "game/progress/UserDataCtrl.h"
#include "game/services/AdManager.h"
#include "game/ui/BaseLogic.h"
#include "game/ui/BasePanel.h"
#include "game/ui/ScreenLanguage.h"
#include "game/ui/UIPanelManager.h"
#include "game/ui/screens/run/DiedPanel.h"
#include "game/ui/screens/run/GamePanel.h"
#include "render/ScreenShotFixture.h"

namespace {

using pawbeat::PanelType;

constexpr glm::vec4 kBar{0.078f, 0.059f, 0.165f, 1.0f};

struct Box {
  glm::vec2 min, max;
  glm::vec2 Centre() const { return (min + max) * 0.5f; }
  bool Empty() const { return max.x <= min.x || max.y <= min.y; }
  Box Clip(const Box& other) const { return {glm::max(min, other.min), glm::min(max, other.max)}; }
};

// An overlay widget's rectangle in game pixels (its canvas's world units).
Box GameBox(engine::GameObject* widget) {
  const auto corners = widget->GetComponent<engine::RectTransform>()->WorldCorners();
  Box box{glm::vec2(corners[0]), glm::vec2(corners[0])};
  for (const auto& c : corners) {
    box.min = glm::min(box.min, glm::vec2(c));
    box.max = glm::max(box.max, glm::vec2(c));
  }
  return box;
}

// The part of a widget a player sees: clipped by every mask above it (a scrolled list's viewport).
Box ShownBox(engine::GameObject* widget) {
  Box box = GameBox(widget);
  for (engine::Transform* up = widget->GetTransform()->Parent(); up != nullptr; up = up->Parent()) {
    if (up->GetGameObject()->GetComponent<engine::RectMask2D>()) box = box.Clip(GameBox(up->GetGameObject()));
  }
  return box;
}

class LetterboxShotTest : public rendertest::ScreenShotTest, public ::testing::WithParamInterface<glm::ivec2> {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(ScreenShotTest::SetUp());
    ASSERT_TRUE(ResizeWindow(GetParam())) << "the display did not give the window its size";
    game_ = engine::LetterboxRect(window_->DrawableSize());
    UseTestAdverts();
    ASSERT_NE(BootGame(3, game_.size), nullptr);
    engine::Screen::SetSize(game_.size);
  }
  void TearDown() override {
    if (adverts_) engine::AdMediation::Instance().SetOverlay(nullptr);
    adverts_.reset();
    ScreenShotTest::TearDown();
  }

  // One frame as the window runner makes it: the window's events, the step, the letterboxed draw.
  void LetterboxFrame() {
    engine::Input& input = pawbeat::GameInput::Main();
    window_->PollEvents(input);
    engine::Screen::SetSize(game_.size);
    if (adverts_) adverts_->Update();
    pawbeat::GameLoop::Step(1.0 / 60.0, input);
    scene_->RenderFrame(window_->DrawableSize(), game_, kBar);
    ui_->Render(*device_, game_.size);
    window_->SwapBuffers();
  }
  void LetterboxFrames(int count) {
    for (int i = 0; i < count; ++i) LetterboxFrame();
  }

  // A widget is inside the game's rectangle, so inside the window.
  void ExpectInside(engine::GameObject* widget, const std::string& name) {
    ASSERT_NE(widget, nullptr) << name;
    const Box box = GameBox(widget);
    EXPECT_GE(box.min.x, -0.5f) << name;
    EXPECT_GE(box.min.y, -0.5f) << name;
    EXPECT_LE(box.max.x, game_.size.x + 0.5f) << name;
    EXPECT_LE(box.max.y, game_.size.y + 0.5f) << name;
  }

  // A left click pushed into SDL's queue at a game point's place in the window (top-left screen coordinates).
  void Click(glm::vec2 gamePoint, bool down) {
    const glm::vec2 drawable = gamePoint + glm::vec2(game_.origin);
    const glm::vec2 scale = glm::vec2(window_->Size()) / glm::vec2(window_->DrawableSize());
    SDL_Event event{};
    event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.windowID = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
    event.button.button = SDL_BUTTON_LEFT;
    event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.button.x = static_cast<int>(drawable.x * scale.x);
    event.button.y = static_cast<int>((window_->DrawableSize().y - drawable.y) * scale.y);
    SDL_PushEvent(&event);
  }
  void Press(engine::GameObject* widget) {
    const glm::vec2 at = GameBox(widget).Centre();
    Click(at, true);
    LetterboxFrame();
    Click(at, false);
    LetterboxFrames(2);
  }

  // Draws as the window runner does and keeps the picture (bars included) as `name`.
  void LetterboxShot(const std::string& name) {
    scene_->RenderFrame(window_->DrawableSize(), game_, kBar);
    ui_->Render(*device_, game_.size);
    Capture(name);
  }

  // Every control a player can press on `panel` (buttons and touch areas, as far as a list shows them) lies inside
  // the window and, while the banner is up, clear of it. Gives how many were checked.
  int ExpectControlsClear(PanelType panel, const std::string& name) {
    pawbeat::BaseLogic* logic = pawbeat::UIPanelManager::Instance()->GetLogic(panel);
    if (logic == nullptr || logic->uiPanel == nullptr || logic->uiPanel->panelObj == nullptr) {
      ADD_FAILURE() << name << " is not open";
      return 0;
    }
    std::vector<engine::GameObject*> controls;
    engine::GameObject* root = logic->uiPanel->panelObj;
    for (auto* button : root->GetComponentsInChildren<engine::Button>()) controls.push_back(button->GetGameObject());
    for (auto* touch : root->GetComponentsInChildren<engine::EventTriggerListener>()) {
      controls.push_back(touch->GetGameObject());
    }
    engine::RectTransform* banner =
        adverts_ && adverts_->IsVisible(engine::AdFormat::Banner) ? adverts_->BannerRect() : nullptr;
    const Box bannerBox = banner ? GameBox(banner->GetGameObject()) : Box{};
    int checked = 0;
    for (engine::GameObject* control : controls) {
      if (!control->ActiveInHierarchy()) continue;
      const Box shown = ShownBox(control);
      if (shown.Empty()) continue;  // scrolled out of its list
      ++checked;
      const std::string what = name + "/" + control->Name();
      EXPECT_GE(shown.min.x, -0.5f) << what;
      EXPECT_GE(shown.min.y, -0.5f) << what;
      EXPECT_LE(shown.max.x, game_.size.x + 0.5f) << what;
      EXPECT_LE(shown.max.y, game_.size.y + 0.5f) << what;
      if (banner) {
        EXPECT_TRUE(shown.Clip(bannerBox).Empty()) << what << " lies under the banner: its bottom at " << shown.min.y
                                                   << ", the banner's top at " << bannerBox.max.y;
      }
    }
    return checked;
  }

  // The open screen in each language, re-texted in place as the settings' language row does it: its picture
  // (banner_<screen>_<language>_<size>.png) and every control inside the window and clear of the banner.
  void ExpectControlsClearInBothLanguages(PanelType panel, const std::string& screen, int least) {
    for (const char* language : {"en", "zh-Hans"}) {
      pawbeat::ScreenLanguage::Choose(language);
      LetterboxFrames(2);
      const std::string name = screen + "_" + language + "_" + SizeName();
      LetterboxShot("banner_" + name + ".png");
      EXPECT_GE(ExpectControlsClear(panel, name), least);
    }
  }
  std::string SizeName() const { return std::to_string(GetParam().x) + "x" + std::to_string(GetParam().y); }

  std::shared_ptr<engine::UiAdOverlay> adverts_;
  engine::ScreenRect game_;
  int clicks_ = 0;
};

TEST_P(LetterboxShotTest, HomeReviveAndResultControlsLieInTheWindowAndAPressAtTheirPlacePressesThem) {
  engine::LogCapture log;
  const std::string size = std::to_string(GetParam().x) + "x" + std::to_string(GetParam().y);
  pawbeat::UserDataCtrl* user = pawbeat::UserDataCtrl::Instance();
  user->UpdateNewPlayer();
  user->UpdateTotalGameNum();
  pawbeat::GameCtrl::Instance()->GameReady(1001, 1, {}, false);
  auto* manager = pawbeat::UIPanelManager::Instance();
  for (int i = 0; i < 600 && !manager->IsPanelShown(PanelType::GamePanel); ++i) LetterboxFrame();
  ASSERT_TRUE(manager->IsPanelShown(PanelType::GamePanel));
  LetterboxFrames(30);
  LetterboxShot("letterbox_home_" + size + ".png");
  // The bars are the backdrop colour and the game's rectangle is drawn.
  if (game_.origin.x > 0) {
    const uint8_t* left = &pixels_[(static_cast<size_t>(shotSize_.y / 2) * shotSize_.x + 2) * 4];
    EXPECT_NEAR(left[0], 20, 2);
    EXPECT_NEAR(left[2], 42, 2);
  }

  // The start area reacts on touch-down: a press in the bar beside the game does not start the run, a press at
  // its place does.
  auto* home = manager->GetView<pawbeat::GamePanel>(PanelType::GamePanel);
  ASSERT_NE(home, nullptr);
  ExpectInside(home->startBtn, "GamePanel/StartBtn");
  int starts = 0;
  auto* trigger = engine::EventTriggerListener::Get(home->startBtn);
  auto own = trigger->OnEventPointerDown;
  trigger->OnEventPointerDown = [&starts, own](engine::PointerEventData& data) {
    ++starts;
    if (own) own(data);
  };
  if (game_.origin.x > 0) {
    const glm::vec2 bar{-game_.origin.x / 2.0f, GameBox(home->startBtn).Centre().y};
    Click(bar, true);
    LetterboxFrame();
    Click(bar, false);
    LetterboxFrame();
    EXPECT_EQ(starts, 0) << "a press on the bar started the run";
  }
  Press(home->startBtn);
  EXPECT_EQ(starts, 1) << "GamePanel/StartBtn at " << size;
  LetterboxFrames(20);

  // The revive screen: both its buttons inside, "No, thanks" pressed by the mouse.
  pawbeat::PanelLinks::CallOpenPanel(PanelType::DiedPanel);
  LetterboxFrames(140);
  auto* died = manager->GetView<pawbeat::DiedPanel>(PanelType::DiedPanel);
  ASSERT_NE(died, nullptr);
  LetterboxShot("letterbox_revive_" + size + ".png");
  ExpectInside(died->reviveBtn, "DiedPanel/ReviveBtn");
  ExpectInside(died->noBtn, "DiedPanel/NoBtn");
  died->noBtn->GetComponent<engine::Button>()->AddListener([this] { ++clicks_; });
  Press(died->noBtn);
  EXPECT_EQ(clicks_, 1) << "DiedPanel/NoBtn at " << size;

  // The result screen: every button it shows inside the window.
  pawbeat::PanelLinks::CallClosePanel(PanelType::DiedPanel);
  pawbeat::PlayerManager::Instance()->StarCount = 2;
  pawbeat::PanelLinks::CallOpenPanel(PanelType::CelebratePanel);
  LetterboxFrames(150);
  LetterboxShot("letterbox_result_" + size + ".png");
  pawbeat::BaseLogic* result = manager->GetLogic(PanelType::CelebratePanel);
  ASSERT_NE(result, nullptr);
  int shown = 0;
  for (engine::Button* button : result->uiPanel->panelObj->GetComponentsInChildren<engine::Button>()) {
    if (!button->GetGameObject()->ActiveInHierarchy()) continue;
    ++shown;
    // The song rows scroll under their list's viewport: the viewport is what has to be inside.
    engine::GameObject* shownPart = button->GetGameObject();
    for (engine::Transform* up = shownPart->GetTransform(); up != nullptr; up = up->Parent()) {
      if (auto* list = up->GetGameObject()->GetComponent<engine::ScrollRect>()) {
        shownPart = list->Viewport()->GetGameObject();
        break;
      }
    }
    ExpectInside(shownPart, "CelebratePanel/" + button->GetGameObject()->Name());
  }
  EXPECT_GT(shown, 2);
}

// A returning player's home with the ball carousel up: "TAP TO START" stands above the carousel's tiles.
TEST_P(LetterboxShotTest, TapToStartStandsClearOfTheCarousel) {
  const std::string size = std::to_string(GetParam().x) + "x" + std::to_string(GetParam().y);
  pawbeat::UserDataCtrl* user = pawbeat::UserDataCtrl::Instance();
  user->UpdateNewPlayer();
  for (int i = 0; i < 3; ++i) user->UpdateTotalGameNum();
  pawbeat::GameCtrl::Instance()->GameReady(1001, 1, {}, false);
  auto* manager = pawbeat::UIPanelManager::Instance();
  for (int i = 0; i < 600 && !manager->IsPanelShown(PanelType::GamePanel); ++i) LetterboxFrame();
  ASSERT_TRUE(manager->IsPanelShown(PanelType::GamePanel));
  LetterboxFrames(30);
  LetterboxShot("letterbox_carousel_" + size + ".png");
  auto* home = manager->GetView<pawbeat::GamePanel>(PanelType::GamePanel);
  ASSERT_NE(home, nullptr);
  ASSERT_TRUE(home->characterList->ActiveInHierarchy());
  ASSERT_TRUE(home->readyObj->ActiveInHierarchy());
  const Box text = GameBox(home->readyObj);
  const Box carousel = GameBox(home->characterList);
  EXPECT_GT(text.min.y, carousel.max.y) << "the text's bottom at " << text.min.y << ", the carousel's top at "
                                        << carousel.max.y;
}

// In both languages, as the window runner draws them with the window's own adverts: every control of the home,
// run, revive, result, daily, reward and store screens inside the window and clear of the banner while it is up.
TEST_P(LetterboxShotTest, NoControlOfTheScreensLiesUnderTheBannerInEitherLanguage) {
  // The window's own adverts: the banner the screens ask for is drawn, and measured, where a player sees it. Each
  // format has a unit of its own, as in the shipped settings, so hiding the banner is not mistaken for another's.
  ASSERT_FALSE(pawbeat::AdManager::HasInstance());
  engine::Settings::Set("ads.bannerId", "BANNER");
  engine::Settings::Set("ads.rewardId", "REWARD");
  engine::Settings::Set("ads.interstitialId", "INTERSTITIAL");
  adverts_ = std::make_shared<engine::UiAdOverlay>();
  engine::AdMediation::Instance().SetOverlay(adverts_);
  pawbeat::UserDataCtrl* user = pawbeat::UserDataCtrl::Instance();
  user->UpdateNewPlayer();
  user->UpdateTotalGameNum();
  pawbeat::GameCtrl::Instance()->GameReady(1001, 1, {}, false);
  auto* manager = pawbeat::UIPanelManager::Instance();
  for (int i = 0; i < 600 && !manager->IsPanelShown(PanelType::GamePanel); ++i) LetterboxFrame();
  ASSERT_TRUE(manager->IsPanelShown(PanelType::GamePanel));
  // The stand-in network fills the banner a moment after the adverts start, on the real clock.
  pawbeat::AdManager::Instance();
  for (Uint32 start = SDL_GetTicks(); !engine::AdMediation::Instance().IsBannerReady("BANNER");) {
    ASSERT_LT(SDL_GetTicks() - start, 10000u) << "the banner never loaded";
    LetterboxFrame();
  }
  LetterboxFrames(30);
  ExpectControlsClearInBothLanguages(PanelType::GamePanel, "home", 4);

  // The run's heads-up display once the home's group has faded (0.65 s).
  auto* home = manager->GetView<pawbeat::GamePanel>(PanelType::GamePanel);
  ASSERT_NE(home, nullptr);
  home->OnHandleStart();
  LetterboxFrames(45);
  ExpectControlsClearInBothLanguages(PanelType::GamePanel, "run", 1);

  // The revive screen shows the banner; its "no" comes a moment later.
  pawbeat::PanelLinks::CallOpenPanel(PanelType::DiedPanel);
  LetterboxFrames(140);
  ASSERT_TRUE(adverts_->IsVisible(engine::AdFormat::Banner)) << "the revive screen shows no banner";
  ExpectControlsClearInBothLanguages(PanelType::DiedPanel, "revive", 2);

  // The result screen, short of three stars (the long song list) and with three (the wheel above a short one).
  pawbeat::PanelLinks::CallClosePanel(PanelType::DiedPanel);
  for (int stars : {1, 3}) {
    pawbeat::PlayerManager::Instance()->StarCount = stars;
    pawbeat::PanelLinks::CallOpenPanel(PanelType::CelebratePanel);
    LetterboxFrames(100);
    ASSERT_TRUE(adverts_->IsVisible(engine::AdFormat::Banner));
    ExpectControlsClearInBothLanguages(PanelType::CelebratePanel, "result_" + std::to_string(stars), 4);
    if (stars == 1) pawbeat::PanelLinks::CallClosePanel(PanelType::CelebratePanel);
    LetterboxFrames(30);
  }

  // The daily screen opened over the result screen, as a daily run ends: the banner stays up under it.
  pawbeat::PanelLinks::CallOpenPanel(PanelType::DailyPanel);
  LetterboxFrames(60);
  ExpectControlsClearInBothLanguages(PanelType::DailyPanel, "daily", 2);
  pawbeat::PanelLinks::CallClosePanel(PanelType::DailyPanel);
  pawbeat::PanelLinks::CallClosePanel(PanelType::CelebratePanel);
  LetterboxFrames(30);

  // The reward cat and the store (which hides the banner while it is open).
  pawbeat::PanelLinks::CallOpenPanel(PanelType::RewardPanel);
  LetterboxFrames(60);
  ExpectControlsClearInBothLanguages(PanelType::RewardPanel, "reward", 1);
  pawbeat::PanelLinks::CallClosePanel(PanelType::RewardPanel);
  pawbeat::PanelLinks::CallOpenPanel(PanelType::StorePanel);
  LetterboxFrames(60);
  ExpectControlsClearInBothLanguages(PanelType::StorePanel, "store", 4);
}

INSTANTIATE_TEST_SUITE_P(Windows, LetterboxShotTest,
                         ::testing::Values(glm::ivec2{720, 1560}, glm::ivec2{1920, 1080}, glm::ivec2{800, 600}),
                         [](const auto& info) {
                           return std::to_string(info.param.x) + "x" + std::to_string(info.param.y);
                         });

}  // namespace
