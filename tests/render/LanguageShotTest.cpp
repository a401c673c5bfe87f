// The home, settings, run, revive, result, store, sign-in and daily screens at the phone's 720 x 1560 in each
// language, one picture each (lang_<screen>_<language>.png): the language comes from the settings file's
// "ui.language" as the game starts, no text names a key the tables lack, and every character of every text on
// screen has a glyph in its font.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/Strings.h"
#include "engine/scene/GameObject.h"
#include "engine/storage/Settings.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "engine/ui/Utf8.h"
#include "game/config/SongListManager.h"
#include "game/core/GameLoop.h"
#include "game/core/MessageManager.h"
#include "game/core/MessageNames.h"
#include "game/core/PanelLinks.h"
#include "game/gameplay/GameCtrl.h"
#include "game/gameplay/PlayerManager.h"
#include "game/progress/ProgressClock.h"
#include "game/progress/UserDataCtrl.h"
#include "game/ui/UIPanelManager.h"
#include "game/ui/screens/run/GamePanel.h"
#include "render/ScreenShotFixture.h"

namespace {

using pawbeat::PanelType;

constexpr glm::ivec2 kPhone{720, 1560};

class LanguageShotTest : public rendertest::ScreenShotTest, public ::testing::WithParamInterface<const char*> {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(ScreenShotTest::SetUp());
    if (!ResizeWindow(kPhone)) GTEST_SKIP() << "the display cannot give the window 720 x 1560";
    UseTestAdverts();
    engine::Settings::Set("ui.language", GetParam());
    pawbeat::ProgressClock::SetNowLocal(2026, 12, 23, 16, 42, 5);
    ASSERT_NE(BootGame(3), nullptr);
    ASSERT_EQ(engine::Strings::Language(), GetParam());
    // A returning player with some progress, so every part of the screens is in play.
    user_ = pawbeat::UserDataCtrl::Instance();
    user_->UpdateNewPlayer();
    for (int i = 0; i < 3; ++i) user_->UpdateTotalGameNum();
    for (int i = 0; i < 7; ++i) user_->UpdateLevelID();
    user_->UpdateGold(1250);
    screens_ = pawbeat::UIPanelManager::Instance();
  }
  void ToHome() {
    pawbeat::GameCtrl::Instance()->GameReady(1001, 1, {}, false);
    for (int i = 0; i < 600 && !screens_->IsPanelShown(PanelType::GamePanel); ++i) Frame();
    ASSERT_TRUE(screens_->IsPanelShown(PanelType::GamePanel));
  }
  // Saves the picture of `screen` and checks what it shows: enough colours, a glyph for every character.
  void ShootScreen(const std::string& screen) {
    const std::string name = "lang_" + screen + "_" + GetParam() + ".png";
    const size_t colours = Shot(name);
    std::printf("%s: %zu colours\n", name.c_str(), colours);
    EXPECT_GT(colours, 300u) << name;
    size_t texts = 0;
    for (engine::Graphic* graphic : engine::Graphic::Live()) {
      auto* text = dynamic_cast<engine::Text*>(graphic);
      if (text == nullptr || text->GetText().empty() || !text->GetGameObject()->ActiveInHierarchy()) continue;
      ++texts;
      const auto& font = text->GetFont();
      ASSERT_NE(font, nullptr);
      for (char32_t code : engine::DecodeUtf8(text->GetText())) {
        if (code == U' ' || code == U'\n') continue;
        EXPECT_TRUE(font->HasCharacter(code)) << name << ": no glyph for U+" << std::hex << static_cast<uint32_t>(code)
                                              << " in \"" << text->GetText() << "\"";
      }
    }
    EXPECT_GT(texts, 0u) << name;
  }
  void ExpectNoMissingKeys(const engine::LogCapture& log) {
    for (const std::string& line : log.Errors()) EXPECT_EQ(line.rfind("strings:", 0), std::string::npos) << line;
  }

  pawbeat::UserDataCtrl* user_ = nullptr;
  pawbeat::UIPanelManager* screens_ = nullptr;
};

TEST_P(LanguageShotTest, HomeAndRun) {
  engine::LogCapture log;
  ASSERT_NO_FATAL_FAILURE(ToHome());
  Frames(30);  // the portraits draw with a frame
  ShootScreen("home");
  screens_->OpenPanel(PanelType::SettingPanel);
  Frames(20);
  ShootScreen("settings");
  screens_->ClosePanel(PanelType::SettingPanel);
  auto* view = screens_->GetView<pawbeat::GamePanel>(PanelType::GamePanel);
  ASSERT_NE(view, nullptr);
  view->OnHandleStart();
  Frames(95);
  pawbeat::MessageManager::BroadMessage(pawbeat::MessageNames::OnHandleHit, 12);
  Frames(4);
  ShootScreen("run");
  ExpectNoMissingKeys(log);
}

TEST_P(LanguageShotTest, ReviveAndResult) {
  engine::LogCapture log;
  pawbeat::PlayerManager* run = pawbeat::PlayerManager::Instance();
  const pawbeat::SongList& song = pawbeat::SongListManager::Instance()->ReadData.front();
  run->ToPalyMp3ID = song.id;
  run->PlayingSongName = song.name;
  run->StarCount = 3;
  run->PlayingScore = 1284;
  run->PlayingGoldNum = 36;
  pawbeat::PanelLinks::CallOpenPanel(PanelType::DiedPanel);
  for (float t = 0.0f; t < 2.3f; t += 1.0f / 60.0f) pawbeat::GameLoop::Step(1.0 / 60.0);
  Frames(8);
  ShootScreen("revive");
  pawbeat::PanelLinks::CallClosePanel(PanelType::DiedPanel);
  pawbeat::PanelLinks::CallOpenPanel(PanelType::CelebratePanel);
  for (float t = 0.0f; t < 3.0f; t += 1.0f / 60.0f) pawbeat::GameLoop::Step(1.0 / 60.0);
  Frames(8);
  ShootScreen("result");
  ExpectNoMissingKeys(log);
}

TEST_P(LanguageShotTest, StoreAndDaily) {
  engine::LogCapture log;
  user_->UpdatePlayerID(1);
  user_->UpdateUnlockPlayerList(6);  // one video of three
  user_->UpdateDailyTime();
  user_->UpdateCakeNum(12);
  ASSERT_NO_FATAL_FAILURE(ToHome());
  screens_->ClosePanel(PanelType::GamePanel);
  screens_->OpenPanel(PanelType::StorePanel);
  ASSERT_TRUE(screens_->IsPanelShown(PanelType::StorePanel));
  Frames(40);
  ShootScreen("store");
  screens_->ClosePanel(PanelType::StorePanel);
  screens_->OpenPanel(PanelType::GamePanel);
  Frames(10);
  // Back home on a day not signed in yet, the sign-in calendar comes up first.
  if (screens_->IsPanelShown(PanelType::SignPanel)) {
    Frames(30);
    ShootScreen("sign");
    screens_->ClosePanel(PanelType::SignPanel);
  }
  screens_->OpenPanel(PanelType::DailyPanel);
  ASSERT_TRUE(screens_->IsPanelShown(PanelType::DailyPanel));
  Frames(200);  // the bar fills, the coins of two chests fly and land
  ShootScreen("daily");
  ExpectNoMissingKeys(log);
}

INSTANTIATE_TEST_SUITE_P(Languages, LanguageShotTest, ::testing::Values("en", "zh-Hans"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           return std::string(info.param) == "en" ? std::string("English") : std::string("Chinese");
                         });

}  // namespace
