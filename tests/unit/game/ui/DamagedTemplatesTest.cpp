// Screens on templates whose widget lists were lost (an older or broken asset): each screen reports every widget
// it misses once and names itself; the run's screens still take a run from home through a fall and its countdown
// to the result, the menu screens and dialogs every press and message, all reaching screens with no widgets.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/base/Resources.h"
#include "game/config/SongListManager.h"
#include "game/core/MessageManager.h"
#include "game/core/MessageNames.h"
#include "game/progress/UserDataCtrl.h"
#include "game/ui/screens/daily/DailyPanel.h"
#include "game/ui/screens/dialogs/LackGoldPanel.h"
#include "game/ui/screens/dialogs/RewardPanel.h"
#include "game/ui/screens/loading/LoadingPanel.h"
#include "game/ui/screens/result/CelebratePanel.h"
#include "game/ui/screens/result/GradePanel.h"
#include "game/ui/screens/run/DiedPanel.h"
#include "game/ui/screens/run/GamePanel.h"
#include "game/ui/screens/run/PausePanel.h"
#include "game/ui/screens/settings/SettingPanel.h"
#include "game/ui/screens/sign/SignPanel.h"
#include "game/ui/screens/songs/SongPanel.h"
#include "game/ui/screens/store/StorePanel.h"
#include "unit/game/ui/ScreenTestSupport.h"

namespace pawbeat::testing {
namespace {

namespace fs = std::filesystem;

// Empties every PanelContainer's widget list in the template.
void DropWidgets(nlohmann::json& node) {
  if (node.is_object()) {
    if (node.value("type", "") == "PanelContainer") node["configArr"] = nlohmann::json::array();
    for (auto& [key, value] : node.items()) DropWidgets(value);
  } else if (node.is_array()) {
    for (auto& value : node) DropWidgets(value);
  }
}

class DamagedTemplatesTest : public ScreenTest {
 protected:
  // The templates written without widgets; the others stay as packaged.
  std::vector<std::string> damaged{"GamePanel", "DiedPanel", "PausePanel", "CelebratePanel", "GradePanel"};

  void SetUp() override {
    ScreenTest::SetUp();
    // The packaged templates but for the damaged ones, written beside links to the others.
    const fs::path panels = fs::path(engine::Resources::Root()) / "Panel";
    const fs::path source = fs::read_symlink(panels);
    fs::remove(panels);
    fs::create_directory(panels);
    for (const auto& entry : fs::directory_iterator(source)) {
      const std::string stem = entry.path().stem().string();
      const bool lost =
          entry.path().extension() == ".json" && std::find(damaged.begin(), damaged.end(), stem) != damaged.end();
      if (!lost) {
        fs::create_symlink(entry.path(), panels / entry.path().filename());
        continue;
      }
      nlohmann::json panel = nlohmann::json::parse(std::ifstream(entry.path()));
      DropWidgets(panel);
      std::ofstream(panels / entry.path().filename()) << panel.dump();
    }
  }

