// The run's screens on templates whose widget lists were lost (an older or broken asset): each screen reports
// every widget it misses once, names itself, and still takes a run from home through a fall and its countdown to
// the result, with every button handler and bus message reaching a screen that has no widgets.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/base/Resources.h"
#include "game/core/MessageManager.h"
#include "game/core/MessageNames.h"
#include "game/progress/UserDataCtrl.h"
#include "game/ui/screens/result/CelebratePanel.h"
#include "game/ui/screens/result/GradePanel.h"
#include "game/ui/screens/run/DiedPanel.h"
#include "game/ui/screens/run/GamePanel.h"
#include "game/ui/screens/run/PausePanel.h"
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
  static constexpr const char* kDamaged[] = {"GamePanel", "DiedPanel", "PausePanel", "CelebratePanel", "GradePanel"};

  void SetUp() override {
    ScreenTest::SetUp();
    // The packaged templates but for the damaged ones, written beside links to the others.
    const fs::path panels = fs::path(engine::Resources::Root()) / "Panel";
    const fs::path source = fs::read_symlink(panels);
    fs::remove(panels);
    fs::create_directory(panels);
    for (const auto& entry : fs::directory_iterator(source)) {
      const std::string stem = entry.path().stem().string();
      const bool damaged = entry.path().extension() == ".json" &&
                           std::find(std::begin(kDamaged), std::end(kDamaged), stem) != std::end(kDamaged);
      if (!damaged) {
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
  EXPECT_EQ(LinesNaming("DiedPanel"), 9);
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

}  // namespace
}  // namespace pawbeat::testing