  // The error lines that name `screen`.
  int LinesNaming(const std::string& screen) const {
    int count = 0;
    for (const std::string& line : log.Errors()) count += line.find("(" + screen + ")") != std::string::npos;
    return count;
  }
};

TEST_F(DamagedTemplatesTest, ScreensWithoutWidgetsNameEachMissingOneOnceAndStillCarryARunToItsResult) {
  autoStart = false;  // the home screen's start does it
  UserDataCtrl* user = UserDataCtrl::Instance();
  user->UpdateNewPlayer();  // a returning player: the countdown gives up by itself
  user->UpdateTotalGameNum();
  user->UpdateTotalGameNum();
  SetBeatMap(kSong, PlainBeats(12, 0.5f, {{4, 1.5f}}));  // the fifth tile off the ball's line
  Screens()->OpenPanel(PanelType::GamePanel);
  auto* home = ViewOf<GamePanel>(PanelType::GamePanel);
  ASSERT_NE(home, nullptr);
  EXPECT_EQ(LinesNaming("GamePanel"), 54);
  EXPECT_EQ(home->songName, nullptr);

  // Every handler of the home screen, and the bus messages it hears.
  for (auto handler : {&GamePanel::OnHandleSongBtn, &GamePanel::OnHandleSettingBtn, &GamePanel::OnHandleGoldBtn,
                       &GamePanel::OnHandleDailyBtn, &GamePanel::OnHandleSignBtn, &GamePanel::OnHandleRewardBtn,
                       &GamePanel::OnHandleCharacterBtn, &GamePanel::OnHandleBackBtn, &GamePanel::OnHandleUseBtn,
                       &GamePanel::OnHandleUseGoldBtn}) {
    (home->*handler)();
  }
  MessageManager::BroadMessage(MessageNames::OnHandleRefreshRedPoint);
  MessageManager::BroadMessage(MessageNames::OnHandleGoldMessage);
  MessageManager::BroadMessage(MessageNames::OnHandleUpdatePlayerID, 0);
  Screens()->OpenPanel(PanelType::GamePanel);

  Ctrl()->GameReady(kSong, 1, {}, false);
  Ball()->FlyCount = 0;
  home->OnHandleStart();
  ASSERT_EQ(Ctrl()->GameState(), GameState::GameRunning);
  for (int hit : {0, 2}) MessageManager::BroadMessage(MessageNames::OnHandleHit, hit);
  MessageManager::BroadMessage(MessageNames::OnHandleProgress, 0.5f);
  MessageManager::BroadMessage(MessageNames::OnHandleScore);
  MessageManager::BroadMessage(MessageNames::OnHandleFlyCount, 1);
  MessageManager::BroadMessage(MessageNames::OnHandleInvicibleProgress, 0.5f);
  MessageManager::BroadMessage(MessageNames::OnHandleCakeMessage, 3);
  MessageManager::BroadMessage(MessageNames::OnHandlePlayDiamondAnimation);
  MessageManager::BroadMessage(MessageNames::OnHandleClaimGold, 10);

  // The fall, the countdown run out, the result.
  ASSERT_TRUE(RunUntil([&] { return Screens()->IsPanelShown(PanelType::DiedPanel); }, 8.0f));
  EXPECT_EQ(LinesNaming("DiedPanel"), 10);
  ASSERT_TRUE(RunUntil([&] { return Opened(PanelType::CelebratePanel); }, 7.0f));
  EXPECT_FALSE(Screens()->IsPanelShown(PanelType::DiedPanel));
  EXPECT_EQ(LinesNaming("CelebratePanel"), 21);
  Steps(3.0f);  // the stars and the needle, with nothing to show them on
  ViewOf<CelebratePanel>(PanelType::CelebratePanel)->OnHandleGoldMessage();

  // The screens opened from the run's side.
  Screens()->OpenPanel(PanelType::PausePanel);
  EXPECT_EQ(LinesNaming("PausePanel"), 2);
  Screens()->ClosePanel(PanelType::PausePanel);
  Screens()->OpenPanel(PanelType::GradePanel);
  EXPECT_EQ(LinesNaming("GradePanel"), 8);
  ViewOf<GradePanel>(PanelType::GradePanel)->OnHandleFourBtn();
  ViewOf<GradePanel>(PanelType::GradePanel)->OnHandleCloseBtn();
}

// The menu screens and dialogs on such templates: each names every widget of its table once, and every press
// handler and bus message still reaches a screen that has none of them.
class DamagedMenuTemplatesTest : public DamagedTemplatesTest {
 protected:
  DamagedMenuTemplatesTest() {
    damaged = {"SongPanel",   "StorePanel",    "DailyPanel", "SettingPanel", "SignPanel",
               "RewardPanel", "LackGoldPanel", "TipPanel",   "LoadingPanel"};
  }
};

TEST_F(DamagedMenuTemplatesTest, MenuScreensWithoutWidgetsNameEachMissingOneOnceAndTakeEveryPressAndMessage) {
  autoStart = false;
  for (const SongList& song : SongListManager::Instance()->ReadData) SetBeatMap(song.id, PlainBeats(12, 0.5f));
  for (int i = 0; i < 5; ++i) UserDataCtrl::Instance()->UpdateLockPlayer(2);  // a full reward ball
  const struct {
    PanelType type;
    const char* name;
    int widgets;
  } screens[] = {{PanelType::SongPanel, "SongPanel", 33},        {PanelType::StorePanel, "StorePanel", 10},
                 {PanelType::DailyPanel, "DailyPanel", 19},      {PanelType::SettingPanel, "SettingPanel", 42},
                 {PanelType::SignPanel, "SignPanel", 6},         {PanelType::RewardPanel, "RewardPanel", 12},
                 {PanelType::LackGoldPanel, "LackGoldPanel", 3}, {PanelType::TipPanel, "TipPanel", 2},
                 {PanelType::LoadingPanel, "LoadingPanel", 6}};
  for (const auto& screen : screens) {
    SCOPED_TRACE(screen.name);
    Screens()->OpenPanel(screen.type);
    EXPECT_EQ(LinesNaming(screen.name), screen.widgets);
    Screens()->ClosePanel(screen.type);
  }

  Screens()->OpenPanel(PanelType::SongPanel);
  auto* songs = ViewOf<SongPanel>(PanelType::SongPanel);
  ASSERT_NE(songs, nullptr);
  for (auto handler : {&SongPanel::OnHandleAllBtn, &SongPanel::OnHandleHotBtn, &SongPanel::OnHandlePopBtn,
                       &SongPanel::OnHandleMySongsBtn, &SongPanel::OnHandleCoinBtn, &SongPanel::OnHandleMusicBtn,
                       &SongPanel::OnHandleShopBtn, &SongPanel::OnHandleSignBtn, &SongPanel::OnHandleDailyBtn,
                       &SongPanel::OnHandleSettingBtn}) {
    (songs->*handler)();
  }
  MessageManager::BroadMessage(MessageNames::OnHandleAuditionID, 0);
  MessageManager::BroadMessage(MessageNames::OnHandleGoldMessage);
  MessageManager::BroadMessage(MessageNames::OnHandleRefreshRedPoint);
  MessageManager::BroadMessage(MessageNames::OnHandleSignMessage);
  MessageManager::BroadMessage(MessageNames::OnHandleClaimGold, 10);
  MessageManager::BroadMessage(MessageNames::OnHandleUpdatePlayerID, 0);
  MessageManager::BroadMessage(MessageNames::RefreshDailyBtn);
  Steps(0.5f);  // the list's rows made a few a frame, with nowhere to put them

  auto* store = ViewOf<StorePanel>(PanelType::StorePanel);
  Screens()->OpenPanel(PanelType::StorePanel);
  for (auto handler : {&StorePanel::OnHandleLeftBtn, &StorePanel::OnHandleRightBtn, &StorePanel::OnHandleGoldBtn,
                       &StorePanel::OnHandleCloseBtn}) {
    (store->*handler)();
  }

  auto* daily = ViewOf<DailyPanel>(PanelType::DailyPanel);
  Screens()->OpenPanel(PanelType::DailyPanel);
  Steps(2.0f);  // the bubble, the countdown
  for (auto handler : {&DailyPanel::OnHandleClaimBtn, &DailyPanel::OnHandleClaimBtn, &DailyPanel::OnHandleGoldBtn,
                       &DailyPanel::OnHandleCloseBtn}) {
    (daily->*handler)();
  }

  auto* settings = ViewOf<SettingPanel>(PanelType::SettingPanel);
  Screens()->OpenPanel(PanelType::SettingPanel);
  for (auto handler :
       {&SettingPanel::OnHandleSoundBtn,     &SettingPanel::OnHandleSoundBtn,     &SettingPanel::OnHandleVibrateBtn,
        &SettingPanel::OnHandleVibrateBtn,   &SettingPanel::OnHandleMusicDown,    &SettingPanel::OnHandleMusicUp,
        &SettingPanel::OnHandleEffectsDown,  &SettingPanel::OnHandleEffectsUp,    &SettingPanel::OnHandleSteerDown,
        &SettingPanel::OnHandleSteerUp,      &SettingPanel::OnHandleDeviceNext,   &SettingPanel::OnHandleDevicePrev,
        &SettingPanel::OnHandleLanguageNext, &SettingPanel::OnHandleLanguagePrev, &SettingPanel::OnHandleOffsetUp,
        &SettingPanel::OnHandleOffsetDown,   &SettingPanel::OnHandleCalibrateBtn, &SettingPanel::OnHandleRetryBtn,
        &SettingPanel::OnHandleApplyBtn,     &SettingPanel::OnHandleCalCloseBtn,  &SettingPanel::OnHandleCloseBtn}) {
    (settings->*handler)();
    Step();  // the calibration view's frame, while it is up
  }

  auto* sign = ViewOf<SignPanel>(PanelType::SignPanel);
  Screens()->OpenPanel(PanelType::SignPanel);
  sign->OnHandleClaimBtn();  // today's 100 gold, with no screen to fly it on
  Screens()->OpenPanel(PanelType::SignPanel);
  sign->OnHandleClick();

  auto* reward = ViewOf<RewardPanel>(PanelType::RewardPanel);
  Screens()->OpenPanel(PanelType::RewardPanel);
  reward->OnHandleNoBtn();
  reward->OnHandleCloseBtn();

  // The out-of-gold video's gold has no counter to fly to: it is paid at once.
  auto* lackGold = ViewOf<LackGoldPanel>(PanelType::LackGoldPanel);
  Screens()->OpenPanel(PanelType::LackGoldPanel);
  const int gold = UserDataCtrl::Instance()->GoldNum();
  lackGold->OnHandleReward();
  EXPECT_EQ(UserDataCtrl::Instance()->GoldNum(), gold + LackGoldPanel::kRewardGold);
  lackGold->OnHandleCloseBtn();

  Screens()->OpenPanel(PanelType::TipPanel);
  MessageManager::BroadMessage(MessageNames::OnHandleTip, std::string("No network"));

  auto* loading = ViewOf<LoadingPanel>(PanelType::LoadingPanel);
  Screens()->OpenPanel(PanelType::LoadingPanel);
  MessageManager::BroadMessage(MessageNames::OnHandleDownLoadProgress, 0.5f);
  MessageManager::BroadMessage(MessageNames::OnHandleOpenLoadingPanle);
  Steps(3.5f);  // the cat's run, with no bar to run on, then the start
  loading->OnBackBtn();
  Steps(0.5f);
}

}  // namespace
}  // namespace pawbeat::testing
